/*
 * Shrinks a window that is larger than the screen and lets the user scroll the part between its
 * fixed bands. Fit records the window's full size and its children's rectangles, then adds the
 * scroll bars; a change of a bar's value runs Scroll, which rebuilds offset_ and has Show move and
 * mask the children. The recorded rectangles stay in content coordinates, so scrolling back and
 * forth adds up no error. Where Fit added no bars, points and children keep their places.
 */
#include "ui/ScreenFitScroller.h"

#include <QApplication>
#include <QEvent>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

#include "ui/ScreenFit.h"

namespace {

// A mask that shows nothing: a region that lies outside the widget.
const QRegion kNothing(QRect(-2, -2, 1, 1));

}  // namespace

ScreenFitScroller::ScreenFitScroller(QWidget& window, int fixedTop)
    : QObject(&window), window_(window), fixedTop_(fixedTop) {}

// The result depends on which bars exist, so Fit creates both before it asks. In a window 900 by
// 700 with both bars, a top band of 30 and a bottom band of 50, the view is 888 wide and 700 - 30
// - 12 - 50 = 608 high.
QRect ScreenFitScroller::Viewport() const {
    const int right = vertical_ ? kBarThickness : 0;
    const int bottom = (horizontal_ ? kBarThickness : 0) + (IsScrolling() ? fixedBottom_ : 0);
    return QRect(0, fixedTop_, window_.width() - right, window_.height() - fixedTop_ - bottom);
}

void ScreenFitScroller::Fit(const QRect& area) {
    if (IsScrolling())
        return;
    const QRect screen = area.isEmpty() ? AvailableScreenArea(window_.geometry().center()) : area;
    content_ = window_.size();
    if (screen.isEmpty())
        return;
    // Whatever its size, the window comes onto the screen.
    window_.move(FitRectInto(window_.geometry(), screen).topLeft());
    if (content_.width() <= screen.width() && content_.height() <= screen.height())
        return;
    // Collected before the bars are created: they are children of the window too and would
    // otherwise scroll with the content. Child dialogs and popups are windows of their own and
    // stay out.
    for (QObject* object : window_.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow())
            children_.push_back({child, child->geometry()});
    }
    const bool wide = content_.width() > screen.width();
    // A horizontal bar uses up 12 pixels of height, so a wide window may need the vertical bar
    // although its height fits: 700 pixels on a screen of 705 count as tall, since 712 exceeds
    // 705.
    const bool tall =
        content_.height() > screen.height() || (wide && content_.height() + kBarThickness > screen.height());
    const QSize size(std::min(content_.width(), screen.width()), std::min(content_.height(), screen.height()));
    window_.setFixedSize(size);
    window_.move(FitRectInto(window_.geometry(), screen).topLeft());
    if (tall) {
        vertical_ = new QScrollBar(Qt::Vertical, &window_);
        bars_.push_back(vertical_);
    }
    if (wide) {
        horizontal_ = new QScrollBar(Qt::Horizontal, &window_);
        bars_.push_back(horizontal_);
    }
    const QRect view = Viewport();
    if (vertical_) {
        vertical_->setGeometry(view.right() + 1, fixedTop_, kBarThickness, view.height());
        // The range is the height of the scrolled content less what the view shows. Content 900
        // high with bands of 30 and 50 and a view of 608 gives 212; at that value content row 849,
        // the last above the bottom band, shows in row 637, the last of the view.
        vertical_->setRange(0, std::max(content_.height() - fixedTop_ - fixedBottom_ - view.height(), 0));
        vertical_->setPageStep(view.height());
        vertical_->setSingleStep(40);
    }
    if (horizontal_) {
        horizontal_->setGeometry(0, view.bottom() + 1, view.width(), kBarThickness);
        horizontal_->setRange(0, std::max(content_.width() - view.width(), 0));
        horizontal_->setPageStep(view.width());
        horizontal_->setSingleStep(40);
    }
    for (QScrollBar* bar : bars_) {
        connect(bar, &QScrollBar::valueChanged, this, &ScreenFitScroller::Scroll);
        bar->show();
    }
    window_.installEventFilter(this);
    // A control reached with the keyboard comes into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != &window_ && window_.isAncestorOf(now) &&
            std::find(bars_.begin(), bars_.end(), now) == bars_.end())
            EnsureVisible(QRect(now->mapTo(&window_, QPoint(0, 0)) + offset_, now->size()));
    });
    // Places the children for offset (0, 0): a bar that stays at 0 sends no valueChanged, yet the
    // bottom band and the masks must be set already.
    Scroll();
}

