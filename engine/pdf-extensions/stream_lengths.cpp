#include "pdf-extensions/stream_lengths.h"

#include "core/mupdf_guard.h"
#include "core/stream_load.h"

using pdsdk::TryMu;

namespace pdfext {

void MakeStreamLengthsDirect(fz_context* ctx, pdf_document* doc) {
    int count = 0;
    if (!TryMu(ctx, [&] { count = pdf_xref_len(ctx, doc); }))
        return;
    for (int num = 1; num < count; ++num) {
        pdf_obj* stream = nullptr;
        TryMu(ctx, [&] {
            // Only objects of their own in the file or in memory can be streams: the many an
            // object stream holds are not parsed for this.
            const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num);
            if (!entry || entry->type != 'n' || !pdf_obj_num_is_stream(ctx, doc, num))
                return;
            stream = pdf_load_object(ctx, doc, num);
            const int64_t bytes = pdsdk::BoundStreamLength(ctx, doc, stream);
            if (pdf_is_indirect(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Length))))
                pdf_dict_put_int(ctx, stream, PDF_NAME(Length), bytes);
        });
        pdf_drop_obj(ctx, stream);
    }
}

}  // namespace pdfext
