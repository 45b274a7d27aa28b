// A one-page form with one field of every kind at known places (page space, points).
#pragma once

#include <string>

namespace form_fixture {

struct Place {
    double x;
    double y;
};

// Centres of the widgets.
constexpr Place kName{200, 710};       // text, 200 x 20
constexpr Place kAgree{107, 667};      // check box, on state /Yes
constexpr Place kChoiceA{107, 627};    // radio button, on state /A
constexpr Place kChoiceB{147, 627};    // radio button, on state /B
constexpr Place kCountry{175, 590};    // combo box: France, Germany, Italy
constexpr Place kColour{150, 530};     // list box: Red, Green, Blue
constexpr Place kWhen{350, 710};       // date field, format script "mm/dd/yyyy", value 01/02/2024
constexpr Place kFixed{350, 670};      // read-only date field
constexpr Place kQuoted{350, 630};     // date field whose script quotes its format with '
constexpr Place kSignature{350, 580};  // signature field
constexpr Place kPush{350, 510};       // push button
constexpr Place kNotes{200, 440};      // multi-line text, 200 x 80
constexpr Place kEmpty{500, 100};      // no field

// The widget rectangle of the date field "when" (left, bottom, right, top).
constexpr double kWhenRect[4] = {300, 700, 400, 720};

std::string FormPdf();

// One-line text fields of one letter-size page, Helvetica, each with its rectangle (left,
// bottom, right, top) and the size its /DA asks for (0: the size that fits).
struct OneLineField {
    const char* name;
    double rect[4];
    int daSize;
};
constexpr OneLineField kNormalField{"normal", {100, 700, 300, 720}, 11};
constexpr OneLineField kLowField{"low", {100, 650, 300, 653.85}, 11};
constexpr OneLineField kFittingField{"fitting", {100, 600, 300, 620}, 0};
constexpr OneLineField kLowFittingField{"low fitting", {100, 550, 300, 553.85}, 0};

std::string OneLineFieldsPdf();

}  // namespace form_fixture
