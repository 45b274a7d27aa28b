/*
 * Converts between the destination array of an outline item and a PDSDK_Destination, with one
 * table of fit types driving both directions. Reading resolves names, strings and dictionaries
 * down to the array, then matches its second element against the table to learn how many numbers
 * follow. Writing looks the fit type up in the same table, builds a new array and makes it the
 * item's only target.
 */
#include "implementation/bookmarks/destination.h"

#include "core/mupdf_guard.h"

using namespace pdsdk;

namespace {

// One row per fit type. A type with writable false is recognised when read, but its name is not
// written.
struct FitName {
    PDSDK_FitType type;
    pdf_obj* name;
    int coordinates;  // the numbers after the name that a destination record carries
    bool writable;
};

// The row with the null name ends the table. The reader stops there on an unmatched name and so
// reports kFitUnknown; the writer stops before using it.
const FitName* FitNames() {
    static const FitName kNames[] = {
        {kFitXYZ, PDF_NAME(XYZ), 3, true},   {kFitFit, PDF_NAME(Fit), 0, true},   {kFitH, PDF_NAME(FitH), 1, true},
        {kFitV, PDF_NAME(FitV), 1, true},    {kFitR, PDF_NAME(FitR), 4, true},    {kFitB, PDF_NAME(FitB), 0, false},
        {kFitBH, PDF_NAME(FitBH), 0, false}, {kFitBV, PDF_NAME(FitBV), 0, false}, {kFitUnknown, nullptr, 0, false},
    };
    return kNames;
}

// A name or string destination looked up in the document's name trees; a dictionary
// stands for its /D.
pdf_obj* ResolveDestination(fz_context* ctx, pdf_document* doc, pdf_obj* dest) {
    if (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest))
        dest = pdf_lookup_dest(ctx, doc, dest);
    // Tested after the lookup because the entry found in a name tree may itself be a dictionary
    // holding the array in /D.
    if (pdf_is_dict(ctx, dest))
        dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
    return pdf_is_array(ctx, dest) ? dest : nullptr;
}

}  // namespace

void ReadItemDestination(pdf_document* doc, pdf_obj* item, PDSDK_Destination* dest) {
    fz_context* ctx = Ctx();
    PDSDK_Destination read = *dest;
    bool found = false;
    TryMu(ctx, [&] {
        pdf_obj* array = ResolveDestination(ctx, doc, pdf_dict_get(ctx, item, PDF_NAME(Dest)));
        // The action counts only when /Dest gives no array.
        if (!array) {
            pdf_obj* action = pdf_dict_get(ctx, item, PDF_NAME(A));
            if (pdf_is_dict(ctx, action))
                array = ResolveDestination(ctx, doc, pdf_dict_get(ctx, action, PDF_NAME(D)));
        }
        if (!array)
            return;
        found = true;
        pdf_obj* page = pdf_array_get(ctx, array, 0);
        // An integer is taken as the page index itself; anything else is looked up as a page
        // object of the document.
        read.pageIndex = pdf_is_int(ctx, page) ? pdf_to_int(ctx, page) : pdf_lookup_page_number(ctx, doc, page);
        pdf_obj* kind = pdf_array_get(ctx, array, 1);
        const FitName* fit = FitNames();
        while (fit->name && !pdf_name_eq(ctx, kind, fit->name))
            ++fit;
        read.fitType = fit->type;
        // The numbers fill the coordinates in array order: [page /XYZ 72 700 0] gives 72, 700 and
        // 0 and leaves coordinate4 alone. A null or missing number reads as 0.
        float* slots[4] = {&read.coordinate1, &read.coordinate2, &read.coordinate3, &read.coordinate4};
        for (int i = 0; i < fit->coordinates; ++i)
            *slots[i] = pdf_to_real(ctx, pdf_array_get(ctx, array, 2 + i));
    });
    if (found)
        *dest = read;
}

void WriteItemDestination(pdf_document* doc, pdf_obj* item, const PDSDK_Destination& dest) {
    fz_context* ctx = Ctx();
    const float values[4] = {dest.coordinate1, dest.coordinate2, dest.coordinate3, dest.coordinate4};
    TryMu(ctx, [&] {
        // Six places hold the longest case: page, name and the four numbers of /FitR.
        pdf_obj* array = pdf_add_new_array(ctx, doc, 6);
        fz_try(ctx) {
            // A destination in the document names its page by reference; a bare number means
            // a page of another file to readers. An index that names no page stays a number.
            if (dest.pageIndex >= 0 && dest.pageIndex < pdf_count_pages(ctx, doc))
                pdf_array_push(ctx, array, pdf_lookup_page_obj(ctx, doc, dest.pageIndex));
            else
                pdf_array_push_int(ctx, array, dest.pageIndex);
            // For kFitH with coordinate1 at 700 the array becomes [page /FitH 700].
            for (const FitName* f = FitNames(); f->name; ++f) {
                if (f->type != dest.fitType || !f->writable)
                    continue;
                pdf_array_push(ctx, array, f->name);
                for (int i = 0; i < f->coordinates; ++i)
                    pdf_array_push_real(ctx, array, values[i]);
            }
            // The item is touched only once the array is complete, so an error while building it
            // leaves the old /Dest and /A in place.
            pdf_dict_put(ctx, item, PDF_NAME(Dest), array);
            pdf_dict_del(ctx, item, PDF_NAME(A));
        }
        // The item holds its own reference by now, so this one is dropped on success and on
        // failure alike.
        fz_always(ctx) { pdf_drop_obj(ctx, array); }
        // Passed on so that the error reaches the enclosing TryMu.
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
}
