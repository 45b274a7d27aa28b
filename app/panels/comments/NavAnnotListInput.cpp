// CommentsPanel: the mouse (chevrons, selecting a card, its delete button), the
// wheel and the keys.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

#include "IPDF_Annot.h"
#include "annotations/AnnotEdits.h"
#include "panels/comments/CommentsPanel.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

// Pixels added on each side of a box that is repainted alone; the 24-pixel-high delete box is
// repainted 32 pixels high.
constexpr int kRepaintGrow = 4;
// XYZ: the destination's left and top at the given zoom.
constexpr int kXyzDestination = 1;

}  // namespace

// Card and group rectangles are in list coordinates, so each passes through Shown before it is
// compared with the pointer. A result without a card means the point is on a header, a gap or
// empty space.
CommentsPanel::Hit CommentsPanel::HitTest(QPoint point) const {
    if (searching_) {
        for (const auto& card : found_) {
            if (Shown(card->rect).contains(point))
                return {card.get(), card->page};
        }
        return {};
    }
    for (const auto& group : groups_) {
        // Collapsing leaves the cards' rectangles as they were, so a collapsed group must be
        // skipped or its hidden cards would still take clicks.
        if (!group->expanded || !Shown(group->rect).contains(point))
            continue;
        for (const auto& card : group->cards) {
            if (Shown(card->rect).contains(point))
                return {card.get(), group->page};
        }
        return {};
    }
    return {};
}

// The search result has no page groups, so no chevron can be hit while searching.
CommentPageGroup* CommentsPanel::ChevronAt(QPoint point) const {
    if (searching_)
        return nullptr;
    for (const auto& group : groups_) {
        if (Shown(ChevronRect(*group)).contains(point))
            return group.get();
    }
    return nullptr;
}

// QRect::bottom() is the last row inside the rectangle, hence the added 1: a card at top 12 with
// height 100 has bottom() 111 and gives 112. The value ignores the scroll offset, and 0 stands for
// an empty list.
int CommentsPanel::ContentBottom() const {
    if (searching_)
        return found_.empty() ? 0 : found_.back()->rect.bottom() + 1;
    return groups_.empty() ? 0 : groups_.back()->EffectiveBottom() + 1;
}

// Offsets are zero or negative, and 0 shows the top. Only that upper end is enforced here; callers
// that scroll down must limit the offset themselves. The groups and the search result keep
// separate offsets.
void CommentsPanel::ScrollTo(int offset) {
    (searching_ ? foundOffset_ : offset_) = std::min(offset, 0);
    update();
}

void CommentsPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    // A press only sets flags and repaints; the action waits for the release, so the user can
    // still cancel by moving off.
    if (CommentPageGroup* group = ChevronAt(point)) {
        if (!group->chevronPressed) {
            group->chevronPressed = true;
            update(Shown(ChevronRect(*group)).adjusted(-kRepaintGrow, -kRepaintGrow, kRepaintGrow, kRepaintGrow));
        }
        return;
    }
    const Hit hit = HitTest(point);
    if (!hit.card)
        return;
    hit.card->pressed = true;
    if (Shown(DeleteBoxRect(*hit.card)).contains(point)) {
        hit.card->deletePressed = true;
        update(Shown(DeleteBoxRect(*hit.card)).adjusted(-kRepaintGrow, -kRepaintGrow, kRepaintGrow, kRepaintGrow));
    }
}

void CommentsPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // The flags are cleared in every group, wherever the button comes up, so a press that is
    // dragged off a chevron leaves nothing behind.
    bool chevronWasPressed = false;
    for (const auto& group : groups_) {
        chevronWasPressed |= group->chevronPressed;
        group->chevronPressed = false;
    }
    if (CommentPageGroup* group = ChevronAt(point)) {
        if (chevronWasPressed)
            ToggleGroup(*group);
        update();
        return;
    }
    const Hit hit = HitTest(point);
    if (hit.card) {
        // Deleting needs both the press and the release on the delete box of the same card.
        const bool onDelete = hit.card->deletePressed && Shown(DeleteBoxRect(*hit.card)).contains(point);
        hit.card->deletePressed = false;
        if (onDelete) {
            hit.card->pressed = false;
            OnDeleteClicked(hit.card, hit.page);
            // Returns at once because the deletion may have destroyed the card, so hit.card must
            // not be touched again. Its flags are cleared before the call for the same reason.
            return;
        }
        if (hit.card->pressed && hit.card != SelectedCard())
            OnCardClicked(hit.card, hit.page);
    }
    // The release may land on another card than the press, so the flags of both lists are cleared,
    // not just those of the card that was hit.
    for (const auto& card : found_)
        card->pressed = card->deletePressed = false;
    for (const auto& group : groups_) {
        for (const auto& card : group->cards)
            card->pressed = card->deletePressed = false;
    }
    update();
}

// Only the groups after the toggled one move, since the flag is set after the move is tested.
// Collapsing the second of three groups with 200 pixels of cards shifts the third by -200 and
// leaves the first two in place.
void CommentsPanel::ToggleGroup(CommentPageGroup& group) {
    group.expanded = !group.expanded;
    const int shift = group.expanded ? group.CardsHeight() : -group.CardsHeight();
    bool following = false;
    for (const auto& other : groups_) {
        if (following)
            other->Translate(shift);
        following |= other.get() == &group;
    }
}

void CommentsPanel::OnCardClicked(CommentCard* card, int page) {
    // A reference, so the assignment below changes the selection of the list that shows now; the
    // other list keeps its own.
    CommentCard*& selected = searching_ ? foundSelected_ : selected_;
    if (selected)
        selected->selected = false;
    selected = card;
    card->selected = true;
    SelectAndShow(card->annotation, page);
    update();
}

