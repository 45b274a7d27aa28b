/*
 * Undo notes the object's index, has the tool let go of it and removes it; redo inserts a fresh
 * clone of the kept copy at that index under the same id, so the pair can be repeated. When the
 * page or the signature cannot be found, undo does nothing.
 */
#include "annotations/signatures/PlacedSignatureUndo.h"

#include "IPDF_Page.h"
#include "base/host/DocumentInterface.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

// Searches from the topmost object down. A null page starts the loop at -1 and gives null.
IPDF_PageObject* FindById(IPDF_Page* page, int id) {
    for (int i = page ? page->CountObjects() - 1 : -1; i >= 0; --i) {
        IPDF_PageObject* object = page->GetObject(i);
        if (object && object->GetUserData() == id)
            return object;
    }
    return nullptr;
}

// Writes the page's content again and shows it.
void Rewrite(PageViewItem* item) {
    item->GetPage()->GenerateContent();
    if (ViewHost* view = item->GetViewHost()) {
        view->RefreshViewer();
        view->InvalidateView();
    }
}

}  // namespace

PlacedSignatureUndo::PlacedSignatureUndo(DocumentInterface* document, int pageIndex, IPDF_PageObject* signature,
                                         QString name, std::function<void(IPDF_PageObject*)> forget)
    : document_(document), pageIndex_(pageIndex), signatureId_(signature ? signature->GetUserData() : 0),
      copy_(signature ? signature->Clone() : nullptr), name_(std::move(name)), forget_(std::move(forget)) {}

void PlacedSignatureUndo::Undo() {
    auto* item = document_ ? dynamic_cast<PageViewItem*>(document_->GetPageObject(pageIndex_)) : nullptr;
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_PageObject* signature = FindById(page, signatureId_);
    if (!signature)
        return;
    // Read before the removal, since afterwards the object has no index for redo to use.
    objectIndex_ = page->GetObjectIndex(signature);
    if (forget_)
        forget_(signature);
    page->RemoveObject(signature);
    Rewrite(item);
}

void PlacedSignatureUndo::Redo() {
    auto* item = document_ ? dynamic_cast<PageViewItem*>(document_->GetPageObject(pageIndex_)) : nullptr;
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    // A signature with this id already on the page stops redo from adding a second one.
    if (!page || !copy_ || FindById(page, signatureId_))
        return;
    IPDF_PageObject* signature = copy_->Clone();
    if (!signature)
        return;
    signature->SetUserData(signatureId_);
    const int at = objectIndex_ >= 0 ? objectIndex_ : page->CountObjects();
    if (!page->InsertObject(at, signature)) {
        // The page did not take the clone, so it is freed here.
        signature->Release();
        return;
    }
    Rewrite(item);
}
