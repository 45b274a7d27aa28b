/*
 * Turns a scroll range into a painted thumb, and mouse input into Scroll signals. The owner sets
 * the track, then calls SetRange and then SetPos, because the thumb's length comes from the track
 * and its offset from the range. Dragging moves the thumb at once but leaves position_ alone; that
 * changes when the owner answers the signal with SetPos.
 */
#include "ui/ScrollBarHelper.h"

#include <QPainter>

#include <algorithm>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

ScrollBarHelper::ScrollBarHelper(QWidget* owner, int orientation) : owner_(owner), orientation_(orientation) {}

// Page over range serves as track pixels per unit, which holds while the track is about as long as
// the page. A range of 0 to 1000 with page 401 gives 401 / 1001, about 0.4, so SetPos(300) puts
// the thumb 120 pixels along the track.
float ScrollBarHelper::GetUnitScale() const {
    const int units = maximum_ - minimum_ + 1;
    if (units <= 0)
        return 0.0f;
    return static_cast<float>(shortThumb_ ? page_ - kMinThumbLength : page_) / static_cast<float>(units);
}

void ScrollBarHelper::SetRange(int minimum, int maximum, int page) {
    minimum_ = minimum;
    maximum_ = maximum;
    page_ = page;
    const int length = static_cast<int>(static_cast<float>(TrackLength() + 1) * GetUnitScale());
    shortThumb_ = length < kMinThumbLength;
    thumbLength_ = shortThumb_ ? kMinThumbLength : length;
}

void ScrollBarHelper::SetPos(int position) {
    position_ = position;
    thumbOffset_ = static_cast<int>(static_cast<float>(position) * GetUnitScale());
    Invalidate(track);
}

QRect ScrollBarHelper::GetThumbRect() const {
    if (IsVertical())
        return {track.x() + 1, track.y() + thumbOffset_, track.width() - 2, thumbLength_};
    return {track.x() + thumbOffset_, track.y() + 1, thumbLength_, track.height() - 2};
}

void ScrollBarHelper::Draw(QPainter& painter) const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    if (!theme)
        return;
    const QRect thumb = GetThumbRect();
    const int across = IsVertical() ? thumb.width() : thumb.height();
    const uint32_t color = theme->Color(hover_ ? theme_slot::kScrollThumbHover : theme_slot::kScrollThumb);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    DrawRoundRect(painter, thumb, static_cast<float>(across) / 2.0f, 1.0f, color, true, color);
    painter.restore();
}

bool ScrollBarHelper::OnLButtonDown(int x, int y) {
    if (!track.contains(x, y))
        return false;
    thumbPressed_ = GetThumbRect().contains(x, y);
    if (thumbPressed_)
        lastAlong_ = Along(x, y);
    pressed_ = true;
    dragged_ = false;
    return true;
}

bool ScrollBarHelper::OnMouseMove(bool leftButtonDown, int x, int y) {
    // A drag goes on when the pointer leaves the track, since the track is tested just for other
    // moves.
    const bool dragging = leftButtonDown && pressed_ && thumbPressed_;
    if (!dragging) {
        if (!track.contains(x, y)) {
            if (hover_ && !(leftButtonDown && pressed_)) {
                hover_ = false;
                Invalidate(track);
            }
            return false;
        }
        if (owner_)
            owner_->setCursor(Qt::ArrowCursor);
        const bool onThumb = GetThumbRect().contains(x, y);
        if (onThumb != hover_) {
            hover_ = onThumb;
            Invalidate(GetThumbRect().adjusted(-2, -2, 2, 2));
        }
        return true;
    }
    const int along = Along(x, y);
    const int step = along - lastAlong_;
    lastAlong_ = along;
    dragged_ = true;
    if (step == 0)
        return true;
    thumbOffset_ = std::max(thumbOffset_ + step, 0);
    int position = 0;
    // At the end of the track the last position is reported outright, free of the scale's
    // rounding: with maximum 1000 and page 401 it is 599.
    if (thumbOffset_ + thumbLength_ > TrackLength()) {
        thumbOffset_ = std::max(TrackLength() - thumbLength_, 0);
        position = maximum_ - page_;
    } else {
        const float scale = GetUnitScale();
        position = scale > 0.0f ? static_cast<int>(static_cast<float>(thumbOffset_) / scale) : minimum_;
    }
    if (owner_)
        owner_->setCursor(Qt::ArrowCursor);
    Invalidate(track.adjusted(-2, -2, 2, 2));
    emit Scroll(orientation_, kThumbTrack, position);
    return true;
}

bool ScrollBarHelper::OnLButtonUp(int x, int y) {
    if (!pressed_)
        return false;
    const QRect thumb = GetThumbRect();
    const bool step = !dragged_ && !thumb.contains(x, y);
    const int along = Along(x, y);
    const int thumbStart = IsVertical() ? thumb.top() : thumb.left();
    const int thumbEnd = IsVertical() ? thumb.bottom() : thumb.right();
    // Cleared before the signal, so that a slot that calls back finds the bar at rest.
    pressed_ = false;
    thumbPressed_ = false;
    dragged_ = false;
    lastAlong_ = -1;
    if (step) {
        // With the thumb on pixels 120 to 279, a release at 300 asks for a page down. kLineUp is
        // left for a release level with the thumb, in the one pixel margin beside it. The position
        // sent is the current one; the owner works out the step.
        const int code = along < thumbStart ? kPageUp : along > thumbEnd ? kPageDown : kLineUp;
        emit Scroll(orientation_, code, position_);
    }
    return true;
}

void ScrollBarHelper::Invalidate(const QRect& area) const {
    if (owner_)
        owner_->update(area);
}
