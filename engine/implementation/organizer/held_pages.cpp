#include "implementation/organizer/held_pages.h"

#include <algorithm>

#include "core/mupdf_guard.h"
#include "pdf-extensions/inherited_page_attributes.h"
#include "implementation/organizer/page_tree.h"
#include "implementation/organizer/reference_paths.h"

using pdsdk::Ctx;
using pdsdk::TryMu;

namespace {

// Whether every number names a page dictionary, no two the same, and none is in the page
// tree.
bool AreOutOfTheTree(fz_context* ctx, pdf_document* doc, std::vector<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    if (numbers.empty() || numbers.front() <= 0 || std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end())
        return false;
    bool out = true;
    const bool read = TryMu(ctx, [&] {
        const int objects = pdf_xref_len(ctx, doc);
        for (int num : numbers) {
            pdf_obj* page = num < objects ? pdf_load_object(ctx, doc, num) : nullptr;
            const bool isPage = pdf_name_eq(ctx, pdf_dict_get(ctx, page, PDF_NAME(Type)), PDF_NAME(Page));
            pdf_drop_obj(ctx, page);
            if (!isPage) {
                out = false;
                return;
            }
        }
        const int count = pdf_count_pages(ctx, doc);
        for (int i = 0; i < count && out; ++i)
            out = !std::binary_search(numbers.begin(), numbers.end(),
                                      organizer::ObjectNumber(ctx, pdf_lookup_page_obj(ctx, doc, i)));
    });
    return read && out;
}

// The page's parent when it is a page-tree node with kids; null otherwise.
pdf_obj* ParentWithKids(fz_context* ctx, pdf_obj* page) {
    pdf_obj* parent = pdf_dict_get(ctx, page, PDF_NAME(Parent));
    return pdf_is_array(ctx, pdf_dict_get(ctx, parent, PDF_NAME(Kids))) ? parent : nullptr;
}

bool SameObject(fz_context* ctx, pdf_obj* a, pdf_obj* b) {
    return a && b && organizer::ObjectNumber(ctx, a) == organizer::ObjectNumber(ctx, b);
}

// Inserts the page at index: under the parent it had, beside a neighbour that is still
// there, so that the page tree and what the page inherits are as they were; otherwise where
// MuPDF puts a new page, with its inherited attributes made its own first. May throw.
void InsertPage(fz_context* ctx, pdf_document* doc, int index, pdf_obj* page) {
    const int count = pdf_count_pages(ctx, doc);
    pdf_obj* parent = ParentWithKids(ctx, page);
    pdf_obj* kids = pdf_dict_get(ctx, parent, PDF_NAME(Kids));
    int place = -1;
    if (parent && index > 0) {
        pdf_obj* before = pdf_lookup_page_obj(ctx, doc, index - 1);
        const int at = organizer::IndexInKids(ctx, kids, before);
        if (at >= 0 && SameObject(ctx, pdf_dict_get(ctx, before, PDF_NAME(Parent)), parent))
            place = at + 1;
    }
    if (parent && place < 0 && index < count) {
        pdf_obj* after = pdf_lookup_page_obj(ctx, doc, index);
        const int at = organizer::IndexInKids(ctx, kids, after);
        if (at >= 0 && SameObject(ctx, pdf_dict_get(ctx, after, PDF_NAME(Parent)), parent))
            place = at;
    }
    if (place < 0) {
        if (parent)
            pdfext::MakeInheritedExplicit(ctx, page);
        pdf_insert_page(ctx, doc, index, page);
        return;
    }
    pdf_array_insert(ctx, kids, page, place);
    // Page trees are shallow; a longer chain is a loop in a damaged file.
    constexpr int kMaxDepth = 64;
    for (int depth = 0; pdf_is_dict(ctx, parent) && depth < kMaxDepth; ++depth) {
        pdf_dict_put_int(ctx, parent, PDF_NAME(Count), pdf_dict_get_int(ctx, parent, PDF_NAME(Count)) + 1);
        parent = pdf_dict_get(ctx, parent, PDF_NAME(Parent));
    }
}

void InsertHeldPage(fz_context* ctx, pdf_document* doc, int index, int num) {
    pdf_obj* page = pdf_new_indirect(ctx, doc, num, 0);
    fz_try(ctx) { InsertPage(ctx, doc, index, page); }
    fz_always(ctx) { pdf_drop_obj(ctx, page); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace

HeldPages::HeldPages(pdf_document* doc, std::vector<int> numbers) { HoldIn(doc, std::move(numbers)); }

HeldPages::~HeldPages() { HoldIn(nullptr, {}); }

void HeldPages::HoldIn(pdf_document* doc, std::vector<int> numbers) {
    fz_context* ctx = Ctx();
    if (doc && ctx)
        pdf_keep_document(ctx, doc);
    if (doc_ && ctx)
        pdf_drop_document(ctx, doc_);
    doc_ = ctx ? doc : nullptr;
    numbers_ = doc_ ? std::move(numbers) : std::vector<int>();
}

bool HeldPages::FollowInto(pdf_document* doc) {
    fz_context* ctx = Ctx();
    if (!doc_ || !doc || !ctx)
        return false;
    if (doc_ != doc) {
        const std::vector<organizer::ReferencePath> paths = organizer::FindReferencePaths(ctx, doc_, numbers_);
        std::vector<int> followed;
        for (const organizer::ReferencePath& path : paths)
            followed.push_back(organizer::FollowReferencePath(ctx, doc, path));
        HoldIn(doc, std::move(followed));
    }
    if (AreOutOfTheTree(ctx, doc_, numbers_))
        return true;
    HoldIn(nullptr, {});
    return false;
}

void HeldPages::InsertInto(fz_context* ctx, pdf_document* doc, int index) const {
    for (size_t k = 0; k < numbers_.size(); ++k)
        InsertHeldPage(ctx, doc, index + static_cast<int>(k), numbers_[k]);
}
