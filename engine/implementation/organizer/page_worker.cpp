/*
 * Deep-copies page dictionaries between two PDF documents, giving the objects they refer to new
 * numbers in the receiver. BeginCopy must come first: it sets the documents and makes map_, which
 * ties source numbers to copies for the whole operation, so a font shared by two pages is copied
 * once. Batch operations reserve their page copies in map_, then CopyReservedPages fills them
 * through CopyPage and settles destinations. CopyPage translates direct values recursively, while
 * CopyReference only numbers referenced objects and queues them for CopyPendingObjects.
 */
#include "implementation/organizer/page_worker.h"

#include <strings.h>

#include <algorithm>

#include "IPDF_Progress.h"
#include "core/mupdf_guard.h"
#include "core/stream_load.h"
#include "implementation/organizer/copied_destinations.h"
#include "implementation/organizer/extract_info.h"
#include "pdf-extensions/inherited_page_attributes.h"
#include "pdf-extensions/page_tree_walk.h"
#include "implementation/organizer/page_tree.h"

using namespace pdsdk;
using organizer::ObjectNumber;

namespace {

// Nesting deeper than this inside one object is not a page a reader could show.
constexpr int kMaxNesting = 256;

bool HasType(fz_context* ctx, pdf_obj* dict, pdf_obj* type) {
    return pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Type)), type);
}

bool IsWidgetAnnotation(fz_context* ctx, pdf_obj* dict) {
    return HasType(ctx, dict, PDF_NAME(Annot)) &&
           pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype)), PDF_NAME(Widget));
}

// The name is compared without regard to case, so a node typed "pages" is also kept from dragging
// the source's page tree into the copy.
bool IsPageTreeNode(fz_context* ctx, pdf_obj* dict) {
    pdf_obj* type = pdf_dict_get(ctx, dict, PDF_NAME(Type));
    return pdf_is_name(ctx, type) && strcasecmp(pdf_to_name(ctx, type), "Pages") == 0;
}

// The widget of a signature field that carries a signature value.
bool IsSignedWidget(fz_context* ctx, pdf_obj* dict) {
    if (!pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype)), PDF_NAME(Widget)))
        return false;
    // FT and V may stand on a parent field instead of the widget itself, hence the inheritable
    // lookups.
    if (!pdf_name_eq(ctx, pdf_dict_get_inheritable(ctx, dict, PDF_NAME(FT)), PDF_NAME(Sig)))
        return false;
    pdf_obj* value = pdf_dict_get_inheritable(ctx, dict, PDF_NAME(V));
    // An empty signature field has no such dictionary, so its widget does not count as signed.
    return pdf_is_dict(ctx, value) && HasType(ctx, value, PDF_NAME(Sig));
}

}  // namespace

PageOrganizer::PageOrganizer(pdf_document* target) : target_(target) {}

PageOrganizer::~PageOrganizer() { ReleaseCopyMaps(); }

// Drops the state of any earlier copy before checking the arguments, so after a failure no other
// document is set and the copying methods refuse to run. KeepFormFields has to be called after
// this, since keepFields_ is reset here.
bool PageOrganizer::BeginCopy(pdf_document* other, Mode mode) {
    ReleaseCopyMaps();
    if (!other || !target_)
        return false;
    other_ = other;
    mode_ = mode;
    keepFields_ = false;
    flagPending_ = true;
    signedSource_ = false;
    fz_context* ctx = Ctx();
    pdf_document* from = From();
    // The map gets one slot per source object number; CopyReference relies on that size as its
    // upper bound. From() depends on other_ and mode_, so both are set before it is called.
    if (!TryMu(ctx, [&] { AllocateObjectNumberMap(ctx, map_, pdf_xref_len(ctx, from)); })) {
        ReleaseCopyMaps();
        return false;
    }
    return true;
}

// Can be called repeatedly: the pending list is nulled and its counts zeroed, so the next copy
// starts with a new allocation. The documents themselves are not dropped.
void PageOrganizer::ReleaseCopyMaps() {
    fz_context* ctx = Ctx();
    FreeObjectNumberMap(ctx, map_);
    fz_free(ctx, pending_);
    pending_ = nullptr;
    pendingCount_ = pendingCapacity_ = 0;
    other_ = nullptr;
}

