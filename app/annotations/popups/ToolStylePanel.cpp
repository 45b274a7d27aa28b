/*
 * Gives style panels their shared window behaviour. Showing the panel starts a repeating timer,
 * and each tick hides it unless it is pinned, held open or near the cursor. Hiding by any route
 * stops the timer and calls OnHidden, where the derived panel resets its view.
 */
#include "annotations/popups/ToolStylePanel.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QTimerEvent>
#include <QWindow>

#include "annotations/popups/StyleKitPainting.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

using namespace style_kit;

namespace {

// The zone above the panel's top edge, where the tool-strip button is, that keeps it shown.
constexpr int kButtonZoneWidth = 60;
constexpr int kButtonZoneHeight = 48;
constexpr int kTitleLeft = 14;
constexpr int kTitleRightGap = 56;
constexpr int kSeparatorInset = 12;
constexpr float kTitlePoints = 11.25f;

}  // namespace

ToolStylePanel::ToolStylePanel() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without tracking, move events arrive only while a button is pressed, and derived panels
    // could not react to hovering.
    setMouseTracking(true);
}

void ToolStylePanel::TogglePin() {
    pinned_ = !pinned_;
    update();
}

void ToolStylePanel::PaintTitleBand(QPainter& painter, const QString& title, int width, const QRect& pin,
                                    bool pinHovered) const {
    TextBoxFormat format;
    format.ellipsis = true;
    format.singleLine = true;
    DrawTextInRect(painter, title, QRectF(kTitleLeft, 0, width - kTitleLeft - kTitleRightGap, kTitleHeight), format,
                   ThemeSlotColor(kTextSlot), QStringLiteral("Inter"), kTitlePoints, kFontBold);
    if (pinned_ || pinHovered)
        FillRoundRect(painter, pin, 7, ThemeSlotColor(kHoverSlot));
    // While pinned, the button shows the close icon, as pressing it then releases the panel to
    // hide itself.
    DrawStyleIcon(painter, pinned_ ? kIconClose : kIconPin, pin, ThemeSlotColor(kAccentSlot));
    painter.setPen(QPen(QColor::fromRgba(ThemeSlotColor(kSeparatorSlot)), 1));
    painter.drawLine(QPointF(kSeparatorInset, kTitleHeight + 0.5),
                     QPointF(width - kSeparatorInset, kTitleHeight + 0.5));
}

void ToolStylePanel::showEvent(QShowEvent*) {
    // Shown without an owner, the panel stays above the window that is active: the one whose
    // tool-strip button shows it.
    QWidget* active = QApplication::activeWindow();
    if (active && active != this && active->windowHandle()) {
        // windowHandle() is null until the native window exists, so it is created before the
        // parent is set.
        create();
        windowHandle()->setTransientParent(active->windowHandle());
    }
    if (!autoHide_.isActive())
        autoHide_.start(kAutoHideMs, this);
}

void ToolStylePanel::hideEvent(QHideEvent*) {
    autoHide_.stop();
    OnHidden();
}

// Both rectangles are in screen coordinates, like the cursor. The zone is centred on the panel and
// ends right at its top edge: with the top at y 200 it covers 152 to 199, so the mouse can cross
// from button to panel without a gap.
bool ToolStylePanel::CursorNear() const {
    const QRect window = frameGeometry();
    const QRect buttonZone(window.center().x() - kButtonZoneWidth / 2, window.top() - kButtonZoneHeight,
                           kButtonZoneWidth, kButtonZoneHeight);
    const QPoint cursor = QCursor::pos();
    return window.contains(cursor) || buttonZone.contains(cursor);
}

void ToolStylePanel::timerEvent(QTimerEvent* event) {
    if (event->timerId() != autoHide_.timerId())
        return;
    if (isVisible() && !pinned_ && !HoldsOpen() && !CursorNear())
        hide();
}
