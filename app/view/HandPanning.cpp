/*
 * Mouse input goes one of two ways: to the text tool held as the delegate, or to the pan that
 * moves the view. OnLButtonDown chooses by testing for page text under the pointer. The delegate
 * stays set after the button goes up, so that Copy, the right button and commands still reach its
 * selection. During a pan the press sets the last point and each scrolling move advances it.
 */
#include "view/HandPanning.h"

#include "IPDF_PageText.h"
#include "base/host/AppHost.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"

namespace {

// How far from a character, in points, the pointer counts as over text.
constexpr float kTextTolerance = 10;
constexpr char kTextToolName[] = "SelectText";

// The right and bottom edges lie outside, so a rectangle without width or height contains no
// point.
bool Contains(const IntRect& rect, const IntPoint& point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

void HandPanning::Release() {
    // Only the pointer is dropped here; the delegate itself gets no call.
    delegate_ = nullptr;
    panning_ = false;
}

// While there is a delegate its own state decides, and the pan flag counts only without one.
int HandPanning::IsBusy() { return delegate_ ? delegate_->IsBusy() : panning_; }

bool HandPanning::IsOverText(PageViewItem* item, const IntPoint& point) const {
    IPDF_PageText* text = item ? item->GetPageText() : nullptr;
    if (!text)
        return false;
    // The text is searched in page space, so the device point is converted first. A negative index
    // means that no character lies within the tolerance.
    const FloatPoint at = item->DeviceToPagePoint(point);
    return text->GetCharIndexAtPos(at.x, at.y, kTextTolerance, kTextTolerance) >= 0;
}

ToolInterface* HandPanning::TextTool() { return host_.GetToolByName(kTextToolName); }

int HandPanning::OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (!item)
        return 0;
    press_ = *point;
    if (IsOverText(item, *point)) {
        // A delegate already set is kept, so a second press on text goes to the same tool. If the
        // lookup finds none, the press falls through and starts a pan.
        if (!delegate_)
            delegate_ = TextTool();
        if (delegate_) {
            delegate_->OnLButtonDown(item, flags, point);
            return 1;
        }
    }
    // Away from text: the delegate drops its selection, and the pan starts.
    if (delegate_) {
        delegate_->OnLButtonDown(item, flags, point);
        delegate_->Release();
        delegate_ = nullptr;
    }
    panning_ = true;
    view_.setCursor(Qt::ClosedHandCursor);
    last_ = press_;
    return 1;
}

int HandPanning::OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (delegate_) {
        delegate_->OnLButtonUp(item, flags, point);
        return 1;
    }
    if (panning_) {
        view_.setCursor(Qt::OpenHandCursor);
        panning_ = false;
    }
    return 1;
}

int HandPanning::OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (delegate_ && IsOverText(item, *point))
        delegate_->OnLButtonDblClk(item, flags, point);
    return 0;
}

int HandPanning::OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (!item)
        return 0;
    // A delegate in the middle of its work gets the move first, even off the text, so that a
    // selection can be dragged beyond the characters.
    if (delegate_ && delegate_->IsBusy()) {
        delegate_->OnMouseMove(item, flags, point);
        return 1;
    }
    if (IsOverText(item, *point)) {
        view_.setCursor(Qt::IBeamCursor);
        return 1;
    }
    if (panning_) {
        view_.setCursor(Qt::ClosedHandCursor);
        // The view gets this point and the last one, and last_ then moves on, so each step starts
        // where the previous one ended: y going from 100 to 110 to 125 passes 110 with 100, then
        // 125 with 110.
        view_.ScrollToShow(point->x, point->y, last_.x, last_.y);
        last_ = *point;
        return 1;
    }
    const bool onScrollBar = Contains(view_.GetHScrollBarRect(), *point) || Contains(view_.GetVScrollBarRect(), *point);
    view_.setCursor(onScrollBar ? Qt::ArrowCursor : Qt::OpenHandCursor);
    return 1;
}

int HandPanning::OnRButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (!item)
        return 0;
    if (delegate_)
        delegate_->OnRButtonDown(item, flags, point);
    return 1;
}

int HandPanning::OnRButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) {
    return delegate_ ? delegate_->OnRButtonUp(item, flags, point) : 0;
}

int HandPanning::OnMouseWheel(PageViewItem* item, uint32_t flags, int delta, IntPoint* point) {
    if (delegate_ && delegate_->OnMouseWheel(item, flags, delta, point))
        return 1;
    view_.setCursor(Qt::OpenHandCursor);
    return 0;
}

int HandPanning::Copy(PageViewItem* item) { return delegate_ ? delegate_->Copy(item) : 0; }

// Select-all needs no text under the pointer first: it selects for the Hand through the
// text tool right away.
int HandPanning::SelectAll(PageViewItem* item) {
    // A delegate set here stays set afterwards, so a following Copy reaches the same tool.
    if (!delegate_)
        delegate_ = TextTool();
    return delegate_ ? delegate_->SelectAll(item) : 0;
}

int HandPanning::OnCommand(PageViewItem* item, int id) { return delegate_ ? delegate_->OnCommand(item, id) : 0; }
