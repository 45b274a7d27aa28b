#include "document/UndoManager.h"

#include <algorithm>
#include <utility>

#include "document/UndoActionGroup.h"

UndoManager::UndoManager(std::function<void(bool)> afterUndoRedo, bool savedNow)
    : afterUndoRedo_(std::move(afterUndoRedo)), savedPosition_(savedNow ? 0 : kNoSavedPosition) {}

UndoManager::~UndoManager() {
    // A group still open when the document goes away is released with it.
    if (openGroup_)
        openGroup_->Release();
    Clear();
}

void UndoManager::AddAction(UndoAction* step) {
    if (!step)
        return;
    UndoActionPtr owned(step);
    if (openGroup_) {
        openGroup_->Append(std::move(owned));
        return;
    }
    Record(std::move(owned), true);
}

void UndoManager::Record(UndoActionPtr step, bool accountsForChange) {
    if (position_ < GetCount())
        ClearRedo();
    if (GetCount() >= kStepLimit) {
        steps_.pop_front();
        savedPosition_ = savedPosition_ > 0 ? savedPosition_ - 1 : kNoSavedPosition;
    }
    steps_.push_back(std::move(step));
    position_ = GetCount();
    if (accountsForChange)
        PairStepWithChange();
    TellStepsChanged();
}

void UndoManager::TellStepsChanged() const {
    if (stepsChanged_)
        stepsChanged_();
}

bool UndoManager::ExtendLast(const std::function<bool(UndoAction&)>& extend) {
    if (openGroup_ || running_ || steps_.empty() || position_ != GetCount() || savedPosition_ == position_)
        return false;
    if (!extend(*steps_.back()))
        return false;
    PairStepWithChange();
    return true;
}

void UndoManager::PairStepWithChange() {
    if (unexplainedChanges_ > 0)
        --unexplainedChanges_;
    else
        ++unmatchedSteps_;
}

void UndoManager::PairChangeWithStep() {
    if (unmatchedSteps_ > 0)
        --unmatchedSteps_;
    else
        ++unexplainedChanges_;
}

void UndoManager::NoteChange() {
    if (running_)
        return;
    if (depth_ > 0) {
        changeInOpenGroup_ = true;
        return;
    }
    PairChangeWithStep();
}

void UndoManager::SettleChanges() {
    if (unexplainedChanges_ > 0)
        savedPosition_ = kNoSavedPosition;
    unexplainedChanges_ = 0;
    unmatchedSteps_ = 0;
}

void UndoManager::MarkSaved() {
    savedPosition_ = position_;
    unexplainedChanges_ = 0;
    unmatchedSteps_ = 0;
}

void UndoManager::Clear() {
    DropNewestUntil(0);
    savedPosition_ = savedPosition_ == position_ ? 0 : kNoSavedPosition;
    position_ = 0;
    TellStepsChanged();
}

UndoActionGroup* UndoManager::BeginGroup(const QString& name, int /*kind*/) {
    if (depth_ == 0) {
        openGroup_ = new UndoActionGroup(name);
        changeInOpenGroup_ = false;
    }
    ++depth_;
    return openGroup_;
}

void UndoManager::EndGroup() {
    if (depth_ == 0)
        return;
    if (--depth_ > 0)
        return;
    UndoActionGroup* group = std::exchange(openGroup_, nullptr);
    const bool changed = std::exchange(changeInOpenGroup_, false);
    const bool empty = group->IsEmpty();
    UndoActionPtr owned(group);
    const std::function<void()> after = std::exchange(afterGroup_, {});
    if (!empty)
        Record(std::move(owned), !changed);
    else if (changed)
        PairChangeWithStep();
    if (after && !empty)
        after();
}

template <typename Apply>
void UndoManager::Run(Apply apply) {
    SettleChanges();
    // What the document reports while a step is undone or redone, and the mark the owner
    // then sets, are the undo's own doing, not changes.
    running_ = true;
    apply();
    if (afterUndoRedo_)
        afterUndoRedo_(IsAtSavedState());
    running_ = false;
    TellStepsChanged();
}

void UndoManager::Undo() {
    if (position_ < 1)
        return;
    Run([this] {
        steps_[position_ - 1]->Undo();
        --position_;
    });
}

void UndoManager::Redo() {
    if (position_ >= GetCount())
        return;
    Run([this] {
        steps_[position_]->Redo();
        ++position_;
    });
}

void UndoManager::ClearRedo() {
    if (savedPosition_ > position_)
        savedPosition_ = kNoSavedPosition;
    DropNewestUntil(position_);
    TellStepsChanged();
}

void UndoManager::DropNewestUntil(int count) {
    // Newest first: a later step may still refer to what an earlier one made.
    while (GetCount() > count)
        steps_.pop_back();
}

void UndoManager::DiscardLast() {
    if (position_ < 1)
        return;
    // What the step did was taken back by other means: the document is as before the step,
    // and every position from the step on no longer stands for a state the document had.
    if (savedPosition_ >= position_)
        savedPosition_ = kNoSavedPosition;
    steps_.erase(steps_.begin() + (position_ - 1));
    --position_;
    TellStepsChanged();
}

int UndoManager::RemoveSteps(const std::function<bool(const UndoAction&)>& match) {
    int removed = 0;
    // Newest first, as DropNewestUntil releases them.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (!match(*steps_[static_cast<size_t>(i)]))
            continue;
        if (savedPosition_ > i)
            savedPosition_ = kNoSavedPosition;
        if (position_ > i)
            --position_;
        steps_.erase(steps_.begin() + i);
        ++removed;
    }
    if (removed > 0)
        TellStepsChanged();
    return removed;
}

bool UndoManager::TruncateTo(int n) {
    n = std::max(n, 0);
    // Dropping applied steps leaves their changes in the document with no way back.
    if (savedPosition_ > n || position_ > n)
        savedPosition_ = kNoSavedPosition;
    DropNewestUntil(n);
    position_ = std::min(position_, n);
    TellStepsChanged();
    return position_ != 0;
}

void UndoManager::RefreshAll() {
    for (const UndoActionPtr& step : steps_)
        step->Refresh();
}
