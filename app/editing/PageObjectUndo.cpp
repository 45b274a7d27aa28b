/*
 * Replays changes to page objects without holding on to the page or the live object. Each step
 * looks up the page item by index and the object by id, acts on it, and finishes with
 * WritePageContent; when a lookup fails it quietly does nothing. Steps that must recreate an
 * object or its state work from clones they own.
 */
#include "editing/PageObjectUndo.h"

#include "IPDF_Page.h"
#include "base/host/DocumentInterface.h"
#include "editing/PageContentCommit.h"
#include "view/PageViewItem.h"

// Searches from the end of the list, so if two objects carried the same id the later one would be
// found. A null page starts the loop at -1 and gives null.
IPDF_PageObject* FindObjectById(IPDF_Page* page, int objectId) {
    for (int i = page ? page->CountObjects() - 1 : -1; i >= 0; --i) {
        IPDF_PageObject* object = page->GetObject(i);
        if (object && object->GetUserData() == objectId)
            return object;
    }
    return nullptr;
}

PageObjectUndo::PageObjectUndo(DocumentInterface* document, int pageIndex, int objectIndex, IPDF_PageObject* object,
                               QString name)
    : document_(document), pageIndex_(pageIndex), objectIndex_(objectIndex),
      objectId_(object ? object->GetUserData() : 0), copy_(object ? object->Clone() : nullptr), name_(std::move(name)) {
}

PageViewItem* PageItemOf(DocumentInterface* document, int pageIndex) {
    return document ? dynamic_cast<PageViewItem*>(document->GetPageObject(pageIndex)) : nullptr;
}

PageViewItem* PageObjectUndo::Item() const { return PageItemOf(document_, pageIndex_); }

void PageObjectUndo::TakeOff() {
    PageViewItem* item = Item();
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_PageObject* object = FindObjectById(page, objectId_);
    if (!object)
        return;
    // The place is read again before removal, since the object may have moved in the list since
    // the step was made; PutBack uses this value.
    objectIndex_ = page->GetObjectIndex(object);
    page->RemoveObject(object);
    WritePageContent(*item);
}

void PageObjectUndo::PutBack() {
    PageViewItem* item = Item();
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    // An object with this id already on the page stops the step, so it cannot be inserted twice.
    if (!page || !copy_ || FindObjectById(page, objectId_))
        return;
    // A clone of the clone goes on the page, leaving copy_ with the step for further undo and redo
    // rounds.
    IPDF_PageObject* object = copy_->Clone();
    if (!object)
        return;
    object->SetUserData(objectId_);
    if (!page->InsertObject(objectIndex_, object)) {
        // The page did not take the object, so it is still ours to release.
        object->Release();
        return;
    }
    WritePageContent(*item);
}

// The state before is cloned right here, so the step must be built before the object is changed.
ModifyPageObjectUndo::ModifyPageObjectUndo(DocumentInterface* document, int pageIndex, IPDF_PageObject* object,
                                           QString name)
    : document_(document), pageIndex_(pageIndex), objectId_(object ? object->GetUserData() : 0),
      before_(object ? object->Clone() : nullptr), name_(std::move(name)) {}

// Until this is called after_ is empty and Redo does nothing.
void ModifyPageObjectUndo::SetAfterState(IPDF_PageObject* object) { after_.reset(object ? object->Clone() : nullptr); }

void ModifyPageObjectUndo::Restore(IPDF_PageObject* state) {
    PageViewItem* item = PageItemOf(document_, pageIndex_);
    IPDF_PageObject* object = item ? FindObjectById(item->GetPage(), objectId_) : nullptr;
    if (!object || !state)
        return;
    object->CopyStateFrom(state);
    // Sets the id again after the state is copied, so this and other steps can still find the
    // object.
    object->SetUserData(objectId_);
    WritePageContent(*item);
}

OrderPageObjectUndo::OrderPageObjectUndo(DocumentInterface* document, int pageIndex, int objectId, int indexBefore,
                                         int indexAfter, QString name)
    : document_(document), pageIndex_(pageIndex), objectId_(objectId), indexBefore_(indexBefore),
      indexAfter_(indexAfter), name_(std::move(name)) {}

void OrderPageObjectUndo::MoveTo(int index) {
    PageViewItem* item = PageItemOf(document_, pageIndex_);
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_PageObject* object = FindObjectById(page, objectId_);
    // A null page gives a null object, so the first test also guards the use of page. An object
    // already in place leaves the content unwritten.
    if (!object || page->GetObjectIndex(object) == index)
        return;
    page->MoveObjectBy(object, index);
    WritePageContent(*item);
}

bool IsObjectStepOfPage(const UndoAction& step, int pageIndex) {
    // This cast also matches DeletePageObjectUndo, which derives from PageObjectUndo.
    if (const auto* added = dynamic_cast<const PageObjectUndo*>(&step))
        return added->PageIndex() == pageIndex;
    if (const auto* changed = dynamic_cast<const ModifyPageObjectUndo*>(&step))
        return changed->PageIndex() == pageIndex;
    if (const auto* ordered = dynamic_cast<const OrderPageObjectUndo*>(&step))
        return ordered->PageIndex() == pageIndex;
    return false;
}
