#include "pdf-extensions/unreadable_objects.h"

#include "core/mupdf_guard.h"

using pdsdk::TryMu;

namespace pdfext {

namespace {

// Whether the object is one the file holds (in its own place or in an object stream) and
// has not been read yet.
bool IsUnreadFileObject(fz_context* ctx, pdf_document* doc, int num) {
    bool unread = false;
    TryMu(ctx, [&] {
        const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num);
        unread = entry && (entry->type == 'n' || entry->type == 'o') && !entry->obj;
    });
    return unread;
}

}  // namespace

int NullUnreadableObjects(fz_context* ctx, pdf_document* doc) {
    int count = 0;
    if (!TryMu(ctx, [&] { count = pdf_xref_len(ctx, doc); }))
        return 0;
    int replaced = 0;
    for (int num = 1; num < count; ++num) {
        if (!IsUnreadFileObject(ctx, doc, num) || TryMu(ctx, [&] { pdf_cache_object(ctx, doc, num); }))
            continue;
        if (TryMu(ctx, [&] { pdf_update_object(ctx, doc, num, PDF_NULL); }))
            ++replaced;
    }
    return replaced;
}

}  // namespace pdfext
