// Numbers in attribute values: how they are read and written, without the process locale.
#pragma once

#include <string>
#include <string_view>

namespace pdsdk::xml {

// An optional minus sign and decimal digits, up to the first other character; anything else
// at the start reads as 0. Values beyond the int range saturate.
int ReadInteger(std::u16string_view text);

// An optional sign, digits, and an optional decimal point with fraction digits; no exponent.
float ReadFloat(std::u16string_view text);

std::u16string FormatInteger(int value);

// At most six fraction digits, trailing zeros dropped, never an exponent: 1.5, 0.25, 72.
// Values large enough for six significant digits lose their fraction (123456.7 gives
// 123457). Infinities and NaN are written as 0.
std::u16string FormatFloat(float value);

}  // namespace pdsdk::xml
