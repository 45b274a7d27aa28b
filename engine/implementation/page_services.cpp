// The page's annotation list and page text.
#include "implementation/annotations/annot_list.h"
#include "implementation/page.h"
#include "implementation/text/page_text.h"

AnnotListImpl* PageImpl::Annots() {
    // The list is made on first use and kept, so later calls return the same one.
    if (!annots_)
        annots_.reset(new AnnotListImpl(this));
    return annots_.get();
}

void PageImpl::AnnotsChanged() {
    // A list not yet asked for has nothing to follow.
    if (annots_)
        annots_->FollowAnnots();
}

IPDF_AnnotList* PageImpl::GetAnnotList() { return Annots(); }

// The list is released through its own Destroy, not by delete.
void pdsdk::AnnotListDeleter::operator()(AnnotListImpl* list) const { list->Destroy(1); }
IPDF_PageText* PageImpl::CreatePageText() { return new PageTextImpl(this); }
