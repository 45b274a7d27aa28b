// The canonical byte form every signed plugin document is signed over: members sorted by
// the bytes of their UTF-8 names, no white space, integers only, strings kept in UTF-8.
#pragma once

#include <string>

#include <json/value.h>

namespace plugins {

// Appends the canonical form of value to out; false (out then holds a partial text) when
// some value inside has no canonical form (a fraction, an infinity, an integral number
// outside the 64-bit ranges).
bool CanonicalJson(const Json::Value& value, std::string& out);

// The canonical form of an object without its "signature_alg" and "signature" members;
// false when value is not an object or has no canonical form.
bool CanonicalSigningBytes(const Json::Value& value, std::string& out);

// Parses one signed document: comments are allowed, a repeated member name or text after
// the value is an error, so no two readers can see different members.
bool ParseSignedJson(const std::string& text, Json::Value& value, std::string& error);

}  // namespace plugins