void ScreenFitScroller::Scroll() {
    offset_ = QPoint(horizontal_ ? horizontal_->value() : 0, vertical_ ? vertical_->value() : 0);
    for (const Placed& placed : children_)
        Show(placed);
    window_.update();
}

void ScreenFitScroller::Show(const Placed& placed) const {
    if (!placed.widget)
        return;
    if (!IsScrolling()) {
        placed.widget->setGeometry(placed.content);
        return;
    }
    // Controls in the fixed top band stay where they are; those of the bottom band keep
    // their place to the window's bottom right corner.
    if (placed.content.top() < fixedTop_) {
        placed.widget->setGeometry(placed.content);
        return;
    }
    if (fixedBottom_ > 0 && placed.content.top() >= content_.height() - fixedBottom_) {
        placed.widget->setGeometry(placed.content.translated(-BottomOffset()));
        return;
    }
    const QRect shown = placed.content.translated(-offset_);
    placed.widget->setGeometry(shown);
    const QRect visible = shown.intersected(Viewport());
    // The mask is in the child's own coordinates: a child shown at row 10 under a top band of 30
    // is masked from its row 20 on. kNothing replaces an empty region, which Qt takes as no mask
    // and which would show the whole child.
    if (visible == shown)
        placed.widget->clearMask();
    else
        placed.widget->setMask(visible.isEmpty() ? kNothing : QRegion(visible.translated(-shown.topLeft())));
}

QPoint ScreenFitScroller::BottomOffset() const {
    return QPoint(content_.width() - window_.width(), content_.height() - window_.height());
}

std::vector<ScreenFitScroller::Band> ScreenFitScroller::Bands() const {
    if (!IsScrolling())
        return {{window_.rect(), QPoint()}};
    std::vector<Band> bands{{QRect(0, 0, window_.width(), fixedTop_), QPoint()}, {Viewport(), offset_}};
    if (fixedBottom_ > 0)
        bands.push_back({QRect(0, window_.height() - fixedBottom_, window_.width(), fixedBottom_), BottomOffset()});
    return bands;
}

QPoint ScreenFitScroller::ToContent(const QPoint& window) const {
    for (const Band& band : Bands()) {
        if (band.shown.contains(window))
            return window + band.offset;
    }
    // Points over a bar lie in no band and are mapped like the scrolled part.
    return window + offset_;
}

// Picks the band by content row with the same limits as Show, so painting and child controls
// agree. A point that is scrolled away comes out beyond the viewport.
QPoint ScreenFitScroller::ToWindow(const QPoint& content) const {
    if (!IsScrolling() || content.y() < fixedTop_)
        return content;
    if (fixedBottom_ > 0 && content.y() >= content_.height() - fixedBottom_)
        return content - BottomOffset();
    return content - offset_;
}

void ScreenFitScroller::Place(QWidget& child, const QRect& content) {
    auto placed =
        std::find_if(children_.begin(), children_.end(), [&](const Placed& entry) { return entry.widget == &child; });
    if (placed == children_.end())
        placed = children_.insert(children_.end(), {&child, content});
    // Later scrolls place the child from this rectangle.
    placed->content = content;
    Show(*placed);
}

// Goes through the bars: setValue keeps to the range, and its signal updates offset_ and the
// children. With the view's last row at 637 and the rectangle's at 700, the value grows by 63.
void ScreenFitScroller::EnsureVisible(const QRect& content) {
    const QRect view = Viewport();
    const QRect shown = content.translated(-offset_);
    if (vertical_) {
        if (shown.bottom() > view.bottom())
            vertical_->setValue(vertical_->value() + shown.bottom() - view.bottom());
        else if (shown.top() < view.top())
            vertical_->setValue(vertical_->value() - (view.top() - shown.top()));
    }
    if (horizontal_) {
        if (shown.right() > view.right())
            horizontal_->setValue(horizontal_->value() + shown.right() - view.right());
        else if (shown.left() < view.left())
            horizontal_->setValue(horizontal_->value() - (view.left() - shown.left()));
    }
}

bool ScreenFitScroller::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = vertical_ ? vertical_ : horizontal_;
        // A notch of a common wheel is 120 in angleDelta and so scrolls 120 pixels; turning it
        // away from the user is positive and lowers the value.
        if (bar)
            bar->setValue(bar->value() - wheel->angleDelta().y());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
