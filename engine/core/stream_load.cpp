#include "core/stream_load.h"

#include <climits>

namespace pdsdk {

int64_t BoundStreamLength(fz_context* ctx, pdf_document* doc, pdf_obj* dict) {
    pdf_obj* length = pdf_dict_get(ctx, dict, PDF_NAME(Length));
    if (!length)
        return 0;
    pdf_obj* value = pdf_resolve_indirect(ctx, length);
    const int64_t bytes = pdf_is_int(ctx, value) ? pdf_to_int64(ctx, value) : -1;
    if (bytes >= 0 && bytes <= INT_MAX && (!doc->file || bytes <= doc->file_size))
        return bytes;
    pdf_dict_del(ctx, dict, PDF_NAME(Length));
    return 0;
}

fz_buffer* LoadStream(fz_context* ctx, pdf_document* doc, int num, StreamData data) {
    if (!pdf_obj_num_is_stream(ctx, doc, num))
        fz_throw(ctx, FZ_ERROR_GENERIC, "object %d is not a stream", num);
    pdf_obj* dict = pdf_load_object(ctx, doc, num);
    int64_t length = 0;
    fz_var(length);
    fz_try(ctx) { length = BoundStreamLength(ctx, doc, dict); }
    fz_always(ctx) { pdf_drop_obj(ctx, dict); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    if (data == StreamData::kRaw)
        return pdf_load_raw_stream_number(ctx, doc, num);
    // Read here rather than by pdf_load_stream_number, which sizes its first buffer by its own
    // guess from the length and the filters: this one starts at the stored length and grows.
    fz_stream* stream = pdf_open_stream_number(ctx, doc, num);
    fz_buffer* buffer = nullptr;
    fz_var(buffer);
    fz_try(ctx) { buffer = fz_read_all(ctx, stream, static_cast<size_t>(length)); }
    fz_always(ctx) { fz_drop_stream(ctx, stream); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return buffer;
}

fz_buffer* LoadStream(fz_context* ctx, pdf_obj* stream, StreamData data) {
    // What is no reference has number 0, which is no stream.
    return LoadStream(ctx, pdf_get_indirect_document(ctx, stream), pdf_to_num(ctx, stream), data);
}

}  // namespace pdsdk
