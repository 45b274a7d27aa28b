/*
 * Lets BoundStreamLength check each stream object first, since it may remove Length, and then
 * overwrites a Length that is still a reference with the returned number.
 */
#include "pdf-extensions/stream_lengths.h"

#include "core/stream_load.h"
#include "pdf-extensions/stream_objects.h"

namespace pdfext {

void MakeStreamLengthsDirect(fz_context* ctx, pdf_document* doc) {
    ForEachStreamObject(ctx, doc, [&](int, pdf_obj* stream) {
        const int64_t bytes = pdsdk::BoundStreamLength(ctx, doc, stream);
        if (pdf_is_indirect(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Length))))
            pdf_dict_put_int(ctx, stream, PDF_NAME(Length), bytes);
    });
}

}  // namespace pdfext
