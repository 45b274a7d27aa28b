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
#include "base/host/Listeners.h"
#include "document/UndoAction.h"

class AppHostCore;
class DocumentInterface;

using HeldPagesPtr = EngineHandle<IPDF_HeldPages>;

// A step whose name stays empty: the command that records it names its undo group.
class PageUndoBase : public UndoAction {
public:
    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Refresh() override {}

protected:
    PageUndoBase(DocumentInterface* document, AppHostCore& host) : document_(document), host_(host) {}
    ~PageUndoBase() override = default;

    DocumentInterface* document_;
    AppHostCore& host_;

private:
    const QString name_;
};

// Deleted pages: Undo puts the run back at first, Redo takes it out again. Copies stand in for
// pages a save left out of the file because nothing referred to them.
class PageOperationUndo : public PageUndoBase {
public:
    PageOperationUndo(DocumentInterface* document, AppHostCore& host, int first, int count);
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
    ~PageOperationUndo() override;

private:
    bool PutBackHeld();

    const int first_;
    const int count_;
    HeldPagesPtr held_;
    EngineDocumentHandle kept_;
};

// Inserted pages: the same two moves the other way round.
class InsertPagesUndo final : public PageOperationUndo {
public:
    using PageOperationUndo::PageOperationUndo;
    void Undo() override { TakeOut(); }
    void Redo() override { PutBack(); }
};

// Moved pages: the moved set and where it went, so that the pages come back to their own
// places even when they were not one run.
class MovePagesUndo final : public PageUndoBase {
public:
    MovePagesUndo(DocumentInterface* document, AppHostCore& host, int target, PageIndexArray pages)
        : PageUndoBase(document, host), target_(target), pages_(std::move(pages)) {}
    void Undo() override;
    void Redo() override;

private:
    const int target_;
    const PageIndexArray pages_;
};

// Replaced pages: each move swaps the kept copies with the pages shown.
class ReplacePagesUndo final : public PageUndoBase {
public:
    ReplacePagesUndo(DocumentInterface* document, AppHostCore& host, int first, EngineDocumentHandle kept)
        : PageUndoBase(document, host), first_(first), kept_(std::move(kept)) {}
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }

private:
    void Swap();

    const int first_;
    EngineDocumentHandle kept_;
};

class RotatePageUndo final : public PageUndoBase {
public:
    // Rotations in quarter turns.
    RotatePageUndo(DocumentInterface* document, AppHostCore& host, int page, int oldRotation, int newRotation)
        : PageUndoBase(document, host), page_(page), oldRotation_(oldRotation), newRotation_(newRotation) {}
    void Undo() override;
    void Redo() override;

private:
    const int page_;
    const int oldRotation_;
    const int newRotation_;
};

// Copies of count pages from first in a document of their own; null when they cannot be made.
EngineDocumentHandle CopyPagesForUndo(DocumentInterface* document, int first, int count);

// Where each page stands after a move of the pages before position: the old index of the page
// at each new index.
std::vector<int> OrderAfterMove(int pageCount, int position, const PageIndexArray& pages);

// Lets every held run of the document's undo steps follow the document as read after a save.
void FollowSavedDocument(DocumentInterface* document);
