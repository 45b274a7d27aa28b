/*
 * Puts marks of one kind on a page, recognises them later and takes them off again. ApplyToPage
 * first removes the old marks and then calls the subclass's BuildOnPage, which draws on the
 * helpers here for forms, annotations, artifact tags and shrinking. Each form names its kind in
 * its piece dictionary, and a shrink is recorded in the page dictionary; removal relies on both.
 * The group, fonts and date are kept from page to page and belong to one document, so Rebind
 * clears them. EnsureGroup has to run before forms or annotations are made that should refer to
 * the group.
 */
#include "page-design/mark_element.h"

#include <cstring>
#include <strings.h>
#include <vector>

#include "page-design/mark_geometry.h"
#include "page-design/mark_tags.h"
#include "pdf-extensions/page_resources.h"
#include "core/mupdf_guard.h"
#include "core/objects/form_object.h"
#include "core/objects/pdf_page.h"
#include "core/text_encoding.h"

using namespace pdsdk;

namespace {

// The page's piece dictionary that records the shrink the marks of each kind applied.
constexpr const char* kPieceName = "PelcaroPageMarks";

// Exact comparison is enough here: its use is to spot the identity matrix, which is passed on
// unchanged when there is nothing to shrink.
bool SameMatrix(const fz_matrix& a, const fz_matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.f == b.f;
}

// A new dictionary under the key (replacing what was there); borrowed.
pdf_obj* PutDict(fz_context* ctx, pdf_obj* parent, const char* key) {
    pdf_obj* dict = pdf_new_dict(ctx, pdf_get_bound_document(ctx, parent), 2);
    // Hands our reference to the parent, so the returned pointer holds only as long as the entry
    // stays in place.
    pdf_dict_puts_drop(ctx, parent, key, dict);
    return dict;
}

// The recorded shrink of the kind; nothing when none.
std::optional<fz_matrix> RecordedShrink(pdf_obj* pageDict, const char* kindName) {
    fz_context* ctx = Ctx();
    fz_matrix m = fz_identity;
    bool found = false;
    TryMu(ctx, [&] {
        // The path repeats the value of kPieceName, so the two must change together. MuPDF's
        // lookups give null for missing entries, so a page without piece information simply has no
        // array of length 6.
        pdf_obj* privateDict = pdf_dict_getp(ctx, pageDict, "PieceInfo/PelcaroPageMarks/Private");
        pdf_obj* array = pdf_dict_gets(ctx, privateDict, kindName);
        if (pdf_array_len(ctx, array) == 6) {
            m = pdf_to_matrix(ctx, array);
            found = true;
        }
    });
    return found ? std::optional<fz_matrix>(m) : std::nullopt;
}

// Records the matrix under the kind, or erases the record when m is null. Each kind has its own
// entry, so marks of different kinds on one page can be undone separately.
void SetRecordedShrink(pdf_obj* pageDict, const char* kindName, const fz_matrix* m, const std::string& date) {
    fz_context* ctx = Ctx();
    const char* dateText = date.c_str();
    TryMu(ctx, [&] {
        pdf_document* doc = pdf_get_bound_document(ctx, pageDict);
        pdf_obj* piece = pdf_dict_gets(ctx, pageDict, "PieceInfo");
        // Erasing must not create anything: the dictionaries are made only when there is a matrix
        // to store.
        if (!m && !pdf_is_dict(ctx, piece))
            return;
        if (!pdf_is_dict(ctx, piece))
            piece = PutDict(ctx, pageDict, "PieceInfo");
        pdf_obj* data = pdf_dict_gets(ctx, piece, kPieceName);
        if (!m && !pdf_is_dict(ctx, data))
            return;
        if (!pdf_is_dict(ctx, data)) {
            data = pdf_new_dict(ctx, doc, 2);
            pdf_dict_puts_drop(ctx, piece, kPieceName, data);
        }
        pdf_dict_puts_drop(ctx, data, "LastModified", pdf_new_text_string(ctx, dateText));
        pdf_obj* privateDict = pdf_dict_gets(ctx, data, "Private");
        if (!pdf_is_dict(ctx, privateDict))
            privateDict = PutDict(ctx, data, "Private");
        if (m) {
            pdf_obj* array = pdf_new_array(ctx, doc, 6);
            // Stored before it is filled, so the dictionary already owns the array if a push
            // fails.
            pdf_dict_puts_drop(ctx, privateDict, kindName, array);
            for (float v : {m->a, m->b, m->c, m->d, m->e, m->f})
                pdf_array_push_real(ctx, array, v);
            return;
        }
        pdf_dict_dels(ctx, privateDict, kindName);
        // Dictionaries left empty go as well, from the inside out; entries of other kinds, or
        // other data under PieceInfo, keep them alive.
        if (pdf_dict_len(ctx, privateDict) == 0)
            pdf_dict_dels(ctx, piece, kPieceName);
        if (pdf_dict_len(ctx, piece) == 0)
            pdf_dict_dels(ctx, pageDict, "PieceInfo");
    });
}

void TransformAll(PageContentObjects& page, const fz_matrix& m) {
    for (auto& object : page)
        object->Transform(m);
}

// The form XObject stream a form object draws, or null.
pdf_obj* FormStreamOf(const PageObject& object) {
    const PageFormObject* form = object.AsForm();
    return form && form->Form() ? form->Form()->Stream() : nullptr;
}

// Removes the first /XObject entry of the page's own resources that refers to the stream.
void RemoveXObjectEntry(pdf_obj* pageDict, pdf_obj* stream) {
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_obj* xobjects = pdf_dict_getp(ctx, pageDict, "Resources/XObject");
        const int number = pdf_to_num(ctx, stream);
        for (int i = 0, n = pdf_dict_len(ctx, xobjects); i < n; ++i) {
            pdf_obj* value = pdf_dict_get_val(ctx, xobjects, i);
            // Compares object numbers, since the resource name is not known here; a direct value
            // has no number to match and is passed over.
            if (pdf_is_indirect(ctx, value) && pdf_to_num(ctx, value) == number) {
                pdf_dict_del(ctx, xobjects, pdf_dict_get_key(ctx, xobjects, i));
                // The deletion changes the dictionary's length and positions, so the loop must not
                // go on with the old ones.
                break;
            }
        }
    });
}

