// The styles of text annotations (FreeText): the style each form of box starts with, and one
// change of a box's style as the style windows send it.
#pragma once

#include <QString>

// The forms of a text annotation: the /IT codes of IPDF_Annot::SetFreeTextIntent.
namespace freetext_intent {
inline constexpr int kTextBox = 0;
inline constexpr int kTypewriter = 1;
inline constexpr int kCallout = 2;
}  // namespace freetext_intent

// Colours are 0x00BBGGRR, -1 for none.
struct FreeTextStyle {
    int borderColor = 0;
    int fillColor = -1;
    int textColor = 0;
    QString fontFamily;
    float fontSize = 12;
    // 0 left, 1 centre, 2 right, 3 justified.
    int alignment = 0;
    // Percent, 0 to 100.
    int opacity = 100;
    int borderWidth = 0;
};

// The style new boxes of the form get, shared by the whole program; a form outside 0 to 2
// gets the text box's. The caller may change it: later boxes take the change.
FreeTextStyle& GetFreeTextDefaultStyle(int intent);

// One change of a box's style: the kind says which field carries the new value.
struct FreeTextStyleChange {
    enum Kind : int {
        kTextColor = 0,
        kBorderColor = 1,
        kFillColor = 2,  // -1 removes the fill
        kFontFamily = 3,
        kFontSize = 4,  // number, in points
        kAlignment = 5,
        kOpacity = 6,
        kBorderWidth = 7,  // number, in points
    };
    int kind = kTextColor;
    int color = 0;
    QString fontFamily;
    float number = 0;
    int alignment = 0;
    float opacity = 1.0f;
};
