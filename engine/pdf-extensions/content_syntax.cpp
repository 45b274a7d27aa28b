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
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%': return true;
    default: return false;
    }
}

void AppendHexByte(std::string& out, unsigned char c) {
    out.push_back(kHexDigits[c >> 4]);
    out.push_back(kHexDigits[c & 15]);
}

// A number as AppendNumber writes it: the sign, and the magnitude scaled to about six
// significant digits (scaled / scale).
struct ScaledNumber {
    bool negative = false;
    int64_t scaled = 0;
    int64_t scale = 1;
};

ScaledNumber Scale(double value) {
    ScaledNumber n;
    if (!std::isfinite(value) || value == 0)
        return n;
    n.negative = value < 0;
    const double magnitude = std::fmin(std::fabs(value), kLargestNumber);
    // The smallest power of ten (up to a million) that gives six significant digits.
    n.scaled = static_cast<int64_t>(magnitude + 0.5);
    while (n.scaled < 100000 && n.scale < 1000000) {
        n.scale *= 10;
        n.scaled = static_cast<int64_t>(magnitude * static_cast<double>(n.scale) + 0.5);
    }
    return n;
}

}  // namespace

void AppendInteger(std::string& out, long long value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

double WrittenNumber(double value) {
    const ScaledNumber n = Scale(value);
    const double magnitude = static_cast<double>(n.scaled) / static_cast<double>(n.scale);
    return n.negative && n.scaled ? -magnitude : magnitude;
}

void AppendNumber(std::string& out, double value) {
    const ScaledNumber n = Scale(value);
    if (n.scaled == 0) {
        out.push_back('0');
        return;
    }
    if (n.negative)
        out.push_back('-');
    AppendInteger(out, n.scaled / n.scale);
    int64_t fraction = n.scaled % n.scale;
    if (fraction == 0)
        return;
    out.push_back('.');
    for (int64_t digit = n.scale / 10; digit > 0 && fraction > 0; digit /= 10) {
        out.push_back(static_cast<char>('0' + fraction / digit));
        fraction %= digit;
    }
}

void AppendOperand(std::string& out, double value, std::string_view op) {
    AppendNumber(out, value);
    out.append(op);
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
        case '(':
        case ')':
        case '\\':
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
