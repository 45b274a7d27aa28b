// ItemFocus: keyboard focus over the items an owner-drawn window paints itself (the buttons of
// a strip, the rows of a list, the tiles of a grid). The window is reached by Tab and Shift+Tab
// like any control; inside it one item is current: the arrows move to the nearest item in
// their direction (to the next or previous one where none lies that way), Home and End to the
// first and last, Enter or Space acts on the current item as a click on it does, and the Menu
// key or Shift+F10 opens the item's menu where it has one. While the
// focus came from the keyboard the current item carries the focus frame, which the window
// paints by calling PaintFrame last in its painting, just outside the item; a mouse press
// hides it again.
//
// The helper watches the window's events; the window keeps its own painting and mouse
// handling. UI thread only.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

#include "ui/kit/FocusFrame.h"

class QKeyEvent;
class QPainter;
class QWidget;

class ItemFocus : public QObject {
    Q_OBJECT
public:
    struct Items {
        std::function<int()> count;
        // The item's rectangle in the window; an empty one is not shown and is skipped.
        std::function<QRect(int index)> rect;
        // Optional: false skips the item (a disabled button, a separator).
        std::function<bool(int index)> usable;
        // Optional: what Enter and Space do; by default a press and release of the left
        // button at the item's centre, so that the window's own click handling runs.
        std::function<void(int index)> activate;
        // Optional: brings the item into view (a scrolled list).
        std::function<void(int index)> reveal;
        // Optional: opens the item's menu, as a right click on it does.
        std::function<void(int index)> menu;
        // Optional: the window's own meaning of a key on the item (a tree's Left and Right),
        // asked first; true when it took the key.
        std::function<bool(int index, int key)> ownKey;
    };

    // Tab-only focus leaves a click where it was (the page view keeps its keys); lists that a
    // click should focus pass Qt::StrongFocus.
    ItemFocus(QWidget* owner, Items items, Qt::FocusPolicy policy = Qt::TabFocus);

    int Current() const { return current_; }
    // Makes the item current and repaints the frame; an unusable index is ignored.
    void SetCurrent(int index);
    // Whether the window shows the frame now: it has the focus and the keyboard brought it.
    bool FrameShown() const;
    void PaintFrame(QPainter& painter, qreal radius = focus_frame::kDefaultRadius) const;
    // Runs a key as the window would get it; true when it was taken.
    bool HandleKey(const QKeyEvent& event);
    // A press and release of the button at the point of the window, as the mouse makes them.
    static void Click(QWidget* window, QPoint point, Qt::MouseButton button = Qt::LeftButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsUsable(int index) const;
    int FirstUsable(int from, int step) const;
    // The nearest usable item from the current one in the direction of an arrow key, -1 when
    // none lies that way.
    int Nearest(int key) const;
    void Activate(int index);
    void Repaint(int index) const;

    QWidget* owner_;
    Items items_;
    int current_ = -1;
    bool keyboard_ = false;
};
