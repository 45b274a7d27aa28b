/*
 * Identifies pages by object number, finds them in a Kids array, and refreshes the numbers of
 * loaded pages from the current page tree.
 */
#include "implementation/organizer/page_tree.h"

namespace organizer {

int ObjectNumber(fz_context* ctx, pdf_obj* obj) {
    return pdf_is_indirect(ctx, obj) ? pdf_to_num(ctx, obj) : pdf_obj_parent_num(ctx, obj);
}

int IndexInKids(fz_context* ctx, pdf_obj* kids, pdf_obj* page) {
    const int num = ObjectNumber(ctx, page);
    const int n = pdf_array_len(ctx, kids);
    for (int i = 0; i < n; ++i)
        if (pdf_to_num(ctx, pdf_array_get(ctx, kids, i)) == num)
            return i;
    return -1;
}

namespace {

// Returns null because fz_process_opened_pages stops at the first non-null result, which would
// leave later pages with old numbers.
void* Renumber(fz_context* ctx, fz_page* page, void* state) {
    auto* doc = static_cast<pdf_document*>(state);
    page->number = pdf_lookup_page_number(ctx, doc, reinterpret_cast<pdf_page*>(page)->obj);
    return nullptr;
}

}  // namespace

void SyncOpenPages(fz_context* ctx, pdf_document* doc) { fz_process_opened_pages(ctx, &doc->super, Renumber, doc); }

}  // namespace organizer
