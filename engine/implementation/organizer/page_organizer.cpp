/*
 * Runs page operations on one document: simple edits go straight to its page tree, while copying,
 * deleting and reordering go to a PageOrganizer that lives for one call. Copying operations need
 * BeginCopy to succeed before the worker does anything else; its mode tells whether the other
 * document gives pages (kImport) or receives them (kExtract). Page indexes count from zero, and
 * the void operations give the caller no sign of failure. To take pages out and put them back,
 * call HoldPages while they are still in the tree, then DeletePages, then RestorePages.
 */
#include "implementation/organizer/page_organizer.h"

#include <algorithm>
#include <vector>

#include "implementation/document.h"
#include "implementation/organizer/held_pages.h"
#include "implementation/organizer/page_tree.h"
#include "implementation/organizer/page_worker.h"

using namespace pdsdk;

namespace {

// Null for a null document and for an implementation of the interface other than DocumentImpl, so
// callers need one test for both.
pdf_document* PdfOf(IPDF_Document* document) {
    auto* impl = dynamic_cast<DocumentImpl*>(document);
    return impl ? impl->PdfWithPagesChecked() : nullptr;
}

}  // namespace

pdf_document* PageOrganizerImpl::Pdf() const { return document_->PdfWithPagesChecked(); }

void PageOrganizerImpl::InsertBlankPage(int index, float width, float height) {
    pdf_document* doc = Pdf();
    if (!doc)
        return;
    fz_context* ctx = Ctx();
    pdf_obj* page = nullptr;
    TryMu(ctx, [&] {
        // An index equal to the page count is allowed and appends the page.
        if (index < 0 || index > pdf_count_pages(ctx, doc))
            return;
        const fz_rect box = fz_make_rect(0, 0, width, height);
        page = pdf_add_new_dict(ctx, doc, 6);
        pdf_dict_put(ctx, page, PDF_NAME(Type), PDF_NAME(Page));
        pdf_dict_put_rect(ctx, page, PDF_NAME(MediaBox), box);
        pdf_dict_put_rect(ctx, page, PDF_NAME(CropBox), box);
        pdf_dict_put_dict(ctx, page, PDF_NAME(Resources), 0);
        pdf_insert_page(ctx, doc, index, page);
        organizer::SyncOpenPages(ctx, doc);
    });
    // Dropped outside the guarded block so that this reference is also released when a step threw;
    // the page tree holds its own.
    pdf_drop_obj(ctx, page);
}

// Turns one destination into consecutive places: destination 3 with count 2 gives places 3 and 4.
void PageOrganizerImpl::ImportPages(int destination, IPDF_Document* source, const int* indexes, int count) {
    std::vector<int> places;
    for (int k = 0; k < count; ++k)
        places.push_back(destination + k);
    ImportPagesAt(places.data(), source, indexes, count, nullptr);
}

void PageOrganizerImpl::ImportPagesAt(const int* places, IPDF_Document* source, const int* indexes, int count,
                                      IPDF_Progress* progress) {
    pdf_document* from = PdfOf(source);
    if (!Pdf() || !from || !places || !indexes || count <= 0)
        return;
    PageOrganizer worker(Pdf());
    if (!worker.BeginCopy(from, PageOrganizer::Mode::kImport))
        return;
    worker.ImportPages(std::vector<int>(places, places + count), std::vector<int>(indexes, indexes + count), progress);
}

void PageOrganizerImpl::DeletePages(int start, int count) {
    if (!Pdf())
        return;
    PageOrganizer worker(Pdf());
    // Runs from the back, because deleting a page shifts those after it: start 2 with count 3
    // deletes 4, 3, 2. DeletePageAt ignores indexes outside the document.
    for (int i = start + count - 1; i >= start; --i)
        worker.DeletePageAt(i);
}

void PageOrganizerImpl::ReplacePages(int start, int count, IPDF_Document* source, const int* indexes, int indexCount) {
    pdf_document* from = PdfOf(source);
    if (!Pdf() || !from || !indexes)
        return;
    PageOrganizer worker(Pdf());
    if (!worker.BeginCopy(from, PageOrganizer::Mode::kImport))
        return;
    // Uses the shorter of the two counts, so 5 pages with 3 indexes replace at most 3; a negative
    // count becomes 0, which keeps the pointer range valid.
    worker.ReplacePages(start, std::vector<int>(indexes, indexes + std::max(std::min(count, indexCount), 0)));
}

// Exchanges the two pages; those between them keep their places, unlike with MovePages.
void PageOrganizerImpl::MovePage(int first, int second) {
    if (!Pdf())
        return;
    PageOrganizer(Pdf()).SwapPages(first, second);
}

void PageOrganizerImpl::ExtractPages(const int* indexes, int count, IPDF_Document* receiver) {
    pdf_document* to = PdfOf(receiver);
    // The receiver has to be a different document from the one the pages come from.
    if (!Pdf() || !to || to == Pdf() || !indexes)
        return;
    PageOrganizer worker(Pdf());
    if (!worker.BeginCopy(to, PageOrganizer::Mode::kExtract))
        return;
    // The receiver is set up once, before the first page is appended to it.
    worker.BuildExtractDocument();
    for (int k = 0; k < count; ++k)
        worker.AppendSourcePage(indexes[k]);
}

void PageOrganizerImpl::MovePages(int position, const int* indexes, int count) {
    if (!Pdf() || !indexes || count <= 0)
        return;
    PageOrganizer(Pdf()).MovePagesTo(position, std::vector<int>(indexes, indexes + count));
}

