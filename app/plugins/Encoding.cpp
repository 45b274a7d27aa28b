/*
 * Converts between bytes and their URL-safe base64 or hex texts. Base64 is decoded by hand through
 * a small bit buffer, while hex goes through libsodium.
 */
#include "plugins/Encoding.h"

#include <sodium.h>

namespace plugins {

namespace {

// The 6-bit value of a URL-safe base64 character, or -1 for a character outside the alphabet.
int Base64UrlValue(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-')
        return 62;
    if (c == '_')
        return 63;
    return -1;
}

}  // namespace

bool Base64UrlDecode(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    uint32_t pending = 0;
    int pendingBits = 0;
    for (const char character : text) {
        const auto c = static_cast<unsigned char>(character);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '=')
            continue;
        const int value = Base64UrlValue(c);
        if (value < 0) {
            out.clear();
            return false;
        }
        // Each character adds 6 bits, and a byte leaves as soon as 8 are pending. "TWE" gives 19,
        // 22 and 4: after "W" 12 bits hold 1238, so 1238 >> 4 = 77 goes out and 6 stays; after "E"
        // 6 * 64 + 4 = 388, and 388 >> 2 = 97 goes out.
        pending = (pending << 6) | static_cast<uint32_t>(value);
        pendingBits += 6;
        if (pendingBits >= 8) {
            pendingBits -= 8;
            out.push_back(static_cast<uint8_t>(pending >> pendingBits));
            pending &= (1u << pendingBits) - 1;
        }
    }
    return !out.empty();
}

bool HexDecode(const std::string& text, std::vector<uint8_t>& out) {
    size_t length = 0;
    // The caller sizes out beforehand, and that size sets the text length accepted.
    return text.size() == out.size() * 2 &&
           sodium_hex2bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, nullptr) == 0 &&
           length == out.size();
}

std::string HexEncode(const uint8_t* bytes, size_t count) {
    // sodium_bin2hex also writes a terminating zero, so 2 bytes need 5 characters; pop_back then
    // leaves 4.
    std::string hex(count * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, count);
    hex.pop_back();
    return hex;
}

}  // namespace plugins
