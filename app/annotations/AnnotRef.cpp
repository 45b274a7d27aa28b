/*
 * Names an annotation by its document and by the dictionaries of its page and itself, and looks up
 * the live objects on demand. The dictionaries serve purely as identities here: they are compared
 * or handed on as keys, not read. The page index is a shortcut that is checked against the page
 * dictionary before it is believed.
 */
#include "annotations/AnnotRef.h"

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotSaveRebinder.h"
#include "base/host/DocumentInterface.h"
#include "view/PageViewItem.h"

namespace {

PDSDK_Object* PageDictOf(PageViewItem* item) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    return page ? page->GetPageDict() : nullptr;
}

}  // namespace

AnnotRef AnnotRef::Of(PageViewItem* item, IPDF_Annot* annotation) {
    if (!item || !annotation)
        return AnnotRef();
    return Of(item->GetDocument(), item->GetIndex(), PageDictOf(item), annotation->GetDict());
}

AnnotRef AnnotRef::Of(DocumentInterface* document, int pageIndex, PDSDK_Object* pageDict, PDSDK_Object* annotDict) {
    AnnotRef ref;
    // A null annotDict is let through: the handle then counts as empty, yet FindPageItem still
    // finds its page.
    if (!document || !pageDict)
        return ref;
    ref.document_ = document;
    ref.pageIndex_ = pageIndex;
    ref.pageDict_ = pageDict;
    ref.annotDict_ = annotDict;
    return ref;
}

PageViewItem* AnnotRef::FindPageItem() const {
    if (!document_)
        return nullptr;
    // If page 3 has moved to 5, the item at 3 has another dictionary, or the index is past the
    // end, and the search by dictionary below takes over.
    if (pageIndex_ >= 0 && pageIndex_ < document_->GetPageCount()) {
        auto* item = dynamic_cast<PageViewItem*>(document_->GetPageObject(pageIndex_));
        if (item && PageDictOf(item) == pageDict_)
            return item;
    }
    return dynamic_cast<PageViewItem*>(document_->FindPageObjectById(pageDict_));
}

IPDF_Annot* AnnotRef::Resolve(PageViewItem** item) const {
    // Cleared first and set only together with a found annotation, so the caller isn't left with a
    // page item from an earlier call.
    if (item)
        *item = nullptr;
    if (IsEmpty())
        return nullptr;
    PageViewItem* found = FindPageItem();
    IPDF_Page* page = found ? found->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    IPDF_Annot* annotation = list ? list->FindByDict(annotDict_) : nullptr;
    if (annotation && item)
        *item = found;
    return annotation;
}

AnnotRef AnnotRef::WithAnnotation(PDSDK_Object* annotDict) const {
    AnnotRef ref = *this;
    ref.annotDict_ = annotDict;
    return ref;
}

bool AnnotRef::Refers(IPDF_Annot* annotation) const {
    return annotation && !IsEmpty() && annotation->GetDict() == annotDict_;
}

void AnnotRef::Follow(const AnnotRebindMap& map) {
    if (!document_)
        return;
    PDSDK_Object* page = map.Follow(pageDict_);
    if (!page) {
        Reset();
        return;
    }
    pageDict_ = page;
    // pageIndex_ stays as it was, because FindPageItem checks it against the new dictionary
    // anyway.
    annotDict_ = annotDict_ ? map.Follow(annotDict_) : nullptr;
}
