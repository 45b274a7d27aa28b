/*
 * Holds one changeable default style for each form of text annotation, built on first use and
 * indexed by the intent code.
 */
#include "annotations/tools/FreeTextStyle.h"

#include <array>

namespace {

// Red goes in the low byte: (255, 101, 66) becomes 0x004265FF.
constexpr int Colorref(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr int kNoColor = -1;
constexpr char kDefaultFamily[] = "Inter";

std::array<FreeTextStyle, 3> MakeDefaultStyles() {
    const QString family = QString::fromLatin1(kDefaultFamily);
    // The order must match the intent codes 0, 1 and 2, which are used as indexes.
    return {
        FreeTextStyle{Colorref(0, 0, 0), kNoColor, Colorref(0, 0, 0), family, 16, 0, 100, 0},
        FreeTextStyle{Colorref(0, 0, 0), kNoColor, Colorref(255, 101, 66), family, 13, 0, 100, 0},
        FreeTextStyle{Colorref(86, 111, 255), Colorref(221, 246, 255), Colorref(61, 61, 61), family, 15, 0, 100, 0},
    };
}

}  // namespace

FreeTextStyle& GetFreeTextDefaultStyle(int intent) {
    static std::array<FreeTextStyle, 3> styles = MakeDefaultStyles();
    // Keeps the index inside the array; an intent of 5 gets entry 0.
    const bool known = intent >= freetext_intent::kTextBox && intent <= freetext_intent::kCallout;
    return styles[known ? intent : freetext_intent::kTextBox];
}
