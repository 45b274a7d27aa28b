// Small pieces every plugin check shares: failing with a message, reading a text member of
// a signed document, and the forms of digests and names the checks compare.
#pragma once

#include <json/value.h>

#include <string>

namespace plugins {

// Sets message to text and answers false, so a check can end with "return Fail(...)".
bool Fail(std::string& message, std::string text);

// The member's text, or empty when it is missing or not a string. Never adds the member.
std::string StringOrEmpty(const Json::Value& object, const char* name);

// True for exactly 64 lowercase hex digits: a SHA-256 digest as the documents write it.
bool IsLowerHexDigest(const std::string& text);

// The text with A-Z lowered and every other byte kept.
std::string AsciiLower(std::string text);

}  // namespace plugins
