// The text forms of numbers, names and strings in content streams, written without the
// process locale.
#pragma once

#include <mupdf/fitz.h>

#include <string>
#include <string_view>

namespace pdsdk {

// One of the six white-space characters of PDF syntax: NUL, tab, line feed, form feed, carriage
// return and space. Inline: the scans of a long document's objects ask it of every byte.
inline bool IsPdfWhiteSpace(unsigned char c) {
    switch (c) {
    case '\0':
    case '\t':
    case '\n':
    case '\f':
    case '\r':
    case ' ': return true;
    default: return false;
    }
}

// One of the ten delimiter characters of PDF syntax: ( ) < > [ ] { } / %.
inline bool IsPdfDelimiter(unsigned char c) {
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

// A real number with six significant digits and at most six decimals: "0" for zero, no
// exponent, no trailing zeros (1.0 -> "1", 1234.5678 -> "1234.57", 0.05 -> "0.05", 1e-7 ->
// "0"). Values that are not finite are written as 0, and magnitudes are capped so the text
// stays a valid number.
void AppendNumber(std::string& out, double value);
void AppendInteger(std::string& out, long long value);
// A number and the operator text after it ("1.5" and " w ").
void AppendOperand(std::string& out, double value, std::string_view op);
// The value a reader gets back from what AppendNumber writes for value.
double WrittenNumber(double value);

// Six numbers a b c d e f separated by single spaces. a b c d keep six significant digits of
// the largest of them however small it is (a matrix scaling by 1e-4 is written whole), e and f
// are written as AppendNumber writes them.
void AppendMatrix(std::string& out, const fz_matrix& m);

// A name without its "/": bytes outside the printable range, white space, delimiters and "#"
// become "#" and two upper-case hex digits.
void AppendNameText(std::string& out, std::string_view name);

// A literal string "(...)" with "(", ")" and "\" escaped and line feed and carriage return
// written as \n and \r.
void AppendLiteralString(std::string& out, std::string_view bytes);

// "<" + two upper-case hex digits per byte + ">".
void AppendHexString(std::string& out, std::string_view bytes);

}  // namespace pdsdk
