// The kinds of setting a table row declares: where the value lives (section and value name),
// its default and the range every read is brought into.
//
// A section may hold "%1", which the caller's section number replaces ("History\%1" with 3
// is "History\3").
#pragma once

#include <variant>

// A whole number, stored as a number.
struct IntSetting {
    const char16_t* section;
    const char16_t* key;
    int defaultValue;
    int minimum;
    int maximum;
};

// A whole number that names one of several things (a mode, a preset, a colour) rather than an
// amount: a number outside the range names none of them and reads as the default, not as the
// nearer end.
struct ChoiceSetting {
    const char16_t* section;
    const char16_t* key;
    int defaultValue;
    int minimum;
    int maximum;
};

// A decimal number, stored as text with six decimals whatever the user's locale; text that
// is no number reads as the default.
struct RealSetting {
    const char16_t* section;
    const char16_t* key;
    double defaultValue;
    double minimum;
    double maximum;
};

// A text whose length lies in the range; a stored text of another length reads as the
// default, since a shortened text (a path, a name) would mean something else.
struct TextSetting {
    const char16_t* section;
    const char16_t* key;
    const char16_t* defaultValue;
    int minimumLength;
    int maximumLength;
};

using SettingRow = std::variant<IntSetting, ChoiceSetting, RealSetting, TextSetting>;
