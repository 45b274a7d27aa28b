#include "implementation/viewer/link_target.h"

#include <algorithm>

#include "core/mupdf_guard.h"

namespace pdsdk {

namespace {

bool HoldsPoint(fz_context* ctx, pdf_obj* annot, fz_point point) {
    const fz_rect r = pdf_to_rect(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Rect)));
    return point.x >= std::min(r.x0, r.x1) && point.x <= std::max(r.x0, r.x1) && point.y >= std::min(r.y0, r.y1) &&
           point.y <= std::max(r.y0, r.y1);
}

// The destination array a /Dest value or a GoTo action's /D names: given as it is, or looked
// up by name, where the name tree may hold the array or a dictionary with /D.
pdf_obj* ExplicitDestination(fz_context* ctx, pdf_document* document, pdf_obj* destination) {
    if (pdf_is_name(ctx, destination) || pdf_is_string(ctx, destination)) {
        destination = pdf_lookup_dest(ctx, document, destination);
        if (pdf_is_dict(ctx, destination))
            destination = pdf_dict_get(ctx, destination, PDF_NAME(D));
    }
    return pdf_is_array(ctx, destination) ? destination : nullptr;
}

}  // namespace

pdf_obj* FindLinkDestination(fz_context* ctx, pdf_document* document, pdf_obj* pageDict, fz_point point) {
    pdf_obj* found = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
        for (int i = pdf_array_len(ctx, annots) - 1; i >= 0; --i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link)) ||
                !HoldsPoint(ctx, annot, point))
                continue;
            pdf_obj* destination = pdf_dict_get(ctx, annot, PDF_NAME(Dest));
            if (!destination) {
                pdf_obj* action = pdf_dict_get(ctx, annot, PDF_NAME(A));
                if (pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
                    destination = pdf_dict_get(ctx, action, PDF_NAME(D));
            }
            // The topmost link under the point decides, whether it leads here or elsewhere.
            found = destination ? ExplicitDestination(ctx, document, destination) : nullptr;
            return;
        }
    });
    return found;
}

}  // namespace pdsdk