// Reads the flag once per copy, at the first page. Only the exact value 3 marks the source as
// signed; 1 or 2 alone does not.
void PageOrganizer::ReadSignedFlag(fz_context* ctx) {
    if (!flagPending_)
        return;
    flagPending_ = false;
    pdf_obj* form = pdf_dict_getp(ctx, pdf_trailer(ctx, From()), "Root/AcroForm");
    signedSource_ = pdf_is_dict(ctx, form) && pdf_dict_get_int(ctx, form, PDF_NAME(SigFlags)) == 3;
}

// A widget that this copy leaves out: any widget, unless form fields come along.
bool PageOrganizer::IsLeftOutWidget(fz_context* ctx, pdf_obj* dict) {
    return !keepFields_ && IsWidgetAnnotation(ctx, dict);
}

// Pages and page-tree nodes stop the copy here; otherwise one link to another page would pull in
// that page and, through Parent, the whole source tree. Signature values and signed widgets are
// refused only for a signed source.
bool PageOrganizer::IsLeftOut(fz_context* ctx, pdf_obj* dict) {
    if (HasType(ctx, dict, PDF_NAME(Page)) || IsPageTreeNode(ctx, dict) || IsLeftOutWidget(ctx, dict))
        return true;
    return signedSource_ && (HasType(ctx, dict, PDF_NAME(Sig)) || IsSignedWidget(ctx, dict));
}

// A reference into the target for a reference of the source: the copy made earlier in this
// operation, a new copy, or null for what is not copied (other pages, the page tree,
// form widgets, signatures of a signed source, objects that do not exist).
pdf_obj* PageOrganizer::CopyReference(fz_context* ctx, pdf_obj* ref) {
    const int num = pdf_to_num(ctx, ref);
    // The map is asked before IsLeftOut, so a reference to a page reserved for copying leads to
    // its copy although pages are otherwise left out. Zero means there is no copy yet.
    const int known = LookupCopy(map_, num);
    if (known)
        return pdf_new_indirect(ctx, To(), known, 0);
    if (num <= 0 || num >= map_.size)
        return PDF_NULL;
    pdf_obj* resolved = pdf_resolve_indirect(ctx, ref);
    if (!resolved || pdf_is_null(ctx, resolved))
        return PDF_NULL;
    if (pdf_is_dict(ctx, resolved) && IsLeftOut(ctx, resolved))
        return PDF_NULL;
    const int copy = pdf_create_object(ctx, To());
    // Recorded before the contents are copied, so an object that refers back to itself, directly
    // or through others, finds this number instead of being copied endlessly.
    RecordCopy(map_, num, copy);
    if (pendingCount_ == pendingCapacity_) {
        // The list starts at 64 entries and doubles when full: 64, 128, 256. The capacity is
        // updated only after fz_realloc succeeds, so it still matches the old block if that
        // throws.
        const int capacity = pendingCapacity_ ? 2 * pendingCapacity_ : 64;
        pending_ = static_cast<int*>(fz_realloc(ctx, pending_, sizeof(int) * capacity));
        pendingCapacity_ = capacity;
    }
    pending_[pendingCount_++] = num;
    return pdf_new_indirect(ctx, To(), copy, 0);
}

// A copy of a direct value built in the target; references go through CopyReference.
pdf_obj* PageOrganizer::CopyValue(fz_context* ctx, pdf_obj* value, int depth) {
    if (pdf_is_indirect(ctx, value))
        return CopyReference(ctx, value);
    // Depth starts at 0 for each page entry and each queued object. A value at depth 256 is still
    // copied; one at 257 becomes null.
    if (depth > kMaxNesting)
        return PDF_NULL;
    if (pdf_is_dict(ctx, value)) {
        // Catches widgets written directly inside an array or dictionary, which never pass through
        // CopyReference and its IsLeftOut check.
        if (IsLeftOutWidget(ctx, value))
            return PDF_NULL;
        const int n = pdf_dict_len(ctx, value);
        pdf_obj* dict = pdf_new_dict(ctx, To(), n);
        // The put takes over the new value's reference, so on an error only the unfinished
        // dictionary has to be dropped here before the error goes on.
        fz_try(ctx) {
            for (int i = 0; i < n; ++i)
                pdf_dict_put_drop(ctx, dict, pdf_dict_get_key(ctx, value, i),
                                  CopyValue(ctx, pdf_dict_get_val(ctx, value, i), depth + 1));
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, dict);
            fz_rethrow(ctx);
        }
        return dict;
    }
    if (pdf_is_array(ctx, value)) {
        const int n = pdf_array_len(ctx, value);
        pdf_obj* array = pdf_new_array(ctx, To(), n);
        fz_try(ctx) {
            // What is left out is pushed as null instead of being skipped, so the other elements
            // keep their places, as in a destination array whose page is not copied.
            for (int i = 0; i < n; ++i)
                pdf_array_push_drop(ctx, array, CopyValue(ctx, pdf_array_get(ctx, value, i), depth + 1));
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, array);
            fz_rethrow(ctx);
        }
        return array;
    }
    // Names, numbers, strings and booleans belong to no document.
    return pdf_keep_obj(ctx, value);
}