// True when a form the appearance stream draws (directly, as an XObject resource) carries
// the kind.
bool AppearanceCarriesKind(pdf_obj* appearance, const char* kindName) {
    fz_context* ctx = Ctx();
    // Borrowed pointers, gathered first so that the kinds are read outside the guarded block.
    std::vector<pdf_obj*> forms;
    TryMu(ctx, [&] {
        pdf_obj* xobjects = pdf_dict_getp(ctx, appearance, "Resources/XObject");
        for (int i = 0, n = pdf_dict_len(ctx, xobjects); i < n; ++i)
            forms.push_back(pdf_dict_get_val(ctx, xobjects, i));
    });
    for (pdf_obj* form : forms)
        if (HasCompoundTypePrivate(form, kindName))
            return true;
    // Reached when no form inside carries the kind; an appearance that is itself tagged counts
    // too.
    return HasCompoundTypePrivate(appearance, kindName);
}

}  // namespace

namespace pdsdk {

// Maps the page as displayed, with its lower left corner at 0, 0, to the page's own coordinates.
// With one quarter turn of a 612 by 792 page, a displayed point x, y becomes 612 - y, x: the
// displayed origin lands on the lower right corner 612, 0, and the displayed far corner 792, 612
// on 0, 792. The box's own origin is added last.
fz_matrix DisplayToPage(pdf_obj* pageDict) {
    const fz_rect box = PageBoundingBox(pageDict);
    const float w = box.x1 - box.x0;
    const float h = box.y1 - box.y0;
    fz_matrix m = fz_identity;
    switch (PageQuarterTurns(pageDict)) {
    case 1: m = fz_make_matrix(0, 1, -1, 0, w, 0); break;
    case 2: m = fz_make_matrix(-1, 0, 0, -1, w, h); break;
    case 3: m = fz_make_matrix(0, -1, 1, 0, 0, h); break;
    default: break;
    }
    return fz_concat(m, fz_translate(box.x0, box.y0));
}

}  // namespace pdsdk

