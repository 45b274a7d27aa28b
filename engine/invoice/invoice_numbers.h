// Numbers as an invoice prints them: "1,060.00", "¥13.00", "13%", "2". None of the readers
// throws.
#pragma once

#include <cstdint>
#include <string_view>

// An optional "-" and decimal digits, up to the first other character; 0 without digits.
// Thousands separators are read; a value beyond 32 bits gives the nearest 32-bit one.
int32_t ReadPrintedInteger(std::u16string_view text) noexcept;

// With every yen sign (U+00A5 and the fullwidth U+FFE5) left out: an optional sign, decimal
// digits and optionally "." and more digits, up to the first other character; 0 when the
// text does not start with a number. Thousands separators are read.
float ReadPrintedNumber(std::u16string_view text) noexcept;

// The text holds a number as ReadPrintedNumber reads it.
bool HoldsPrintedNumber(std::u16string_view text) noexcept;