// Fills the objects CopyReference numbered, streams with their data as stored.
void PageOrganizer::CopyPendingObjects(fz_context* ctx) {
    // pendingCount_ is read anew on each turn because CopyValue may queue further objects. If
    // object 10 refers to 11 and 11 to 12, filling 10 queues 11, filling 11 queues 12, and the
    // loop ends after 12.
    for (int next = 0; next < pendingCount_; ++next) {
        const int num = pending_[next];
        const int copyNum = LookupCopy(map_, num);
        pdf_obj* original = pdf_load_object(ctx, From(), num);
        pdf_obj* copy = nullptr;
        pdf_obj* ref = nullptr;
        fz_buffer* data = nullptr;
        fz_var(copy);
        fz_var(ref);
        fz_var(data);
        fz_try(ctx) {
            copy = CopyValue(ctx, original, 0);
            // The dictionary goes in before the stream data, which pdf_update_stream attaches to
            // an existing object.
            pdf_update_object(ctx, To(), copyNum, copy);
            if (pdf_obj_num_is_stream(ctx, From(), num)) {
                data = LoadStream(ctx, From(), num, StreamData::kRaw);
                ref = pdf_new_indirect(ctx, To(), copyNum, 0);
                // The last argument marks the data as already encoded, so the Filter entries
                // copied with the dictionary remain and still describe the bytes.
                pdf_update_stream(ctx, To(), ref, data, 1);
            }
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, data);
            pdf_drop_obj(ctx, ref);
            pdf_drop_obj(ctx, copy);
            pdf_drop_obj(ctx, original);
        }
        fz_catch(ctx) { fz_rethrow(ctx); }
    }
    // Emptied only once everything is filled; the allocated block is kept for the next page of the
    // same copy.
    pendingCount_ = 0;
}

// Annotations of the copy point back at it; entries that are no dictionaries go, and so
// does an Annots that ends up empty or is no array.
void PageOrganizer::FixAnnotations(fz_context* ctx, pdf_obj* page) {
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    if (!pdf_is_array(ctx, annots)) {
        pdf_dict_del(ctx, page, PDF_NAME(Annots));
        return;
    }
    const int pageNum = ObjectNumber(ctx, page);
    // Walks backwards so that a deletion shifts only entries already handled. The nulls that
    // CopyValue leaves for left-out widgets are removed here.
    for (int i = pdf_array_len(ctx, annots) - 1; i >= 0; --i) {
        pdf_obj* annot = pdf_array_get(ctx, annots, i);
        if (!pdf_is_dict(ctx, annot)) {
            pdf_array_delete(ctx, annots, i);
            continue;
        }
        const bool widget = pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Widget));
        // The type is normally required, but when form fields come along a widget without one also
        // gets its P entry.
        if (HasType(ctx, annot, PDF_NAME(Annot)) || (keepFields_ && widget))
            pdf_dict_put_drop(ctx, annot, PDF_NAME(P), pdf_new_indirect(ctx, To(), pageNum, 0));
    }
    if (pdf_array_len(ctx, annots) == 0)
        pdf_dict_del(ctx, page, PDF_NAME(Annots));
}

