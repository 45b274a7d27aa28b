/*
 * Draws the map in two passes over the same nodes, first the connecting curves and then the boxes
 * with their labels. Positions come from MindMapLayout::BoxOf, so the layout must have been
 * computed beforehand. The painter's state is saved on entry and restored at the end.
 */
#include "ai/mindmap/MindMapPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "ai/mindmap/MindMapLayout.h"

using namespace mindmap;

namespace {

// The colours are written as alpha, red, green, blue. Most box colours are largely transparent, so
// what lies beneath shows through.
const QColor kEdge = QColor::fromRgba(0x7394A3B8);
constexpr double kEdgeWidth = 1.4;
const QColor kRootFill = QColor::fromRgba(0x266D60FF);
const QColor kRootOutline = QColor::fromRgba(0xB26D60FF);
const QColor kRootText = QColor::fromRgba(0xFFFFFFFF);
const QColor kBoxFill = QColor::fromRgba(0x0DFFFFFF);
const QColor kBoxOutline = QColor::fromRgba(0x1AFFFFFF);
const QColor kBoxText = QColor::fromRgba(0xFFE2E8F0);
constexpr double kCornerRadius = 6;  // corners drawn in 12 x 12 squares
constexpr int kLabelPixelSize = 12;

QPointF RightMiddle(const QRectF& box) { return QPointF(box.right(), box.center().y()); }
QPointF LeftMiddle(const QRectF& box) { return QPointF(box.left(), box.center().y()); }

}  // namespace

void DrawMindMapTree(QPainter& painter, const MindMapLayout& layout, const QFont& uiFont) {
    const std::vector<MindMapNode>& nodes = layout.nodes;
    if (nodes.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kEdge, kEdgeWidth));
    for (size_t index = 1; index < nodes.size(); ++index) {
        const int parent = layout.ParentIndex(index);
        // A node without a label gets no box below, so no curve leads to it either.
        if (nodes[index].label.isEmpty() || parent < 0)
            continue;
        const QPointF from = RightMiddle(layout.BoxOf(nodes[static_cast<size_t>(parent)]));
        const QPointF to = LeftMiddle(layout.BoxOf(nodes[index]));
        // Both control points share the middle x, so the curve leaves and arrives horizontally.
        // From the root to level 1 it runs from x 184 to 216 and bends around 200.
        const double middle = (from.x() + to.x()) / 2;
        QPainterPath curve(from);
        curve.cubicTo(QPointF(middle, from.y()), QPointF(middle, to.y()), to);
        painter.drawPath(curve);
    }

    QFont font(uiFont);
    // The size is in content units, so the text grows and shrinks with the painter's scale.
    font.setPixelSize(kLabelPixelSize);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (size_t index = 0; index < nodes.size(); ++index) {
        const MindMapNode& node = nodes[index];
        if (node.label.isEmpty())
            continue;
        const bool root = index == 0;
        const QRectF box = layout.BoxOf(node);
        painter.setPen(QPen(root ? kRootOutline : kBoxOutline, 1));
        painter.setBrush(root ? kRootFill : kBoxFill);
        painter.drawRoundedRect(box, kCornerRadius, kCornerRadius);
        const QRectF label(box.left() + kLabelInset, box.top(), box.width() - 2 * kLabelInset, box.height());
        painter.setPen(root ? kRootText : kBoxText);
        const QString shown =
            metrics.elidedText(QString(node.label).replace(u'\n', u' '), Qt::ElideRight, label.width());
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    painter.restore();
}
