// Deleting, exchanging and moving pages of the worker's target.
#include <algorithm>

#include "core/mupdf_guard.h"
#include "pdf-extensions/inherited_page_attributes.h"
#include "implementation/organizer/page_tree.h"
#include "implementation/organizer/page_worker.h"

using namespace pdsdk;
using organizer::IndexInKids;
using pdfext::MakeInheritedExplicit;

void PageOrganizer::DeletePageAt(int index) {
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        if (index < 0 || index >= pdf_count_pages(ctx, target_))
            return;
        pdf_delete_page(ctx, target_, index);
        organizer::SyncOpenPages(ctx, target_);
    });
}

// Exchanges two pages by trading their slots in their parents' Kids arrays, so each array keeps
// its length and no Count has to change. Returns false with nothing changed when a parent is
// missing or does not list its page.
bool PageOrganizer::SwapPageObjects(fz_context* ctx, pdf_obj* first, pdf_obj* second) {
    pdf_obj* firstParent = pdf_dict_get(ctx, first, PDF_NAME(Parent));
    pdf_obj* secondParent = pdf_dict_get(ctx, second, PDF_NAME(Parent));
    if (!pdf_is_dict(ctx, firstParent) || !pdf_is_dict(ctx, secondParent))
        return false;
    pdf_obj* firstKids = pdf_dict_get(ctx, firstParent, PDF_NAME(Kids));
    pdf_obj* secondKids = pdf_dict_get(ctx, secondParent, PDF_NAME(Kids));
    const int firstAt = IndexInKids(ctx, firstKids, first);
    const int secondAt = IndexInKids(ctx, secondKids, second);
    if (firstAt < 0 || secondAt < 0)
        return false;
    // Overwriting a slot or a Parent entry drops the reference it held, so all four objects are
    // kept until both halves of the exchange are done.
    pdf_obj* firstRef = pdf_keep_obj(ctx, pdf_array_get(ctx, firstKids, firstAt));
    pdf_obj* secondRef = pdf_keep_obj(ctx, pdf_array_get(ctx, secondKids, secondAt));
    pdf_obj* firstParentRef = pdf_keep_obj(ctx, firstParent);
    pdf_obj* secondParentRef = pdf_keep_obj(ctx, secondParent);
    fz_try(ctx) {
        // The comparison gives 0 for equal objects: with one shared parent, trading slots is
        // enough, as Parent and the inherited attributes stay the same.
        if (!pdf_objcmp_resolve(ctx, firstParent, secondParent)) {
            pdf_array_put(ctx, firstKids, firstAt, secondRef);
            pdf_array_put(ctx, firstKids, secondAt, firstRef);
        } else {
            // A page under a new parent would inherit that node's values, so its own are written
            // out while the old Parent entry still leads to them.
            MakeInheritedExplicit(ctx, first);
            MakeInheritedExplicit(ctx, second);
            pdf_array_put(ctx, firstKids, firstAt, secondRef);
            pdf_dict_put(ctx, second, PDF_NAME(Parent), firstParentRef);
            pdf_array_put(ctx, secondKids, secondAt, firstRef);
            pdf_dict_put(ctx, first, PDF_NAME(Parent), secondParentRef);
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, firstRef);
        pdf_drop_obj(ctx, secondRef);
        pdf_drop_obj(ctx, firstParentRef);
        pdf_drop_obj(ctx, secondParentRef);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return true;
}

bool PageOrganizer::SwapPages(int first, int second) {
    fz_context* ctx = Ctx();
    bool swapped = false;
    TryMu(ctx, [&] {
        const int n = pdf_count_pages(ctx, target_);
        if (first < 0 || second < 0 || first >= n || second >= n)
            return;
        // Exchanging a page with itself counts as done and leaves the tree alone.
        if (first == second) {
            swapped = true;
            return;
        }
        swapped =
            SwapPageObjects(ctx, pdf_lookup_page_obj(ctx, target_, first), pdf_lookup_page_obj(ctx, target_, second));
        organizer::SyncOpenPages(ctx, target_);
    });
    return swapped;
}

void PageOrganizer::MovePagesTo(int position, std::vector<int> indexes) {
    fz_context* ctx = Ctx();
    int n = 0;
    if (!TryMu(ctx, [&] { n = pdf_count_pages(ctx, target_); }) || position < 0 || position > n)
        return;
    // Duplicates and numbers out of range must go: moved is indexed by these values, and wanted
    // has to hold each page exactly once for the search below to succeed.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::erase_if(indexes, [n](int i) { return i < 0 || i >= n; });
    if (indexes.empty())
        return;

    // The wanted order: the pages that stay, with the moved block, in document order,
    // standing where the page at position stood.
    std::vector<bool> moved(n, false);
    // With n = 5, position = 4 and indexes 1 and 2, wanted becomes 0, 3, 1, 2, 4.
    for (int i : indexes)
        moved[i] = true;
    std::vector<int> wanted;
    wanted.reserve(n);
    for (int i = 0; i < position; ++i)
        if (!moved[i])
            wanted.push_back(i);
    wanted.insert(wanted.end(), indexes.begin(), indexes.end());
    for (int i = position; i < n; ++i)
        if (!moved[i])
            wanted.push_back(i);

    // Reach it by exchanges, which keep every parent's page count.
    std::vector<int> current(n);
    for (int i = 0; i < n; ++i)
        current[i] = i;
    // Places before at are final, so the search starts at at. In the example, exchanging places 1
    // and 3 gives 0, 3, 2, 1, 4, and exchanging 2 and 3 finishes it.
    for (int at = 0; at < n; ++at) {
        if (current[at] == wanted[at])
            continue;
        const int from = static_cast<int>(std::find(current.begin() + at, current.end(), wanted[at]) - current.begin());
        // A failed exchange ends the move; the exchanges already made stay.
        if (!SwapPages(at, from))
            return;
        // current must mirror the tree after each exchange, or the next from would point at the
        // wrong page.
        std::swap(current[at], current[from]);
    }
}