// Expects a copy that has its own Type and holds no stale entries: NewPage makes such a
// dictionary, and ReplacePages clears an existing one down to it.
void PageOrganizer::CopyPage(fz_context* ctx, pdf_obj* source, pdf_obj* copy) {
    // Must precede the first CopyValue, since IsLeftOut depends on signedSource_.
    ReadSignedFlag(ctx);
    // Batch callers have reserved the page already, and this changes nothing for them.
    // ImportPageAt has not, and without it the page's references to itself would become null.
    ReserveCopy(ctx, source, copy);
    const int n = pdf_dict_len(ctx, source);
    for (int i = 0; i < n; ++i) {
        pdf_obj* key = pdf_dict_get_key(ctx, source, i);
        // The copy's Parent belongs to the receiver's tree. The source's would come through
        // CopyValue as null, because page-tree nodes are left out.
        if (pdf_name_eq(ctx, key, PDF_NAME(Type)) || pdf_name_eq(ctx, key, PDF_NAME(Parent)))
            continue;
        pdf_dict_put_drop(ctx, copy, key, CopyValue(ctx, pdf_dict_get_val(ctx, source, i), 0));
    }
    // Attributes the source inherits from its page tree become the copy's own.
    pdfext::FillInheritedAttributes(
        ctx, source, copy,
        [](fz_context* c, pdf_obj* value, void* self) {
            return static_cast<PageOrganizer*>(self)->CopyValue(c, value, 0);
        },
        this);
    // Has to run before FixAnnotations: until then, annotations held by reference are only
    // reserved numbers, would not pass for dictionaries, and would be deleted from Annots.
    CopyPendingObjects(ctx);
    FixAnnotations(ctx, copy);
}

// A page a source page is copied into is known before any page is copied, so that what the
// pages copied together refer to of one another leads to the copies whichever comes first.
// A source page copied twice is led to by its first copy.
void PageOrganizer::ReserveCopy(fz_context* ctx, pdf_obj* source, pdf_obj* copy) {
    const int number = ObjectNumber(ctx, source);
    if (!LookupCopy(map_, number))
        RecordCopy(map_, number, ObjectNumber(ctx, copy));
}

// The result is an indirect reference to an object already in the receiver, so ObjectNumber and
// ReserveCopy can use it before the page has any content.
pdf_obj* PageOrganizer::NewPage(fz_context* ctx) {
    pdf_obj* page = pdf_add_new_dict(ctx, To(), 8);
    fz_try(ctx) { pdf_dict_put(ctx, page, PDF_NAME(Type), PDF_NAME(Page)); }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, page);
        fz_rethrow(ctx);
    }
    return page;
}

// Fills the reserved copies in turn, each put in at its place first when places are given,
// then leads the destinations of the copies to them.
void PageOrganizer::CopyReservedPages(fz_context* ctx, const std::vector<std::pair<pdf_obj*, pdf_obj*>>& pages,
                                      const std::vector<int>* places, IPDF_Progress* progress) {
    if (progress)
        progress->SetRange(0, static_cast<float>(pages.size()));
    std::vector<int> copies;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (progress && progress->IsCancelled())
            return;
        if (progress)
            progress->SetPos(static_cast<float>(i + 1));
        // Insertion happens one page at a time, in list order, so each place is counted in the
        // tree as the earlier insertions left it.
        if (places)
            pdf_insert_page(ctx, To(), (*places)[i], pages[i].second);
        CopyPage(ctx, pages[i].first, pages[i].second);
        copies.push_back(ObjectNumber(ctx, pages[i].second));
    }
    // Runs after the last page, when map_ holds the copies of all of them, and receives the
    // copies' object numbers in page order.
    organizer::CopiedDestinations(From(), To(), map_).Finish(ctx, copies);
}

// The copies are appended to the target's root node: after its last leaf whatever the shape of
// its tree, so pages already open keep their numbers.
void PageOrganizer::AppendPages(fz_context* ctx, const std::vector<pdf_obj*>& sources, std::vector<PdfObjPtr>& made) {
    pdf_obj* rootRef = pdf_dict_getp(ctx, pdf_trailer(ctx, To()), "Root/Pages");
    pdf_obj* kids = pdf_dict_get(ctx, rootRef, PDF_NAME(Kids));
    // The root node must be a reference because it becomes the Parent of each new page; a direct
    // dictionary there would be embedded instead of pointed at. Checking first means nothing is
    // changed on this error.
    if (!pdf_is_indirect(ctx, rootRef) || !pdf_is_array(ctx, kids))
        fz_throw(ctx, FZ_ERROR_GENERIC, "no page tree to append to");
    std::vector<std::pair<pdf_obj*, pdf_obj*>> pages;
    for (pdf_obj* source : sources) {
        made.emplace_back(NewPage(ctx));
        pdf_obj* page = made.back().get();
        pages.emplace_back(source, page);
        pdf_dict_put(ctx, page, PDF_NAME(Parent), rootRef);
        pdf_array_push(ctx, kids, page);
        // Count rises together with Kids, so the root node's total agrees with its leaves after
        // each page.
        pdf_dict_put_int(ctx, rootRef, PDF_NAME(Count), pdf_dict_get_int(ctx, rootRef, PDF_NAME(Count)) + 1);
        // All pages are reserved in this loop before CopyReservedPages fills the first, so page 1
        // can already link to the copy of page 5.
        ReserveCopy(ctx, source, page);
    }
    CopyReservedPages(ctx, pages, nullptr, nullptr);
}