// Removing first makes a second run replace the marks. It also undoes the recorded shrink, without
// which ShrinkContentOnce would find the old record and ignore a new matrix. A preview leaves the
// page's resource names in place.
int MarkElement::ApplyToPage(PageContentObjects& page, int pageIndex, int pageCount, bool preview) {
    RemoveFromPage(page, KindName(), preview);
    return BuildOnPage(page, pageIndex, pageCount, preview);
}

// The cached forms were built from the old settings and must not outlive them.
void MarkElement::Reset() {
    Settings().Reset();
    DropCache();
}

// The group, the fonts and the cached forms all refer to objects of the old document, which must
// not end up in the new one. The date is cleared so that the next mark takes a fresh one.
void MarkElement::Rebind(pdf_document* doc) {
    doc_ = doc;
    group_.reset();
    markFonts_.Clear();
    date_.clear();
    DropCache();
}

// Fetched once and then kept, so the forms and shrink records made until the next Rebind carry the
// same date.
const std::string& MarkElement::ModificationDate() {
    if (date_.empty())
        date_ = GetCurrentPdfDate();
    return date_;
}

// Adds an empty form XObject tagged with the kind to the document; the caller fills in its
// content. Returns null when the object could not be made.
std::shared_ptr<FormContentObjects> MarkElement::CreateMarkForm(DocumentFonts* fonts, const char* kindName,
                                                                bool referToGroup) {
    fz_context* ctx = Ctx();
    // Taken before the guarded block because a MuPDF error leaves by a jump that skips C++
    // destructors. The pointer stays good, as date_ is not changed in between.
    const char* date = ModificationDate().c_str();
    // Null when EnsureGroup has not run; the form is then made without an OC entry and does not
    // follow the group's visibility.
    pdf_obj* group = referToGroup ? group_.get() : nullptr;
    pdf_obj* stream = nullptr;
    fz_buffer* empty = nullptr;
    pdf_obj* dict = nullptr;
    const bool ok = TryMu(ctx, [&] {
        dict = pdf_new_dict(ctx, doc_, 8);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), fz_make_rect(10, 10, 100, 100));
        pdf_dict_puts_drop(ctx, dict, "LastModified", pdf_new_text_string(ctx, date));
        if (group)
            pdf_dict_put(ctx, dict, PDF_NAME(OC), group);
        pdf_obj* piece = PutDict(ctx, dict, "PieceInfo");
        pdf_obj* compound = pdf_new_dict(ctx, doc_, 3);
        pdf_dict_puts_drop(ctx, piece, "ADBE_CompoundType", compound);
        pdf_dict_puts_drop(ctx, compound, "LastModified", pdf_new_text_string(ctx, date));
        // This name is the mark's identity: RemoveFromPage finds content marks by it, so it has to
        // match the kind passed there.
        pdf_dict_puts_drop(ctx, compound, "Private", pdf_new_name(ctx, kindName));
        pdf_dict_put_dict(ctx, dict, PDF_NAME(Resources), 2);
        pdf_obj* transparency = pdf_dict_put_dict(ctx, dict, PDF_NAME(Group), 2);
        pdf_dict_put(ctx, transparency, PDF_NAME(Type), PDF_NAME(Group));
        pdf_dict_put(ctx, transparency, PDF_NAME(S), PDF_NAME(Transparency));
        empty = fz_new_buffer(ctx, 1);
        stream = pdf_add_stream(ctx, doc_, empty, dict, 0);
    });
    // Reached on failure as well. Both pointers start as null, which MuPDF's drop functions
    // accept.
    fz_drop_buffer(ctx, empty);
    pdf_drop_obj(ctx, dict);
    if (!ok || !stream)
        return nullptr;
    auto form = std::make_shared<FormContentObjects>(fonts, stream, nullptr);
    // Let go only after the form object has been made from the stream.
    pdf_drop_obj(ctx, stream);
    return form;
}

