#include "implementation/page.h"

#include "IPDF_Matrix.h"
#include "implementation/document.h"
#include "implementation/formfill/requested_appearances.h"
#include "implementation/page_object.h"

using namespace pdsdk;

namespace {

PageRect ToPageRect(const fz_rect& r) { return PageRect{r.x0, r.y0, r.x1, r.y1}; }

// The remainder of a by b with the sign of a, as the page rotation rules ask.
int SignedRemainder(int a, int b) { return a % b; }

// MuPDF synthesises the missing appearances of a page's annotations when it loads the page,
// into a side table it keeps out of saves. Once a page it loaded was dropped, loading a page
// again with that table in place writes the synthesis (a new /Rect, an /AP naming objects
// that are never saved) into annotation dictionaries of the file itself. With no table and a
// synthesis already due there is nothing to forget, and the store is not searched for it on
// every page load. Called inside TryMu.
void ForgetSynthesisedAppearances(fz_context* ctx, pdf_document* doc) {
    if (doc->local_xref || !doc->resynth_required)
        pdf_drop_local_xref_and_resources(ctx, doc);
}

}  // namespace

PageImpl::PageImpl(DocumentImpl* document, int index, pdf_page* page, pdf_obj* pageDict)
    : document_(document), index_(index), page_(page), pageDict_(pageDict),
      model_(std::make_unique<PageContentObjects>(&document->ModelFonts(), pageDict)) {
    BindLock();
}

PageImpl* PageImpl::Load(DocumentImpl* document, int index) {
    fz_context* ctx = Ctx();
    pdf_page* page = nullptr;
    pdf_obj* dict = nullptr;
    const bool ok = TryMu(ctx, [&] {
        ForgetSynthesisedAppearances(ctx, document->Pdf());
        page = pdf_load_page(ctx, document->Pdf(), index);
        dict = pdf_keep_obj(ctx, page->obj);
        pdsdk::forms::DrawRequestedAppearances(ctx, page, document->RedrawnWidgets());
    });
    if (!ok) {
        if (page)
            fz_drop_page(ctx, &page->super);
        return nullptr;
    }
    auto* loaded = new PageImpl(document, index, page, dict);
    document->AttachPage(loaded);
    return loaded;
}

PageImpl::~PageImpl() {
    annots_.reset();
    document_->DetachPage(this);
    Unlock();
    render_.reset();
    page_.reset();
    if (fz_context* ctx = Ctx())
        pdf_drop_obj(ctx, pageDict_);
}

void PageImpl::BindLock() {
    const bool held = lock_ && lock_->HeldByThisThread();
    if (held)
        lock_->Unlock();
    lock_ = document_->PageLockFor(pdf_to_num(Ctx(), pageDict_));
    if (held)
        lock_->Lock();
}

pdf_document* PageImpl::Pdf() const { return document_->Pdf(); }

float PageImpl::GetWidth() { return Geometry().width; }

float PageImpl::GetHeight() { return Geometry().height; }

int PageImpl::GetMediaBox(PageRect* out) {
    fz_rect box;
    if (!out || !ReadInheritedBox(pageDict_, PDF_NAME(MediaBox), &box))
        return 0;
    *out = ToPageRect(box);
    return 1;
}

int PageImpl::GetCropBox(PageRect* out) {
    fz_rect box;
    if (!out || !ReadInheritedBox(pageDict_, PDF_NAME(CropBox), &box))
        return 0;
    *out = ToPageRect(box);
    return 1;
}

void PageImpl::SetCropBox(float left, float bottom, float width, float height) {
    fz_context* ctx = Ctx();
    const fz_rect box = fz_make_rect(left, bottom, left + width, bottom + height);
    // Always a new array: the old one may be inherited or shared with other pages.
    TryMu(ctx, [&] { pdf_dict_put_rect(ctx, pageDict_, PDF_NAME(CropBox), box); });
    ReloadPage();
    ResetObjects();
}

void PageImpl::ReloadPage() {
    fz_context* ctx = Ctx();
    pdf_page* page = nullptr;
    // Page operations may have moved the page since it was loaded: find it by its dictionary.
    int index = index_;
    TryMu(ctx, [&] { index = pdf_lookup_page_number(ctx, Pdf(), pageDict_); });
    if (index < 0)
        return;
    index_ = index;
    if (TryMu(ctx, [&] {
            ForgetSynthesisedAppearances(ctx, Pdf());
            page = pdf_load_page(ctx, Pdf(), index_);
        })) {
        InvalidateRender();
        page_.reset(page);
    }
}

void PageImpl::SetRotation(int quarterTurns) {
    fz_context* ctx = Ctx();
    const int degrees = SignedRemainder(quarterTurns, 4) * 90;
    TryMu(ctx, [&] { pdf_dict_put_int(ctx, pageDict_, PDF_NAME(Rotate), degrees); });
}

int PageImpl::GetRotation() {
    if (!pageDict_)
        return 0;
    fz_context* ctx = Ctx();
    int degrees = 0;
    TryMu(ctx, [&] { degrees = pdf_dict_get_int(ctx, pageDict_, PDF_NAME(Rotate)); });
    return SignedRemainder(degrees / 90, 4);
}

int PageImpl::GetDisplayMatrix(IPDF_Matrix* matrix, int x, int y, int width, int height, int rotation) {
    if (!matrix)
        return 0;
    const fz_matrix m = DisplayMatrix(Geometry(), x, y, width, height, rotation);
    matrix->Set(m.a, m.b, m.c, m.d, m.e, m.f);
    return 1;
}

float PageImpl::GetUserUnit() { return Geometry().userUnit; }

PageRect* PageImpl::GetBBox(PageRect* out) {
    if (out)
        *out = ToPageRect(Geometry().cropBox);
    return out;
}

int PageImpl::Lock() {
    lock_->Lock();
    return 1;
}

int PageImpl::Unlock() {
    lock_->Unlock();
    return 1;
}
