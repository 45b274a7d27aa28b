/*
 * Reads where a link leads and writes the actions it can carry: go to a page or a named
 * destination, open a URI, launch a file. Each writer builds a new action dictionary, fills it,
 * deletes /Dest and lets SetAction store it as /A. /Dest has to go because ReadDestination prefers
 * it and would not see the new action. The checks come before the deletion, so a target that is
 * refused leaves the annotation as it was.
 */
#include "annotations/link_actions.h"

#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"

namespace pdsdk::annot {

namespace {

struct FitName {
    int type;
    const char* name;
    int numbers;  // the numbers after the name that a destination record carries
};

// Reading and writing both go by these counts, taking the numbers from coordinate1 onward; a count
// of 0 means that only the name is carried.
constexpr FitName kFits[] = {{kFitXYZ, "XYZ", 3}, {kFitFit, "Fit", 0}, {kFitH, "FitH", 1},   {kFitV, "FitV", 1},
                             {kFitR, "FitR", 4},  {kFitB, "FitB", 0},  {kFitBH, "FitBH", 0}, {kFitBV, "FitBV", 0}};

const FitName* FitOf(int type) {
    for (const FitName& fit : kFits)
        if (fit.type == type)
            return &fit;
    return nullptr;
}

// A destination value (array, dictionary with /D, name or string) as its array; borrowed.
pdf_obj* DestinationArray(fz_context* ctx, pdf_document* doc, pdf_obj* value) {
    // The lookup has to come first: a named destination may resolve to a dictionary, whose /D is
    // then taken in the next step.
    if (pdf_is_name(ctx, value) || pdf_is_string(ctx, value))
        value = pdf_lookup_dest(ctx, doc, value);
    if (pdf_is_dict(ctx, value))
        value = pdf_dict_get(ctx, value, PDF_NAME(D));
    return pdf_is_array(ctx, value) ? value : nullptr;
}

// Stores action as the annotation's /A, as an indirect object; the caller's reference is
// dropped.
void SetAction(pdf_document* doc, pdf_obj* dict, pdf_obj* action) {
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_obj* indirect = pdf_add_object(ctx, doc, action);
        // The dictionary takes a reference of its own, so the one from pdf_add_object is dropped
        // whether or not the put succeeds.
        fz_try(ctx) { pdf_dict_put(ctx, dict, PDF_NAME(A), indirect); }
        fz_always(ctx) { pdf_drop_obj(ctx, indirect); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
    // Done outside TryMu, so the caller's reference is released even when storing failed.
    pdf_drop_obj(ctx, action);
}

// A new action dictionary /Type /Action /S kind; null on failure.
pdf_obj* NewAction(pdf_document* doc, const char* kind) {
    fz_context* ctx = Ctx();
    pdf_obj* action = nullptr;
    TryMu(ctx, [&] {
        action = pdf_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, action, PDF_NAME(Type), PDF_NAME(Action));
        pdf_dict_put_name(ctx, action, PDF_NAME(S), kind);
    });
    return action;
}

}  // namespace

bool ReadDestination(pdf_document* doc, pdf_obj* dict, PDSDK_Destination& dest) {
    fz_context* ctx = Ctx();
    if (!doc || !dict)
        return false;
    // Work goes on in a copy, so dest is untouched when nothing is found. Coordinates that the fit
    // does not carry keep the caller's values: /FitH replaces coordinate1 alone.
    PDSDK_Destination read = dest;
    bool found = false;
    TryMu(ctx, [&] {
        pdf_obj* array = nullptr;
        pdf_obj* explicitDest = pdf_dict_get(ctx, dict, PDF_NAME(Dest));
        // /A is looked at only without a /Dest, even if that /Dest leads nowhere, and only a GoTo
        // action counts.
        if (explicitDest) {
            array = DestinationArray(ctx, doc, explicitDest);
        } else {
            pdf_obj* action = pdf_dict_get(ctx, dict, PDF_NAME(A));
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
                array = DestinationArray(ctx, doc, pdf_dict_get(ctx, action, PDF_NAME(D)));
        }
        if (!array)
            return;
        pdf_obj* page = pdf_array_get(ctx, array, 0);
        // The first element is either a page number, taken as it is, or a page object whose number
        // has to be looked up.
        read.pageIndex = pdf_is_int(ctx, page) ? pdf_to_int(ctx, page) : pdf_lookup_page_number(ctx, doc, page);
        // An unknown or absent fit name is no failure: the page is still reported, with
        // kFitUnknown.
        read.fitType = kFitUnknown;
        const FitName* fit = nullptr;
        const std::string kind = pdf_to_name(ctx, pdf_array_get(ctx, array, 1));
        for (const FitName& f : kFits)
            if (kind == f.name)
                fit = &f;
        float* slots[4] = {&read.coordinate1, &read.coordinate2, &read.coordinate3, &read.coordinate4};
        if (fit) {
            read.fitType = fit->type;
            for (int i = 0; i < fit->numbers; ++i)
                *slots[i] = pdf_to_real(ctx, pdf_array_get(ctx, array, 2 + i));
        }
        found = true;
    });
    if (found)
        dest = read;
    return found;
}

bool WriteGoToAction(pdf_document* doc, pdf_obj* dict, const PDSDK_Destination& dest) {
    fz_context* ctx = Ctx();
    if (!doc || !dict)
        return false;
    pdf_obj* page = nullptr;
    TryMu(ctx, [&] {
        // An index outside the document leaves page null, and the function stops before it changes
        // anything. The page object is borrowed and not dropped here.
        if (dest.pageIndex >= 0 && dest.pageIndex < pdf_count_pages(ctx, doc))
            page = pdf_lookup_page_obj(ctx, doc, dest.pageIndex);
    });
    if (!page)
        return false;
    pdf_obj* action = NewAction(doc, "GoTo");
    if (!action)
        return false;
    const float values[4] = {dest.coordinate1, dest.coordinate2, dest.coordinate3, dest.coordinate4};
    // A type outside this range gives an array with the page alone. kFitR gives the page, /FitR
    // and all four coordinates.
    const FitName* fit = dest.fitType >= kFitXYZ && dest.fitType <= kFitR ? FitOf(dest.fitType) : nullptr;
    const bool ok = TryMu(ctx, [&] {
        pdf_obj* array = pdf_dict_put_array(ctx, action, PDF_NAME(D), 6);
        pdf_array_push(ctx, array, page);
        if (fit) {
            pdf_array_push_name(ctx, array, fit->name);
            for (int i = 0; i < fit->numbers; ++i)
                pdf_array_push_real(ctx, array, values[i]);
        }
    });
    if (!ok) {
        // SetAction has not taken the action over yet, so it must be released here.
        pdf_drop_obj(ctx, action);
        return false;
    }
    Delete(dict, "Dest");
    SetAction(doc, dict, action);
    return true;
}

bool WriteNamedGoToAction(pdf_document* doc, pdf_obj* dict, const std::string& name) {
    fz_context* ctx = Ctx();
    if (!doc || !dict)
        return false;
    bool known = false;
    const char* bytes = name.data();
    const size_t length = name.size();
    TryMu(ctx, [&] {
        pdf_obj* key = pdf_new_string(ctx, bytes, length);
        // Resolves the name the way ReadDestination will; a name that leads to no destination
        // array is refused. The key serves only this lookup.
        fz_try(ctx) { known = DestinationArray(ctx, doc, key) != nullptr; }
        fz_always(ctx) { pdf_drop_obj(ctx, key); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
    if (!known)
        return false;
    pdf_obj* action = NewAction(doc, "GoTo");
    if (!action)
        return false;
    // The name itself is stored, not the array it resolves to, so the link follows if the
    // destination is later changed.
    PutLiteral(action, "D", name);
    Delete(dict, "Dest");
    SetAction(doc, dict, action);
    return true;
}

void WriteUriAction(pdf_document* doc, pdf_obj* dict, const std::string& uri) {
    if (!doc || !dict)
        return;
    if (pdf_obj* action = NewAction(doc, "URI")) {
        // The URI is stored as given, with no check of its form.
        PutLiteral(action, "URI", uri);
        Delete(dict, "Dest");
        SetAction(doc, dict, action);
    }
}

void WriteLaunchAction(pdf_document* doc, pdf_obj* dict, const std::string& utf8Path) {
    if (!doc || !dict)
        return;
    pdf_obj* action = NewAction(doc, "Launch");
    if (!action)
        return;
    pdf_obj* spec = EnsureDict(action, "F");
    PutName(spec, "Type", "Filespec");
    // The same path goes under both keys: /F as plain bytes and /UF as a Unicode text string,
    // which PDF readers that know /UF prefer.
    PutLiteral(spec, "F", utf8Path);
    PutTextUtf8(spec, "UF", utf8Path);
    PutBool(action, "NewWindow", true);
    Delete(dict, "Dest");
    SetAction(doc, dict, action);
}

void WriteHighlightMode(pdf_obj* dict, int mode) {
    // The PDF highlight modes in order of mode: none, invert, outline, push. Another number leaves
    // /H as it is.
    static constexpr const char* kModes[] = {"N", "I", "O", "P"};
    if (mode >= 0 && mode < 4)
        PutName(dict, "H", kModes[mode]);
}

}  // namespace pdsdk::annot