// Keeps a copy of the settings in the form's compound-type dictionary, next to the kind. An
// existing settings stream is written over, so a form shared by many pages still has just one.
void MarkElement::StoreSettings(pdf_obj* formStream) {
    fz_context* ctx = Ctx();
    pdf_obj* compound = CompoundTypeOf(formStream);
    pdf_obj* settings = nullptr;
    TryMu(ctx, [&] {
        settings = pdf_dict_gets(ctx, compound, "DocSettings");
        if (!pdf_is_stream(ctx, settings)) {
            pdf_obj* created = pdf_add_new_dict(ctx, doc_, 1);
            // The dictionary takes over our reference before the stream is filled, so a failure
            // there leaks nothing.
            pdf_dict_puts_drop(ctx, compound, "DocSettings", created);
            fz_buffer* empty = fz_new_buffer(ctx, 1);
            fz_try(ctx) { pdf_update_stream(ctx, doc_, created, empty, 0); }
            fz_always(ctx) { fz_drop_buffer(ctx, empty); }
            // The inner block exists only to free the buffer; the error goes on to the outer
            // guard.
            fz_catch(ctx) { fz_rethrow(ctx); }
            // Assigned last, so that a dictionary that got no stream is not written to below.
            settings = created;
        }
    });
    if (compound && settings)
        WriteSettingsStream(doc_, settings, Settings());
}

void MarkElement::TagAsArtifact(PageObject& object, const char* subtype, const std::u16string* contents) {
    fz_context* ctx = Ctx();
    // Converted out here so that the string outlives the guarded block. A null contents leaves the
    // Contents entry out, while an empty text still writes one.
    const std::string text = contents ? Utf16ToUtf8(*contents) : std::string();
    const char* textBytes = contents ? text.c_str() : nullptr;
    pdf_obj* properties = nullptr;
    TryMu(ctx, [&] {
        // Made without a document, because it is written directly into the content and not as an
        // object of its own.
        properties = pdf_new_dict(ctx, nullptr, 3);
        if (textBytes)
            pdf_dict_put_text_string(ctx, properties, PDF_NAME(Contents), textBytes);
        pdf_dict_put_name(ctx, properties, PDF_NAME(Subtype), subtype);
        pdf_dict_put_drop(ctx, properties, PDF_NAME(Type), pdf_new_name(ctx, "Pagination"));
    });
    if (!properties)
        return;
    auto item = std::make_shared<ContentMarkItem>();
    item->tag = "Artifact";
    item->kind = ContentMarkItem::ParamKind::kDirectDict;
    item->properties = PdfRef::Adopt(properties);
    ContentMarkData marks;
    marks.items.push_back(std::move(item));
    // Replaces whatever marks the object had before.
    object.Marks() = SharedContentMark::Make(std::move(marks));
}

