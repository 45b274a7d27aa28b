// The popups' layouts are given in dialog units of the UI font, as their dialog templates
// have them; these turn them into pixels, rounded half up.
#pragma once

#include <QRect>

namespace dialog_units {

constexpr int ToX(int units) { return (units * 7 + 2) / 4; }
constexpr int ToY(int units) { return (units * 15 + 4) / 8; }
constexpr QRect ToPixels(const QRect& units) {
    return QRect(ToX(units.x()), ToY(units.y()), ToX(units.width()), ToY(units.height()));
}

}  // namespace dialog_units
