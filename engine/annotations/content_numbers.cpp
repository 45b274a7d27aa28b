/*
 * Turns numbers into text with std::to_chars and appends them; AppendShortest trims what
 * AppendFixed writes.
 */
#include "annotations/content_numbers.h"

#include <charconv>
#include <cmath>

namespace pdsdk::annot {

void AppendFixed(std::string& out, double value, int decimals) {
    // Infinity and NaN have no form in PDF content.
    if (!std::isfinite(value))
        value = 0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A value too long for the buffer is written as 0: 1e100 with 6 decimals would need 108
    // characters.
    if (result.ec != std::errc()) {
        out += '0';
        return;
    }
    out.append(buffer, result.ptr);
}

void AppendInt(std::string& out, long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendShortest(std::string& out, double value) {
    std::string text;
    AppendFixed(text, value, 6);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // -0.0000001 rounds to "-0.000000" and is trimmed to "-0", so the sign goes too.
    if (text == "-0")
        text = "0";
    out += text;
}

std::string Fixed(double value, int decimals) {
    std::string text;
    AppendFixed(text, value, decimals);
    return text;
}

}  // namespace pdsdk::annot
