/*
 * Decides whether two font dictionaries describe the same font and uses that to find a font again
 * in another PDF. FindFontIn first tries the object with the same number, then walks the fonts
 * collected from the target PDF and takes the first match. Reads run guarded and fall back to a
 * default value, so a damaged dictionary leads to a comparison and not to an exception.
 */
#include "implementation/font_rebind.h"

#include <cstring>
#include <vector>

#include "pdf-extensions/font_collect.h"

namespace pdsdk {
namespace {

// Guarded: the name of a key, or "" when it is missing or not a name.
const char* NameOf(fz_context* ctx, pdf_obj* dict, pdf_obj* key) {
    const char* name = "";
    TryMu(ctx, [&] { name = pdf_dict_get_name(ctx, dict, key); });
    return name ? name : "";
}

int IntOf(fz_context* ctx, pdf_obj* dict, pdf_obj* key) {
    // A missing key reads as 0, so -1 is left only when the read itself failed.
    int value = -1;
    TryMu(ctx, [&] { value = pdf_dict_get_int(ctx, dict, key); });
    return value;
}

pdf_obj* DescendantOf(fz_context* ctx, pdf_obj* font) {
    pdf_obj* descendant = nullptr;
    TryMu(ctx, [&] { descendant = pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0); });
    return descendant;
}

// An entry that is not a name reads as empty, so two Encoding dictionaries pass as equal whatever
// they contain.
bool SameNames(fz_context* ctx, pdf_obj* a, pdf_obj* b, pdf_obj* key) {
    return std::strcmp(NameOf(ctx, a, key), NameOf(ctx, b, key)) == 0;
}

}  // namespace

bool LooksLikeSameFont(fz_context* ctx, pdf_obj* a, pdf_obj* b) {
    if (!a || !b)
        return false;
    for (pdf_obj* key : {PDF_NAME(Type), PDF_NAME(Subtype), PDF_NAME(BaseFont), PDF_NAME(Encoding)})
        if (!SameNames(ctx, a, b, key))
            return false;
    for (pdf_obj* key : {PDF_NAME(FirstChar), PDF_NAME(LastChar)})
        if (IntOf(ctx, a, key) != IntOf(ctx, b, key))
            return false;
    pdf_obj* descendantA = DescendantOf(ctx, a);
    pdf_obj* descendantB = DescendantOf(ctx, b);
    // Simple fonts have no descendant on either side and match at this point; a descendant on one
    // side only means different fonts.
    if (!descendantA || !descendantB)
        return !descendantA && !descendantB;
    return SameNames(ctx, descendantA, descendantB, PDF_NAME(Subtype)) &&
           SameNames(ctx, descendantA, descendantB, PDF_NAME(BaseFont));
}

pdf_obj* FindFontIn(fz_context* ctx, pdf_document* to, pdf_obj* dict) {
    if (!to || !dict)
        return nullptr;
    // A save keeps object numbers unless it renumbers: try the dictionary's own number first.
    pdf_obj* found = nullptr;
    TryMu(ctx, [&] {
        const int num = pdf_obj_parent_num(ctx, dict);
        if (num > 0 && num < pdf_xref_len(ctx, to))
            found = pdf_new_indirect(ctx, to, num, 0);
    });
    if (found && LooksLikeSameFont(ctx, found, dict))
        return found;
    pdf_drop_obj(ctx, found);
    found = nullptr;

    for (const PdfObjPtr& candidate : CollectAllFonts(ctx, to))
        if (LooksLikeSameFont(ctx, candidate.get(), dict)) {
            // The collected list drops its references on return, so the caller needs one of its
            // own.
            TryMu(ctx, [&] { found = pdf_keep_obj(ctx, candidate.get()); });
            return found;
        }
    return nullptr;
}

}  // namespace pdsdk
