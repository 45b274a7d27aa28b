// Numbers in the text of appearance streams, with the fixed formats the builders use and
// without the process locale (a decimal comma would corrupt a stream).
#pragma once

#include <string>

namespace pdsdk::annot {

// value with exactly `decimals` digits after a point ("%.6f" for 6).
void AppendFixed(std::string& out, double value, int decimals);
// value as a decimal integer ("%d").
void AppendInt(std::string& out, long long value);

// value in the shortest decimal form for content streams: no exponent, no trailing zeros.
void AppendShortest(std::string& out, double value);
// value with `decimals` digits, as a new string.
std::string Fixed(double value, int decimals);

// Appends the numbers each followed by one space, at the given decimals.
template <typename... Numbers>
void AppendFixedList(std::string& out, int decimals, Numbers... values) {
    ((AppendFixed(out, values, decimals), out += ' '), ...);
}

}  // namespace pdsdk::annot
