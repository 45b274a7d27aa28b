#include "sdk/creator/stream_lengths.h"

#include "core/mupdf_guard.h"

using pdsdk::TryMu;

namespace {

void MakeLengthDirect(fz_context* ctx, pdf_obj* stream) {
    pdf_obj* length = pdf_dict_get(ctx, stream, PDF_NAME(Length));
    if (!length)
        return;
    pdf_obj* value = pdf_resolve_indirect(ctx, length);
    const bool usable = pdf_is_int(ctx, value) && pdf_to_int64(ctx, value) >= 0;
    if (!usable)
        pdf_dict_del(ctx, stream, PDF_NAME(Length));
    else if (pdf_is_indirect(ctx, length))
        pdf_dict_put_int(ctx, stream, PDF_NAME(Length), pdf_to_int64(ctx, value));
}

}  // namespace

void MakeStreamLengthsDirect(fz_context* ctx, pdf_document* doc) {
    int count = 0;
    if (!TryMu(ctx, [&] { count = pdf_xref_len(ctx, doc); }))
        return;
    for (int num = 1; num < count; ++num) {
        pdf_obj* stream = nullptr;
        TryMu(ctx, [&] {
            // Only objects of their own in the file or in memory can be streams: the many an
            // object stream holds are not parsed for this (the writer parses those it keeps).
            const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num);
            if (!entry || entry->type != 'n' || !pdf_obj_num_is_stream(ctx, doc, num))
                return;
            stream = pdf_load_object(ctx, doc, num);
            MakeLengthDirect(ctx, stream);
        });
        pdf_drop_obj(ctx, stream);
    }
}
