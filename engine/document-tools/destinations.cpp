/*
 * Reduces the ways an outline item or link can name its target to one explicit destination array,
 * and tests whether such an array leads to a page. LocalTarget picks the value from the object and
 * passes it to ResolveDestination, which goes to LookupNamed for names and strings. The arrays
 * returned still belong to the document, so callers must not drop them.
 */
#include "document-tools/destinations.h"

#include <cstring>

namespace doctools {

namespace {

pdf_obj* LookupNamed(fz_context* ctx, pdf_document* doc, pdf_obj* name) {
    pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* found = nullptr;
    if (pdf_dict_get(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Names)), PDF_NAME(Dests))) {
        // Name trees hold strings as keys; an old-style name asks for the same text.
        pdf_obj* key = pdf_is_name(ctx, name)
                           ? pdf_new_string(ctx, pdf_to_name(ctx, name), strlen(pdf_to_name(ctx, name)))
                           : pdf_keep_obj(ctx, name);
        // The key is a reference of its own in both cases, newly made or kept, so it is dropped
        // once here even when the lookup throws.
        fz_try(ctx) { found = pdf_lookup_name(ctx, doc, PDF_NAME(Dests), key); }
        fz_always(ctx) { pdf_drop_obj(ctx, key); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    }
    // Reached when there is no name tree and also when the tree lacks the name.
    if (!found) {
        pdf_obj* dests = pdf_dict_get(ctx, catalog, PDF_NAME(Dests));
        if (pdf_is_dict(ctx, dests))
            found = pdf_is_name(ctx, name) ? pdf_dict_get(ctx, dests, name)
                                           : pdf_dict_gets(ctx, dests, pdf_to_str_buf(ctx, name));
    }
    // Either place may hold the array directly or wrapped in a dictionary, so the unwrapping comes
    // after both lookups.
    if (pdf_is_dict(ctx, found))
        found = pdf_dict_get(ctx, found, PDF_NAME(D));
    return found;
}

}  // namespace

pdf_obj* ResolveDestination(fz_context* ctx, pdf_document* doc, pdf_obj* dest) {
    // One lookup only: a name that leads to another name, not an array, ends as null.
    if (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest))
        dest = LookupNamed(ctx, doc, dest);
    return pdf_is_array(ctx, dest) ? dest : nullptr;
}

// A null result with judged true means a local target that cannot be resolved; with judged false,
// no local target at all. OutlineCopy::CopyItem relies on this and copies an action only in the
// second case.
pdf_obj* LocalTarget(fz_context* ctx, pdf_document* doc, pdf_obj* object, bool* judged) {
    *judged = true;
    // Dest wins over the action: if it is present but does not resolve, the action is not tried.
    if (pdf_obj* dest = pdf_dict_get(ctx, object, PDF_NAME(Dest)))
        return ResolveDestination(ctx, doc, dest);
    pdf_obj* action = pdf_dict_get(ctx, object, PDF_NAME(A));
    if (pdf_is_dict(ctx, action) && pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
        return ResolveDestination(ctx, doc, pdf_dict_get(ctx, action, PDF_NAME(D)));
    *judged = false;
    return nullptr;
}

bool IsValidDest(fz_context* ctx, pdf_document* doc, pdf_obj* dest, int pageCount) {
    if (!pdf_is_array(ctx, dest) || pdf_array_len(ctx, dest) < 1)
        return false;
    pdf_obj* page = pdf_array_get(ctx, dest, 0);
    if (pdf_is_number(ctx, page)) {
        const int index = pdf_to_int(ctx, page);
        // Page indexes are zero-based: with 5 pages, 4 passes and 5 does not.
        return index >= 0 && index < pageCount;
    }
    return pdf_is_dict(ctx, page) && pdf_lookup_page_number(ctx, doc, page) >= 0;
}

}  // namespace doctools
