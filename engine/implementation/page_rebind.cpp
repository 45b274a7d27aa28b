// Moving a page over to the PDF its document opened again after a save.
#include "implementation/annotations/annot_list.h"
#include "implementation/page.h"

using namespace pdsdk;

void PageImpl::Rebind(int index) {
    const int previous = index_;
    index_ = index;
    pdf_page* before = page_.get();
    ReloadPage();
    if (page_.get() == before) {
        index_ = previous;
        return;
    }
    fz_context* ctx = Ctx();
    pdf_obj* dict = pdf_keep_obj(ctx, page_->obj);
    pdf_drop_obj(ctx, pageDict_);
    pageDict_ = dict;
    BindLock();
    ResetObjects();
    if (annots_)
        annots_->Rebind();
}