// Returns the optional content group of this mark, borrowed. The first call looks for a group the
// document already has, so repeated runs share one group, and makes it only when none fits. Null
// means that the catalog could not be read or an error came before a group was found or made.
pdf_obj* MarkElement::EnsureGroup(const char* name, const char* pageElementSubtype) {
    if (group_)
        return group_.get();
    fz_context* ctx = Ctx();
    pdf_obj* found = nullptr;
    pdf_obj* made = nullptr;  // our reference to a group made here, handed to group_
    TryMu(ctx, [&] {
        pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc_), PDF_NAME(Root));
        if (!pdf_is_dict(ctx, catalog))
            return;
        pdf_obj* properties = pdf_dict_get(ctx, catalog, PDF_NAME(OCProperties));
        if (!pdf_is_dict(ctx, properties))
            properties = pdf_dict_put_dict(ctx, catalog, PDF_NAME(OCProperties), 2);
        pdf_obj* groups = pdf_dict_get(ctx, properties, PDF_NAME(OCGs));
        if (!pdf_is_array(ctx, groups))
            groups = pdf_dict_put_array(ctx, properties, PDF_NAME(OCGs), 1);
        pdf_obj* defaults = pdf_dict_get(ctx, properties, PDF_NAME(D));
        if (!pdf_is_dict(ctx, defaults))
            defaults = pdf_dict_put_dict(ctx, properties, PDF_NAME(D), 4);
        for (int i = 0, n = pdf_array_len(ctx, groups); i < n && !found; ++i) {
            pdf_obj* group = pdf_array_get(ctx, groups, i);
            const char* groupName = pdf_dict_get_text_string(ctx, group, PDF_NAME(Name));
            pdf_obj* subtype = pdf_dict_getp(ctx, group, "Usage/PageElement/Subtype");
            // Both the name and the page element subtype must match, so a user's layer that
            // happens to have the same name is not taken over. MuPDF gives empty strings for
            // missing entries, so the comparisons never see null.
            if (strcmp(groupName, name) == 0 && strcmp(pdf_to_name(ctx, subtype), pageElementSubtype) == 0)
                found = group;
        }
        if (found)
            return;
        pdf_obj* group = pdf_add_new_dict(ctx, doc_, 3);
        // Noted at once: if a later step fails, the reference is still handed to group_ below.
        made = group;
        found = group;
        pdf_dict_put(ctx, group, PDF_NAME(Type), PDF_NAME(OCG));
        pdf_dict_put_text_string(ctx, group, PDF_NAME(Name), name);
        pdf_obj* usage = pdf_dict_put_dict(ctx, group, PDF_NAME(Usage), 4);
        pdf_dict_puts_drop(ctx, PutDict(ctx, usage, "View"), "ViewState", pdf_new_name(ctx, "ON"));
        pdf_dict_puts_drop(ctx, PutDict(ctx, usage, "Print"), "PrintState", pdf_new_name(ctx, "ON"));
        pdf_dict_puts_drop(ctx, PutDict(ctx, usage, "Export"), "ExportState", pdf_new_name(ctx, "ON"));
        pdf_dict_put_name(ctx, PutDict(ctx, usage, "PageElement"), PDF_NAME(Subtype), pageElementSubtype);
        pdf_array_push(ctx, groups, group);
        pdf_obj* on = pdf_dict_get(ctx, defaults, PDF_NAME(ON));
        if (!pdf_is_array(ctx, on))
            on = pdf_dict_put_array(ctx, defaults, PDF_NAME(ON), 1);
        pdf_array_push(ctx, on, group);
        pdf_obj* order = pdf_dict_get(ctx, defaults, PDF_NAME(Order));
        // Order is only made sure to exist. The new group is not listed in it, and by the PDF
        // standard a viewer need not show such a group in its layer list.
        if (!pdf_is_array(ctx, order))
            pdf_dict_put_array(ctx, defaults, PDF_NAME(Order), 0);
        pdf_obj* applications = pdf_dict_get(ctx, defaults, PDF_NAME(AS));
        if (!pdf_is_array(ctx, applications))
            applications = pdf_dict_put_array(ctx, defaults, PDF_NAME(AS), 3);
        // By the PDF standard a viewer applies a group's usage states automatically only through
        // these AS entries, one for each event. Without them the states set by SetGroupUsage would
        // have no effect on their own.
        for (const char* event : {"View", "Print", "Export"}) {
            pdf_obj* application = pdf_array_push_dict(ctx, applications, 3);
            pdf_obj* category = pdf_new_array(ctx, doc_, 1);
            pdf_dict_puts_drop(ctx, application, "Category", category);
            pdf_array_push_drop(ctx, category, pdf_new_name(ctx, event));
            pdf_dict_puts_drop(ctx, application, "Event", pdf_new_name(ctx, event));
            pdf_array_push(ctx, pdf_dict_put_array(ctx, application, PDF_NAME(OCGs), 1), group);
        }
    });
    // A group made here comes with a reference of ours to hand over; a found one is borrowed from
    // the document's array, so group_ takes its own.
    if (made)
        group_ = PdfRef::Adopt(made);
    else if (found)
        group_ = PdfRef::Keep(found);
    return group_.get();
}

