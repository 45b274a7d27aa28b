#include "sdk/render/annotation_pass.h"

#include "sdk/page.h"
#include "sdk/render/page_render_state.h"

namespace pdsdk {

bool DrawPageAnnotations(RenderDevice& device, CPDSDK_PageImpl* page, const fz_matrix& annotMatrix,
                         const RenderOptions& options) {
    pdf_page* muPage = page ? page->MuPage() : nullptr;
    if (!muPage)
        return true;
    fz_context* ctx = Ctx();
    bool hasAnnotations = false;
    TryMu(ctx, [&] { hasAnnotations = pdf_first_annot(ctx, muPage) || pdf_first_widget(ctx, muPage); });
    if (!hasAnnotations)
        return true;
    // MuPDF prepends the page's own transform; its inverse starts from page space.
    const fz_matrix ctm = fz_concat(fz_invert_matrix(PageToMuPdfSpace(ctx, muPage)), annotMatrix);
    return device.DrawWithMuPdf(device.Target().Bounds(), &options, [&](fz_context* c, fz_device* dev) {
        pdf_run_page_annots(c, muPage, dev, ctm, nullptr);
        pdf_run_page_widgets(c, muPage, dev, ctm, nullptr);
    });
}

}  // namespace pdsdk
