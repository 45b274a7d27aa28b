/*
 * Keeps the undo steps in one deque, with a position that divides applied steps from redoable
 * ones. New steps enter through AddAction, which sends them to the open group or to Record; a
 * finished group enters through Record as a single step. The position must stay between 0 and the
 * count, so whatever removes applied steps also moves it.
 */
#include "view/UndoManager.h"

#include <algorithm>
#include <utility>

#include "view/UndoActionGroup.h"

UndoManager::UndoManager(std::function<void()> markModified) : markModified_(std::move(markModified)) {}

UndoManager::~UndoManager() {
    // A group still open when the document goes away is released with it.
    if (openGroup_)
        openGroup_->Release();
    Clear();
}

void UndoManager::AddAction(iVktEdt_UndoAction* step) {
    if (!step)
        return;
    // Ownership is taken before the branch, so the step is held whether it goes to the group or to
    // the stack.
    UndoActionPtr owned(step);
    if (openGroup_) {
        openGroup_->Append(std::move(owned));
        return;
    }
    Record(std::move(owned));
}

void UndoManager::Record(UndoActionPtr step) {
    // Redoable steps go before the limit is tested. With 1000 steps and position 990, ten are
    // dropped and the new one makes 991, so no old step is lost; at position 1000 the oldest makes
    // room.
    if (position_ < GetCount())
        ClearRedo();
    if (GetCount() >= kStepLimit)
        steps_.pop_front();
    steps_.push_back(std::move(step));
    position_ = GetCount();
}

void UndoManager::Clear() {
    DropNewestUntil(0);
    position_ = 0;
}

UndoActionGroup* UndoManager::BeginGroup(const QString& name, int /*kind*/) {
    if (depth_ == 0)
        openGroup_ = new UndoActionGroup(name);
    ++depth_;
    return openGroup_;
}

void UndoManager::EndGroup() {
    if (depth_ == 0)
        return;
    if (--depth_ > 0)
        return;
    // The member is cleared before the group is recorded, so later steps no longer go into it. An
    // empty group is released when owned goes out of scope.
    UndoActionGroup* group = std::exchange(openGroup_, nullptr);
    const bool empty = group->IsEmpty();
    UndoActionPtr owned(group);
    if (!empty)
        Record(std::move(owned));
}

void UndoManager::Undo() {
    if (position_ < 1)
        return;
    // The position moves after the step has run, and the callback comes last, so it sees the new
    // position.
    steps_[position_ - 1]->Undo();
    --position_;
    if (markModified_)
        markModified_();
}

void UndoManager::Redo() {
    if (position_ >= GetCount())
        return;
    steps_[position_]->Redo();
    ++position_;
    if (markModified_)
        markModified_();
}

void UndoManager::ClearRedo() {
    DropNewestUntil(position_);
}

void UndoManager::DropNewestUntil(int count) {
    // Newest first: a later step may still refer to what an earlier one made.
    while (GetCount() > count)
        steps_.pop_back();
}

void UndoManager::DiscardLast() {
    if (position_ < 1)
        return;
    // Redoable steps survive and shift down by one: with five steps and position 3, index 2 goes,
    // the position becomes 2, and the two redoable steps now start there.
    steps_.erase(steps_.begin() + (position_ - 1));
    --position_;
}

bool UndoManager::TruncateTo(int n) {
    n = std::max(n, 0);
    DropNewestUntil(n);
    position_ = std::min(position_, n);
    return position_ != 0;
}

void UndoManager::RefreshAll() {
    for (const UndoActionPtr& step : steps_)
        step->Refresh();
}
