// One undoable step of a document: an annotation edit, a content edit, a page operation.
#pragma once

#include <QString>

#include <memory>

class UndoAction {
public:
    // Deletes the step and everything it owns.
    virtual void Release() = 0;
    // The step's name as the user sees it, for example "Delete Annots".
    virtual QString GetName() const = 0;
    // Restores the state from before the step.
    virtual void Undo() = 0;
    // Applies the step again.
    virtual void Redo() = 0;
    // Re-resolves what the step refers to before the document's pages change.
    virtual void Refresh() = 0;

protected:
    virtual ~UndoAction() = default;
};

struct UndoActionReleaser {
    void operator()(UndoAction* action) const { action->Release(); }
};

// Owns one step and releases it through the interface.
using UndoActionPtr = std::unique_ptr<UndoAction, UndoActionReleaser>;
