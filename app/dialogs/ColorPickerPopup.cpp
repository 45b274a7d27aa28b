/*
 * A hue chosen by press, drag or arrow key goes through SetHue, which clamps it, hands the colour
 * to ThemeManager and asks for a repaint. The knob is drawn from hue_ alone, and dragging_ ties a
 * press to the moves that follow until the left button is released. OpenAt finds the screen under
 * the requested point and lets Place fit the popup into its work area before showing it. The
 * widget deletes itself on close, so it must be created with new and not used afterwards.
 */
#include "dialogs/ColorPickerPopup.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

#include "dialogs/HueColor.h"
#include "ui/ThemeManager.h"

namespace {

constexpr int kMargin = 8;
constexpr int kKnobSize = 34;
// The knob shares the bar's centre line: 76 + 34 / 2 = 93, and the bar starts at 88 and is 10
// high, so 88 + 5 = 93.
constexpr int kKnobTop = 76;

struct PickerColors {
    QColor border, title, background, closeHot;
};

PickerColors Colors() {
    if (ThemeManager::GetInstance()->IsDarkMode())
        return {QColor(0x2C, 0x30, 0x2A), QColor(0xE0, 0xE4, 0xDA), QColor(0x19, 0x1D, 0x17), QColor(0x2C, 0x30, 0x2A)};
    return {QColor(0xE6, 0xE8, 0xE0), QColor(0x5F, 0x63, 0x68), QColor(0xFA, 0xFD, 0xF4), QColor(0xE8, 0xEC, 0xE2)};
}

}  // namespace

ColorPickerPopup::ColorPickerPopup(QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    const ThemeManager* theme = ThemeManager::GetInstance();
    // hue_ is set directly and not through SetHue, so creating the picker leaves the theme as it
    // is.
    if (theme->Slot(theme_slot::kCustomOn))
        hue_ = HueOfColor(theme->Slot(theme_slot::kCustomColor));
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 6, 6);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

// Too near the right edge, the picker goes to the left of the point with a 16-pixel gap (353 = 337
// + 16); too low, it ends 8 pixels above the bottom (166 = 158 + 8). In an area 1920 wide starting
// at 0, x = 1600 gives 1937 > 1912, so left becomes 1247. The top and left limits are applied
// last, so they win in an area that is too small.
QPoint ColorPickerPopup::Place(QPoint at, const QRect& area) {
    int left = at.x() + kWidth > area.right() + 1 - kMargin ? at.x() - 353 : at.x();
    int top = at.y() + kHeight > area.bottom() + 1 - kMargin ? area.bottom() + 1 - 166 : at.y();
    top = std::max(top, area.top() + kMargin);
    left = std::max(left, area.left() + kMargin);
    return QPoint(left, top);
}

void ColorPickerPopup::OpenAt(QPoint global) {
    const QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, a square of 32768 pixels stands in for the work area.
    move(Place(global, screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15)));
    show();
    setFocus();
}

void ColorPickerPopup::SetHue(int hue) {
    // The hue stops at the ends and does not wrap: Shift+Left at 5 gives 0, not 355.
    hue_ = std::clamp(hue, 0, 359);
    ThemeManager::GetInstance()->SetCustomColor(HueToColor(hue_), true, true);
    update();
}

void ColorPickerPopup::SetHueFromX(int x) { SetHue(HueFromBarX(x)); }

void ColorPickerPopup::paintEvent(QPaintEvent*) {
    const PickerColors colors = Colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), colors.background);
    painter.setPen(QPen(colors.border, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);

    QFont title = font();
    title.setPixelSize(18);
    painter.setFont(title);
    painter.setPen(colors.title);
    painter.drawText(QRect(20, 16, 260, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Color picker"));
    if (closeHot_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.closeHot);
        painter.drawEllipse(CloseBox());
    }
    painter.setPen(QPen(colors.title, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(311, 15), QPointF(321, 25));
    painter.drawLine(QPointF(321, 15), QPointF(311, 25));

    painter.setRenderHint(QPainter::Antialiasing, false);
    // The 297 one-pixel columns cover hues 0 to 360: x = 168 gives 148 * 360 / 296 = 180.
    // Antialiasing is off so that neighbouring columns meet without blended edges.
    for (int x = 20; x <= 316; ++x)
        painter.fillRect(QRect(x, 88, 1, 10), QColor::fromRgba(HueToColor((x - 20) * 360 / 296)));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(HueToColor(0)));
    painter.drawEllipse(QRectF(15, 88, 10, 10));
    painter.drawEllipse(QRectF(312, 88, 10, 10));

    const QRectF knob(KnobLeftForHue(hue_), kKnobTop, kKnobSize, kKnobSize);
    painter.setBrush(QColor::fromRgba(HueToColor(hue_)));
    painter.setPen(QPen(Qt::white, 4));
    // A 4-pixel pen is centred on its path, so insetting by 2 keeps the white ring within the
    // knob's 34 pixels.
    painter.drawEllipse(knob.adjusted(2, 2, -2, -2));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colors.title, 1, Qt::DotLine));
        painter.drawEllipse(knob.adjusted(-2, -2, 2, 2));
    }
}

void ColorPickerPopup::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A popup window also receives presses made outside it. The owner's geometry is compared with
    // a screen position, which needs owner_ to be a top-level window.
    if (!rect().contains(at)) {
        // A click outside closes the picker, and the appearance popup too unless it lands there.
        if (owner_ && !owner_->geometry().contains(event->globalPosition().toPoint()))
            owner_->close();
        close();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (CloseBox().contains(at)) {
        close();
        return;
    }
    // The whole strip from row 71 to row 115 starts a drag at any x, so the knob can be grabbed
    // above and below the thin bar.
    if (BarRect().contains(at) || (at.y() > 70 && at.y() <= 115)) {
        dragging_ = true;
        SetHueFromX(at.x());
    }
}

void ColorPickerPopup::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (dragging_)
        SetHueFromX(at.x());
    const bool hot = CloseBox().contains(at);
    if (hot != closeHot_) {
        closeHot_ = hot;
        update();
    }
}

void ColorPickerPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

void ColorPickerPopup::keyPressEvent(QKeyEvent* event) {
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Left: SetHue(hue_ - step); return;
    case Qt::Key_Right: SetHue(hue_ + step); return;
    default: QWidget::keyPressEvent(event);
    }
}
