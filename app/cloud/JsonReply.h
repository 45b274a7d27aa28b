// Reading the service's JSON replies and writing its request bodies.
#pragma once

#include <json/value.h>

#include <QString>

#include <cstdint>
#include <string>

namespace cloud {

// Parses UTF-8 JSON (comments allowed); false for text that does not parse.
bool ParseJsonText(const std::string& text, Json::Value& out);

// The member as text, UTF-8; empty when value is no object or the member is no string.
std::string JsonString(const Json::Value& value, const char* name);
QString JsonWide(const Json::Value& value, const char* name);
// The member as int: integers as they are, reals truncated toward zero; 0 otherwise.
int JsonInt(const Json::Value& value, const char* name);

// True when the reply is an object whose "successful" is true or a non-zero number.
bool IsSuccessfulReply(const Json::Value& reply);

// Compact JSON: no spaces, members in ascending byte order of their names, characters above
// U+007F as \u escapes, one line feed after the closing brace.
std::string CompactJson(const Json::Value& value);

// A decimal text read as a 64-bit number: leading blanks, one sign, digits up to the first
// other character; 0 when there are none.
int64_t ParseDecimalPrefix(const std::string& text);

}  // namespace cloud
