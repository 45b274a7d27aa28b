// The drawing the side panels, the Protect tab's drop-downs and the security dialogs share:
// one-line and wrapped text, rounded rectangles and line pictures on a 24-unit grid. None of
// them leaves a change in the painter's state behind.
#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

enum class PanelTextAlign { Left, Centre, Right };

// Line pictures, by number.
enum class LineIcon : int {
    Redact = 0,
    LetterT = 1,
    Page = 2,
    ShieldTick = 3,
    Magnifier = 4,
    Sun = 5,
    Panel = 6,
    Information = 7,
    Cross = 8,
    ChevronDown = 9,
    Tick = 10,
    Crosshair = 11,
    Bin = 12,
    Plus = 13,
};

// One line of text in the rectangle, vertically centred; sizes are pixels. Long text ends in
// an ellipsis when elide is set.
void DrawPanelText(QPainter& painter, const QString& text, const QRectF& box, const QColor& color, double pixelSize,
                   const QString& face, PanelTextAlign align = PanelTextAlign::Left, bool bold = false,
                   bool elide = true);
// Text wrapped at word ends inside the rectangle, from its top left.
void DrawWrappedPanelText(QPainter& painter, const QString& text, const QRectF& box, const QColor& color,
                          double pixelSize, const QString& face, bool bold = false);
QSizeF MeasurePanelText(const QString& text, double pixelSize, const QString& face, bool bold = false);

// The corner radius is at most half the shorter side; empty rectangles draw nothing.
void FillRoundRect(QPainter& painter, const QRectF& box, double radius, const QColor& color);
// The stroke stays inside the rectangle.
void DrawRoundRect(QPainter& painter, const QRectF& box, double radius, const QColor& color, double penWidth);

// The picture on a 24 x 24 grid centred in the rectangle, with round caps and joins; the pen
// is the grid unit times the stroke factor.
void DrawLineIcon(QPainter& painter, LineIcon icon, const QRectF& box, const QColor& color, double strokeFactor);
