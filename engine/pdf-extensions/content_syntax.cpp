#include "pdf-extensions/content_syntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace pdsdk {

namespace {

// Largest magnitude written; PDF readers take numbers far beyond a page's size as errors.
constexpr double kLargestNumber = 1e15;

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, unsigned char c) {
    out.push_back(kHexDigits[c >> 4]);
    out.push_back(kHexDigits[c & 15]);
}

// Significant digits and most decimals of a number written on its own: smaller values are what
// float arithmetic leaves behind (a turn by a right angle, a matrix times its inverse), not
// what a stream meant, and a page written again reads the same numbers.
constexpr int kNumberDigits = 6;
constexpr int kNumberDecimals = 6;
// Significant digits that the largest of a matrix's scaling and turning entries keeps, and
// its other three entries with as many decimals: under a matrix that scales by 2e-4 the
// coordinates are thousands of times larger, so its entries need every digit, while noise
// far below its largest entry still reads as 0.
constexpr int kMatrixDigits = 6;
constexpr int kMostMatrixDecimals = 20;

// The decimals that give a magnitude the number of significant digits; at least 0.
int DecimalsFor(double magnitude, int digits) {
    if (!(magnitude > 0))
        return 0;
    return std::max(0, digits - 1 - static_cast<int>(std::floor(std::log10(magnitude))));
}

// A finite value, its magnitude capped, as PDF writes a real number.
double Writable(double value) {
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, -kLargestNumber, kLargestNumber);
}

int NumberDecimals(double value) { return std::min(DecimalsFor(std::fabs(value), kNumberDigits), kNumberDecimals); }

// value (writable) in fixed point with at most the decimals, without trailing zeros: "0" for
// what rounds to zero, never "-0".
void AppendFixed(std::string& out, double value, int decimals) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string_view written(text, static_cast<size_t>(result.ptr - text));
    if (written.find('.') != std::string_view::npos) {
        written.remove_suffix(written.size() - 1 - written.find_last_not_of('0'));
        if (written.back() == '.')
            written.remove_suffix(1);
    }
    if (written == "-0")
        written = "0";
    out.append(written);
}

}  // namespace

void AppendInteger(std::string& out, long long value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

double WrittenNumber(double value) {
    std::string text;
    AppendNumber(text, value);
    double read = 0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    return read;
}

void AppendNumber(std::string& out, double value) {
    const double writable = Writable(value);
    AppendFixed(out, writable, NumberDecimals(writable));
}

void AppendOperand(std::string& out, double value, std::string_view op) {
    AppendNumber(out, value);
    out.append(op);
}

void AppendMatrix(std::string& out, const fz_matrix& m) {
    const double linear[4] = {Writable(m.a), Writable(m.b), Writable(m.c), Writable(m.d)};
    double largest = 0;
    for (const double v : linear)
        largest = std::max(largest, std::fabs(v));
    const int linearDecimals = std::min(DecimalsFor(largest, kMatrixDigits), kMostMatrixDecimals);
    for (const double v : linear) {
        AppendFixed(out, v, std::max(NumberDecimals(v), linearDecimals));
        out.push_back(' ');
    }
    AppendNumber(out, m.e);
    out.push_back(' ');
    AppendNumber(out, m.f);
}

void AppendNameText(std::string& out, std::string_view name) {
    for (unsigned char c : name) {
        if (c <= 0x20 || c >= 0x7F || c == '#' || IsPdfDelimiter(c)) {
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
