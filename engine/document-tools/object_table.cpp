/*
 * Lists the objects in use from the cross-reference table and measures or classifies single
 * streams; only the listing catches MuPDF errors itself.
 */
#include "document-tools/object_table.h"

#include "core/mupdf_guard.h"
#include "core/stream_load.h"

namespace doctools {

std::vector<int> ObjectsInUse(fz_context* ctx, pdf_document* doc) {
    std::vector<int> numbers;
    int count = 0;
    if (!pdsdk::TryMu(ctx, [&] { count = pdf_xref_len(ctx, doc); }) || count <= 1)
        return numbers;
    numbers.reserve(static_cast<size_t>(count));
    // Object 0 is the head of the free list, never a real object.
    for (int num = 1; num < count; ++num) {
        char type = 0;
        pdsdk::TryMu(ctx, [&] { type = pdf_get_xref_entry_no_null(ctx, doc, num)->type; });
        // 'n' marks an object stored directly in the file, 'o' one inside an object stream; an
        // unreadable entry keeps 0 and is skipped.
        if (type == 'n' || type == 'o')
            numbers.push_back(num);
    }
    return numbers;
}

int64_t StoredStreamLength(fz_context* ctx, pdf_obj* stream) {
    if (!pdf_is_stream(ctx, stream))
        return 0;
    fz_buffer* raw = pdsdk::LoadStream(ctx, stream, pdsdk::StreamData::kRaw);
    const auto length = static_cast<int64_t>(fz_buffer_storage(ctx, raw, nullptr));
    fz_drop_buffer(ctx, raw);
    return length;
}

bool IsFileStructureStream(fz_context* ctx, pdf_obj* object) {
    pdf_obj* type = pdf_dict_get(ctx, object, PDF_NAME(Type));
    return pdf_is_stream(ctx, object) &&
           (pdf_name_eq(ctx, type, PDF_NAME(ObjStm)) || pdf_name_eq(ctx, type, PDF_NAME(XRef)));
}

}  // namespace doctools
