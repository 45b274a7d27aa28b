/*
 * Shows one opaque colour as a button and marks hover and keyboard focus around it. SetColor and
 * the enter and leave handlers only store state and ask for a repaint; paintEvent then draws the
 * themed frame, the colour and, where due, the hover or focus edges. Clicking itself is left to
 * QAbstractButton, with Return and Enter added in keyPressEvent.
 */
#include "ui/kit/ColorSwatchButton.h"

#include <QKeyEvent>
#include <QPainter>

#include "ui/ThemeManager.h"

namespace {

constexpr int kFrameSlot = 66;
constexpr int kEdge = 2;
constexpr qreal kCorner = 2.0;
constexpr QRgb kFocusFrame = 0xFF00A6FF;
constexpr QRgb kHotLeft = 0xFFFAC458;
constexpr QRgb kHotRight = 0xFFFBCA6A;
constexpr QRgb kHotTop = 0xFFFCD279;
constexpr QRgb kHotBottom = 0xFFE59700;

}  // namespace

ColorSwatchButton::ColorSwatchButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::StrongFocus); }

void ColorSwatchButton::SetColor(uint32_t argb) {
    // Forces full alpha: 0x00112233 is stored, and returned by GetColor, as 0xFF112233.
    color_ = argb | 0xFF000000u;
    update();
}

QRect ColorSwatchButton::SwatchRect() const { return rect().adjusted(kEdge, kEdge, -kEdge, -kEdge); }

void ColorSwatchButton::keyPressEvent(QKeyEvent* event) {
    // Auto-repeats do not reach click() here, so holding Enter down does not click again and
    // again.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ColorSwatchButton::enterEvent(QEnterEvent*) {
    hot_ = true;
    update();
}

void ColorSwatchButton::leaveEvent(QEvent*) {
    hot_ = false;
    update();
}

void ColorSwatchButton::paintEvent(QPaintEvent*) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(theme->Color(kFrameSlot)), 1.0));
    painter.setBrush(QColor::fromRgba(theme->Color(theme_slot::kWindowBackground)));
    // The half-pixel inset puts the one-pixel pen on pixel centres, which keeps the antialiased
    // frame sharp and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCorner, kCorner);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect swatch = SwatchRect();
    painter.fillRect(swatch, QColor::fromRgba(color_));
    if (!hot_ && !hasFocus())
        return;
    // Left and right edges one pixel wide, top and bottom two.
    const auto edges = [&](QRgb left, QRgb right, QRgb top, QRgb bottom) {
        painter.fillRect(QRect(swatch.left(), swatch.top(), 1, swatch.height()), QColor::fromRgba(left));
        painter.fillRect(QRect(swatch.right(), swatch.top(), 1, swatch.height()), QColor::fromRgba(right));
        painter.fillRect(QRect(swatch.left(), swatch.top(), swatch.width(), 2), QColor::fromRgba(top));
        // bottom() is the last row inside the swatch, so two rows starting one above it end flush
        // with the edge.
        painter.fillRect(QRect(swatch.left(), swatch.bottom() - 1, swatch.width(), 2), QColor::fromRgba(bottom));
    };
    if (hot_) {
        edges(kHotLeft, kHotRight, kHotTop, kHotBottom);
        return;
    }
    edges(kFocusFrame, kFocusFrame, kFocusFrame, kFocusFrame);
    QPen dotted(QColor::fromRgba(theme->Color(theme_slot::kText)), 1.0, Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so -4 matches the 3
    // at left and top: three pixels stay free on each side.
    painter.drawRect(swatch.adjusted(3, 3, -4, -4));
}
