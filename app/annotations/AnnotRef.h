// AnnotRef: a handle on one annotation that never dangles. It keeps the document, the page's
// index and identity and the annotation's dictionary, and finds the annotation again in its
// page's list on every use, so an annotation that undo or a deletion took off its page is
// simply not found any more.
#pragma once

#include "pdsdk_types.h"

class IPDF_Annot;
class PageViewItem;
class DocumentInterface;

class AnnotRebindMap;

class AnnotRef {
public:
    AnnotRef() = default;
    static AnnotRef Of(PageViewItem* item, IPDF_Annot* annotation);
    static AnnotRef Of(DocumentInterface* document, int pageIndex, PDSDK_Object* pageDict, PDSDK_Object* annotDict);
    // The same page with that annotation on it.
    AnnotRef WithAnnotation(PDSDK_Object* annotDict) const;

    bool IsEmpty() const { return annotDict_ == nullptr; }
    void Reset() { *this = AnnotRef(); }

    // The page item that shows the page: the one at the page's index when it is still that
    // page, else the one that shows the page wherever it moved; null when none does.
    PageViewItem* FindPageItem() const;
    // The annotation, or null when it is no longer on its page. item receives its page item.
    IPDF_Annot* Resolve(PageViewItem** item = nullptr) const;
    // The dictionaries that took the places of the ones the handle names (after the document
    // was read again, or an annotation was made anew). Without a new page the handle is left
    // empty; without a new annotation it keeps only its page.
    void Follow(const AnnotRebindMap& map);
    // Whether the handle stands for that annotation.
    bool Refers(IPDF_Annot* annotation) const;

    DocumentInterface* Document() const { return document_; }
    int PageIndex() const { return pageIndex_; }
    PDSDK_Object* PageDict() const { return pageDict_; }
    PDSDK_Object* AnnotDict() const { return annotDict_; }

private:
    DocumentInterface* document_ = nullptr;
    int pageIndex_ = -1;
    PDSDK_Object* pageDict_ = nullptr;
    PDSDK_Object* annotDict_ = nullptr;
};
