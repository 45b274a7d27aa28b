// Painting shared by the pages of the search panel: theme colours and the rounded frames
// the pages draw around their text boxes.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QImage;

namespace search_panel {

QColor SlotColor(int slot);
// A 1-pixel rounded frame (corner 6), not filled.
void DrawBoxFrame(QPainter& painter, const QRect& rect, int slot);
// A filled rounded square (corner 6).
void FillRoundSquare(QPainter& painter, const QRect& rect, int slot);
// The image centred horizontally in the square and vertically, never above its top.
void DrawCentredImage(QPainter& painter, const QRect& square, const QImage* image);

}  // namespace search_panel
