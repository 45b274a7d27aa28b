/*
 * Turns key events of the owner window into moves and actions over items that the window describes
 * through callbacks. The event filter sees the owner's events first: focus changes decide whether
 * the frame shows, ShortcutOverride claims the keys, and KeyPress goes to HandleKey, which moves
 * with Nearest and SetCurrent or acts through Activate. Geometry and usability are asked anew each
 * time, so the item list may change between events; the shared state is the current index and the
 * flag that the keyboard is in use.
 */
#include "ui/kit/ItemFocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdlib>
#include <limits>

#include "ui/kit/FocusFrame.h"

namespace {

// Off-axis distance counts this many times the distance along the arrow.
constexpr int kOffAxisWeight = 3;
// Added to the distance of an item outside the current one's row (column).
constexpr long long kOutOfLine = 1LL << 32;
// The frame stands this far outside the item, on the window's ground, so that it shows on an
// item filled with the accent too.
constexpr int kFrameOutset = 3;

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool IsActivation(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

bool IsMenuKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Menu || (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
}

bool IsNavigation(int key) { return IsArrow(key) || key == Qt::Key_Home || key == Qt::Key_End || IsActivation(key); }

// The keys the window takes: navigation with no modifier but Shift (and the keypad's), and
// the menu keys.
bool IsItemKey(const QKeyEvent& event) {
    if (IsMenuKey(event))
        return true;
    // Masks out the two permitted modifiers and refuses the key if anything is left, so Ctrl+Left
    // stays with the window.
    return IsNavigation(event.key()) && !(event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
}

}  // namespace

// Both events are sent synchronously, so the window's handlers have run when this returns. The
// release names the button that changed but reports no button as still held, as Qt does for a real
// one.
void ItemFocus::Click(QWidget* window, QPoint point, Qt::MouseButton button) {
    const QPointF local(point);
    const QPointF global(window->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
}

// The owner is also the QObject parent, so the helper is deleted along with the window it watches.
ItemFocus::ItemFocus(QWidget* owner, Items items, Qt::FocusPolicy policy)
    : QObject(owner), owner_(owner), items_(std::move(items)) {
    owner_->setFocusPolicy(policy);
    owner_->installEventFilter(this);
}

// The range is tested before the callbacks run, so rect and usable are not asked about an index
// outside the list.
bool ItemFocus::IsUsable(int index) const {
    if (index < 0 || index >= items_.count() || items_.rect(index).isEmpty())
        return false;
    return !items_.usable || items_.usable(index);
}

// Walks from the given index, itself included, until a usable item turns up or the index leaves
// the list. The step must not be 0; an empty list gives -1.
int ItemFocus::FirstUsable(int from, int step) const {
    for (int index = from; index >= 0 && index < items_.count(); index += step) {
        if (IsUsable(index))
            return index;
    }
    return -1;
}

void ItemFocus::SetCurrent(int index) {
    if (!IsUsable(index))
        return;
    // The old item is repainted before reveal, while its rectangle still tells where the frame was
    // drawn; scrolling may move it. The new one is repainted after, at its final place.
    Repaint(current_);
    current_ = index;
    if (items_.reveal)
        items_.reveal(index);
    Repaint(current_);
}

bool ItemFocus::FrameShown() const { return keyboard_ && owner_->hasFocus() && IsUsable(current_); }

void ItemFocus::PaintFrame(QPainter& painter, qreal radius) const {
    if (FrameShown())
        focus_frame::Paint(painter,
                           items_.rect(current_).adjusted(-kFrameOutset, -kFrameOutset, kFrameOutset, kFrameOutset),
                           radius + kFrameOutset);
}

void ItemFocus::Repaint(int index) const {
    // Checks the range but not usability, so the frame is also erased from an item that has just
    // been disabled. The area reaches one pixel beyond the frame's rectangle.
    if (index >= 0 && index < items_.count())
        owner_->update(
            items_.rect(index).adjusted(-kFrameOutset - 1, -kFrameOutset - 1, kFrameOutset + 1, kFrameOutset + 1));
}

// Scores each usable item by the distance between centres, and the lowest score wins. For Right
// from (50, 50), an item in the same row at (150, 50) scores 100; one in another row at (60, 90)
// scores 2^32 + 10 + 3 * 40 and loses although it is closer.
int ItemFocus::Nearest(int key) const {
    const QRect from = items_.rect(current_);
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const int sign = (key == Qt::Key_Right || key == Qt::Key_Down) ? 1 : -1;
    int best = -1;
    long long bestScore = std::numeric_limits<long long>::max();
    for (int index = 0; index < items_.count(); ++index) {
        if (index == current_ || !IsUsable(index))
            continue;
        const QRect to = items_.rect(index);
        const QPoint step = to.center() - from.center();
        const int along = sign * (horizontal ? step.x() : step.y());
        if (along <= 0)
            continue;
        // An item of the same row (column) comes before any of another.
        const bool inLine = horizontal ? to.top() <= from.bottom() && from.top() <= to.bottom()
                                       : to.left() <= from.right() && from.left() <= to.right();
        const int across = std::abs(horizontal ? step.y() : step.x());
        const long long score = (inLine ? 0 : kOutOfLine) + along + static_cast<long long>(kOffAxisWeight) * across;
        // The strict comparison lets the lower index win a tie.
        if (score < bestScore) {
            bestScore = score;
            best = index;
        }
    }
    return best;
}

void ItemFocus::Activate(int index) {
    if (items_.activate)
        items_.activate(index);
    else
        Click(owner_, items_.rect(index).center());
}

bool ItemFocus::HandleKey(const QKeyEvent& event) {
    const int key = event.key();
    if (!IsItemKey(event) || (IsMenuKey(event) && !items_.menu))
        return false;
    // The current item may have vanished or been disabled since the last key, so it is replaced
    // before any callback gets the index.
    if (!IsUsable(current_))
        current_ = FirstUsable(0, 1);
    if (current_ < 0)
        return false;
    keyboard_ = true;
    // Set keyboard_ comes first, so a SetCurrent made inside ownKey already shows the frame. Keys
    // with Shift or from the keypad carry a modifier and skip ownKey.
    if (items_.ownKey && event.modifiers() == Qt::NoModifier && items_.ownKey(current_, key))
        return true;
    if (IsMenuKey(event)) {
        items_.menu(current_);
        return true;
    }
    if (IsActivation(key)) {
        Activate(current_);
        return true;
    }
    int next = -1;
    if (key == Qt::Key_Home)
        next = FirstUsable(0, 1);
    else if (key == Qt::Key_End)
        next = FirstUsable(items_.count() - 1, -1);
    else if ((next = Nearest(key)) < 0)
        next = FirstUsable(current_ + (key == Qt::Key_Right || key == Qt::Key_Down ? 1 : -1),
                           key == Qt::Key_Right || key == Qt::Key_Down ? 1 : -1);
    if (next >= 0)
        SetCurrent(next);
    // The key counts as taken even when nothing moved, so it does not travel on to the window or
    // its parents.
    return true;
}

bool ItemFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched != owner_)
        return false;
    // A key a child of the window (an edit box) left reaches the window too: not an item's.
    const bool focused = owner_->hasFocus();
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // When the application window becomes active again the flag keeps its earlier value, so a
        // frame shown before switching away returns.
        keyboard_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                    reason == Qt::ShortcutFocusReason || (keyboard_ && reason == Qt::ActiveWindowFocusReason);
        if (!IsUsable(current_))
            current_ = reason == Qt::BacktabFocusReason ? FirstUsable(items_.count() - 1, -1) : FirstUsable(0, 1);
        Repaint(current_);
        break;
    }
    case QEvent::FocusOut:
        // Also sent while the window is destroyed, when its items are gone: no item is asked.
        owner_->update();
        break;
    case QEvent::MouseButtonPress:
        // Spontaneous events come from the window system. The press that Click sends is not one,
        // so Enter on an item leaves the frame in place.
        if (keyboard_ && event->spontaneous()) {
            keyboard_ = false;
            Repaint(current_);
        }
        break;
    case QEvent::ShortcutOverride: {
        // The window's keys come before the main window's shortcuts on the same keys.
        auto* key = static_cast<QKeyEvent*>(event);
        if (focused && IsItemKey(*key) && items_.count() > 0)
            key->accept();
        break;
    }
    case QEvent::KeyPress: return focused && HandleKey(*static_cast<QKeyEvent*>(event));
    default: break;
    }
    // The owner still handles everything except a KeyPress that HandleKey took.
    return false;
}
