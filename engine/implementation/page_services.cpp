// The page's annotation list and page text.
#include "implementation/annotations/annot_list.h"
#include "implementation/page.h"
#include "implementation/text/page_text.h"

CPDSDK_AnnotListImpl* CPDSDK_PageImpl::Annots() {
    if (!annots_)
        annots_.reset(new CPDSDK_AnnotListImpl(this));
    return annots_.get();
}

void CPDSDK_PageImpl::AnnotsChanged() {
    if (annots_)
        annots_->FollowAnnots();
}

IPDF_AnnotList* CPDSDK_PageImpl::GetAnnotList() { return Annots(); }

void pdsdk::AnnotListDeleter::operator()(CPDSDK_AnnotListImpl* list) const { list->Destroy(1); }
IPDF_PageText* CPDSDK_PageImpl::CreatePageText() { return new CPDSDK_PageTextImpl(this); }