bool PageOrganizer::AppendAllSourcePages() {
    if (!other_ || mode_ != Mode::kImport)
        return false;
    fz_context* ctx = Ctx();
    // One walk of the source's tree finds every page, where a lookup per page would walk it
    // from the root each time.
    std::vector<pdf_obj*> sources;
    // The source is walked in full before the target is touched; a failed walk leaves the target
    // as it was.
    if (!ForEachPage(ctx, From(), [&](pdf_obj* page) { sources.push_back(page); }))
        return false;
    std::vector<PdfObjPtr> made;
    made.reserve(sources.size());
    return TryMu(ctx, [&] { AppendPages(ctx, sources, made); });
}

// Unlike the batch methods this works in both modes. toIndex may equal the page count, which
// appends: with 5 pages, 0 to 5 are accepted.
pdf_obj* PageOrganizer::ImportPageAt(int toIndex, int fromIndex) {
    if (!other_)
        return nullptr;
    fz_context* ctx = Ctx();
    pdf_obj* page = nullptr;
    pdf_obj* result = nullptr;
    TryMu(ctx, [&] {
        if (fromIndex < 0 || fromIndex >= pdf_count_pages(ctx, From()))
            return;
        const int count = pdf_count_pages(ctx, To());
        if (toIndex < 0 || toIndex > count)
            return;
        pdf_obj* source = pdf_lookup_page_obj(ctx, From(), fromIndex);
        page = NewPage(ctx);
        pdf_insert_page(ctx, To(), toIndex, page);
        CopyPage(ctx, source, page);
        organizer::SyncOpenPages(ctx, To());
        // Set last, so an error in any earlier step leaves the result null.
        result = pdf_resolve_indirect(ctx, page);
    });
    // Gives up the reference NewPage returned. The document keeps the page alive, so the caller
    // must not drop the result.
    const PdfObjPtr copy(page);
    return result;
}

int PageOrganizer::AppendSourcePage(int fromIndex) {
    if (!other_)
        return 0;
    fz_context* ctx = Ctx();
    int count = 0;
    TryMu(ctx, [&] { count = pdf_count_pages(ctx, To()); });
    return ImportPageAt(count, fromIndex) ? 1 : 0;
}

// Yields both pages or neither. The target index must name an existing page, so here it has to be
// below the page count, whereas an insertion may also take the count itself.
std::pair<pdf_obj*, pdf_obj*> PageOrganizer::PagePair(fz_context* ctx, int toIndex, int fromIndex) {
    if (fromIndex < 0 || fromIndex >= pdf_count_pages(ctx, From()) || toIndex < 0 ||
        toIndex >= pdf_count_pages(ctx, To()))
        return {nullptr, nullptr};
    return {pdf_lookup_page_obj(ctx, From(), fromIndex), pdf_lookup_page_obj(ctx, To(), toIndex)};
}

