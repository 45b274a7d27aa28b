/*
 * Decides whether the updates appended after a signature's bytes went beyond filling forms.
 * LaterUpdatesOnlyFillForms counts those updates in the raw file, takes that many of the newest
 * xref sections as the later ones, and puts the in-use objects listed there through AllowedChange.
 * That check loads an object as signed and as it is now, then compares the two by kind. The first
 * refused object ends the walk with false. The signed view is reached by moving the document's
 * xref_base for a moment, so nothing else may read the document meanwhile.
 */
#include "sdk/signature_later_updates.h"

#include "core/mupdf_guard.h"

#include <algorithm>
#include <vector>

namespace pdsdk {
namespace {

// The object as the document stood before the later updates (null when it did not exist).
// The caller drops it.
pdf_obj* LoadAsSigned(fz_context* ctx, pdf_document* doc, int num, int signedSection) {
    struct BaseRestore {
        pdf_document* doc;
        int base;
        ~BaseRestore() { doc->xref_base = base; }
    } restore{doc, doc->xref_base};
    // MuPDF searches from xref_base towards older sections, so this hides the newer ones: with two
    // later updates the base is 2 and sections 0 and 1 are passed over. The guard above puts the
    // base back on return; otherwise later loads would see the old state.
    doc->xref_base = signedSection;
    pdf_obj* old = nullptr;
    TryMu(ctx, [&] {
        if (num < pdf_xref_len(ctx, doc))
            old = pdf_load_object(ctx, doc, num);
    });
    if (old && pdf_is_null(ctx, old)) {
        pdf_drop_obj(ctx, old);
        old = nullptr;
    }
    return old;
}

bool IsWidget(fz_context* ctx, pdf_obj* obj) {
    return pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Widget));
}

// ByteRange and Contents must occur together to mark a signature without a Type, because pages and
// ordinary annotations carry Contents too.
bool IsFormPart(fz_context* ctx, pdf_obj* obj) {
    return IsWidget(ctx, obj) || pdf_dict_get(ctx, obj, PDF_NAME(FT)) ||
           pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Sig)) ||
           (pdf_dict_get(ctx, obj, PDF_NAME(ByteRange)) && pdf_dict_get(ctx, obj, PDF_NAME(Contents)));
}

// Every entry of now that was not in before is a widget.
bool AddsOnlyWidgets(fz_context* ctx, pdf_obj* before, pdf_obj* now) {
    // A missing list has length 0, so with no list before, every entry now must be a widget.
    // References compare by object number, not by what they point to.
    for (int i = 0; i < pdf_array_len(ctx, now); ++i) {
        pdf_obj* entry = pdf_array_get(ctx, now, i);
        bool known = false;
        for (int k = 0; k < pdf_array_len(ctx, before) && !known; ++k)
            known = pdf_objcmp(ctx, pdf_array_get(ctx, before, k), entry) == 0;
        if (!known && !IsWidget(ctx, entry))
            return false;
    }
    return true;
}

// The two dictionaries hold the same entries apart from the one named free.
bool SameExcept(fz_context* ctx, pdf_obj* before, pdf_obj* now, pdf_obj* free) {
    // Both directions are needed: walking before finds removed or altered entries, walking now
    // finds added ones. A reference equals itself even if its target changed; that target is
    // judged separately when its own number turns up in a later section.
    for (pdf_obj* one : {before, now}) {
        pdf_obj* other = one == before ? now : before;
        for (int i = 0; i < pdf_dict_len(ctx, one); ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, one, i);
            if (pdf_name_eq(ctx, key, free))
                continue;
            if (pdf_objcmp(ctx, pdf_dict_get_val(ctx, one, i), pdf_dict_get(ctx, other, key)) != 0)
                return false;
        }
    }
    return true;
}

