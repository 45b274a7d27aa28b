#include "implementation/render/page_render_state.h"

#include "implementation/page.h"
#include "implementation/render/cached_image.h"

namespace pdsdk {

fz_matrix PageToMuPdfSpace(fz_context* ctx, pdf_page* page) {
    fz_matrix transform = fz_identity;
    TryMu(ctx, [&] { pdf_page_transform(ctx, page, nullptr, &transform); });
    return transform;
}

fz_display_list* PageRenderState::ContentList() {
    if (recorded_)
        return contentList_.get();
    recorded_ = true;
    // Groups in device RGB are drawn in the engine's own channel order when that gives the
    // same pixels; content that mixes channels or redefines RGB is recorded again as it is.
    RecordedBlending blending;
    fz_display_list* list = Record(true, &blending);
    if (list && !blending.SameInEitherOrder()) {
        fz_drop_display_list(Ctx(), list);
        blending = RecordedBlending{};
        list = Record(false, &blending);
    }
    needsBackgroundAlpha_ = blending.withBackdrop;
    contentList_.reset(list);
    return list;
}

fz_display_list* PageRenderState::Record(bool rgbGroupsAsBgr, RecordedBlending* blending) {
    pdf_page* page = page_->MuPage();
    if (!page)
        return nullptr;
    fz_context* ctx = Ctx();
    // pdf_run_page_contents prepends the page's own transform; its inverse leaves page space.
    const fz_matrix toPageSpace = fz_invert_matrix(PageToMuPdfSpace(ctx, page));
    fz_display_list* list = nullptr;
    fz_device* recorder = nullptr;
    fz_device* caching = nullptr;
    const bool ok = TryMu(ctx, [&] {
        list = fz_new_display_list(ctx, fz_infinite_rect);
        recorder = fz_new_list_device(ctx, list);
        caching = NewImageCachingDevice(ctx, recorder, imageCache_.get(), blending, rgbGroupsAsBgr);
        pdf_run_page_contents(ctx, page, caching, toPageSpace, nullptr);
        fz_close_device(ctx, caching);
        fz_close_device(ctx, recorder);
    });
    // Content that fails part way keeps what was recorded, as MuPDF's own renderer shows it.
    if (!ok && recorder)
        TryMu(ctx, [&] { fz_close_device(ctx, recorder); });
    fz_drop_device(ctx, caching);
    fz_drop_device(ctx, recorder);
    return list;
}

bool PageRenderState::NeedsBackgroundAlpha() {
    ContentList();
    return needsBackgroundAlpha_;
}

}  // namespace pdsdk

pdsdk::PageRenderState& PageImpl::RenderState() {
    if (!render_)
        render_.reset(new pdsdk::PageRenderState(this));
    return *render_;
}

void pdsdk::PageRenderStateDeleter::operator()(PageRenderState* state) const { delete state; }
