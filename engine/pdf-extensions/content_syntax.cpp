#include "pdf-extensions/content_syntax.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace pdsdk {

namespace {

// Largest magnitude written; PDF readers take numbers far beyond a page's size as errors.
constexpr double kLargestNumber = 1e15;

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsDelimiter(unsigned char c) {
    switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
        return true;
    default:
        return false;
    }
}

void AppendHexByte(std::string& out, unsigned char c) {
    out.push_back(kHexDigits[c >> 4]);
    out.push_back(kHexDigits[c & 15]);
}

}  // namespace

void AppendInteger(std::string& out, long long value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value) || value == 0) {
        out.push_back('0');
        return;
    }
    const bool negative = value < 0;
    const double magnitude = std::fmin(std::fabs(value), kLargestNumber);
    // Scale by the smallest power of ten (up to a million) that gives six significant digits.
    int64_t scale = 1;
    int64_t scaled = static_cast<int64_t>(magnitude + 0.5);
    while (scaled < 100000 && scale < 1000000) {
        scale *= 10;
        scaled = static_cast<int64_t>(magnitude * static_cast<double>(scale) + 0.5);
    }
    if (scaled == 0) {
        out.push_back('0');
        return;
    }
    if (negative)
        out.push_back('-');
    AppendInteger(out, scaled / scale);
    int64_t fraction = scaled % scale;
    if (fraction == 0)
        return;
    out.push_back('.');
    for (int64_t digit = scale / 10; digit > 0 && fraction > 0; digit /= 10) {
        out.push_back(static_cast<char>('0' + fraction / digit));
        fraction %= digit;
    }
}

void AppendMatrix(std::string& out, const fz_matrix& m) {
    const float values[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (int i = 0; i < 6; ++i) {
        if (i)
            out.push_back(' ');
        AppendNumber(out, values[i]);
    }
}

void AppendNameText(std::string& out, std::string_view name) {
    for (unsigned char c : name) {
        if (c <= 0x20 || c >= 0x7F || c == '#' || IsDelimiter(c)) {
            out.push_back('#');
            AppendHexByte(out, c);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
}

void AppendLiteralString(std::string& out, std::string_view bytes) {
    out.push_back('(');
    for (char c : bytes) {
        switch (c) {
        case '(': case ')': case '\\':
            out.push_back('\\');
            out.push_back(c);
            break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        default: out.push_back(c);
        }
    }
    out.push_back(')');
}

void AppendHexString(std::string& out, std::string_view bytes) {
    out.push_back('<');
    for (unsigned char c : bytes)
        AppendHexByte(out, c);
    out.push_back('>');
}

}  // namespace pdsdk
