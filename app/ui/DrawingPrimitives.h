// The shared painting vocabulary of the owner-drawn windows: rounded rectangles, fills,
// capsules, lines and chevrons, text drawn and measured, and the selection frames and
// handles of selected annotations. Colours are 0xAARRGGBB; fonts are a family name, a size
// in points and a style made of FontStyle bits.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QFont;
class QPainter;

enum FontStyle : int { kFontRegular = 0, kFontBold = 1, kFontItalic = 2, kFontUnderline = 4, kFontStrikeout = 8 };

QFont MakeUiFont(const QString& family, float points, int style);

// A rounded rectangle whose corner boxes are corner x corner (clamped to 0 .. half the
// shorter side); filled when fill is set, then outlined with a round-capped pen.
void DrawRoundRect(QPainter& painter, const QRect& rect, float corner, float penWidth, uint32_t penColor, bool fill,
                   uint32_t fillColor);
void FillSolidRect(QPainter& painter, const QRect& rect, uint32_t color, bool outline);
// Round left and right ends of diameter 2 x int(height / 2 + 0.5), as long as the larger
// side of the rectangle; outlined 1 pixel.
void FillHorizontalCapsule(QPainter& painter, const QRect& rect, float penWidth, uint32_t penColor, bool fill,
                           uint32_t fillColor);
// Round top and bottom of diameter equal to the width, at least as high as it is wide.
void FillVerticalCapsule(QPainter& painter, const QRect& rect, float penWidth, uint32_t penColor, bool fill,
                         uint32_t fillColor);
void DrawRoundCapLine(QPainter& painter, uint32_t color, float width, int x1, int y1, int x2, int y2);
// A "v" centred on (x, y), w wide and h high; nothing when either is not positive.
void DrawChevronDown(QPainter& painter, int x, int y, int w, int h, uint32_t color, float penWidth);

void DrawTextAt(QPainter& painter, const QString& text, int x, int y, uint32_t color, const QString& family,
                float points, int style);

struct TextBoxFormat {
    bool centre = false;      // centred horizontally
    bool ellipsis = false;    // trimmed with an ellipsis where it does not fit
    bool singleLine = false;  // with ellipsis: one line, no wrapping
    bool right = false;       // right-aligned; wins over centre
    bool top = false;         // at the top instead of vertically centred
};
void DrawTextInRect(QPainter& painter, const QString& text, const QRectF& box, const TextBoxFormat& format,
                    uint32_t color, const QString& family, float points, int style);
// One line, rounded up to whole pixels.
QSize MeasureText(const QString& text, const QString& family, float points, int style);
// Wrapped to the width, rounded up to whole pixels.
QSize MeasureTextWrapped(const QString& text, const QString& family, float points, int style, int width);
// Draws one line from the box's left; each keyword where it occurs (the earliest first,
// the one listed first on a tie) in its own colour, its rectangle stored at the keyword's
// index of keywordRects. Empty keywords are ignored.
void DrawTextWithHighlights(QPainter& painter, const QString& text, const QRectF& lineBox, uint32_t normalColor,
                            const QString& family, float points, int style, const QStringList& keywords,
                            const std::vector<uint32_t>& keywordColors, std::vector<QRect>* keywordRects);

// The frame of a selected annotation: the rectangle grown by 5 and stroked in the accent,
// with 8 x 8 accent dots on its corners (and edge midpoints with eightHandles).
void DrawSelectionFrame(QPainter& painter, const QRect& rect, bool eightHandles);
void DrawPolylineSelection(QPainter& painter, const std::vector<QPoint>& points, bool polygon);
// The outline of a 10-pixel band around the polyline, with accent dots when handles is set.
void DrawPathOutlineHandles(QPainter& painter, const std::vector<QPoint>& points, bool handles);
// An 8 x 8 accent dot on every point, skipping a point equal to the one before it.
void DrawPointHandles(QPainter& painter, const std::vector<QPoint>& points);
// The corner moved by distance away from both of its edges, on the given side (+1 or -1),
// never further than five times the distance; rounded to whole pixels.
QPoint OffsetPolylineCorner(QPoint previous, QPoint corner, QPoint next, int side, double distance);
