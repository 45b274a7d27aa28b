// The clean-up pass: outline items, links and named destinations whose destination is no
// page of the document. Items and links that lead elsewhere (another file, a web address)
// are not judged and stay.
#include <vector>

#include "core/mupdf_guard.h"
#include "document-tools/destinations.h"
#include "document-tools/name_tree_entries.h"
#include "document-tools/optimizer_passes.h"
#include "document-tools/outline_walk.h"
#include "pdf-extensions/outline_editor.h"

using namespace pdsdk;

namespace doctools {

namespace {

// What each removed item counts.
constexpr int64_t kOutlineItemBytes = 64;
// These are flat amounts per item, not measured sizes.
constexpr int64_t kLinkBytes = 64;
constexpr int64_t kNamedDestBytes = 32;

// The outline items whose destination leads to no page, every descendant listed before its
// ancestors. Each item is visited once, so First and Next chains that lead back to an item
// seen before, of any length, end there.
std::vector<pdf_obj*> CollectInvalidBookmarks(fz_context* ctx, pdf_document* doc, int pageCount) {
    pdf_obj* top = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* outlines =
            pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(Outlines));
        top = pdf_dict_get(ctx, outlines, PDF_NAME(First));
    });
    std::vector<pdf_obj*> invalid;  // in the order met: an item before its descendants
    WalkOutline(ctx, top, 0, [&](pdf_obj* item, int, int) -> std::optional<int> {
        // Stays true if the check below throws, so an item that cannot be examined is kept.
        bool valid = true;
        TryMu(ctx, [&] {
            bool judged = false;
            pdf_obj* dest = LocalTarget(ctx, doc, item, &judged);
            // An item that LocalTarget does not judge counts as valid without its destination
            // being looked at.
            valid = !judged || IsValidDest(ctx, doc, dest, pageCount);
        });
        if (!valid)
            invalid.push_back(item);
        return 0;
    });
    // Reversing the order met puts descendants first, so a child is removed while its ancestors
    // are still in place.
    return {invalid.rbegin(), invalid.rend()};
}

void RemoveInvalidBookmarks(const OptimizePass& pass, fz_context* ctx, int pageCount) {
    const std::vector<pdf_obj*> listed = CollectInvalidBookmarks(ctx, pass.doc, pageCount);
    // Counted before the apply test, so a run that only estimates reports the same amount as one
    // that removes: three items add 192 bytes.
    pass.saved += kOutlineItemBytes * static_cast<int64_t>(listed.size());
    if (!pass.apply)
        return;
    const OutlineEditor editor(pass.doc);
    // Each removal has its own guard, so one that throws does not keep the others from being
    // tried.
    for (pdf_obj* item : listed)
        TryMu(ctx, [&] { editor.RemoveItem(ctx, item); });
}

// Works page by page in two steps: it first notes the indices of the invalid links, then deletes
// them from that page's annotation array. Nothing is deleted while the array is being read, so the
// indices and count stay right.
void RemoveInvalidLinks(const OptimizePass& pass, fz_context* ctx, int pageCount) {
    for (int page = 0; page < pageCount; ++page) {
        pdf_obj* annots = nullptr;
        int count = 0;
        TryMu(ctx, [&] {
            annots = pdf_resolve_indirect(
                ctx, pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, pass.doc, page), PDF_NAME(Annots)));
            // A page without an annotation array gives 0; if the lookup throws, count also keeps
            // its 0 and the page is passed over.
            count = pdf_is_array(ctx, annots) ? pdf_array_len(ctx, annots) : 0;
        });
        std::vector<int> noted;
        for (int i = 0; i < count; ++i) {
            bool invalidLink = false;
            TryMu(ctx, [&] {
                pdf_obj* annot = pdf_array_get(ctx, annots, i);
                // Other annotation types are left alone. The return leaves only the lambda, and
                // the loop goes on with the next annotation.
                if (!pdf_is_dict(ctx, annot) ||
                    !pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link)))
                    return;
                bool judged = false;
                pdf_obj* dest = LocalTarget(ctx, pass.doc, annot, &judged);
                // Both conditions are needed: a link that was not judged may have no usable dest
                // and must still stay.
                invalidLink = judged && !IsValidDest(ctx, pass.doc, dest, pageCount);
            });
            if (invalidLink)
                noted.push_back(i);
        }
        pass.saved += kLinkBytes * static_cast<int64_t>(noted.size());
        // Deletes from the highest index down, since each deletion shifts the later elements. With
        // 1 and 4 noted, deleting 1 first would move the second link to index 3.
        if (pass.apply)
            for (auto index = noted.rbegin(); index != noted.rend(); ++index)
                TryMu(ctx, [&] { pdf_array_delete(ctx, annots, *index); });
    }
}

// Handles the destinations in the name tree under Root/Names/Dests: the entries are listed once,
// the invalid ones noted by their place in that list, and these are then removed.
void RemoveInvalidDests(const OptimizePass& pass, fz_context* ctx, int pageCount) {
    pdf_obj* tree = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* names =
            pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, pass.doc), PDF_NAME(Root)), PDF_NAME(Names));
        tree = pdf_dict_get(ctx, names, PDF_NAME(Dests));
    });
    // Also taken when the lookup threw, as tree is then still null.
    if (!tree)
        return;
    const std::vector<NameTreeEntry> entries = NameTreeEntries(ctx, tree);
    std::vector<size_t> noted;
    for (size_t i = 0; i < entries.size(); ++i) {
        bool invalidDest = false;
        TryMu(ctx, [&] {
            pdf_obj* value = NameTreeValue(ctx, entries[i]);
            // An entry with no value, or whose value is a dictionary, is not tested and stays. A
            // throw leaves invalidDest false, which keeps the entry as well.
            invalidDest = value && !pdf_is_dict(ctx, value) && !IsValidDest(ctx, pass.doc, value, pageCount);
        });
        if (invalidDest)
            noted.push_back(i);
    }
    pass.saved += kNamedDestBytes * static_cast<int64_t>(noted.size());
    // The list is not read again between removals, so the walk goes from the last noted entry to
    // the first. Each removal is guarded on its own.
    if (pass.apply)
        for (auto index = noted.rbegin(); index != noted.rend(); ++index)
            TryMu(ctx, [&] { RemoveNameTreeEntry(ctx, entries[*index]); });
}

}  // namespace

// Runs each clean-up that its option asks for, all against one page count taken at the start.
// Named destinations come last, so bookmarks and links are judged while the name tree still has
// all its entries. The pass reports no progress and always ends as done.
int RemoveInvalidTargets(const OptimizePass& pass) {
    fz_context* ctx = Ctx();
    int pageCount = 0;
    TryMu(ctx, [&] { pageCount = pdf_count_pages(ctx, pass.doc); });
    if (pass.options.removeInvalidBookmarks)
        RemoveInvalidBookmarks(pass, ctx, pageCount);
    if (pass.options.removeInvalidLinks)
        RemoveInvalidLinks(pass, ctx, pageCount);
    if (pass.options.removeInvalidDests)
        RemoveInvalidDests(pass, ctx, pageCount);
    return kOptimizeDone;
}

}  // namespace doctools
