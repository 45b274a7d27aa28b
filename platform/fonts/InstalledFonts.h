// The font families installed for the user, as fontconfig lists them, and the code page the
// user's locale would have on a system with 8-bit code pages.
#pragma once

#include <QLocale>
#include <QString>

#include <vector>

namespace platform {

struct InstalledFace {
    QString family;
    // The PostScript name of the family's regular face; empty for faces without outlines.
    QString postscriptName;
    // The character sets the face covers, as numbered in font descriptions (0 Western,
    // 128 Japanese, 134 Simplified Chinese...), in the order a font enumeration reports them.
    std::vector<int> charsets;
    int weight = 400;
    bool italic = false;
    bool fixedPitch = false;
};

// One entry per family, in fontconfig's order.
std::vector<InstalledFace> EnumerateInstalledFaces();

// The family fontconfig gives for a request of that family name (its substitutions and
// defaults applied); empty when fontconfig has no font at all.
QString MatchInstalledFamily(const QString& family);

// 1252 for Western locales; 936, 950, 932, 949, 874, 1250, 1251, 1253 to 1258 for the others.
int AnsiCodePageOf(const QLocale& locale);
// The code page of the user's locale.
int SystemAnsiCodePage();

}  // namespace platform
