/*
 * Converts numbers to and from the UTF-16 text of attributes. The readers scan from the front and
 * stop at the first character that does not fit, without reporting an error. The writers build
 * ASCII digits first and widen them at the end.
 */
#include "implementation/xml/xml_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pdsdk::xml {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string Decimal(int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

}  // namespace

int ReadInteger(std::u16string_view text) {
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative)
        ++i;
    int64_t value = 0;
    // One more than the largest int, so that a negative value can reach -2147483648. Clamping
    // after each digit also keeps value * 10 within int64_t however many digits follow.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int>::max()} + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

float ReadFloat(std::u16string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    double value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = value * 10 + (text[i] - u'0');
    if (i < text.size() && text[i] == u'.') {
        double scale = 0.1;
        for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10)
            value += (text[i] - u'0') * scale;
    }
    return static_cast<float>(negative ? -value : value);
}

std::u16string FormatInteger(int value) { return Widen(Decimal(value)); }

std::u16string FormatFloat(float value) {
    if (value == 0 || !std::isfinite(value))
        return u"0";
    const double magnitude = std::fabs(static_cast<double>(value));
    int places = 0;
    double scaled = std::round(magnitude);
    // Adds decimal places until the rounded value has six digits or six places are used: 1.5
    // becomes 150000 with 5 places, 0.25 becomes 250000 with 6.
    while (scaled < 100000 && places < 6) {
        ++places;
        scaled = std::round(magnitude * std::pow(10.0, places));
    }
    // A magnitude that rounds to nothing at six places, such as -0.0000001, gives 0 and not -0.
    if (scaled == 0)
        return u"0";

    std::string text = value < 0 ? "-" : "";
    char digits[64];
    // Only this branch can meet values beyond int64_t, up to about 3.4e38, so the digits are taken
    // from the double itself.
    if (places == 0) {
        const auto end = std::to_chars(digits, digits + sizeof digits, scaled, std::chars_format::fixed, 0).ptr;
        text.append(digits, end);
        return Widen(text);
    }
    const auto whole = static_cast<int64_t>(scaled);
    int64_t divisor = 1;
    for (int k = 0; k < places; ++k)
        divisor *= 10;
    text += Decimal(whole / divisor);
    if (int64_t fraction = whole % divisor; fraction != 0) {
        std::string fractionDigits = Decimal(fraction);
        // Puts back the zeros lost in the division: 1.05 is scaled to 105000 with 5 places, its
        // fraction 5000 becomes 05000, and dropping the trailing zeros leaves 05.
        fractionDigits.insert(0, static_cast<size_t>(places) - fractionDigits.size(), '0');
        fractionDigits.erase(fractionDigits.find_last_not_of('0') + 1);
        text += '.' + fractionDigits;
    }
    return Widen(text);
}

}  // namespace pdsdk::xml