// Does nothing until EnsureGroup has supplied a group. The group is shared by the forms and
// annotations that refer to it, so the change reaches all of them at once; the export state stays
// as it is.
void MarkElement::SetGroupUsage(bool onScreen, bool onPrint) {
    fz_context* ctx = Ctx();
    pdf_obj* group = group_.get();
    if (!group)
        return;
    TryMu(ctx, [&] {
        pdf_obj* usage = pdf_dict_get(ctx, group, PDF_NAME(Usage));
        pdf_dict_puts_drop(ctx, pdf_dict_gets(ctx, usage, "View"), "ViewState",
                           pdf_new_name(ctx, onScreen ? "ON" : "OFF"));
        pdf_dict_puts_drop(ctx, pdf_dict_gets(ctx, usage, "Print"), "PrintState",
                           pdf_new_name(ctx, onPrint ? "ON" : "OFF"));
    });
}

// Adds an annotation whose appearance is so far only a dictionary, and returns that appearance,
// borrowed. The caller must add the resources and the stream data, since RemoveFromPage recognises
// only appearances that are streams.
pdf_obj* MarkElement::CreateFixedPrintAnnot(PageContentObjects& page, const char* subtype, const fz_rect& rect) {
    fz_context* ctx = Ctx();
    pdf_obj* pageDict = page.PageDict();
    pdf_obj* group = group_.get();
    pdf_obj* appearance = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* stream = pdf_add_new_dict(ctx, doc_, 5);
        appearance = stream;
        // The same rectangle serves as BBox and as the annotation's Rect, with an identity matrix.
        // A viewer's fitting of one to the other then changes nothing, and the appearance can draw
        // in page coordinates.
        pdf_dict_put_rect(ctx, stream, PDF_NAME(BBox), rect);
        pdf_dict_put_matrix(ctx, stream, PDF_NAME(Matrix), fz_identity);
        pdf_dict_put_dict(ctx, stream, PDF_NAME(Resources), 1);
        pdf_dict_put(ctx, stream, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put(ctx, stream, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_obj* fixedPrint = pdf_add_new_dict(ctx, doc_, 4);
        pdf_dict_put_real(ctx, fixedPrint, PDF_NAME(H), 0.5);
        pdf_dict_put_matrix(ctx, fixedPrint, PDF_NAME(Matrix), fz_make_matrix(1, 0, 0, 1, -19.7835f, -36));
        pdf_dict_put_name(ctx, fixedPrint, PDF_NAME(Type), "FixedPrint");
        pdf_dict_put_real(ctx, fixedPrint, PDF_NAME(V), 1.0);
        pdf_obj* annot = pdf_add_new_dict(ctx, doc_, 8);
        // The annotation now owns the appearance, so the pointer kept for the caller is a borrowed
        // one.
        pdf_dict_put_drop(ctx, pdf_dict_put_dict(ctx, annot, PDF_NAME(AP), 1), PDF_NAME(N), stream);
        pdf_dict_puts_drop(ctx, annot, "FixedPrint", fixedPrint);
        if (group)
            pdf_dict_put(ctx, annot, PDF_NAME(OC), group);
        pdf_dict_put_rect(ctx, annot, PDF_NAME(Rect), rect);
        pdf_dict_put_name(ctx, annot, PDF_NAME(Subtype), subtype);
        pdf_dict_put(ctx, annot, PDF_NAME(Type), PDF_NAME(Annot));
        // 68 is 4 + 64, the Print and ReadOnly annotation flags of the PDF standard.
        pdf_dict_put_int(ctx, annot, PDF_NAME(F), 68);
        pdf_dict_put(ctx, annot, PDF_NAME(P), pageDict);
        pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
        if (!pdf_is_array(ctx, annots))
            annots = pdf_dict_put_array(ctx, pageDict, PDF_NAME(Annots), 1);
        // Listed on the page last, so a failure above leaves no half-built annotation there.
        pdf_array_push_drop(ctx, annots, annot);
    });
    return appearance;
}

