#include "implementation/signature_later_updates.h"

#include "core/mupdf_guard.h"
#include "pdsdk_types.h"

#include <algorithm>
#include <set>
#include <vector>

namespace pdsdk {
namespace {

// The form's own entries changed (its dictionary, its field list, widgets added to a page):
// what a signature added brings along, else a form being filled.
constexpr int32_t kFormStructure = 1 << 16;

// The object as the document stood before the later updates (null when it did not exist).
// The caller drops it.
pdf_obj* LoadAsSigned(fz_context* ctx, pdf_document* doc, int num, int signedSection) {
    struct BaseRestore {
        pdf_document* doc;
        int base;
        ~BaseRestore() { doc->xref_base = base; }
    } restore{doc, doc->xref_base};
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

bool IsSignatureValue(fz_context* ctx, pdf_obj* obj) {
    return pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Sig)) ||
           (pdf_dict_get(ctx, obj, PDF_NAME(ByteRange)) && pdf_dict_get(ctx, obj, PDF_NAME(Contents)));
}

bool IsSignatureField(fz_context* ctx, pdf_obj* obj) {
    return pdf_name_eq(ctx, pdf_dict_get_inheritable(ctx, obj, PDF_NAME(FT)), PDF_NAME(Sig));
}

// The entries of now that were not in before: all widgets, or some other annotation.
bool AddsOnlyWidgets(fz_context* ctx, pdf_obj* before, pdf_obj* now) {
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

// The keys whose values differ between the two dictionaries.
std::vector<pdf_obj*> ChangedKeys(fz_context* ctx, pdf_obj* before, pdf_obj* now) {
    std::vector<pdf_obj*> keys;
    for (pdf_obj* one : {before, now}) {
        pdf_obj* other = one == before ? now : before;
        for (int i = 0; i < pdf_dict_len(ctx, one); ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, one, i);
            const bool listed =
                std::any_of(keys.begin(), keys.end(), [&](pdf_obj* k) { return pdf_name_eq(ctx, k, key); });
            if (!listed && pdf_objcmp(ctx, pdf_dict_get_val(ctx, one, i), pdf_dict_get(ctx, other, key)) != 0)
                keys.push_back(key);
        }
    }
    return keys;
}

// Whether the two document information dictionaries (either may be null) differ in more than
// the modification date, which every save stamps and which names no change of its own.
bool InfoChanged(fz_context* ctx, pdf_obj* before, pdf_obj* now) {
    for (pdf_obj* key : ChangedKeys(ctx, before, now))
        if (!pdf_name_eq(ctx, key, PDF_NAME(ModDate)))
            return true;
    return false;
}

// What the later updates may name, as the document stands now.
struct DocumentParts {
    int catalog = 0;
    int info = 0;
    int metadata = 0;
    int acroForm = 0;
    int fields = 0;
    std::set<int> contentStreams;  // and the content lists that are objects of their own
};

DocumentParts PartsOf(fz_context* ctx, pdf_document* doc) {
    DocumentParts parts;
    pdf_obj* trailer = pdf_trailer(ctx, doc);
    pdf_obj* root = pdf_dict_get(ctx, trailer, PDF_NAME(Root));
    parts.catalog = pdf_to_num(ctx, root);
    parts.info = pdf_to_num(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(Info)));
    parts.metadata = pdf_to_num(ctx, pdf_dict_get(ctx, root, PDF_NAME(Metadata)));
    pdf_obj* acroForm = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
    parts.acroForm = pdf_to_num(ctx, acroForm);
    parts.fields = pdf_to_num(ctx, pdf_dict_get(ctx, acroForm, PDF_NAME(Fields)));
    const int pages = pdf_count_pages(ctx, doc);
    for (int i = 0; i < pages; ++i) {
        pdf_obj* contents = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, i), PDF_NAME(Contents));
        if (pdf_is_array(ctx, contents)) {
            // The list itself may be an object of its own.
            parts.contentStreams.insert(pdf_to_num(ctx, contents));
            for (int k = 0; k < pdf_array_len(ctx, contents); ++k)
                parts.contentStreams.insert(pdf_to_num(ctx, pdf_array_get(ctx, contents, k)));
        } else if (contents) {
            parts.contentStreams.insert(pdf_to_num(ctx, contents));
        }
    }
    parts.contentStreams.erase(0);
    return parts;
}

// A change of an existing form field or widget: a signature filled in, else a value filled.
int32_t FormChange(fz_context* ctx, pdf_obj* now) {
    return IsSignatureField(ctx, now) ? kLaterChangeSignatures : kLaterChangeFormFields;
}

int32_t CatalogChange(fz_context* ctx, pdf_obj* before, pdf_obj* now) {
    int32_t changes = 0;
    for (pdf_obj* key : ChangedKeys(ctx, before, now)) {
        if (pdf_name_eq(ctx, key, PDF_NAME(AcroForm)))
            changes |= kFormStructure;
        else if (pdf_name_eq(ctx, key, PDF_NAME(Metadata)))
            changes |= kLaterChangeDocumentInfo;
        else if (pdf_name_eq(ctx, key, PDF_NAME(Pages)))
            changes |= kLaterChangePages;
        else
            changes |= kLaterChangeOther;
    }
    return changes;
}

int32_t PageChange(fz_context* ctx, pdf_obj* before, pdf_obj* now) {
    int32_t changes = 0;
    for (pdf_obj* key : ChangedKeys(ctx, before, now)) {
        if (!pdf_name_eq(ctx, key, PDF_NAME(Annots)))
            changes |= kLaterChangePages;
        else if (AddsOnlyWidgets(ctx, pdf_dict_get(ctx, before, key), pdf_dict_get(ctx, now, key)))
            changes |= kFormStructure;
        else
            changes |= kLaterChangeAnnotations;
    }
    return changes;
}

