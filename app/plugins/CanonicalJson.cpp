/*
 * Writes a parsed JSON value as one fixed byte sequence by a recursive walk: AppendValue picks the
 * form by type, and AppendObject calls back into it for each member. The whole walk appends to one
 * caller-owned string, and a false result stops it at once and travels up without undoing what was
 * written. CanonicalSigningBytes runs the same walk over a copy stripped of its signature members,
 * while ParseSignedJson turns text into such a value.
 */
#include "plugins/CanonicalJson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <json/reader.h>

namespace plugins {

namespace {

void AppendString(const std::string& text, std::string& out) {
    out.push_back('"');
    for (const char c : text) {
        // Where char is signed, the lead byte C3 of "é" would be negative and pass the control
        // character test below; as unsigned it is 195 and is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case 0x08: out += "\\b"; break;
        case 0x09: out += "\\t"; break;
        case 0x0A: out += "\\n"; break;
        case 0x0C: out += "\\f"; break;
        case 0x0D: out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                out += escaped;
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

bool AppendNumber(const Json::Value& value, std::string& out) {
    switch (value.type()) {
    case Json::intValue: out += std::to_string(value.asLargestInt()); return true;
    case Json::uintValue: out += std::to_string(value.asLargestUInt()); return true;
    case Json::realValue: {
        // Only an integral real inside the signed or the unsigned 64-bit range has a
        // canonical form: 5.0 and 5e0 are written as 5, 1e19 as 10000000000000000000. 2^63
        // and 2^64 are exact as doubles, so the bounds are exact.
        const double real = value.asDouble();
        constexpr double kTwoTo63 = 9223372036854775808.0;
        constexpr double kTwoTo64 = 18446744073709551616.0;
        // The finite test is needed because trunc leaves an infinity equal to itself. -2^63 passes
        // and 2^64 does not; -0.0 passes too and comes out as 0.
        if (!std::isfinite(real) || std::trunc(real) != real || real < -kTwoTo63 || real >= kTwoTo64)
            return false;
        // Casting 2^63 or more to the signed type would be undefined, so 1e19 takes the unsigned
        // branch.
        out += real < kTwoTo63 ? std::to_string(static_cast<long long>(real))
                               : std::to_string(static_cast<unsigned long long>(real));
        return true;
    }
    default: return false;
    }
}

bool AppendValue(const Json::Value& value, std::string& out);

bool AppendObject(const Json::Value& value, std::string& out) {
    std::vector<std::string> names = value.getMemberNames();
    // std::string compares as unsigned bytes, so "é" (C3 A9) sorts after "z".
    std::sort(names.begin(), names.end());
    out.push_back('{');
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        AppendString(names[i], out);
        out.push_back(':');
        // Looking up by a pointer range matches a name in full even when it holds a zero byte.
        const Json::Value* member = value.find(names[i].data(), names[i].data() + names[i].size());
        if (member == nullptr || !AppendValue(*member, out))
            return false;
    }
    out.push_back('}');
    return true;
}

bool AppendValue(const Json::Value& value, std::string& out) {
    switch (value.type()) {
    case Json::nullValue: out += "null"; return true;
    case Json::booleanValue: out += value.asBool() ? "true" : "false"; return true;
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: return AppendNumber(value, out);
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        value.getString(&begin, &end);
        AppendString(std::string(begin, end), out);
        return true;
    }
    case Json::arrayValue:
        out.push_back('[');
        for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
            if (i > 0)
                out.push_back(',');
            if (!AppendValue(value[i], out))
                return false;
        }
        out.push_back(']');
        return true;
    case Json::objectValue: return AppendObject(value, out);
    }
    return false;
}

}  // namespace

bool CanonicalJson(const Json::Value& value, std::string& out) { return AppendValue(value, out); }

bool CanonicalSigningBytes(const Json::Value& value, std::string& out) {
    if (!value.isObject())
        return false;
    // Works on a copy since value is const. Just the top-level pair is dropped: a member called
    // "signature" inside a nested object stays in the bytes, and removing an absent name does
    // nothing.
    Json::Value unsigned_ = value;
    unsigned_.removeMember("signature_alg");
    unsigned_.removeMember("signature");
    return CanonicalJson(unsigned_, out);
}

bool ParseSignedJson(const std::string& text, Json::Value& value, std::string& error) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["rejectDupKeys"] = true;
    builder["failIfExtra"] = true;
    builder["allowSpecialFloats"] = false;
    // The builder hands over ownership of the reader, so the unique_ptr frees it.
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    error.clear();
    return reader->parse(text.data(), text.data() + text.size(), &value, &error);
}

}  // namespace plugins
