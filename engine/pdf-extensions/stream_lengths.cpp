#include "pdf-extensions/stream_lengths.h"

#include "core/mupdf_guard.h"

using pdsdk::TryMu;

namespace pdfext {

namespace {

enum class LengthForm { kAsItIs, kDirect };

// Called inside TryMu.
void FixLength(fz_context* ctx, pdf_document* doc, pdf_obj* stream, LengthForm form) {
    pdf_obj* length = pdf_dict_get(ctx, stream, PDF_NAME(Length));
    if (!length)
        return;
    pdf_obj* value = pdf_resolve_indirect(ctx, length);
    const int64_t bytes = pdf_is_int(ctx, value) ? pdf_to_int64(ctx, value) : -1;
    const bool usable = bytes >= 0 && (!doc->file || bytes <= doc->file_size);
    if (!usable)
        pdf_dict_del(ctx, stream, PDF_NAME(Length));
    else if (form == LengthForm::kDirect && pdf_is_indirect(ctx, length))
        pdf_dict_put_int(ctx, stream, PDF_NAME(Length), bytes);
}

void FixLengths(fz_context* ctx, pdf_document* doc, LengthForm form) {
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
            FixLength(ctx, doc, stream, form);
        });
        pdf_drop_obj(ctx, stream);
    }
}

}  // namespace

void BoundStreamLengths(fz_context* ctx, pdf_document* doc) { FixLengths(ctx, doc, LengthForm::kAsItIs); }

void MakeStreamLengthsDirect(fz_context* ctx, pdf_document* doc) { FixLengths(ctx, doc, LengthForm::kDirect); }

}  // namespace pdfext