// Scales the parsed content and records the matrix for RemoveFromPage to undo. A record of the
// same kind means the content is already shrunk, and doing it again would make it smaller each
// time. The identity leaves no record, as there is nothing to undo. The content must have been
// parsed before.
void MarkElement::ShrinkContentOnce(PageContentObjects& page, const char* kindName, const fz_matrix& m) {
    if (RecordedShrink(page.PageDict(), kindName) || SameMatrix(m, fz_identity))
        return;
    TransformAll(page, m);
    SetRecordedShrink(page.PageDict(), kindName, &m, ModificationDate());
}

// Takes off the marks of the kind in three steps: annotations, forms in the content, then the
// recorded shrink. Returns 1 when any of them changed something. With keepResources the forms
// leave the content but their names stay in the page's resources.
int MarkElement::RemoveFromPage(PageContentObjects& page, const char* kindName, bool keepResources) {
    fz_context* ctx = Ctx();
    pdf_obj* pageDict = page.PageDict();
    page.ParseContent();
    bool removed = false;

    // Fixed-print marks: every annotation of a mark subtype whose appearance carries the kind.
    std::vector<pdf_obj*> annotations;
    TryMu(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
        for (int i = pdf_array_len(ctx, annots) - 1; i >= 0; --i)
            annotations.push_back(pdf_array_get(ctx, annots, i));
    });
    for (pdf_obj* annot : annotations) {
        const char* subtype = nullptr;
        pdf_obj* appearance = nullptr;
        TryMu(ctx, [&] {
            subtype = pdf_to_name(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)));
            appearance = pdf_dict_getp(ctx, annot, "AP/N");
        });
        // The subtype is only a first filter, and any of the four will do: Bates annotations are
        // written with the header and footer subtype. The kind carried by the appearance decides.
        const bool markSubtype =
            subtype && (strcasecmp(subtype, kWatermarkKind) == 0 || strcasecmp(subtype, kBackgroundKind) == 0 ||
                        strcasecmp(subtype, kBatesKind) == 0 || strcasecmp(subtype, kHeaderFooterKind) == 0);
        if (!markSubtype || !pdf_is_stream(ctx, appearance) || !AppearanceCarriesKind(appearance, kindName))
            continue;
        TryMu(ctx, [&] {
            pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
            // Looked up afresh because earlier deletions have moved the positions.
            const int index = pdf_array_find(ctx, annots, annot);
            if (index >= 0)
                pdf_array_delete(ctx, annots, index);
        });
        removed = true;
    }

    // Marks in the page content.
    std::vector<PageContentObjects::Node> marks;
    for (auto node = page.begin(); node != page.end(); ++node) {
        pdf_obj* stream = FormStreamOf(**node);
        // Only noted here; taking a node out now would disturb the iteration, and the resources
        // have to be settled first.
        if (stream && HasCompoundTypePrivate(stream, kindName))
            marks.push_back(node);
    }
    // The names go from the page's own resources: a dictionary the page shares with another
    // page would lose the names that page still draws.
    if (!marks.empty() && !keepResources) {
        pdf_obj* own = OwnPageResources(ctx, page.Document(), pageDict);
        // The content marks and the recorded shrink then stay as they are, and the result speaks
        // only for the annotations.
        if (!own)
            return removed ? 1 : 0;
        page.FollowResources(own);
    }
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        // Must come before the object is removed, since the stream is read from it.
        if (!keepResources)
            RemoveXObjectEntry(pageDict, FormStreamOf(***it));
        page.Remove(*it);
        removed = true;
    }

    if (const std::optional<fz_matrix> shrink = RecordedShrink(pageDict, kindName)) {
        // The marks are gone by now, so only the remaining content is scaled back: a shrink by 720
        // / 792 is undone by a factor of 1.1. Erasing the record afterwards lets ShrinkContentOnce
        // work on this page again.
        TransformAll(page, fz_invert_matrix(*shrink));
        SetRecordedShrink(pageDict, kindName, nullptr, ModificationDate());
        removed = true;
    }
    return removed ? 1 : 0;
}