bool AllowedChange(fz_context* ctx, pdf_document* doc, int num, int signedSection, const std::vector<int>& formNumbers) {
    pdf_obj* before = LoadAsSigned(ctx, doc, num, signedSection);
    if (!before)
        return true;  // new: it matters only through the changed objects that refer to it
    // Stays false unless a branch below accepts the object, so an unrecognised kind of change is
    // refused.
    bool allowed = false;
    pdf_obj* now = nullptr;
    TryMu(ctx, [&] {
        now = pdf_load_object(ctx, doc, num);
        pdf_obj* type = pdf_dict_get(ctx, now, PDF_NAME(Type));
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        // Cross-reference and object streams are only containers; objects packed inside an object
        // stream have their own xref entries and are checked through those.
        if (pdf_name_eq(ctx, type, PDF_NAME(XRef)) || pdf_name_eq(ctx, type, PDF_NAME(ObjStm)) || IsFormPart(ctx, now))
            allowed = true;
        else if (std::find(formNumbers.begin(), formNumbers.end(), num) != formNumbers.end())
            allowed = true;
        else if (num == pdf_to_num(ctx, root))
            allowed = SameExcept(ctx, before, now, PDF_NAME(AcroForm));
        else if (pdf_name_eq(ctx, type, PDF_NAME(Page)))
            allowed = SameExcept(ctx, before, now, PDF_NAME(Annots)) &&
                      AddsOnlyWidgets(ctx, pdf_dict_get(ctx, before, PDF_NAME(Annots)),
                                      pdf_dict_get(ctx, now, PDF_NAME(Annots)));
        else if (pdf_is_array(ctx, now))
            allowed = AddsOnlyWidgets(ctx, before, now);  // an annotation list of its own
    });
    TryMu(ctx, [&] {
        pdf_drop_obj(ctx, now);
        pdf_drop_obj(ctx, before);
    });
    return allowed;
}

// The updates appended after signedEnd: each ends with its own "startxref".
int CountUpdatesAfter(fz_context* ctx, fz_stream* file, int64_t signedEnd) {
    static constexpr char kMarker[] = "startxref";
    constexpr int kMarkerLength = sizeof kMarker - 1;
    fz_seek(ctx, file, signedEnd, SEEK_SET);
    int count = 0, matched = 0;
    for (int c = fz_read_byte(ctx, file); c != EOF; c = fz_read_byte(ctx, file)) {
        // On a mismatch the byte may itself start a marker, so "sstartxref" still counts. Falling
        // back to 1 is enough because "s" occurs only at the start of the marker.
        matched = c == kMarker[matched] ? matched + 1 : (c == kMarker[0] ? 1 : 0);
        if (matched == kMarkerLength) {
            ++count;
            matched = 0;
        }
    }
    return count;
}

}  // namespace

bool LaterUpdatesOnlyFillForms(fz_context* ctx, pdf_document* doc, int64_t signedEnd) {
    // Sections are held newest first.
    const int later = CountUpdatesAfter(ctx, doc->file, signedEnd);
    // A section must remain beyond the later ones to serve as the signed state. With three
    // sections, two updates leave section 2; three updates leave nothing to compare with, so the
    // answer is false.
    if (later == 0 || later >= doc->num_xref_sections)
        return later == 0;
    pdf_obj* acroForm = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm");
    // A form or field list written directly inside its parent has number 0, which matches no
    // object because the loop below skips number 0.
    const std::vector<int> formNumbers = {pdf_to_num(ctx, acroForm),
                                          pdf_to_num(ctx, pdf_dict_get(ctx, acroForm, PDF_NAME(Fields)))};
    for (int section = 0; section < later; ++section)
        for (pdf_xref_subsec* sub = doc->xref_sections[section].subsec; sub; sub = sub->next)
            for (int i = 0; i < sub->len; ++i) {
                const char type = sub->table[i].type;
                if ((type == 'n' || type == 'o') && sub->start + i > 0 &&
                    !AllowedChange(ctx, doc, sub->start + i, later, formNumbers))
                    return false;
            }
    return true;
}

}  // namespace pdsdk
