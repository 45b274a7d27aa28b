// Undo steps of page objects (images, paths) that find their page by index and the object by the
// id it carries: an object added to a page, an object taken off it (each keeps its own copy of
// the object, so that it can be put back at its place in the page's list), an object changed
// and an object moved in the drawing order.
#pragma once

#include <QString>

#include "IPDF_PageObject.h"
#include "base/engine/EngineHandle.h"
#include "document/UndoAction.h"

class IPDF_Page;
class PageViewItem;
class DocumentInterface;

class PageObjectUndo : public UndoAction {
public:
    // An object now on the page at objectIndex; its copy is taken here. The object carries a
    // nonzero id (its user data) by which the step finds it again.
    PageObjectUndo(DocumentInterface* document, int pageIndex, int objectIndex, IPDF_PageObject* object, QString name);

    int PageIndex() const { return pageIndex_; }
    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    // Takes the object off the page.
    void Undo() override { TakeOff(); }
    // Puts a copy back at its place; an index past the end puts it on top.
    void Redo() override { PutBack(); }
    void Refresh() override {}

protected:
    ~PageObjectUndo() override = default;
    void TakeOff();
    void PutBack();

private:
    PageViewItem* Item() const;

    DocumentInterface* document_;
    int pageIndex_;
    int objectIndex_;
    int objectId_;
    EngineHandle<IPDF_PageObject> copy_;
    QString name_;
};

// An object taken off the page: undo puts it back where it was.
class DeletePageObjectUndo final : public PageObjectUndo {
public:
    using PageObjectUndo::PageObjectUndo;
    void Undo() override { PutBack(); }
    void Redo() override { TakeOff(); }
};

// A change of one object (moved, rotated): undo and redo give it the state from before and
// from after the change.
class ModifyPageObjectUndo final : public UndoAction {
public:
    // object: on the page now and still as it was before the change.
    ModifyPageObjectUndo(DocumentInterface* document, int pageIndex, IPDF_PageObject* object, QString name);
    // The object as it is after the change.
    void SetAfterState(IPDF_PageObject* object);
    int PageIndex() const { return pageIndex_; }

    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Undo() override { Restore(before_.get()); }
    void Redo() override { Restore(after_.get()); }
    void Refresh() override {}

private:
    ~ModifyPageObjectUndo() override = default;
    void Restore(IPDF_PageObject* state);

    DocumentInterface* document_;
    int pageIndex_;
    int objectId_;
    EngineHandle<IPDF_PageObject> before_;
    EngineHandle<IPDF_PageObject> after_;
    QString name_;
};

// An object moved to the top or the bottom of the page's drawing order: undo puts it back at
// the place in the page's list it had before, redo at the place it had after.
class OrderPageObjectUndo final : public UndoAction {
public:
    OrderPageObjectUndo(DocumentInterface* document, int pageIndex, int objectId, int indexBefore, int indexAfter,
                        QString name);
    int PageIndex() const { return pageIndex_; }

    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Undo() override { MoveTo(indexBefore_); }
    void Redo() override { MoveTo(indexAfter_); }
    void Refresh() override {}

private:
    ~OrderPageObjectUndo() override = default;
    void MoveTo(int index);

    DocumentInterface* document_;
    int pageIndex_;
    int objectId_;
    int indexBefore_;
    int indexAfter_;
    QString name_;
};

// Whether the step changed an object of the page with the index.
bool IsObjectStepOfPage(const UndoAction& step, int pageIndex);

// The page item of the document's page index; null when none.
PageViewItem* PageItemOf(DocumentInterface* document, int pageIndex);
// The object of the page with the id; null when none carries it.
IPDF_PageObject* FindObjectById(IPDF_Page* page, int objectId);
