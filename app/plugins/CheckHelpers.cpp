/*
 * Gives the checks a one-line way to fail with a message, and plain readers for text members,
 * digests and names.
 */
#include "plugins/CheckHelpers.h"

#include <cstring>
#include <utility>

namespace plugins {

bool Fail(std::string& message, std::string text) {
    message = std::move(text);
    return false;
}

std::string StringOrEmpty(const Json::Value& object, const char* name) {
    // A const find leaves the object as it is and yields null for an absent name, so absence and a
    // wrong type both end as empty text.
    const Json::Value* member = object.find(name, name + std::strlen(name));
    return member != nullptr && member->isString() ? member->asString() : std::string();
}

bool IsLowerHexDigest(const std::string& text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace plugins
