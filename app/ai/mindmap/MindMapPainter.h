// Draws a laid-out mind map: curves from each parent to its children, then one rounded box per
// labelled node, the root in its own colours. The view and the exported image share it.
#pragma once

#include <QColor>

class QFont;
class QPainter;
struct MindMapLayout;

namespace mindmap {

const QColor kBackground = QColor::fromRgba(0xFF0B1424);

}  // namespace mindmap

// Draws in content units: the caller sets the painter's scale and scroll.
void DrawMindMapTree(QPainter& painter, const MindMapLayout& layout, const QFont& uiFont);
