// The blinking text caret of the page view: a one-pixel line between two page points of one
// page item. The view owns it and toggles it on its caret timer.
#pragma once

#include <QRect>

#include "pdsdk_types.h"

class PageViewItem;
class QPainter;

class PageCaret {
public:
    void Show(PageViewItem* item, FloatPoint top, FloatPoint bottom);
    void Blink() { visible_ = !visible_; }
    bool IsVisible() const { return visible_; }
    PageViewItem* Item() const { return item_; }
    FloatPoint Top() const { return top_; }
    FloatPoint Bottom() const { return bottom_; }
    // Forgets the page item (it is going away).
    void Unbind() { item_ = nullptr; }
    void Draw(QPainter& painter) const;
    // The client area the caret covers, one pixel around its line.
    QRect Area() const;

private:
    bool visible_ = false;
    PageViewItem* item_ = nullptr;
    FloatPoint top_{0, 0};
    FloatPoint bottom_{0, 0};
};
