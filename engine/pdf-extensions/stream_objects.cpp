/*
 * Walks the cross-reference table from number 1 and passes each stream object to a callback,
 * inside a TryMu of its own so that an error in one leaves the others to be visited.
 */
#include "pdf-extensions/stream_objects.h"

#include "core/mupdf_guard.h"

using pdsdk::TryMu;

namespace pdfext {

void ForEachStreamObject(fz_context* ctx, pdf_document* doc,
                         const std::function<void(int num, pdf_obj* stream)>& visit) {
    int count = 0;
    if (!TryMu(ctx, [&] { count = pdf_xref_len(ctx, doc); }))
        return;
    for (int num = 1; num < count; ++num) {
        pdf_obj* stream = nullptr;
        TryMu(ctx, [&] {
            const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num);
            if (!entry || entry->type != 'n' || !pdf_obj_num_is_stream(ctx, doc, num))
                return;
            stream = pdf_load_object(ctx, doc, num);
            visit(num, stream);
        });
        // Declared outside TryMu, the reference is released here even when visit throws.
        pdf_drop_obj(ctx, stream);
    }
}

}  // namespace pdfext
