/*
 * Turns plain numbers (0xAARRGGBB colours, pixel sizes, fractions of a box) into QPainter calls.
 * The small helpers at the top do the conversions, and the public functions build on them: the
 * check box and the progress pill are layers of FillRoundedRect, and the icons are strokes given
 * as fractions of their rectangle, so they scale with it. Text is measured and drawn with a font
 * from the same FontOf, which keeps widths and drawing in step. Functions that change the
 * painter's pen, brush, font or clip do so between save and restore, so the caller's own settings
 * survive.
 */
#include "batch/optimizer/OptimizerPainting.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "batch/optimizer/OptimizerStyle.h"

namespace {

// fromRgba keeps the alpha byte; the QColor constructor that takes a QRgb would drop it and make
// every colour opaque.
QColor ToColor(uint32_t argb) { return QColor::fromRgba(argb); }

QFont FontOf(const QString& family, float pixels, bool bold) {
    QFont font(family);
    font.setPointSizeF(pixels * 0.75);
    font.setBold(bold);
    return font;
}

// Round caps matter to Lines, which draws its segments separately: where two share an end point
// the caps fill the corner. Round joins do the same inside the shapes drawn by Poly.
QPen LinePen(uint32_t color, float width) {
    QPen pen(ToColor(color), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QPainterPath RoundPath(const QRectF& rect, float radius) {
    QPainterPath path;
    // The radius is limited to half the shorter side, so 10 on a 30 by 12 rectangle becomes 6.
    // std::clamp needs an upper bound that is not below the lower one, so callers must not pass a
    // rectangle of negative size.
    const double r = std::clamp<double>(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0);
    path.addRoundedRect(rect, r, r);
    return path;
}

// Maps fractions of r to painter coordinates: with r at x = 10 and 20 wide, fx = 0.24 gives 14.8.
// Box does the same for a position and a size.
QPointF At(const QRectF& r, double fx, double fy) { return {r.x() + fx * r.width(), r.y() + fy * r.height()}; }
QRectF Box(const QRectF& r, double fx, double fy, double fw, double fh) {
    return {r.x() + fx * r.width(), r.y() + fy * r.height(), fw * r.width(), fh * r.height()};
}

struct Segment {
    double x1, y1, x2, y2;
};

void Lines(QPainter& painter, const QRectF& r, std::initializer_list<Segment> segments) {
    for (const Segment& s : segments)
        painter.drawLine(At(r, s.x1, s.y1), At(r, s.x2, s.y2));
}

void Poly(QPainter& painter, const QRectF& r, std::initializer_list<QPointF> points, bool closed) {
    std::vector<QPointF> mapped;
    for (const QPointF& p : points)
        mapped.push_back(At(r, p.x(), p.y()));
    if (closed)
        painter.drawPolygon(mapped.data(), static_cast<int>(mapped.size()));
    else
        painter.drawPolyline(mapped.data(), static_cast<int>(mapped.size()));
}

// Saves and restores for itself because icon 0 goes on to draw a line after its dot, and that line
// needs the icon's pen back.
void Dot(QPainter& painter, const QRectF& box, uint32_t color) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToColor(color));
    painter.drawEllipse(box);
    painter.restore();
}

}  // namespace

void FillRoundedRect(QPainter& painter, const QRectF& rect, float radius, uint32_t color) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // fillPath takes the colour directly and leaves the painter's pen and brush alone, so no save
    // is needed.
    painter.fillPath(RoundPath(rect, radius), ToColor(color));
}

