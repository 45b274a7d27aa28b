// UndoManager: a document's stack of undo steps, at most 1000, with nested named groups.
//
// Steps 0 .. position - 1 are applied and can be undone; steps position .. count - 1 can be
// redone. Recording a new step drops every step that could have been redone.
#pragma once

#include <QString>

#include <deque>
#include <functional>

#include "view/iVktEdt_UndoAction.h"

class UndoActionGroup;

class UndoManager {
public:
    static constexpr int kStepLimit = 1000;

    // markModified is called after every undo and redo: the owning document marks itself
    // modified there.
    explicit UndoManager(std::function<void()> markModified);
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Records a step and takes ownership of it; a null step is ignored. While a group is
    // open the step goes into that group.
    void AddAction(iVktEdt_UndoAction* step);
    // Releases every step; the position goes back to 0.
    void Clear();
    // Opens a group (only the outermost call of nested ones opens one and names it) and
    // returns the open group. The kind does not change what the manager does.
    UndoActionGroup* BeginGroup(const QString& name, int kind);
    // Closes one level; the outermost close records the group as one step unless it is empty.
    void EndGroup();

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
    // Releases steps from the end until at most n remain (n below 0 counts as 0); answers
    // whether a step can still be undone.
    bool TruncateTo(int n);
    // Lets every recorded step re-resolve what it refers to, oldest first.
    void RefreshAll();

private:
    void Record(UndoActionPtr step);
    void DropNewestUntil(int count);

    std::function<void()> markModified_;
    UndoActionGroup* openGroup_ = nullptr;
    int flag_ = 1;
    int depth_ = 0;
    int position_ = 0;
    std::deque<UndoActionPtr> steps_;
};
