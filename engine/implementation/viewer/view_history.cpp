// The document layout's view history: snapshots of the view state pushed and restored.
#include "implementation/viewer/document_layout.h"
#include "implementation/viewer/inner_viewer.h"

// The caller owns the returned snapshot; PushHistory hands it to a unique_ptr.
ViewStateSnapshot* DocumentLayout::SaveViewState() {
    auto* snapshot = new ViewStateSnapshot;
    snapshot->state = State();
    snapshot->anchor = anchor_;
    snapshot->scrollX = scrollXf_;
    snapshot->scrollY = scrollYf_;
    return snapshot;
}

// Compares only what is listed: a change to the anchor, cover page or column gap alone does not
// make a new history entry. A null on either side counts as different, even when both are null.
bool DocumentLayout::IsSameViewState(const ViewStateSnapshot* a, const ViewStateSnapshot* b) {
    if (!a || !b)
        return false;
    const ViewState& x = a->state;
    const ViewState& y = b->state;
    return x.rotation == y.rotation && x.zoomMode == y.zoomMode && x.layoutMode == y.layoutMode &&
           x.columns == y.columns && x.sideMargin == y.sideMargin && x.topMargin == y.topMargin &&
           x.rowGap == y.rowGap && x.multiColumn == y.multiColumn && x.rightToLeft == y.rightToLeft &&
           x.zoom == y.zoom && a->scrollX == b->scrollX && a->scrollY == b->scrollY;
}

void DocumentLayout::RestoreViewState(const ViewStateSnapshot* snapshot) {
    if (snapshot) {
        // Read before the state is overwritten, or the comparison below would never see a change.
        const int rotation = State().rotation;
        State() = snapshot->state;
        anchor_ = snapshot->anchor;
        scrollXf_ = snapshot->scrollX;
        scrollYf_ = snapshot->scrollY;
        gridDirty_ = true;
        if (snapshot->state.rotation != rotation)
            viewer_->SetRotation(snapshot->state.rotation);
    }
    // Runs for a null snapshot too, which then leaves the state as it is.
    Relayout();
}

void DocumentLayout::PushHistory() {
    std::unique_ptr<ViewStateSnapshot> snapshot(SaveViewState());
    // The comparison is with the current entry, not the newest, so a push right after going back
    // adds nothing and keeps the forward entries.
    if (!history_.empty() && IsSameViewState(snapshot.get(), history_[static_cast<size_t>(historyIndex_)].get()))
        return;
    // A new view cuts off the forward entries: with five entries and index 2, three stay and the
    // new one gets index 3.
    if (!history_.empty())
        history_.resize(static_cast<size_t>(historyIndex_) + 1);
    history_.push_back(std::move(snapshot));
    historyIndex_ = static_cast<int>(history_.size()) - 1;
}

void DocumentLayout::GoBack() {
    if (!CanGoBack())
        return;
    // Only the index moves; the entry left behind stays available to GoForward.
    --historyIndex_;
    RestoreViewState(history_[static_cast<size_t>(historyIndex_)].get());
}

void DocumentLayout::GoForward() {
    if (!CanGoForward())
        return;
    ++historyIndex_;
    RestoreViewState(history_[static_cast<size_t>(historyIndex_)].get());
}

void DocumentLayout::ClearHistory() {
    history_.clear();
    historyIndex_ = 0;
}
