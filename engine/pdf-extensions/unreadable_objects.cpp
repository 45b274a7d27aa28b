#include "pdf-extensions/unreadable_objects.h"

#include "core/mupdf_guard.h"

using pdsdk::TryMu;

namespace pdfext {

namespace {

// The generation number the head of the free list carries.
constexpr unsigned short kFreeHeadGeneration = 65535;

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

// Entry 0 heads the list of free entries and is never an object, but a repair takes every
// number an object stream lists, 0 too. The writer would read it as one of the stream's
// objects and give up on the file: the entry is made free again.
bool FreeEntryZero(fz_context* ctx, pdf_document* doc) {
    bool freed = false;
    TryMu(ctx, [&] {
        pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, 0);
        if (!entry || entry->type == 'f')
            return;
        pdf_drop_obj(ctx, entry->obj);
        entry->obj = nullptr;
        fz_drop_buffer(ctx, entry->stm_buf);
        entry->stm_buf = nullptr;
        entry->type = 'f';
        entry->ofs = 0;
        entry->gen = kFreeHeadGeneration;
        entry->num = 0;
        entry->stm_ofs = 0;
        freed = true;
    });
    return freed;
}

}  // namespace

int NullUnreadableObjects(fz_context* ctx, pdf_document* doc) {
    int count = 0;
    if (!TryMu(ctx, [&] { count = pdf_xref_len(ctx, doc); }))
        return 0;
    int replaced = FreeEntryZero(ctx, doc) ? 1 : 0;
    for (int num = 1; num < count; ++num) {
        if (!IsUnreadFileObject(ctx, doc, num) || TryMu(ctx, [&] { pdf_cache_object(ctx, doc, num); }))
            continue;
        if (TryMu(ctx, [&] { pdf_update_object(ctx, doc, num, PDF_NULL); }))
            ++replaced;
    }
    return replaced;
}

}  // namespace pdfext
