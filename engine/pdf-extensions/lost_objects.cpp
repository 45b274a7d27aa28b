#include "pdf-extensions/lost_objects.h"

#include <cstring>

#include "core/mupdf_guard.h"

using pdsdk::TryMu;

namespace pdfext {

bool ReadObjectsAgain(fz_context* ctx, pdf_document* doc) {
    if (!doc || doc->repair_attempted || pdf_was_repaired(ctx, doc))
        return false;
    return TryMu(ctx, [&] {
        // The index of which section holds an object must not lead into sections the repair
        // drops.
        if (doc->xref_index)
            std::memset(doc->xref_index, 0, sizeof(int) * static_cast<size_t>(doc->max_xref_len));
        pdf_repair_xref(ctx, doc);
        pdf_repair_obj_stms(ctx, doc);
        pdf_repair_trailer(ctx, doc);
    });
}

}  // namespace pdfext