void StrokeRoundedRect(QPainter& painter, const QRectF& rect, float radius, uint32_t color, float penWidth) {
    // The inset below takes one unit off each dimension, so a side of 1 or less would leave
    // nothing to outline.
    if (rect.width() <= 1 || rect.height() <= 1)
        return;
    painter.save();
    painter.setPen(QPen(ToColor(color), penWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(RoundPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    painter.restore();
}

void FillRectColor(QPainter& painter, const QRectF& rect, uint32_t color) { painter.fillRect(rect, ToColor(color)); }

// x2 is exclusive: 10 to 14 covers the pixels 10, 11, 12 and 13. Filling a rectangle one unit high
// keeps the line independent of the current pen. DrawVerticalLine treats y2 the same way.
void DrawHorizontalLine(QPainter& painter, int x1, int x2, int y, uint32_t color) {
    painter.fillRect(QRect(x1, y, x2 - x1, 1), ToColor(color));
}

void DrawVerticalLine(QPainter& painter, int x, int y1, int y2, uint32_t color) {
    painter.fillRect(QRect(x, y1, 1, y2 - y1), ToColor(color));
}

// Leaves top at its default; a caller that wants text at the top of the box sets it on the
// returned value.
TextLook TextLookOf(float pixels, bool bold, TextAlign align, bool ellipsis) {
    TextLook look;
    look.pixels = pixels;
    look.bold = bold;
    look.align = align;
    look.ellipsis = ellipsis;
    return look;
}

void DrawTextLine(QPainter& painter, const QString& text, const QRectF& box, uint32_t color, const TextLook& look) {
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    const QFont font = FontOf(OptimizerStyle::Instance().fontFace, look.pixels, look.bold);
    const QFontMetricsF metrics(font);
    // Shortened with the metrics of the font used for drawing. Without ellipsis the text stays
    // whole and the clip below cuts off what does not fit.
    const QString shown = look.ellipsis ? metrics.elidedText(text, Qt::ElideRight, box.width()) : text;
    int flags = Qt::TextSingleLine | (look.top ? Qt::AlignTop : Qt::AlignVCenter);
    flags |= look.align == TextAlign::Centre  ? Qt::AlignHCenter
             : look.align == TextAlign::Right ? Qt::AlignRight
                                              : Qt::AlignLeft;
    painter.save();
    // Intersecting keeps any clip the caller has set; replacing it could let text show outside the
    // caller's area.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(ToColor(color));
    painter.drawText(box, flags, shown);
    painter.restore();
}

int MeasureTextWidth(const QString& text, float pixels, bool bold) {
    const QFontMetricsF metrics(FontOf(OptimizerStyle::Instance().fontFace, pixels, bold));
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
}

void DrawWrappedText(QPainter& painter, const QString& text, const QRectF& rect, uint32_t color, float pixels,
                     const QString& family, bool bold, int horizontalAlignment) {
    if (text.isEmpty())
        return;
    QTextOption option(horizontalAlignment == 1   ? Qt::AlignHCenter
                       : horizontalAlignment == 2 ? Qt::AlignRight
                                                  : Qt::AlignLeft);
    // Breaks fall between words only, so a single word wider than rect is cut by the clip, as are
    // lines below its bottom edge.
    option.setWrapMode(QTextOption::WordWrap);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(FontOf(family, pixels, bold));
    painter.setPen(ToColor(color));
    painter.drawText(rect, text, option);
    painter.restore();
}

// Strokes one icon in a single colour, scaled to r. penWidth does not scale with r, so the caller
// picks a width that suits the size. A new icon needs both a case here and a higher limit in the
// check below.
void DrawOptimizerIcon(QPainter& painter, int icon, const QRectF& r, uint32_t color, float penWidth) {
    if (icon < 0 || icon > 12)
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.save();
    painter.setPen(LinePen(color, penWidth));
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case 0:
        painter.drawRect(Box(r, 0.08, 0.16, 0.84, 0.68));
        Dot(painter, Box(r, 0.24, 0.30, 0.14, 0.14), color);
        Poly(painter, r, {{0.16, 0.80}, {0.44, 0.46}, {0.70, 0.80}}, false);
        break;
    case 1: Lines(painter, r, {{0.22, 0.84, 0.50, 0.16}, {0.50, 0.16, 0.78, 0.84}, {0.34, 0.60, 0.66, 0.60}}); break;
    case 2:
        Poly(painter, r, {{0.50, 0.14}, {0.90, 0.36}, {0.50, 0.58}, {0.10, 0.36}}, true);
        // Repeats the lower two edges of the diamond 0.20 further down, which looks like a second
        // sheet beneath it.
        Lines(painter, r, {{0.10, 0.56, 0.50, 0.78}, {0.50, 0.78, 0.90, 0.56}});
        break;
    case 3:
        painter.drawEllipse(Box(r, 0.33, 0.14, 0.34, 0.34));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
        // the upper half of the ellipse. The box reaches 1.14 of the height, but the arc ends at
        // its middle, 0.52 + 0.31 = 0.83, inside the icon.
        painter.drawArc(Box(r, 0.16, 0.52, 0.68, 0.62), 0, 180 * 16);
        break;
    case 4:
        Lines(painter, r,
              {{0.72, 0.20, 0.40, 0.58},
               {0.40, 0.58, 0.22, 0.80},
               {0.40, 0.58, 0.60, 0.72},
               {0.22, 0.80, 0.60, 0.72},
               {0.40, 0.58, 0.50, 0.84}});
        break;
    case 5:
        painter.drawEllipse(Box(r, 0.12, 0.12, 0.56, 0.56));
        Lines(painter, r, {{0.62, 0.62, 0.88, 0.88}});
        break;
    case 6:
        Poly(painter, r, {{0.50, 0.12}, {0.94, 0.86}, {0.06, 0.86}}, true);
        Lines(painter, r, {{0.50, 0.40, 0.50, 0.62}});
        Dot(painter, Box(r, 0.46, 0.70, 0.08, 0.08), color);
        break;
    case 7: Lines(painter, r, {{0.24, 0.24, 0.76, 0.76}, {0.76, 0.24, 0.24, 0.76}}); break;
    case 8: Poly(painter, r, {{0.16, 0.54}, {0.42, 0.78}, {0.86, 0.24}}, false); break;
    case 9:
        Lines(painter, r,
              {{0.08, 0.28, 0.40, 0.28},
               {0.40, 0.28, 0.50, 0.40},
               {0.50, 0.40, 0.92, 0.40},
               {0.92, 0.40, 0.92, 0.82},
               {0.92, 0.82, 0.08, 0.82},
               {0.08, 0.82, 0.08, 0.28}});
        break;
    case 10:
        painter.drawRect(Box(r, 0.20, 0.10, 0.60, 0.80));
        Lines(painter, r, {{0.34, 0.36, 0.66, 0.36}, {0.34, 0.52, 0.66, 0.52}, {0.34, 0.68, 0.56, 0.68}});
        break;
    case 11:
        // Two arrows point at each other; their tips at 0.46 and 0.54 leave a gap at the middle.
        Lines(painter, r,
              {{0.50, 0.10, 0.50, 0.44},
               {0.32, 0.28, 0.50, 0.46},
               {0.68, 0.28, 0.50, 0.46},
               {0.50, 0.90, 0.50, 0.56},
               {0.32, 0.72, 0.50, 0.54},
               {0.68, 0.72, 0.50, 0.54}});
        break;
    case 12:
        Lines(painter, r,
              {{0.14, 0.26, 0.86, 0.26},
               {0.38, 0.26, 0.42, 0.14},
               {0.42, 0.14, 0.58, 0.14},
               {0.58, 0.14, 0.62, 0.26},
               {0.22, 0.26, 0.28, 0.88},
               {0.78, 0.26, 0.72, 0.88},
               {0.28, 0.88, 0.72, 0.88}});
        break;
    default: break;
    }
    painter.restore();
}

void DrawRoundedCheckBox(QPainter& painter, const QRectF& rect, bool checked, bool enabled, uint32_t checkedFill,
                         uint32_t borderColor, uint32_t disabledFill) {
    constexpr float kRadius = 4.0f;
    // Tested before checked, so a disabled box looks the same whether it is checked or not.
    if (!enabled) {
        FillRoundedRect(painter, rect, kRadius, disabledFill);
        StrokeRoundedRect(painter, rect, kRadius, borderColor);
        return;
    }
    if (!checked) {
        FillRoundedRect(painter, rect, kRadius, 0xFFFFFFFF);
        StrokeRoundedRect(painter, rect, kRadius, borderColor);
        return;
    }
    FillRoundedRect(painter, rect, kRadius, checkedFill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(LinePen(0xFFFFFFFF, 1.6f));
    // In a 20 by 20 box at the origin the tick runs through (4.8, 10.4), (8.6, 14.2) and (15.2,
    // 6.2).
    const QPointF tick[] = {At(rect, 0.24, 0.52), At(rect, 0.43, 0.71), At(rect, 0.76, 0.31)};
    painter.drawPolyline(tick, 3);
    painter.restore();
}

double ProgressPillFillWidth(const QRectF& rect, float percent) {
    if (percent <= 0)
        return 0;
    // The height is the minimum because a narrower fill could not keep its round ends. On a 200 by
    // 10 bar, 40 percent gives 80, 2 percent gives 4 and is raised to 10, and 150 percent is
    // capped at 200.
    return std::max(std::min<double>(percent, 100.0) * rect.width() / 100.0, rect.height());
}

void FillProgressPill(QPainter& painter, const QRectF& rect, float percent, uint32_t trackColor, uint32_t fillColor) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // Half the height makes the ends semicircles. The fill is painted over the track with the same
    // radius, so their left ends coincide.
    const float radius = static_cast<float>(rect.height() / 2);
    FillRoundedRect(painter, rect, radius, trackColor);
    const double filled = ProgressPillFillWidth(rect, percent);
    if (filled > 0)
        FillRoundedRect(painter, QRectF(rect.x(), rect.y(), filled, rect.height()), radius, fillColor);
}

// Gives a dash when there is no whole to compare with, which also keeps the division below from
// dividing by zero.
QString FormatSavingPercent(int64_t part, int64_t whole) {
    if (whole <= 0)
        return QStringLiteral("\u2014");
    // Integer rounding to the nearest percent, halves upwards: 1 of 8 is (200 + 8) / 16 = 13. A
    // negative part, a file that grew, is shown as 0%.
    const int64_t percent = (part * 200 + whole) / (2 * whole);
    return QStringLiteral("%1%").arg(std::max<int64_t>(percent, 0));
}

QRectF RectToRectF(const QRect& rect) {
    // QRect::right() is left + width - 1, so the 1 is added back: left 10 and width 5 give right
    // 14 and again a width of 5.
    return QRectF(rect.left(), rect.top(), rect.right() + 1 - rect.left(), rect.bottom() + 1 - rect.top());
}
