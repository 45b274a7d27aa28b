// PdfView as a page-operation listener: keeps the page items in step with the
// engine document and lets the viewer lay the pages out again.
#include <algorithm>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_Viewer.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/PageCaret.h"
#include "view/PageIndexLists.h"

namespace {

// Lets every page of the run that was edited write its content before the pages go.
void FlushPageEdits(PdfView& view, DocumentInterface& document, int first, int count) {
    // Visits pages first to first + count - 1: first 3 and count 2 give pages 3 and 4. Items
    // without the content-changed flag, or without a page bound to them, are passed over, since
    // GetPage() is used right after the test.
    for (int index = first; index < first + count; ++index) {
        PageViewItem* item = view.GetPageItem(index);
        if (!item || !(item->GetChangeFlags() & PageViewItem::kContentChanged) || !item->HasPage())
            continue;
        item->GetPage()->GenerateContent();
        document.RefreshUndoItems();
    }
}

}  // namespace

// The number of inserted pages is ignored because the whole item list is made anew. That has to
// happen before GoToPage, so that position is looked up among the new items.
void PdfView::OnAfterInsertPages(DocumentInterface* document, int position, int) {
    if (!IsOwnDocument(document))
        return;
    RecreatePageItems();
    UpdateScrollBars();
    ReloadViewerPages();
    GoToPage(position, 1);
    update();
}

void PdfView::OnBeforeDeletePages(DocumentInterface* document, int first, int count) {
    if (IsOwnDocument(document))
        FlushPageEdits(*this, *document, first, count);
}

void PdfView::OnAfterDeletePages(DocumentInterface* document, int first, int count) {
    if (!IsOwnDocument(document) || first < 0 || count <= 0)
        return;
    // Cuts the run to the items that exist: with 10 items, first 8 and count 5 give end 10, so
    // items 8 and 9 go.
    const int end = std::min(first + count, PageItemCount());
    if (first < end) {
        // The caret is tied to a page item, and its index can be found only while that item is
        // still in the list, hence the test before the erase.
        if (caret_) {
            const int caretIndex = IndexOfPageItem(caret_->Item());
            if (caretIndex >= first && caretIndex < end)
                HideCaret();
        }
        // Later items slide down, so an item's position matches its page number again: after pages
        // 2 and 3 go, item 4 becomes item 2.
        pageItems_.erase(pageItems_.begin() + first, pageItems_.begin() + end);
    }
    IPDF_Document* engine = document_->GetPDFDocument();
    // The count comes from the engine, not from the item list; without an engine document it is 0.
    currentPage_ = CurrentPageAfterDeletion(currentPage_, engine ? engine->GetPageCount() : 0);
    UpdateScrollBars();
    ReloadViewerPages();
    GoToPage(currentPage_, 1);
}

void PdfView::OnBeforeReplacePages(DocumentInterface* document, int first, IPDF_Document*,
                                   const PageIndexArray& pages) {
    if (IsOwnDocument(document))
        FlushPageEdits(*this, *document, first, static_cast<int>(pages.size()));
}

void PdfView::OnAfterReplacePages(DocumentInterface* document, int first, IPDF_Document*, const PageIndexArray&) {
    // The 0 is harmless: the insert handler never reads its count and rebuilds every item.
    OnAfterInsertPages(document, first, 0);
}

void PdfView::OnAfterMovePage(DocumentInterface* document, int, int) {
    if (!IsOwnDocument(document))
        return;
    ReleasePageItemPages();
    ReloadViewerPages();
    update();
}

void PdfView::RebuildAndRelayout(DocumentInterface* document, intptr_t a, intptr_t b) {
    if (!IsOwnDocument(document))
        return;
    // The casts may narrow the values without effect, as the move handler ignores both. It checks
    // the document too; the test above is still needed for the scroll bars.
    OnAfterMovePage(document, static_cast<int>(a), static_cast<int>(b));
    UpdateScrollBars();
}

void PdfView::OnAfterRotatePage(DocumentInterface* document, int page, int) {
    if (!IsOwnDocument(document))
        return;
    currentPage_ = page;
    IPDF_Document* engine = document_->GetPDFDocument();
    // Only the rotated page gets a freshly loaded page; the other items keep theirs.
    RebindPageItem(page, engine ? engine->LoadPage(page) : nullptr);
    ReloadViewerPages();
    GoToPage(currentPage_, 1);
    UpdateScrollBars();
    update();
    document_->SetModified(1);
}

void PdfView::OnBeforeSetPageBoxes(DocumentInterface* document, int page, const PageRect*, const PageRect*) {
    if (!IsOwnDocument(document))
        return;
    // The selection is dropped while the old boxes still apply.
    if (PageViewItem* item = ItemAt(page, false))
        item->SetTextSelection(-1, -1);
}

void PdfView::OnAfterSetPageBoxes(DocumentInterface* document, int, const PageRect*, const PageRect*) {
    if (!IsOwnDocument(document))
        return;
    ReleasePageItemPages();
    ReloadViewerPages();
    GoToPage(currentPage_, 1);
    UpdateScrollBars();
    update();
}

void PdfView::OnAfterMovePages(DocumentInterface* document, int target, const PageIndexArray& pages) {
    if (!IsOwnDocument(document))
        return;
    // Both ends of the span are inclusive: 2 to 5 unbinds four items, and items outside it keep
    // their pages. An empty result leaves the view as it is.
    const auto span = MovedPageSpan(target, pages, PageItemCount());
    if (!span)
        return;
    for (int index = span->first; index <= span->second; ++index)
        RebindPageItem(index, nullptr);
    ReloadViewerPages();
    UpdateScrollBars();
    GoToPage(target, 1);
    update();
}