// What redefining object num changed; a new object changes nothing by itself (only through
// the redefined objects and the trailer that reach it).
int32_t ChangeOf(fz_context* ctx, pdf_document* doc, int num, int signedSection, const DocumentParts& parts) {
    pdf_obj* before = LoadAsSigned(ctx, doc, num, signedSection);
    pdf_obj* now = nullptr;
    int32_t changes = kLaterChangeOther;
    TryMu(ctx, [&] {
        now = pdf_load_object(ctx, doc, num);
        pdf_obj* type = pdf_dict_get(ctx, now, PDF_NAME(Type));
        if (!before) {
            changes = IsSignatureValue(ctx, now) ? kLaterChangeSignatures : 0;
        } else if (pdf_name_eq(ctx, type, PDF_NAME(XRef)) || pdf_name_eq(ctx, type, PDF_NAME(ObjStm))) {
            changes = 0;
        } else if (pdf_objcmp(ctx, before, now) == 0 && !pdf_is_stream(ctx, now)) {
            changes = 0;
        } else if (IsSignatureValue(ctx, now)) {
            changes = kLaterChangeSignatures;
        } else if (num == parts.info) {
            changes = InfoChanged(ctx, before, now) ? kLaterChangeDocumentInfo : 0;
        } else if (num == parts.metadata) {
            changes = kLaterChangeDocumentInfo;
        } else if (num == parts.catalog) {
            changes = CatalogChange(ctx, before, now);
        } else if (num == parts.acroForm || num == parts.fields) {
            changes = kFormStructure;
        } else if (IsWidget(ctx, now) || pdf_dict_get(ctx, now, PDF_NAME(FT))) {
            changes = FormChange(ctx, now);
        } else if (pdf_name_eq(ctx, type, PDF_NAME(Page))) {
            changes = PageChange(ctx, before, now);
        } else if (pdf_name_eq(ctx, type, PDF_NAME(Pages)) || parts.contentStreams.count(num) > 0) {
            changes = kLaterChangePages;
        } else if (pdf_name_eq(ctx, type, PDF_NAME(Annot)) ||
                   (pdf_dict_get(ctx, now, PDF_NAME(Subtype)) && pdf_dict_get(ctx, now, PDF_NAME(Rect)))) {
            changes = kLaterChangeAnnotations;
        } else if (pdf_is_array(ctx, now)) {
            // An annotation list of its own.
            changes = AddsOnlyWidgets(ctx, before, now) ? kFormStructure : kLaterChangeAnnotations;
        }
    });
    TryMu(ctx, [&] {
        pdf_drop_obj(ctx, now);
        pdf_drop_obj(ctx, before);
    });
    return changes;
}

// The document information the trailers name: a new dictionary in a later trailer changes it.
int32_t TrailerChange(fz_context* ctx, pdf_document* doc, int signedSection) {
    pdf_obj* signedTrailer = doc->xref_sections[signedSection].trailer;
    pdf_obj* trailer = pdf_trailer(ctx, doc);
    int32_t changes = 0;
    const int signedInfo = pdf_to_num(ctx, pdf_dict_get(ctx, signedTrailer, PDF_NAME(Info)));
    pdf_obj* info = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
    if (signedInfo != pdf_to_num(ctx, info)) {
        pdf_obj* before = signedInfo > 0 ? LoadAsSigned(ctx, doc, signedInfo, signedSection) : nullptr;
        bool changed = true;
        TryMu(ctx, [&] { changed = InfoChanged(ctx, before, info); });
        TryMu(ctx, [&] { pdf_drop_obj(ctx, before); });
        if (changed)
            changes |= kLaterChangeDocumentInfo;
    }
    if (pdf_to_num(ctx, pdf_dict_get(ctx, signedTrailer, PDF_NAME(Root))) !=
        pdf_to_num(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(Root))))
        changes |= kLaterChangeOther;
    return changes;
}

// The updates appended after signedEnd: each ends with its own "startxref".
int CountUpdatesAfter(fz_context* ctx, fz_stream* file, int64_t signedEnd) {
    static constexpr char kMarker[] = "startxref";
    constexpr int kMarkerLength = sizeof kMarker - 1;
    fz_seek(ctx, file, signedEnd, SEEK_SET);
    int count = 0, matched = 0;
    for (int c = fz_read_byte(ctx, file); c != EOF; c = fz_read_byte(ctx, file)) {
        matched = c == kMarker[matched] ? matched + 1 : (c == kMarker[0] ? 1 : 0);
        if (matched == kMarkerLength) {
            ++count;
            matched = 0;
        }
    }
    return count;
}

}  // namespace

int32_t LaterUpdateChanges(fz_context* ctx, pdf_document* doc, int64_t signedEnd) {
    // Sections are held newest first.
    const int later = CountUpdatesAfter(ctx, doc->file, signedEnd);
    if (later == 0)
        return 0;
    if (later >= doc->num_xref_sections)
        return kLaterChangeOther;
    const DocumentParts parts = PartsOf(ctx, doc);
    int32_t changes = TrailerChange(ctx, doc, later);
    for (int section = 0; section < later; ++section)
        for (pdf_xref_subsec* sub = doc->xref_sections[section].subsec; sub; sub = sub->next)
            for (int i = 0; i < sub->len; ++i) {
                const char type = sub->table[i].type;
                if ((type == 'n' || type == 'o') && sub->start + i > 0)
                    changes |= ChangeOf(ctx, doc, sub->start + i, later, parts);
            }
    if (changes & kFormStructure)
        changes = (changes & ~kFormStructure) | ((changes & kLaterChangeSignatures) ? 0 : kLaterChangeFormFields);
    return changes;
}

}  // namespace pdsdk
