// The drawing and text helpers of the optimizer's screens (and other
// self-painted windows): rounded fills and outlines, single-line and wrapped
// text, the thirteen line icons, the check box, the progress pill, and the size
// and saving texts. Colours are 0xAARRGGBB; text sizes are pixels.
#pragma once

#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>

class QPainter;

void FillRoundedRect(QPainter& painter, const QRectF& rect, float radius, uint32_t color);
// A 1-pixel (or penWidth) outline drawn on the pixel centres inside rect.
void StrokeRoundedRect(QPainter& painter, const QRectF& rect, float radius, uint32_t color, float penWidth = 1.0f);
void FillRectColor(QPainter& painter, const QRectF& rect, uint32_t color);
void DrawHorizontalLine(QPainter& painter, int x1, int x2, int y, uint32_t color);
void DrawVerticalLine(QPainter& painter, int x, int y1, int y2, uint32_t color);

enum class TextAlign { Left, Centre, Right };
struct TextLook {
    float pixels = 11.5f;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    bool ellipsis = false;
    bool top = false;  // at the top of the box instead of vertically centred
};
TextLook TextLookOf(float pixels, bool bold = false, TextAlign align = TextAlign::Left, bool ellipsis = false);
// One line, never wrapped, clipped to the box.
void DrawTextLine(QPainter& painter, const QString& text, const QRectF& box, uint32_t color, const TextLook& look);
// The width of one line of text, rounded up.
int MeasureTextWidth(const QString& text, float pixels, bool bold);

// horizontalAlignment: 1 centre, 2 right, anything else left.
void DrawWrappedText(QPainter& painter, const QString& text, const QRectF& rect, uint32_t color, float pixels,
                     const QString& family, bool bold, int horizontalAlignment);
// Icons 0 to 12; other numbers draw nothing.
void DrawOptimizerIcon(QPainter& painter, int icon, const QRectF& rect, uint32_t color, float penWidth);
void DrawRoundedCheckBox(QPainter& painter, const QRectF& rect, bool checked, bool enabled, uint32_t checkedFill,
                         uint32_t borderColor, uint32_t disabledFill);
void FillProgressPill(QPainter& painter, const QRectF& rect, float percent, uint32_t trackColor, uint32_t fillColor);
// The width FillProgressPill fills: percent of the width, capped at the
// whole, at least the height; 0 for no percent.
double ProgressPillFillWidth(const QRectF& rect, float percent);

QString FormatSavingPercent(int64_t part, int64_t whole);
QRectF RectToRectF(const QRect& rect);
