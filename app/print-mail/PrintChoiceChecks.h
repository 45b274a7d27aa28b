// The checks the print dialog makes of what was typed before it prints.
#pragma once

#include <QString>

// Copies: 1 to 9 print at once, 10 to kMaxCopies ask first, anything else is refused.
enum class CopiesCheck { Accepted, AskFirst, Refused };

inline constexpr int kMaxCopies = 10000;
inline constexpr int kCopiesAskFrom = 10;

// The copies of the text (trimmed), or 0 when refused.
CopiesCheck CheckCopies(const QString& text, int* copies);
