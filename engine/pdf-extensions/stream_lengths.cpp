#include "pdf-extensions/stream_lengths.h"

#include "pdf-extensions/stream_objects.h"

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
    ForEachStreamObject(ctx, doc, [&](int, pdf_obj* stream) { FixLength(ctx, doc, stream, form); });
}

}  // namespace

void BoundStreamLengths(fz_context* ctx, pdf_document* doc) { FixLengths(ctx, doc, LengthForm::kAsItIs); }

void MakeStreamLengthsDirect(fz_context* ctx, pdf_document* doc) { FixLengths(ctx, doc, LengthForm::kDirect); }

}  // namespace pdfext
