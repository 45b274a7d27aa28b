// The page-number and date tokens a header or footer text may hold, as the engine reads
// them: "<<" name ">>", the name being one of these formats.
#pragma once

#include <QString>

#include <array>

inline constexpr std::array<const char*, 5> kPageNumberFormats = {"1", "1 of n", "1/n", "Page 1", "Page 1 of n"};
inline constexpr std::array<const char*, 21> kDateFormats = {
    "m/d",        "m/d/yy",     "m/d/yyyy", "mm/dd/yy", "mm/dd/yyyy", "d/m/yy",   "d/m/yyyy",
    "dd/mm/yy",   "dd/mm/yyyy", "mm/yy",    "mm/yyyy",  "m.d.yy",     "m.d.yyyy", "mm.dd.yy",
    "mm.dd.yyyy", "mm.yy",      "d.m.yyyy", "dd.mm.yy", "dd.mm.yyyy", "yy-mm-dd", "yyyy-mm-dd"};

inline QString MacroToken(const char* name) {
    return QStringLiteral("<<") + QString::fromLatin1(name) + QStringLiteral(">>");
}
