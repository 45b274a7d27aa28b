#include "plugins/Encoding.h"

#include <sodium.h>

namespace plugins {

bool Base64UrlDecode(const std::string& text, std::vector<uint8_t>& out) {
    out.assign(text.size() / 4 * 3 + 3, 0);
    size_t length = 0;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n=", &length, nullptr,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        length = 0;
    out.resize(length);
    return !out.empty();
}

bool HexDecode(const std::string& text, std::vector<uint8_t>& out) {
    size_t length = 0;
    return text.size() == out.size() * 2 &&
           sodium_hex2bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, nullptr) == 0 &&
           length == out.size();
}

std::string HexEncode(const uint8_t* bytes, size_t count) {
    std::string hex(count * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, count);
    hex.pop_back();
    return hex;
}

}  // namespace plugins
