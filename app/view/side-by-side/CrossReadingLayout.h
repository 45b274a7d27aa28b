// The picker's layout: its dialog template in dialog units (the 9-point dialog face, whose
// base units are 7 x 15 pixels) and the pixels they make.
#pragma once

#include <QRect>
#include <QSize>

namespace cross_reading {

inline constexpr int kDialogId = 649;

// Control ids of the template. Only OK and Cancel are seen; the others are places and texts.
enum Control : int {
    kOk = 1,
    kCancel = 2,
    kTitle = 1231,
    kCloseAnchor = 1705,
    kLeftLabel = 1756,
    kRightLabel = 1757,
    kLeftFrame = 1758,
    kLeftPanel = 1821,
    kRightFrame = 1759,
    kRightPanel = 1822,
};

struct TemplateControl {
    int id;
    const char* text;
    QRect units;  // left, top, width, height in dialog units
};

inline constexpr TemplateControl kControls[] = {
    {kTitle, "Select Cross-reading Document", QRect(15, 2, 295, 18)},
    {kCloseAnchor, "[CLOSE]", QRect(331, 4, 13, 10)},
    {kLeftLabel, "Left-side Document", QRect(15, 25, 155, 11)},
    {kRightLabel, "Right-side Document", QRect(181, 25, 167, 11)},
    {kLeftFrame, "", QRect(15, 40, 147, 142)},
    {kLeftPanel, "", QRect(23, 47, 131, 114)},
    {kRightFrame, "", QRect(180, 40, 147, 142)},
    {kRightPanel, "", QRect(188, 47, 131, 114)},
    {kOk, "OK", QRect(217, 193, 57, 14)},
    {kCancel, "Cancel", QRect(282, 193, 57, 14)},
};

inline constexpr QSize kDialogUnits(354, 215);

// Dialog units to pixels, rounded half up.
constexpr int UnitsToX(int units) { return (units * 7 + 2) / 4; }
constexpr int UnitsToY(int units) { return (units * 15 + 4) / 8; }
constexpr QRect UnitsToPixels(const QRect& units) {
    return QRect(UnitsToX(units.x()), UnitsToY(units.y()), UnitsToX(units.width()), UnitsToY(units.height()));
}
constexpr QSize kDialogSize(UnitsToX(kDialogUnits.width()), UnitsToY(kDialogUnits.height()));

// The close box: a square whose top-right corner is the close anchor's.
inline constexpr int kCloseBoxSize = 28;
inline constexpr int kCloseCrossInset = 8;
// Icon set 729: the browse icon and its hot form, the swap icon and its hot form.
inline constexpr int kBrowseIconSize = 68;
inline constexpr int kSwapIconSize = 16;
// A thumbnail chosen on the left, and the one the picker opens with, is this share of its box.
inline constexpr double kLeftThumbnailShare = 0.8;

}  // namespace cross_reading
