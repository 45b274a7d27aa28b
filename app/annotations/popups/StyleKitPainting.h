// What the floating style windows share in their looks: the theme slots they paint with, the
// colour, width and opacity tables they offer, and the pictures they draw (rounded boxes,
// colour swatches, the custom-colour wheel, checkered slider tracks and their small icons).
// Lengths are in the window's logical pixels.
#pragma once

#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>

class QColor;
class QPainter;

namespace style_kit {

// Theme slots of the style windows' chrome.
enum Slot : int {
    kBackgroundSlot = 630,
    kOutlineSlot = 631,
    kSeparatorSlot = 632,
    kTextSlot = 633,
    kSecondaryTextSlot = 634,
    kHoverSlot = 635,
    kValueBoxSlot = 636,
    kValueBoxOutlineSlot = 637,
    kAccentSlot = 638,
    kSwatchOutlineSlot = 639,
};

// Colours are 0x00BBGGRR; -1 is no colour.
constexpr int kNoColor = -1;
extern const std::array<int, 12> kStrokeColors;
extern const std::array<int, 9> kFillColors;
// Points.
constexpr std::array<int, 8> kBorderWidths = {0, 1, 2, 3, 4, 5, 6, 8};
// Percent.
constexpr std::array<int, 4> kOpacityPresets = {100, 75, 50, 25};
// Points.
constexpr std::array<int, 16> kFontSizes = {8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 28, 32, 36, 48, 72};
// The font families the style windows offer, in their order.
constexpr int kFontFamilyCount = 12;
QString FontFamilyAt(int index);
// Whether two family names mean one family: equal ignoring case, or both the Microsoft
// YaHei family under its English or its Chinese name.
bool IsSameFontFamily(const QString& a, const QString& b);

enum Icon : int {
    kIconBorderColor = 1,
    kIconFillColor = 2,
    kIconTextColor = 3,
    kIconFont = 4,
    kIconPin = 5,
    kIconClose = 6,
    kIconChevron = 7,
    kIconOpacity = 8,
    kIconDuplicate = 9,
    kIconDelete = 10,
    kIconLineWidth = 11,
    kIconCheck = 12,
};

// An opaque ARGB colour of a colour value, and the colour value of a colour.
uint32_t OpaqueOf(int color);
int ColorValueOf(const QColor& color);

void FillRoundRect(QPainter& painter, const QRectF& rect, double radius, uint32_t argb);
void StrokeRoundRect(QPainter& painter, const QRectF& rect, double radius, uint32_t argb, double penWidth);
// A colour disc (a white disc struck through in red for no colour, a ring in the colour for
// ringOnly), drawn smaller inside an accent ring when selected.
void DrawColorSwatch(QPainter& painter, const QRectF& cell, int color, bool ringOnly, bool selected);
// The eight-coloured disc of the custom-colour cell.
void DrawCustomColorWheel(QPainter& painter, const QRectF& cell);
// The rectangle in first with squares of 6 in second on every other place.
void FillCheckerTrack(QPainter& painter, const QRectF& rect, uint32_t first, uint32_t second);
// A disc in the colour with a bold "A" on it, white on dark colours.
void DrawTextColorDot(QPainter& painter, const QRectF& rect, int color);
// One of the small pictures of the style windows, drawn on a 24-part grid of the rectangle.
void DrawStyleIcon(QPainter& painter, int icon, const QRectF& rect, uint32_t argb);

}  // namespace style_kit
