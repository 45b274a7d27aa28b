// Putting back what a page draws from a kept copy of it: the page keeps its dictionary and
// the annotations the user made, and takes the copy's content, resources and page marks.
#include <strings.h>

#include "core/mupdf_guard.h"
#include "page-design/mark_tags.h"
#include "implementation/organizer/page_tree.h"
#include "implementation/organizer/page_worker.h"

using namespace pdsdk;
using organizer::ObjectNumber;

namespace {

// An annotation a page designer made: a fixed-print mark of one of its kinds.
bool IsPageMarkAnnotation(fz_context* ctx, pdf_obj* annot) {
    const char* subtype = pdf_to_name(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)));
    for (const char* kind : {kWatermarkKind, kBackgroundKind, kHeaderFooterKind, kBatesKind})
        if (strcasecmp(subtype, kind) == 0)
            return true;
    return false;
}

}  // namespace

void PageOrganizer::RestoreDrawingAt(int toIndex, int fromIndex) {
    if (!other_)
        return;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        const auto [source, page] = PagePair(ctx, toIndex, fromIndex);
        if (!page)
            return;
        ReadSignedFlag(ctx);
        // What refers to the source page (a mark's /P) refers to this page.
        RecordCopy(map_, ObjectNumber(ctx, source), ObjectNumber(ctx, page));
        pdf_obj* annots = pdf_new_array(ctx, To(), 4);
        fz_try(ctx) {
            pdf_obj* own = pdf_dict_get(ctx, page, PDF_NAME(Annots));
            for (int i = 0, n = pdf_array_len(ctx, own); i < n; ++i)
                if (!IsPageMarkAnnotation(ctx, pdf_array_get(ctx, own, i)))
                    pdf_array_push(ctx, annots, pdf_array_get(ctx, own, i));
            pdf_obj* kept = pdf_dict_get(ctx, source, PDF_NAME(Annots));
            for (int i = 0, n = pdf_array_len(ctx, kept); i < n; ++i)
                if (IsPageMarkAnnotation(ctx, pdf_array_get(ctx, kept, i)))
                    pdf_array_push_drop(ctx, annots, CopyValue(ctx, pdf_array_get(ctx, kept, i), 0));
            for (const char* key : {"Contents", "Resources", "Group", "PieceInfo"}) {
                pdf_obj* value = pdf_dict_gets(ctx, source, key);
                if (value)
                    pdf_dict_puts_drop(ctx, page, key, CopyValue(ctx, value, 0));
                else
                    pdf_dict_dels(ctx, page, key);
            }
            CopyPendingObjects(ctx);
            if (pdf_array_len(ctx, annots) > 0)
                pdf_dict_put(ctx, page, PDF_NAME(Annots), annots);
            else
                pdf_dict_del(ctx, page, PDF_NAME(Annots));
        }
        fz_always(ctx) { pdf_drop_obj(ctx, annots); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
}