void CommentsPanel::SelectAndShow(IPDF_Annot* annotation, int page) {
    PageViewItem* item = PageItemOf(page);
    if (!item || !document_)
        return;
    document_->ClearSelection();
    SelectAnnotation(item, annotation, true);
    ViewHost* view = item->GetViewHost();
    if (!view)
        return;
    view->InvalidateView();
    const PageRect rect = annotation->GetRect();
    // Passing the current zoom makes the jump scroll to the annotation's left and top without
    // changing the magnification.
    view->GoToDestination({page, kXyzDestination, rect.left, rect.top, static_cast<float>(view->GetZoom())});
}

void CommentsPanel::OnDeleteClicked(CommentCard* card, int page) {
    // Kept apart from the card, because the deletion may take the card off and leave the pointer
    // to it dangling. Everything after the deletion works with the annotation pointer and the page
    // only.
    IPDF_Annot* annotation = card->annotation;
    PageViewItem* item = PageItemOf(page);
    if (!item || !document_)
        return;
    // The annotation alone is selected and deleted as the page view deletes a selection:
    // permission checked, one undo step, every handler told (which takes the card off).
    document_->ClearSelection();
    SelectAnnotation(item, annotation, true);
    DeleteSelectedAnnotations(host_, document_, window());
    // The card goes only with its annotation: a refused deletion keeps both.
    IPDF_AnnotList* list = AnnotListOf(page);
    // The pointer is only compared here, not followed, as the annotation may be gone. A page
    // without a list counts as deleted too.
    if (!list || list->IndexOf(annotation) < 0)
        RemoveCard(page, annotation);
    EnableHeaderButtons();
    update();
}

void CommentsPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (!searching_) {
        for (const auto& group : groups_) {
            const bool under = Shown(ChevronRect(*group)).contains(point);
            if (under != group->chevronHot) {
                group->chevronHot = under;
                update(Shown(ChevronRect(*group)).adjusted(-kRepaintGrow, -kRepaintGrow, kRepaintGrow, kRepaintGrow));
                return;
            }
        }
    }
    const Hit hit = HitTest(point);
    bool changed = false;
    if (hit.card) {
        const bool onDelete = Shown(DeleteBoxRect(*hit.card)).contains(point);
        // Compared before the two flags are overwritten, so moves that change nothing cause no
        // repaint.
        changed = !hit.card->deleteShown || hit.card->deleteHot != onDelete;
        hit.card->deleteShown = true;
        hit.card->deleteHot = onDelete;
    }
    CommentCard*& hovered = searching_ ? foundHovered_ : hovered_;
    CommentCard* selected = searching_ ? foundSelected_ : selected_;
    // The selected card is never recorded as hovered, although it shows its delete button. That is
    // why the next condition also tests its deleteShown: when the pointer goes from the selected
    // card to empty space, hovered stays null, and only that test hides the button.
    CommentCard* newHovered = hit.card != selected ? hit.card : nullptr;
    if (newHovered != hovered || (selected && hit.card != selected && selected->deleteShown)) {
        if (hovered)
            hovered->hovered = hovered->deleteShown = hovered->deleteHot = false;
        if (selected && selected != hit.card)
            selected->deleteShown = selected->deleteHot = false;
        hovered = newHovered;
        if (hovered)
            hovered->hovered = true;
        changed = true;
    }
    if (changed)
        update();
}

void CommentsPanel::leaveEvent(QEvent*) {
    // Walks the addresses so that the pointers themselves become null. The selected cards below
    // are taken by value, since leaving the panel hides their buttons but keeps the selection.
    for (CommentCard** hovered : {&hovered_, &foundHovered_}) {
        if (*hovered)
            (*hovered)->hovered = (*hovered)->deleteShown = (*hovered)->deleteHot = false;
        *hovered = nullptr;
    }
    for (CommentCard* selected : {selected_, foundSelected_}) {
        if (selected)
            selected->deleteShown = selected->deleteHot = false;
    }
    for (const auto& group : groups_)
        group->chevronHot = false;
    update();
}

void CommentsPanel::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    const int bottom = ContentBottom();
    if (bottom == 0 || delta == 0)
        return;
    if (delta < 0) {
        // The limit leaves the list's margin under the last card. With height 400 and bottom 1000
        // it is -612, so scrolling down from 0 goes to -400 and then stops at -612.
        if (bottom > height())
            ScrollTo(std::max(Offset() - height(), height() - bottom - kListTop));
    } else {
        ScrollTo(Offset() + delta);
    }
}

void CommentsPanel::keyPressEvent(QKeyEvent* event) {
    const int bottom = ContentBottom();
    // Keeps a list that fits from moving: with height 400 and bottom 395, lowest would be -7
    // although everything is visible.
    const bool taller = bottom > height();
    const int lowest = height() - bottom - kListTop;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F11:
        if (pageView_)
            QApplication::sendEvent(pageView_, event);
        return;
    case Qt::Key_PageUp: ScrollTo(Offset() + height()); return;
    case Qt::Key_PageDown:
        if (taller)
            ScrollTo(std::max(Offset() - height(), lowest));
        return;
    case Qt::Key_End:
        if (taller)
            ScrollTo(lowest);
        return;
    case Qt::Key_Home: ScrollTo(0); return;
    case Qt::Key_Up: ScrollTo(Offset() + kLineStep); return;
    case Qt::Key_Down:
        // Steps only while the content would still reach the bottom margin. With height 400 and
        // bottom 1000, offset -600 gives 390 >= 388 and moves to -610; there 380 fails and the
        // list stays.
        if (bottom + Offset() - kLineStep >= height() - kListTop)
            ScrollTo(Offset() - kLineStep);
        return;
    default: QWidget::keyPressEvent(event);
    }
}
