/*
 * Draws text, rounded boxes and line icons for panels through a caller's QPainter. The text
 * functions share PanelFont, so measuring and drawing round the size alike. Icons go through Grid,
 * which maps 24-unit coordinates into the target box, while DrawLineIcon sets the pen that the
 * shapes rely on. Painter changes sit between save and restore, so a new early return belongs
 * before the save.
 */
#include "security/look/PanelPainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr double kGrid = 24;

QFont PanelFont(double pixelSize, const QString& face, bool bold) {
    QFont font(face);
    // Rounds to the nearest whole pixel, so 12.5 becomes 13, and stays at 1 or more because Qt
    // rejects a pixel size of zero or less.
    font.setPixelSize(std::max(1, static_cast<int>(pixelSize + 0.5)));
    font.setBold(bold);
    return font;
}

QPainterPath RoundedPath(const QRectF& box, double radius) {
    QPainterPath path;
    // Limits the radius to half the shorter side: a 40 by 10 box asked for radius 8 gets 5.
    const double r = std::min({radius, box.width() / 2, box.height() / 2});
    path.addRoundedRect(box, r, r);
    return path;
}

// Places grid points in the rectangle.
class Grid {
public:
    // Fits the largest centred square into the box. For a box 48 wide and 24 high the side is 24,
    // a unit is 1 pixel and the origin moves 12 pixels to the right.
    explicit Grid(const QRectF& box) {
        const double side = std::min(box.width(), box.height());
        unit_ = side / kGrid;
        origin_ = QPointF(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 2);
    }
    QPointF operator()(double x, double y) const { return origin_ + QPointF(x * unit_, y * unit_); }
    double Unit() const { return unit_; }
    // Takes grid points, not painter coordinates, and leaves the line open: a closed outline has
    // to repeat its first point at the end.
    void Line(QPainter& p, std::initializer_list<QPointF> grid) const {
        QPolygonF line;
        for (const QPointF& point : grid)
            line << (*this)(point.x(), point.y());
        p.drawPolyline(line);
    }
    // x and y are the top left corner of the circle's bounding square, not its centre, and side is
    // the diameter in grid units.
    void Circle(QPainter& p, double x, double y, double side) const {
        p.drawEllipse(QRectF((*this)(x, y), QSizeF(side * unit_, side * unit_)));
    }

private:
    double unit_ = 0;
    QPointF origin_;
};

// Sets no pen or brush of its own; stroke, caps and the empty fill come from DrawLineIcon. A value
// that matches no case draws nothing.
void DrawIconShape(QPainter& p, LineIcon icon, const Grid& g) {
    switch (icon) {
    case LineIcon::Redact:
        p.drawRect(QRectF(g(3.5, 3.5), g(20.5, 20.5)));
        // The three strokes are parallel: x + y stays at 24, 19 and 33 along them. The last one
        // starts on the frame's bottom edge and ends on its right edge, both at 20.5.
        g.Line(p, {{7.5, 16.5}, {16.5, 7.5}});
        g.Line(p, {{7.5, 11.5}, {11.5, 7.5}});
        g.Line(p, {{12.5, 20.5}, {20.5, 12.5}});
        break;
    case LineIcon::LetterT:
        g.Line(p, {{5, 5}, {19, 5}});
        g.Line(p, {{12, 5}, {12, 19}});
        g.Line(p, {{8.5, 19}, {15.5, 19}});
        break;
    case LineIcon::Page:
        g.Line(p, {{7, 3.5}, {14, 3.5}, {18.5, 8}, {18.5, 20.5}, {7, 20.5}, {7, 3.5}});
        g.Line(p, {{14, 3.5}, {14, 8}, {18.5, 8}});
        g.Line(p, {{9.5, 12}, {15.5, 12}});
        g.Line(p, {{9.5, 15.5}, {15.5, 15.5}});
        break;
    case LineIcon::ShieldTick:
        g.Line(p,
               {{12, 3.5}, {19, 6}, {19, 11.5}, {17.5, 15.5}, {12, 20.5}, {6.5, 15.5}, {5, 11.5}, {5, 6}, {12, 3.5}});
        g.Line(p, {{9, 12}, {11, 14}, {15, 10}});
        break;
    case LineIcon::Magnifier:
        // The centre is at 4 + 6.5 = 10.5 on both axes, and the handle below starts just outside
        // the rim on the same diagonal.
        g.Circle(p, 4, 4, 13);
        g.Line(p, {{15.5, 15.5}, {20, 20}});
        break;
    case LineIcon::Sun:
        // 8.8 plus half of 6.4 puts the centre at 12, the middle of the grid, which the rays are
        // laid out around.
        g.Circle(p, 8.8, 8.8, 6.4);
        // Straight rays run from 6.5 to 8.5 units off the centre, clear of the disc's radius of
        // 3.2; the diagonal ones cover nearly the same distances. The first entry spells out the
        // pair type so that the list's type can be deduced for the others.
        for (const auto& ray : {std::pair<QPointF, QPointF>{{12, 3.5}, {12, 5.5}},
                                {{12, 18.5}, {12, 20.5}},
                                {{20.5, 12}, {18.5, 12}},
                                {{5.5, 12}, {3.5, 12}},
                                {{17.9, 6.1}, {16.5, 7.5}},
                                {{7.5, 16.5}, {6.1, 17.9}},
                                {{17.9, 17.9}, {16.5, 16.5}},
                                {{7.5, 7.5}, {6.1, 6.1}}})
            g.Line(p, {ray.first, ray.second});
        break;
    case LineIcon::Panel:
        p.drawRect(QRectF(g(3.5, 4.5), g(20.5, 19.5)));
        g.Line(p, {{15, 4.5}, {15, 19.5}});
        break;
    case LineIcon::Information:
        g.Circle(p, 3.5, 3.5, 17);
        g.Line(p, {{12, 11}, {12, 16.5}});
        // A stroke only 0.1 unit long shows as a dot, because the pen's round caps extend it on
        // both ends.
        g.Line(p, {{12, 7.8}, {12, 7.9}});
        break;
    case LineIcon::Cross:
        g.Line(p, {{6, 6}, {18, 18}});
        g.Line(p, {{18, 6}, {6, 18}});
        break;
    case LineIcon::ChevronDown: g.Line(p, {{7, 10}, {12, 15}, {17, 10}}); break;
    case LineIcon::Tick: g.Line(p, {{5, 12.5}, {9.5, 17}, {19, 7.5}}); break;
    case LineIcon::Crosshair:
        g.Circle(p, 6, 6, 12);
        g.Line(p, {{12, 2.5}, {12, 5.5}});
        g.Line(p, {{12, 18.5}, {12, 21.5}});
        g.Line(p, {{2.5, 12}, {5.5, 12}});
        g.Line(p, {{18.5, 12}, {21.5, 12}});
        break;
    case LineIcon::Bin:
        g.Line(p, {{4.5, 7}, {19.5, 7}});
        g.Line(p, {{9.5, 7}, {9.5, 5.5}, {14.5, 5.5}, {14.5, 7}});
        g.Line(p, {{7, 7}, {7.8, 19}, {16.2, 19}, {17, 7}});
        g.Line(p, {{10, 10.5}, {10, 15.5}});
        g.Line(p, {{14, 10.5}, {14, 15.5}});
        break;
    case LineIcon::Plus:
        g.Line(p, {{12, 5}, {12, 19}});
        g.Line(p, {{5, 12}, {19, 12}});
        break;
    }
}

}  // namespace

