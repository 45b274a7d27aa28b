// The undo steps of the document's page operations. The operations record them, so every
// caller gets the same undo. Undo and Redo change the pages through the page-operation events
// alone and never through the document's own operations, so they record no further step.
//
// Pages taken out of the document are held as they are meanwhile and go back as the same page
// objects: bookmarks, links and form fields that refer to them lead to them again.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_PageOrganizer.h"
#include "pdsdk.h"
#include "base/engine/EngineHandle.h"
#include "base/host/iVktEdt_Listeners.h"
#include "document/iVktEdt_UndoAction.h"

class AppHostCore;
class iVktEdt_Document;

using HeldPagesPtr = EngineHandle<IPDF_HeldPages>;

// A step whose name stays empty: the command that records it names its undo group.
class CVktEdt_PageUndoBase : public iVktEdt_UndoAction {
public:
    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Refresh() override {}

protected:
    CVktEdt_PageUndoBase(iVktEdt_Document* document, AppHostCore& host) : document_(document), host_(host) {}
    ~CVktEdt_PageUndoBase() override = default;

    iVktEdt_Document* document_;
    AppHostCore& host_;

private:
    const QString name_;
};

// Deleted pages: Undo puts the run back at first, Redo takes it out again. Copies stand in for
// pages a save left out of the file because nothing referred to them.
class CVktEdt_PageOpUndo : public CVktEdt_PageUndoBase {
public:
    CVktEdt_PageOpUndo(iVktEdt_Document* document, AppHostCore& host, int first, int count);
    void Undo() override { PutBack(); }
    void Redo() override { TakeOut(); }

    // Holds the run and deletes it from the document; false when nothing was deleted.
    bool TakeOut();
    // Puts the held run (or its copies) back at first; false when nothing came back.
    bool PutBack();
    // After the document was saved and read again from the file: the held pages are found in
    // the document as read, which the file still matches.
    void FollowSavedDocument();

protected:
    ~CVktEdt_PageOpUndo() override;

private:
    bool PutBackHeld();

    const int first_;
    const int count_;
    HeldPagesPtr held_;
    EngineDocumentHandle kept_;
};

// Inserted pages: the same two moves the other way round.
class CVktEdt_InsertPagesUndo final : public CVktEdt_PageOpUndo {
public:
    using CVktEdt_PageOpUndo::CVktEdt_PageOpUndo;
    void Undo() override { TakeOut(); }
    void Redo() override { PutBack(); }
};

// Moved pages: the moved set and where it went, so that the pages come back to their own
// places even when they were not one run.
class CVktEdt_MovePagesUndo final : public CVktEdt_PageUndoBase {
public:
    CVktEdt_MovePagesUndo(iVktEdt_Document* document, AppHostCore& host, int target, PageIndexArray pages)
        : CVktEdt_PageUndoBase(document, host), target_(target), pages_(std::move(pages)) {}
    void Undo() override;
    void Redo() override;

private:
    const int target_;
    const PageIndexArray pages_;
};

// Replaced pages: each move swaps the kept copies with the pages shown.
class CVktEdt_ReplacePagesUndo final : public CVktEdt_PageUndoBase {
public:
    CVktEdt_ReplacePagesUndo(iVktEdt_Document* document, AppHostCore& host, int first, EngineDocumentHandle kept)
        : CVktEdt_PageUndoBase(document, host), first_(first), kept_(std::move(kept)) {}
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }

private:
    void Swap();

    const int first_;
    EngineDocumentHandle kept_;
};

class CVktEdt_RotatePageUndo final : public CVktEdt_PageUndoBase {
public:
    // Rotations in quarter turns.
    CVktEdt_RotatePageUndo(iVktEdt_Document* document, AppHostCore& host, int page, int oldRotation,
                           int newRotation)
        : CVktEdt_PageUndoBase(document, host), page_(page), oldRotation_(oldRotation), newRotation_(newRotation) {}
    void Undo() override;
    void Redo() override;

private:
    const int page_;
    const int oldRotation_;
    const int newRotation_;
};

// Copies of count pages from first in a document of their own; null when they cannot be made.
EngineDocumentHandle CopyPagesForUndo(iVktEdt_Document* document, int first, int count);

// Where each page stands after a move of the pages before position: the old index of the page
// at each new index.
std::vector<int> OrderAfterMove(int pageCount, int position, const PageIndexArray& pages);

// Lets every held run of the document's undo steps follow the document as read after a save.
void FollowSavedDocument(iVktEdt_Document* document);
