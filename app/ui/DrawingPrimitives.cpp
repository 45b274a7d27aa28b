/*
 * Paints shapes, text and selection marks for the owner-drawn windows, and measures text with the
 * same fonts it draws with. Shapes are built as Qt paths and passed to common fill and stroke
 * helpers, while selection marks take the accent colour from the theme manager. Polyline
 * selections go through either a stroked band or a corner-by-corner offset, then get dots on their
 * points. Some functions restore the painter and others leave their pen, brush, font or render
 * hints set, so callers should set their own before drawing on.
 */
#include "ui/DrawingPrimitives.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"

namespace {

// Lengths below this count as zero, so no vector is divided by a vanishing length.
constexpr double kTinySegment = 0.0001;
constexpr int kHandleSize = 8;
constexpr int kSelectionMargin = 5;
// Twice the selection margin, so a band's sides lie as far from the line as its extended ends.
constexpr double kBandWidth = 10.0;

QColor ToColor(uint32_t argb) { return theme_color::ToQColor(argb); }

// Fetched for each drawing, so a changed accent shows at the next repaint.
QColor AccentColor() { return ToColor(ThemeManager::GetAccentColor()); }

QPen RoundPen(uint32_t color, double width) {
    return QPen(ToColor(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Arcs in GDI+ terms (start angle and a clockwise sweep, y down) added to a Qt path.
void AddArc(QPainterPath& path, const QRectF& box, double start, double sweep) { path.arcTo(box, -start, -sweep); }

// The fill goes first because the pen is centred on the path and would otherwise lose its inner
// half.
void FillAndOutline(QPainter& painter, const QPainterPath& path, const QPen& pen, bool fill, uint32_t fillColor) {
    if (fill)
        painter.fillPath(path, ToColor(fillColor));
    painter.strokePath(path, pen);
}

void PrepareForText(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Gives the zero vector for coinciding points; an end moved along it simply stays where it is.
QPointF Unit(QPointF from, QPointF to) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    return length < kTinySegment ? QPointF() : d / length;
}

void StrokeAccent(QPainter& painter, const QPainterPath& path) { painter.strokePath(path, QPen(AccentColor(), 1.0)); }

// The outline of a 10-pixel band around the points, ends pushed 5 pixels outwards.
void DrawBandOutline(QPainter& painter, std::vector<QPointF> points, bool closed) {
    // The end directions below need a neighbour for both the first and the last point.
    if (points.size() < 2)
        return;
    // The stroker's flat caps stop exactly at the end points, so the ends are moved first to leave
    // a margin there too. A line from (0, 0) to (100, 0) becomes (-5, 0) to (105, 0), with the
    // band's sides at y -5 and 5.
    if (!closed) {
        const QPointF first = Unit(points[1], points[0]);
        const QPointF last = Unit(points[points.size() - 2], points.back());
        points.front() += first * kSelectionMargin;
        points.back() += last * kSelectionMargin;
    }
    QPainterPath path(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    if (closed)
        path.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(kBandWidth);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setCurveThreshold(0.25);
    // The stroke's outline can cross itself at bends; simplified() merges the overlaps so that no
    // inner lines are drawn.
    StrokeAccent(painter, stroker.createStroke(path).simplified());
}

// count must not exceed the number of points; a smaller one drops points from the end.
std::vector<QPointF> ToFloat(const std::vector<QPoint>& points, size_t count) {
    return std::vector<QPointF>(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count));
}

// Lays text out wrapped in the box and trims the last line that fits with an ellipsis.
QString WrapWithEllipsis(const QString& text, const QFont& font, const QRectF& box) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    double height = 0;
    const QFontMetricsF metrics(font);
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The line is laid out by this call, so its height and text length may be read only
        // afterwards.
        line.setLineWidth(box.width());
        if (height + line.height() > box.height() && !lines.isEmpty()) {
            lines.back() = metrics.elidedText(lines.back() + text.mid(line.textStart()), Qt::ElideRight, box.width());
            break;
        }
        height += line.height();
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // The explicit breaks keep this layout when the text is drawn without word wrap.
    return lines.join('\n');
}

}  // namespace

QFont MakeUiFont(const QString& family, float points, int style) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(style & kFontBold);
    font.setItalic(style & kFontItalic);
    font.setUnderline(style & kFontUnderline);
    font.setStrikeOut(style & kFontStrikeout);
    return font;
}

void DrawRoundRect(QPainter& painter, const QRect& rect, float corner, float penWidth, uint32_t penColor, bool fill,
                   uint32_t fillColor) {
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // d is the diameter of the corner arcs, not their radius: 100 x 20 with corner 30 gives d 10
    // and a radius of 5. The inner max keeps the upper limit from dropping below 0, which
    // std::clamp does not allow.
    const double d = std::clamp(static_cast<double>(corner), 0.0, std::max(0.0, std::min(w, h) / 2.0));
    QPainterPath path;
    path.moveTo(x, y + d / 2);
    AddArc(path, QRectF(x, y, d, d), 180, 90);
    // The right and bottom arcs are pulled in by one pixel so that the outline runs along the
    // rectangle's last column and row. arcTo itself adds the straight edge from the previous arc.
    AddArc(path, QRectF(x + w - d - 1, y, d, d), 270, 90);
    AddArc(path, QRectF(x + w - d - 1, y + h - d - 1, d, d), 0, 90);
    AddArc(path, QRectF(x, y + h - d - 1, d, d), 90, 90);
    path.closeSubpath();
    FillAndOutline(painter, path, RoundPen(penColor, penWidth), fill, fillColor);
}

void FillSolidRect(QPainter& painter, const QRect& rect, uint32_t color, bool outline) {
    painter.fillRect(rect, ToColor(color));
    if (outline) {
        // An outline one pixel wide reaches one column and one row beyond the fill when drawn
        // without antialiasing: 10 x 10 covers 11 x 11. The pen and the empty brush stay set on
        // the painter.
        painter.setPen(QPen(ToColor(color), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
}

void FillHorizontalCapsule(QPainter& painter, const QRect& rect, float /*penWidth*/, uint32_t penColor, bool fill,
                           uint32_t fillColor) {
    const double length = std::max(rect.width(), rect.height());
    // Heights of 15 and 16 both give a diameter of 16, so an odd height makes the capsule one
    // pixel higher than the rectangle.
    const double d = 2.0 * static_cast<int>(rect.height() / 2.0 + 0.5);
    const double x = rect.x(), y = rect.y();
    QPainterPath path;
    // Starts at the bottom of the left cap, goes round to its top, crosses to the right cap and
    // comes down; closing the path adds the bottom edge.
    path.moveTo(x + d / 2, y + d);
    AddArc(path, QRectF(x, y, d, d), 90, 180);
    AddArc(path, QRectF(x + length - d, y, d, d), 270, 180);
    path.closeSubpath();
    FillAndOutline(painter, path, QPen(ToColor(penColor), 1.0), fill, fillColor);
}

void FillVerticalCapsule(QPainter& painter, const QRect& rect, float /*penWidth*/, uint32_t penColor, bool fill,
                         uint32_t fillColor) {
    const double d = rect.width();
    // A rectangle wider than it is high grows downwards until the two caps form a full circle.
    const double length = std::max(rect.height(), rect.width());
    const double x = rect.x(), y = rect.y();
    QPainterPath path;
    path.moveTo(x, y + d / 2);
    AddArc(path, QRectF(x, y, d, d), 180, 180);
    AddArc(path, QRectF(x, y + length - d, d, d), 0, 180);
    path.closeSubpath();
    FillAndOutline(painter, path, QPen(ToColor(penColor), 1.0), fill, fillColor);
}

void DrawRoundCapLine(QPainter& painter, uint32_t color, float width, int x1, int y1, int x2, int y2) {
    // The round caps add half the width beyond both end points.
    painter.setPen(RoundPen(color, width));
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void DrawChevronDown(QPainter& painter, int x, int y, int w, int h, uint32_t color, float penWidth) {
    if (w <= 0 || h <= 0)
        return;
    painter.setPen(RoundPen(color, penWidth));
    // With x 20, y 10, w 8 and h 4 the arms run from (16, 8) and (24, 8) to the tip at (20, 12).
    // Their round caps overlap there and fill the joint.
    const QPointF tip(x, y + h / 2.0);
    painter.drawLine(QPointF(x - w / 2.0, y - h / 2.0), tip);
    painter.drawLine(tip, QPointF(x + w / 2.0, y - h / 2.0));
}

void DrawTextAt(QPainter& painter, const QString& text, int x, int y, uint32_t color, const QString& family,
                float points, int style) {
    PrepareForText(painter);
    const QFont font = MakeUiFont(family, points, style);
    painter.setFont(font);
    painter.setPen(ToColor(color));
    // y is the top of the line, but drawText at a point expects the baseline, so the ascent is
    // added.
    painter.drawText(QPointF(x, y + QFontMetricsF(font).ascent()), text);
}

void DrawTextInRect(QPainter& painter, const QString& text, const QRectF& box, const TextBoxFormat& format,
                    uint32_t color, const QString& family, float points, int style) {
    PrepareForText(painter);
    const QFont font = MakeUiFont(family, points, style);
    int flags = format.right ? Qt::AlignRight : format.centre ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= format.top ? Qt::AlignTop : Qt::AlignVCenter;
    QString shown = text;
    // singleLine has an effect only together with ellipsis; without ellipsis the text is
    // word-wrapped and clipped to the box.
    const bool oneLine = format.ellipsis && format.singleLine;
    if (oneLine)
        shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    else if (format.ellipsis)
        shown = WrapWithEllipsis(text, font, box);
    else
        flags |= Qt::TextWordWrap;
    painter.save();
    // Wrapped text can be higher than the box. Intersecting keeps a clip the caller has set, and
    // restore() below removes only this one.
    if (!oneLine)
        painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(ToColor(color));
    painter.drawText(box, flags, shown);
    painter.restore();
}

QSize MeasureText(const QString& text, const QString& family, float points, int style) {
    const QSizeF size = QFontMetricsF(MakeUiFont(family, points, style)).size(Qt::TextSingleLine, text);
    // Rounding up keeps a box of this size from being narrower or lower than the text.
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

QSize MeasureTextWrapped(const QString& text, const QString& family, float points, int style, int width) {
    // Lines break only between words, so one word wider than the width makes the result wider than
    // asked.
    const QRectF bounds = QFontMetricsF(MakeUiFont(family, points, style))
                              .boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text);
    return {static_cast<int>(std::ceil(bounds.width())), static_cast<int>(std::ceil(bounds.height()))};
}

void DrawTextWithHighlights(QPainter& painter, const QString& text, const QRectF& lineBox, uint32_t normalColor,
                            const QString& family, float points, int style, const QStringList& keywords,
                            const std::vector<uint32_t>& keywordColors, std::vector<QRect>* keywordRects) {
    // Reset first, so a keyword that does not occur is left with a null rectangle.
    if (keywordRects)
        keywordRects->assign(static_cast<size_t>(keywords.size()), QRect());
    double x = lineBox.x();
    // Draws a piece at x, centred vertically in the line box, and moves x on by its width in whole
    // pixels. The next piece starts there, and the returned rectangle matches the place drawn.
    auto drawPiece = [&](const QString& piece, uint32_t color) {
        const QSize size = MeasureText(piece, family, points, style);
        const double top = lineBox.y() + (lineBox.height() - size.height()) / 2.0;
        DrawTextAt(painter, piece, static_cast<int>(x), static_cast<int>(top), color, family, points, style);
        const QRect placed(static_cast<int>(x), static_cast<int>(top), size.width(), size.height());
        x += size.width();
        return placed;
    };
    // Each round draws the plain text before the next keyword, then the keyword. "Press Ctrl now"
    // with "Ctrl" is found at 6, so "Press " and "Ctrl" are drawn, and the round after starts at
    // 10 with " now".
    qsizetype position = 0;
    while (position < text.size()) {
        // The keyword that occurs first; on a tie the one listed first.
        int which = -1;
        qsizetype found = -1;
        for (int k = 0; k < keywords.size(); ++k) {
            // An empty keyword would match at every position without moving it on, and the loop
            // would never end.
            if (keywords[k].isEmpty())
                continue;
            const qsizetype at = text.indexOf(keywords[k], position);
            // The strict comparison leaves a tie with the earlier entry, so "Ctrl+C" must be
            // listed before "Ctrl" to be matched whole.
            if (at >= 0 && (which < 0 || at < found)) {
                which = k;
                found = at;
            }
        }
        if (which < 0) {
            drawPiece(text.mid(position), normalColor);
            break;
        }
        if (found > position)
            drawPiece(text.mid(position, found - position), normalColor);
        // The colour list may be shorter than the keyword list; the rest use the normal colour.
        const uint32_t color = static_cast<size_t>(which) < keywordColors.size() ? keywordColors[which] : normalColor;
        const QRect placed = drawPiece(keywords[which], color);
        // A keyword that occurs several times ends up with the rectangle of its last occurrence.
        if (keywordRects)
            (*keywordRects)[static_cast<size_t>(which)] = placed;
        position = found + keywords[which].size();
    }
}

void DrawPointHandles(QPainter& painter, const std::vector<QPoint>& points) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AccentColor());
    for (size_t i = 0; i < points.size(); ++i) {
        // Only neighbours are compared, so a closed line that repeats its first point at the end
        // would get two dots there.
        if (i > 0 && points[i] == points[i - 1])
            continue;
        painter.drawEllipse(
            QRectF(points[i].x() - kHandleSize / 2.0, points[i].y() - kHandleSize / 2.0, kHandleSize, kHandleSize));
    }
    painter.restore();
}

void DrawSelectionFrame(QPainter& painter, const QRect& rect, bool eightHandles) {
    const QRect frame = rect.adjusted(-kSelectionMargin, -kSelectionMargin, kSelectionMargin, kSelectionMargin);
    const int l = frame.left(), t = frame.top();
    // QRect::right() and bottom() are one less than position plus size, hence the sums. A
    // rectangle at (10, 10) of 100 x 50 gives l 5, t 5, r 115 and b 65.
    const int r = frame.x() + frame.width(), b = frame.y() + frame.height();
    QPainterPath outline;
    outline.addRect(QRectF(l, t, r - l, b - t));
    StrokeAccent(painter, outline);
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    if (eightHandles)
        DrawPointHandles(painter, {{l, t}, {l, cy}, {l, b}, {cx, b}, {r, b}, {r, cy}, {r, t}, {cx, t}});
    else
        DrawPointHandles(painter, {{l, t}, {r, t}, {l, b}, {r, b}});
}

void DrawPathOutlineHandles(QPainter& painter, const std::vector<QPoint>& points, bool handles) {
    // The band gets its own copy, so the dots below sit on the original points and not on the
    // extended ends. A single point gets no band, only its dot.
    DrawBandOutline(painter, ToFloat(points, points.size()), false);
    if (handles)
        DrawPointHandles(painter, points);
}

void DrawPolylineSelection(QPainter& painter, const std::vector<QPoint>& points, bool polygon) {
    if (points.size() < 2)
        return;
    if (points.size() == 2) {
        DrawBandOutline(painter, ToFloat(points, 2), false);
        return;
    }
    size_t n = points.size();
    // The repeated closing point is dropped, so that neighbours taken modulo n are different
    // corners and the start gets a single dot.
    if (points.front() == points.back()) {
        --n;
        if (n == 2)
            DrawBandOutline(painter, ToFloat(points, 2), false);
    }
    if (polygon) {
        // The shoelace sum, whose sign tells the winding. The square (0, 0), (10, 0), (10, 10),
        // (0, 10) gives 200, so side is -1 and its corners move outwards; the opposite winding
        // gives +1, which is outwards again.
        double twiceArea = 0;
        for (size_t i = 0; i < n; ++i) {
            const QPoint a = points[i], b = points[(i + 1) % n];
            twiceArea += static_cast<double>(a.x()) * b.y() - static_cast<double>(b.x()) * a.y();
        }
        const int side = twiceArea > 0 ? -1 : 1;
        QPolygonF offset;
        for (size_t i = 0; i < n; ++i)
            offset << OffsetPolylineCorner(points[(i + n - 1) % n], points[i], points[(i + 1) % n], side, 5.0);
        QPainterPath path;
        path.addPolygon(offset);
        path.closeSubpath();
        StrokeAccent(painter, path);
    } else {
        DrawBandOutline(painter, ToFloat(points, n), true);
    }
    DrawPointHandles(painter, std::vector<QPoint>(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n)));
}

// Moves the corner along the bisector of the two edge normals. For the corner (0, 0) between (0,
// 10) and (10, 0), side -1 and distance 5, the normals are (-1, 0) and (0, -1), and the result is
// (-5, -5).
QPoint OffsetPolylineCorner(QPoint previous, QPoint corner, QPoint next, int side, double distance) {
    const QPointF c(corner);
    const QPointF u1 = Unit(previous, corner);
    const QPointF u2 = Unit(corner, next);
    const QPointF n1 = QPointF(-u1.y(), u1.x()) * side;
    const QPointF n2 = QPointF(-u2.y(), u2.x()) * side;
    const QPointF b = n1 + n2;
    const double length = std::hypot(b.x(), b.y());
    QPointF moved;
    // The normals cancel out where the line turns straight back, leaving no bisector, so the
    // incoming edge's normal is used.
    if (length < kTinySegment) {
        moved = c + n1 * distance;
    } else {
        const QPointF direction = b / length;
        const double cosine = n1.x() * direction.x() + n1.y() * direction.y();
        // Dividing by the cosine keeps both edges at the full distance: 5 / 0.707 is 7.07 at a
        // right angle. The floor of 0.2 limits the spike of a sharp corner to 25 for a distance of
        // 5.
        moved = c + direction * (distance / std::max(0.2, cosine));
    }
    // floor also rounds negative coordinates to the nearest pixel, where a plain cast would cut
    // towards zero: -2.7 becomes -3.
    return {static_cast<int>(std::floor(moved.x() + 0.5)), static_cast<int>(std::floor(moved.y() + 0.5))};
}