void DrawPanelText(QPainter& painter, const QString& text, const QRectF& box, const QColor& color, double pixelSize,
                   const QString& face, PanelTextAlign align, bool bold, bool elide) {
    if (text.isEmpty())
        return;
    painter.save();
    const QFont font = PanelFont(pixelSize, face, bold);
    painter.setFont(font);
    painter.setPen(color);
    const Qt::Alignment horizontal = align == PanelTextAlign::Centre  ? Qt::AlignHCenter
                                     : align == PanelTextAlign::Right ? Qt::AlignRight
                                                                      : Qt::AlignLeft;
    // Elision measures with the same font object that the painter draws with; another font would
    // cut the text at the wrong place.
    const QString shown = elide ? QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()) : text;
    painter.drawText(box, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

void DrawWrappedPanelText(QPainter& painter, const QString& text, const QRectF& box, const QColor& color,
                          double pixelSize, const QString& face, bool bold) {
    if (text.isEmpty())
        return;
    painter.save();
    painter.setFont(PanelFont(pixelSize, face, bold));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.restore();
}

// Gives the size of a single line, without wrapping, so it does not predict the height that
// DrawWrappedPanelText needs.
QSizeF MeasurePanelText(const QString& text, double pixelSize, const QString& face, bool bold) {
    return QFontMetricsF(PanelFont(pixelSize, face, bold)).size(Qt::TextSingleLine, text);
}

void FillRoundRect(QPainter& painter, const QRectF& box, double radius, const QColor& color) {
    if (box.width() <= 0 || box.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // fillPath takes the colour directly and ignores the painter's pen, so no outline is added
    // around the shape.
    painter.fillPath(RoundedPath(box, radius), color);
    painter.restore();
}

void DrawRoundRect(QPainter& painter, const QRectF& box, double radius, const QColor& color, double penWidth) {
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // A pen is centred on its path, so the path moves in by half the pen's width. With a pen of 2
    // on a box from 0 to 100 the path runs from 1 to 99 and the stroke covers 0 to 100.
    const double half = penWidth / 2;
    const QRectF path = box.adjusted(half, half, -half, -half);
    const double r = std::min({radius, box.width() / 2, box.height() / 2});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, penWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(path, r, r);
    painter.restore();
}

void DrawLineIcon(QPainter& painter, LineIcon icon, const QRectF& box, const QColor& color, double strokeFactor) {
    const Grid grid(box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen scales with the picture: in a 48 pixel square a unit is 2 pixels, so a stroke factor
    // of 1.5 gives a 3 pixel line.
    painter.setPen(QPen(color, grid.Unit() * strokeFactor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    DrawIconShape(painter, icon, grid);
    painter.restore();
}