// Records object numbers rather than indexes, since the numbers still identify the pages after
// they leave the tree. The pages themselves are not removed here.
IPDF_HeldPages* PageOrganizerImpl::HoldPages(int start, int count) {
    pdf_document* doc = Pdf();
    if (!doc || count <= 0)
        return nullptr;
    fz_context* ctx = Ctx();
    std::vector<int> numbers(static_cast<size_t>(count), 0);
    const bool read = TryMu(ctx, [&] {
        if (start < 0 || start + count > pdf_count_pages(ctx, doc))
            return;
        for (int k = 0; k < count; ++k)
            numbers[static_cast<size_t>(k)] = organizer::ObjectNumber(ctx, pdf_lookup_page_obj(ctx, doc, start + k));
    });
    // The numbers start as 0, so a range that failed the check above is caught here too; one zero
    // makes the whole hold fail.
    if (!read || std::find(numbers.begin(), numbers.end(), 0) != numbers.end())
        return nullptr;
    return new HeldPages(doc, std::move(numbers));
}

// This is more than a question: when a page cannot be found in the current document or is still in
// its tree, the hold is emptied and later calls fail as well.
int PageOrganizerImpl::FollowHeldPages(IPDF_HeldPages* pages) {
    auto* held = dynamic_cast<HeldPages*>(pages);
    return held && held->FollowInto(Pdf()) ? 1 : 0;
}

int PageOrganizerImpl::RestorePages(int index, IPDF_HeldPages* pages) {
    auto* held = dynamic_cast<HeldPages*>(pages);
    pdf_document* doc = Pdf();
    // InsertInto relies on this call, which brings the held numbers up to date with doc and checks
    // that the pages are out of its tree.
    if (!held || !held->FollowInto(doc))
        return 0;
    fz_context* ctx = Ctx();
    bool restored = false;
    TryMu(ctx, [&] {
        if (index < 0 || index > pdf_count_pages(ctx, doc))
            return;
        held->InsertInto(ctx, doc, index);
        organizer::SyncOpenPages(ctx, doc);
        // Set last, so an error in any earlier step is reported as 0.
        restored = true;
    });
    return restored ? 1 : 0;
}

void PageOrganizerImpl::RestorePageDrawing(const int* indexes, int count, IPDF_Document* source) {
    pdf_document* from = PdfOf(source);
    if (!Pdf() || !from || from == Pdf() || !indexes)
        return;
    PageOrganizer worker(Pdf());
    if (!worker.BeginCopy(from, PageOrganizer::Mode::kImport))
        return;
    // Source page k holds the drawing for page indexes[k]: with indexes 4 and 7, source page 0
    // goes to page 4 and source page 1 to page 7.
    for (int k = 0; k < count; ++k)
        worker.RestoreDrawingAt(indexes[k], k);
}

// Sets the rotation instead of adding to it: 5 quarter turns give 5 % 4 * 90 = 90, whatever the
// page had before.
void PageOrganizerImpl::SetPageRotation(int index, int quarterTurns) {
    pdf_document* doc = Pdf();
    if (!doc)
        return;
    fz_context* ctx = Ctx();
    // The remainder takes the sign of the quarter turns: -1 gives -90.
    const int degrees = (quarterTurns % 4) * 90;
    TryMu(ctx, [&] {
        if (index < 0 || index >= pdf_count_pages(ctx, doc))
            return;
        pdf_dict_put_int(ctx, pdf_lookup_page_obj(ctx, doc, index), PDF_NAME(Rotate), degrees);
    });
}

void PageOrganizerImpl::SetPageMediaBox(int index, PageRect box) { SetPageBox(index, PDF_NAME(MediaBox), box); }

void PageOrganizerImpl::SetPageCropBox(int index, PageRect box) { SetPageBox(index, PDF_NAME(CropBox), box); }

// The page gets a new array: the old one may be shared with other pages through a reference
// or through inheritance. Of an array of its own, elements past the fourth are kept, and
// a shorter one stays as short.
void PageOrganizerImpl::SetPageBox(int index, pdf_obj* key, const PageRect& box) {
    pdf_document* doc = Pdf();
    if (!doc)
        return;
    fz_context* ctx = Ctx();
    const float values[4] = {box.left, box.bottom, box.right, box.top};
    TryMu(ctx, [&] {
        if (index < 0 || index >= pdf_count_pages(ctx, doc))
            return;
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc, index);
        pdf_obj* own = pdf_dict_get(ctx, page, key);
        // pdf_is_array looks through references, so the second test is needed to tell the page's
        // own array from one it only refers to.
        const bool direct = pdf_is_array(ctx, own) && !pdf_is_indirect(ctx, own);
        const int n = direct ? pdf_array_len(ctx, own) : 4;
        pdf_obj* fresh = pdf_new_array(ctx, doc, n);
        fz_try(ctx) {
            for (int i = 0; i < n; ++i) {
                if (i < 4)
                    pdf_array_push_real(ctx, fresh, values[i]);
                else
                    pdf_array_push_drop(ctx, fresh, pdf_deep_copy_obj(ctx, pdf_array_get(ctx, own, i)));
            }
            // The dictionary takes its own reference, so the drop below is right on success and on
            // error.
            pdf_dict_put(ctx, page, key, fresh);
        }
        fz_always(ctx) { pdf_drop_obj(ctx, fresh); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
}
