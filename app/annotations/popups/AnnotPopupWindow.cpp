/*
 * Runs the life of a popup from one showing to the next. Showing reads the target's values into
 * the controls and starts watching mouse presses across the application; hiding ends the watch and
 * forgets that the mouse was inside. Deactivation, an outside press and the mouse leaving hide it
 * unless the colour picker runs or the derived popup reports that it must stay open, while Esc
 * hides it regardless. Derived popups paint with the frame and label helpers and pass the end of a
 * press on a colour row to the shared release logic, which may open the picker.
 */
#include "annotations/popups/AnnotPopupWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "annotations/popups/SwatchRow.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ColorPopup.h"

namespace {

// Slots are looked up at each paint, so a repaint is enough to bring these colours into line with
// a new theme.
constexpr int kBackgroundSlot = 496;
constexpr int kOutlineSlot = 497;
constexpr int kFaceSlot = 452;
constexpr int kLabelSlot = 200;
constexpr float kCorner = 8.0f;
constexpr float kLabelPoints = 9.0f;
constexpr QSize kWellIconSize(16, 12);

}  // namespace

AnnotPopupWindow::AnnotPopupWindow(AnnotPopupTarget target, QWidget* owner, QSize size)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), target_(target), owner_(owner) {
    // Without tracking, move events come only while a button is held, and a plain hover would
    // never count as having entered.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(size);
    ThemeManager* theme = ThemeManager::GetInstance();
    wellIcon_ = theme->RenderColorWellIcon(kWellIconSize.width(), kWellIconSize.height());
}

std::optional<int> AnnotPopupWindow::ReleaseOnSwatches(SwatchRow& row, QPoint point, int current) {
    const int hit = row.HitAt(point);
    const int pressed = row.pressed;
    // Cleared before any return, so no path leaves a press pending on the row.
    row.pressed = SwatchRow::kNone;
    if (hit == SwatchRow::kNone) {
        if (pressed != SwatchRow::kNone) {
            row.hover = SwatchRow::kNone;
            update();
        }
        return std::nullopt;
    }
    // A click counts only when it ends on the cell where it began; a press begun off the row is
    // refused here too.
    if (hit != pressed)
        return std::nullopt;
    if (hit != SwatchRow::kCustomIndex)
        return SwatchRow::PresetColor(hit);
    // The result has two levels: an empty optional means cancelled, while a held -1 is a real
    // choice of no colour and must be passed on.
    const std::optional<int> picked = PickCustomColor(row.Hit(hit), current);
    if (picked)
        row.hover = SwatchRow::kNone;
    return picked;
}

std::optional<int> AnnotPopupWindow::PickCustomColor(const QRect& anchor, int current) {
    // Set before the picker exists, because the picker takes the activation and its presses fall
    // outside this window; either would otherwise hide the popup beneath it.
    picking_ = true;
    ColorPopup picker(this, QRect(mapToGlobal(anchor.topLeft()), anchor.size()), true);
    picker.SetTransparent(current == -1);
    // -1 is a marker and not a colour, so it must not reach the conversion.
    if (current != -1)
        picker.SetColor(QColor::fromRgb(SwatchRow::ColorRefToRgb(static_cast<uint32_t>(current))));
    const int result = picker.DoModal();
    picking_ = false;
    if (result != QDialog::Accepted)
        return std::nullopt;
    activateWindow();
    if (picker.IsTransparent())
        return -1;
    // The same conversion serves both directions, since exchanging red and blue undoes itself:
    // pure red is 0x0000FF as 0x00BBGGRR and 0xFF0000 as RGB.
    return static_cast<int>(SwatchRow::ColorRefToRgb(picker.Color().rgb()));
}

void AnnotPopupWindow::PaintFrame(QPainter& painter) const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    painter.setRenderHint(QPainter::Antialiasing, true);
    FillSolidRect(painter, rect(), theme->Color(kBackgroundSlot), false);
    DrawRoundRect(painter, rect().adjusted(1, 1, -2, -2), kCorner, 1.0f, theme->Color(kOutlineSlot), true,
                  theme->Color(kFaceSlot));
}

void AnnotPopupWindow::PaintLabel(QPainter& painter, const QRect& box, const QString& text) const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    DrawTextInRect(painter, text, box, TextBoxFormat{}, theme->Color(kLabelSlot), theme->FaceName(), kLabelPoints,
                   kFontRegular);
}

bool AnnotPopupWindow::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType()) {
        update();
        return true;
    }
    if (event->type() == QEvent::WindowDeactivate && !picking_ && !KeepsOpen())
        hide();
    return QWidget::event(event);
}

void AnnotPopupWindow::showEvent(QShowEvent* event) {
    // A popup without an owner stays above the window that is active when it shows.
    if (!parentWidget()) {
        QWidget* active = QApplication::activeWindow();
        if (active && active != this && active->windowHandle()) {
            // The native window must exist before it can get a transient parent; windowHandle() is
            // null until then.
            create();
            windowHandle()->setTransientParent(active->windowHandle());
        }
    }
    ReadValues();
    update();
    // A popup shown without the activation learns of presses elsewhere this way.
    qApp->installEventFilter(this);
    QWidget::showEvent(event);
}

void AnnotPopupWindow::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    entered_ = false;
    QWidget::hideEvent(event);
}

bool AnnotPopupWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !picking_ && !KeepsOpen()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Both sides are in screen coordinates, as the press may belong to any widget. The event
        // is not consumed, so the press still reaches what was pressed.
        if (!frameGeometry().contains(press->globalPosition().toPoint()))
            hide();
    }
    return QWidget::eventFilter(watched, event);
}

void AnnotPopupWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    if (event->key() == Qt::Key_Alt)
        return;
    if (owner_)
        QCoreApplication::sendEvent(owner_, event);
}

void AnnotPopupWindow::NoteEntered(QPoint global) {
    // Only a point at least kLeaveInset pixels from each edge counts: a frame spanning x 100 to
    // 299 accepts 106 to 293. Brushing the edge therefore doesn't arm the hiding in leaveEvent.
    if (frameGeometry().adjusted(kLeaveInset, kLeaveInset, -kLeaveInset, -kLeaveInset).contains(global))
        entered_ = true;
}

void AnnotPopupWindow::mouseMoveEvent(QMouseEvent* event) {
    NoteEntered(event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

void AnnotPopupWindow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Leaving for a list the popup dropped, or in the middle of a drag, is not leaving.
    if (entered_ && !picking_ && !KeepsOpen() && QApplication::mouseButtons() == Qt::NoButton)
        hide();
    // Reset even when the popup stays, so the mouse must come well inside again before another
    // leave can hide it.
    entered_ = false;
}
