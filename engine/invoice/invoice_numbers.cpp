#include "invoice/invoice_numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A comma at this place separates thousands: a digit stands before it and exactly three
// digits follow it.
bool IsThousandsSeparator(std::u16string_view text, size_t at) {
    if (text[at] != u',' || at == 0 || !IsDigit(text[at - 1]) || at + 3 >= text.size())
        return false;
    for (size_t i = at + 1; i <= at + 3; ++i)
        if (!IsDigit(text[i]))
            return false;
    return at + 4 == text.size() || !IsDigit(text[at + 4]);
}

// Appends the digits from at on (thousands separators skipped) to out; answers where they end.
size_t TakeDigits(std::u16string_view text, size_t at, std::string& out) {
    while (at < text.size()) {
        if (IsDigit(text[at]))
            out += static_cast<char>(text[at]);
        else if (!IsThousandsSeparator(text, at))
            break;
        ++at;
    }
    return at;
}

std::u16string WithoutYenSigns(std::u16string_view text) {
    std::u16string kept;
    for (char16_t c : text)
        if (c != u'\u00A5' && c != u'\uFFE5')
            kept += c;
    return kept;
}

// The number at the start of the text in ASCII ("-1060.5"), empty when there is none.
std::string LeadingNumber(std::u16string_view text) {
    std::string number;
    size_t at = 0;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        number += static_cast<char>(text[at++]);
    const size_t digitsEnd = TakeDigits(text, at, number);
    if (digitsEnd == at)
        return {};
    if (digitsEnd + 1 < text.size() && text[digitsEnd] == u'.' && IsDigit(text[digitsEnd + 1])) {
        number += '.';
        TakeDigits(text, digitsEnd + 1, number);
    }
    return number;
}

}  // namespace

int32_t ReadPrintedInteger(std::u16string_view text) noexcept {
    const bool negative = !text.empty() && text.front() == u'-';
    std::string digits;
    try {
        TakeDigits(text, negative ? 1 : 0, digits);
    } catch (...) {
        return 0;  // out of memory: read as no number
    }
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (char digit : digits) {
        value = value * 10 + (digit - '0');
        if (value >= kLimit) {
            value = kLimit;
            break;
        }
    }
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, kLimit - 1));
}

float ReadPrintedNumber(std::u16string_view text) noexcept {
    float value = 0;
    try {
        const std::string number = LeadingNumber(WithoutYenSigns(text));
        if (!number.empty()) {
            // from_chars takes no "+".
            const char* first = number.data() + (number.front() == '+' ? 1 : 0);
            std::from_chars(first, number.data() + number.size(), value);
        }
    } catch (...) {
        return 0;  // out of memory: read as no number
    }
    return value;
}

bool HoldsPrintedNumber(std::u16string_view text) noexcept {
    try {
        return !LeadingNumber(WithoutYenSigns(text)).empty();
    } catch (...) {
        return false;
    }
}
