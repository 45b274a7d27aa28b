// UndoManager: a document's stack of undo steps, at most 1000, with nested named groups.
//
// Steps 0 .. position - 1 are applied and can be undone; steps position .. count - 1 can be
// redone. Recording a new step drops every step that could have been redone.
//
// It also knows the position at which the document was last saved, so that undoing every
// change since then gives back an unmodified document. The document tells it of every change
// (NoteChange); a step recorded just before or just after a change, or a group open around
// it, accounts for that change. A change no step accounts for (a filled field, an edited
// bookmark) cannot be undone: from then on until the next save no position is the saved one.
#pragma once

#include <QString>

#include <deque>
#include <functional>

#include "document/UndoAction.h"

class UndoActionGroup;

class UndoManager {
public:
    static constexpr int kStepLimit = 1000;

    // afterUndoRedo is called after every undo and redo with whether the document is back as
    // it was saved; the owning document sets its modified mark there. savedNow: the document
    // is as it was saved (or opened) when the manager is made.
    explicit UndoManager(std::function<void(bool atSavedState)> afterUndoRedo, bool savedNow = true);
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Records a step and takes ownership of it; a null step is ignored. While a group is
    // open the step goes into that group.
    void AddAction(UndoAction* step);
    // Releases every step; the position goes back to 0.
    void Clear();
    // Opens a group (only the outermost call of nested ones opens one and names it) and
    // returns the open group. The kind does not change what the manager does.
    UndoActionGroup* BeginGroup(const QString& name, int kind);
    // Closes one level; the outermost close records the group as one step unless it is empty.
    void EndGroup();

    // Offers the most recent step to extend, which adds a change to it (typing that goes on
    // joins the step of the text typed before); the change then counts as recorded. Offered only
    // while nothing came after that step, no group is open and the document was not saved since
    // it. False when it was not offered or extend left it as it was.
    bool ExtendLast(const std::function<bool(UndoAction&)>& extend);

    // listener runs after every change to what can be undone or redone (a step recorded,
    // undone, redone or released), so that the Undo and Redo buttons follow at once.
    void SetStepsChangedListener(std::function<void()> listener) { stepsChanged_ = std::move(listener); }

    bool IsGroupOpen() const { return depth_ > 0; }
    // Runs once, after the open group ended and became a step; not when it ended empty.
    void AfterGroupRecorded(std::function<void()> action) { afterGroup_ = std::move(action); }
    // Whether an action waits for the open group to end.
    bool HasActionAfterGroup() const { return static_cast<bool>(afterGroup_); }
    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < GetCount(); }
    void Undo();
    void Redo();

    // A value kept for callers; the manager itself does not read it.
    void SetFlag(int flag) { flag_ = flag; }
    int GetFlag() const { return flag_; }

    // Releases every step that could be redone.
    void ClearRedo();
    // Releases the most recent applied step without undoing it.
    void DiscardLast();
    int GetCount() const { return static_cast<int>(steps_.size()); }
    int GetPosition() const { return position_; }
    // Releases every recorded step match picks, wherever it stands, without undoing it: what
    // it did was taken back by other means. The steps after it move down; the saved state is
    // out of reach when it came after a released step. The number released.
    int RemoveSteps(const std::function<bool(const UndoAction&)>& match);
    // Releases steps from the end until at most n remain (n below 0 counts as 0); answers
    // whether a step can still be undone.
    bool TruncateTo(int n);
    // Lets every recorded step re-resolve what it refers to, oldest first.
    void RefreshAll();

    // The document has just been saved: the position now is its saved state.
    void MarkSaved();
    // The document changed (not by an undo or redo, which the manager makes itself).
    void NoteChange();
    // Whether the document is as it was saved, as far as the steps and changes tell.
    bool IsAtSavedState() const { return savedPosition_ == position_ && unexplainedChanges_ == 0; }

private:
    static constexpr int kNoSavedPosition = -1;

    // accountsForChange: the step stands for a change the document reports (or reported)
    // on its own; a group whose change was reported while it was open does not.
    void Record(UndoActionPtr step, bool accountsForChange);
    void DropNewestUntil(int count);
    void PairStepWithChange();
    void PairChangeWithStep();
    // Changes no step accounted for put the saved state out of reach.
    void SettleChanges();
    template <typename Apply>
    void Run(Apply apply);
    void TellStepsChanged() const;

    std::function<void(bool)> afterUndoRedo_;
    UndoActionGroup* openGroup_ = nullptr;
    int flag_ = 1;
    int depth_ = 0;
    int position_ = 0;
    std::deque<UndoActionPtr> steps_;
    int savedPosition_ = 0;
    int unexplainedChanges_ = 0;  // changes no step has accounted for yet
    int unmatchedSteps_ = 0;      // steps no change has been reported for yet
    bool changeInOpenGroup_ = false;
    bool running_ = false;  // a step is being undone or redone
    std::function<void()> afterGroup_;
    std::function<void()> stepsChanged_;
};
