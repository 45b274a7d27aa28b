/*
 * Builds each icon as a path on the 24-unit grid, then maps that path into the wanted rectangle
 * and strokes its outline. The shapes are kept apart from the painter: IconPath knows only grid
 * coordinates, and DrawScanIcon alone deals with place, colour and pen.
 */
#include "scan-ocr/ScanIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <initializer_list>

namespace {

constexpr double kGrid = 24.0;

// Each call starts a new subpath with moveTo, so strokes added one after another stay unconnected.
// With closed set, the last point is joined back to the first.
void AddPolyline(QPainterPath& path, std::initializer_list<QPointF> points, bool closed = false) {
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    if (closed)
        path.closeSubpath();
}

QPainterPath IconPath(ScanIcon icon) {
    QPainterPath path;
    switch (icon) {
    case ScanIcon::Scanner:
        path.addRoundedRect(QRectF(3.5, 5, 17, 6.5), 1.5, 1.5);
        path.addRoundedRect(QRectF(3.5, 11.5, 17, 7.5), 1.5, 1.5);
        AddPolyline(path, {{6.5, 15}, {13, 15}});
        path.addEllipse(QPointF(17, 15.25), 0.6, 0.6);
        break;
    case ScanIcon::Refresh: {
        const QRectF box(4.5, 4.5, 15, 15);
        path.arcMoveTo(box, 55);
        // Qt counts angles counter-clockwise from three o'clock, so -285 sweeps clockwise from 55
        // to -230, which is 130 degrees. That leaves a gap of 75 degrees at the top.
        path.arcTo(box, 55, -285);
        const QPointF end = path.currentPosition();
        // The arrowhead hangs on the computed end of the arc, near (7.2, 6.3), and follows it if
        // the box or the angles change.
        AddPolyline(path, {end + QPointF(-3.2, -0.6), end, end + QPointF(0.4, -3.2)});
        break;
    }
    case ScanIcon::Document:
    case ScanIcon::DocumentPlus:
        AddPolyline(path, {{6, 3.5}, {14, 3.5}, {18.5, 8}, {18.5, 20.5}, {6, 20.5}}, true);
        AddPolyline(path, {{14, 3.5}, {14, 8}, {18.5, 8}});
        // Both document icons share the sheet and its folded corner; only this one gets the plus.
        if (icon == ScanIcon::DocumentPlus) {
            AddPolyline(path, {{12.25, 11}, {12.25, 17}});
            AddPolyline(path, {{9.25, 14}, {15.25, 14}});
        }
        break;
    case ScanIcon::Check: AddPolyline(path, {{5, 12.5}, {10, 17.5}, {19, 7}}); break;
    case ScanIcon::CheckCircle:
        path.addEllipse(QRectF(3.5, 3.5, 17, 17));
        AddPolyline(path, {{8, 12.25}, {11, 15.25}, {16.25, 9.5}});
        break;
    case ScanIcon::Cross:
        AddPolyline(path, {{6, 6}, {18, 18}});
        AddPolyline(path, {{18, 6}, {6, 18}});
        break;
    case ScanIcon::Chevron: AddPolyline(path, {{6, 9}, {12, 15}, {18, 9}}); break;
    case ScanIcon::Warning:
        AddPolyline(path, {{12, 3.5}, {21, 19.5}, {3, 19.5}}, true);
        AddPolyline(path, {{12, 9.5}, {12, 13.75}});
        path.addEllipse(QPointF(12, 16.6), 0.45, 0.45);
        break;
    case ScanIcon::Information:
        path.addEllipse(QRectF(3.5, 3.5, 17, 17));
        AddPolyline(path, {{12, 11}, {12, 16}});
        path.addEllipse(QPointF(12, 8), 0.45, 0.45);
        break;
    case ScanIcon::Save:
        AddPolyline(path, {{4.5, 4.5}, {16.5, 4.5}, {19.5, 7.5}, {19.5, 19.5}, {4.5, 19.5}}, true);
        path.addRect(QRectF(8, 13, 8, 6.5));
        AddPolyline(path, {{8, 4.5}, {8, 8.5}, {15, 8.5}, {15, 4.5}});
        break;
    case ScanIcon::InputTray:
        path.addRect(QRectF(4, 5.5, 16, 10));
        AddPolyline(path, {{7.5, 9}, {16.5, 9}});
        AddPolyline(path, {{7.5, 12}, {13.5, 12}});
        AddPolyline(path, {{6, 18.5}, {18, 18.5}});
        break;
    }
    return path;
}

}  // namespace

void DrawScanIcon(QPainter& painter, ScanIcon icon, const QRectF& rect, uint32_t color, float penWidth) {
    const QPainterPath path = IconPath(icon);
    // A value with no case in IconPath, such as 5, gives an empty path and draws nothing.
    if (path.isEmpty())
        return;
    QTransform place;
    place.translate(rect.x(), rect.y());
    // QTransform applies the later call first: a point is scaled, then moved. In a 48 x 48
    // rectangle, (12, 12) lands 24 pixels right of and below its corner.
    place.scale(rect.width() / kGrid, rect.height() / kGrid);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(color), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Mapping the path instead of setting the transform on the painter keeps penWidth from being
    // scaled with the icon.
    painter.drawPath(place.map(path));
    painter.restore();
}
