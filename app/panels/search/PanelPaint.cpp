/*
 * Turns theme slots into colours and draws the frames, filled squares and images of the search
 * pages with them. Colours are asked of the theme manager at each call, so a repaint after a theme
 * change picks up the new ones; check boxes store theirs and have to be told.
 */
#include "panels/search/PanelPaint.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CheckBox.h"

namespace search_panel {

namespace {
constexpr qreal kCorner = 6.0;
constexpr int kPageTextPixels = 14;
}  // namespace

QColor SlotColor(int slot) { return theme_color::ToQColor(ThemeManager::GetInstance()->Color(slot)); }

QFont PageFont(bool bold) {
    QFont font(ThemeManager::GetInstance()->FaceName());
    font.setPixelSize(kPageTextPixels);
    font.setBold(bold);
    return font;
}

void DrawBoxFrame(QPainter& painter, const QRect& rect, int slot) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SlotColor(slot), 1.0));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards on each side: a rect 20 wide gets an outline from 0.5 to 19.5, and the
    // 1-pixel pen then covers exactly 0 to 20.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kCorner, kCorner);
    painter.restore();
}

void FillRoundSquare(QPainter& painter, const QRect& rect, int slot) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SlotColor(slot), 1.0));
    painter.setBrush(SlotColor(slot));
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kCorner, kCorner);
    painter.restore();
}

void DrawCentredImage(QPainter& painter, const QRect& square, const QImage* image) {
    if (!image || image->isNull())
        return;
    const QSize size = image->deviceIndependentSize().toSize();
    const int x = square.left() + (square.width() - size.width()) / 2;
    // An image 30 high in a square 20 high would start 5 above it; the maximum holds it at the
    // top, so the excess hangs out below.
    const int y = std::max(square.top(), square.top() + (square.height() - size.height()) / 2);
    painter.drawImage(QRect(QPoint(x, y), size), *image);
}

bool RetintCheckBoxesOnThemeChange(QWidget& page, const QEvent& event, int slot) {
    if (event.type() != ThemeChangedEventType())
        return false;
    const uint32_t colour = ThemeManager::GetInstance()->Color(slot);
    for (CheckBox* box : page.findChildren<CheckBox*>())
        box->SetBackgroundColor(colour);
    page.update();
    return true;
}

}  // namespace search_panel