void PageOrganizer::ImportPages(const std::vector<int>& places, const std::vector<int>& fromIndexes,
                                IPDF_Progress* progress) {
    if (!other_ || mode_ != Mode::kImport)
        return;
    fz_context* ctx = Ctx();
    // The new pages, each dropped when the copying has put it in (or failed).
    std::vector<PdfObjPtr> made;
    // made is declared outside TryMu, so the references to the new pages are released on return
    // even when a MuPDF error ends the copying early.
    made.reserve(std::min(places.size(), fromIndexes.size()));
    std::vector<std::pair<pdf_obj*, pdf_obj*>> pages;
    std::vector<int> at;
    TryMu(ctx, [&] {
        const int sources = pdf_count_pages(ctx, From());
        int count = pdf_count_pages(ctx, To());
        for (size_t k = 0; k < places.size() && k < fromIndexes.size(); ++k) {
            // count foretells the page total, since nothing is inserted until later. With 3 pages
            // and places 3 and 4, the first passes and raises count to 4, which lets the second
            // pass. A pair passed over does not raise it.
            if (fromIndexes[k] < 0 || fromIndexes[k] >= sources || places[k] < 0 || places[k] > count)
                continue;
            pdf_obj* source = pdf_lookup_page_obj(ctx, From(), fromIndexes[k]);
            made.emplace_back(NewPage(ctx));
            pages.emplace_back(source, made.back().get());
            at.push_back(places[k]);
            ReserveCopy(ctx, source, pages.back().second);
            ++count;
        }
        fz_try(ctx) { CopyReservedPages(ctx, pages, &at, progress); }
        // Also runs after an error, because pages inserted before it have already shifted the
        // numbers of open pages behind them.
        fz_always(ctx) { organizer::SyncOpenPages(ctx, To()); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
}

// With start 2 and source indexes 5 and 0, page 2 takes the content of source page 5 and page 3
// that of source page 0. Pairs outside either document are skipped. The tree does not change, so
// open pages need no new numbers.
void PageOrganizer::ReplacePages(int start, const std::vector<int>& fromIndexes) {
    if (!other_ || mode_ != Mode::kImport)
        return;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        std::vector<std::pair<pdf_obj*, pdf_obj*>> pages;
        for (size_t i = 0; i < fromIndexes.size(); ++i) {
            const auto [source, page] = PagePair(ctx, start + static_cast<int>(i), fromIndexes[i]);
            if (!page)
                continue;
            pages.emplace_back(source, page);
            ReserveCopy(ctx, source, page);
        }
        // Old entries go first, because CopyPage only adds or overwrites keys: an Annots or Rotate
        // the source lacks would otherwise survive. Type and Parent stay, which keeps the page in
        // its tree.
        for (const auto& entry : pages) {
            pdf_obj* page = entry.second;
            // Going backwards means a deletion disturbs only positions already checked.
            for (int i = pdf_dict_len(ctx, page) - 1; i >= 0; --i) {
                pdf_obj* key = pdf_dict_get_key(ctx, page, i);
                if (!pdf_name_eq(ctx, key, PDF_NAME(Type)) && !pdf_name_eq(ctx, key, PDF_NAME(Parent)))
                    pdf_dict_del(ctx, page, key);
            }
        }
        CopyReservedPages(ctx, pages, nullptr, nullptr);
    });
}

// Prepares the receiver, which in this mode is the other document. Without a catalog dictionary
// nothing is written; missing Info and Pages dictionaries are created.
void PageOrganizer::BuildExtractDocument() {
    if (!other_ || mode_ != Mode::kExtract)
        return;
    const ExtractInfo info = CurrentExtractInfo();
    fz_context* ctx = Ctx();
    pdf_document* receiver = To();
    TryMu(ctx, [&] {
        pdf_obj* trailer = pdf_trailer(ctx, receiver);
        pdf_obj* catalog = pdf_dict_get(ctx, trailer, PDF_NAME(Root));
        if (!pdf_is_dict(ctx, catalog))
            return;
        pdf_obj* infoDict = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
        if (!pdf_is_dict(ctx, infoDict)) {
            pdf_dict_put_drop(ctx, trailer, PDF_NAME(Info), pdf_add_new_dict(ctx, receiver, 4));
            // The put took over the new object's reference, so the entry is read back as a
            // borrowed pointer for the lines below.
            infoDict = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
        }
        pdf_dict_put_text_string(ctx, infoDict, PDF_NAME(Producer), kExtractProducer);
        pdf_dict_put_text_string(ctx, infoDict, PDF_NAME(Author), info.author.c_str());
        pdf_dict_put_string(ctx, infoDict, PDF_NAME(CreationDate), info.date.data(), info.date.size());
        pdf_dict_put_string(ctx, infoDict, PDF_NAME(ModDate), info.date.data(), info.date.size());
        pdf_dict_put(ctx, catalog, PDF_NAME(Type), PDF_NAME(Catalog));

        pdf_obj* pages = pdf_dict_get(ctx, catalog, PDF_NAME(Pages));
        if (!pdf_is_dict(ctx, pages)) {
            pdf_dict_put_drop(ctx, catalog, PDF_NAME(Pages), pdf_add_new_dict(ctx, receiver, 4));
            pages = pdf_dict_get(ctx, catalog, PDF_NAME(Pages));
        }
        pdf_dict_put(ctx, pages, PDF_NAME(Type), PDF_NAME(Pages));
        // Kids is replaced even when the receiver had pages, and Count is set to match the empty
        // array.
        pdf_dict_put_drop(ctx, pages, PDF_NAME(Kids), pdf_add_new_array(ctx, receiver, 4));
        pdf_dict_put_int(ctx, pages, PDF_NAME(Count), 0);
        organizer::SyncOpenPages(ctx, receiver);
    });
}
