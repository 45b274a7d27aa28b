// Painting shared by the pages of the search panel: theme colours, the text's font and the
// rounded frames the pages draw around their text boxes.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QEvent;
class QPainter;
class QImage;
class QWidget;

namespace search_panel {

QColor SlotColor(int slot);
// The theme's face at the size of the pages' text.
QFont PageFont(bool bold = false);
// A 1-pixel rounded frame (corner 6), not filled.
void DrawBoxFrame(QPainter& painter, const QRect& rect, int slot);
// A filled rounded square (corner 6).
void FillRoundSquare(QPainter& painter, const QRect& rect, int slot);
// The image centred horizontally in the square and vertically, never above its top.
void DrawCentredImage(QPainter& painter, const QRect& square, const QImage* image);
// On a theme change the page's check boxes take the page colour (slot) again; false for
// other events.
bool RetintCheckBoxesOnThemeChange(QWidget& page, const QEvent& event, int slot);

}  // namespace search_panel
