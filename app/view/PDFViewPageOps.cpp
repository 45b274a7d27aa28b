// CVktEdt_PDFView as a page-operation listener: keeps the page items in step with the
// engine document and lets the viewer lay the pages out again.
#include <algorithm>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_Viewer.h"
#include "base/host/iVktEdt_Document.h"
#include "view/CVktEdt_PDFView.h"
#include "view/PageCaret.h"
#include "view/PageIndexLists.h"

namespace {

// Lets every page of the run that was edited write its content before the pages go.
void FlushPageEdits(CVktEdt_PDFView& view, iVktEdt_Document& document, int first, int count) {
    // The run is half-open: first 3 and count 2 cover pages 3 and 4. Only items flagged as changed
    // in content and holding a page are written.
    for (int index = first; index < first + count; ++index) {
        PageViewItem* item = view.GetPageItem(index);
        if (!item || !(item->GetChangeFlags() & PageViewItem::kContentChanged) || !item->HasPage())
            continue;
        item->GetPage()->GenerateContent();
        document.RefreshUndoItems();
    }
}

}  // namespace

void CVktEdt_PDFView::OnAfterInsertPages(iVktEdt_Document* document, int position, int) {
    if (!IsOwnDocument(document))
        return;
    // The items are made anew before the viewer reloads, because the indexes behind the inserted
    // pages have moved.
    RecreatePageItems();
    UpdateScrollBars();
    ReloadViewerPages();
    GoToPage(position, 1);
    update();
}

void CVktEdt_PDFView::OnBeforeDeletePages(iVktEdt_Document* document, int first, int count) {
    if (IsOwnDocument(document))
        FlushPageEdits(*this, *document, first, count);
}

void CVktEdt_PDFView::OnAfterDeletePages(iVktEdt_Document* document, int first, int count) {
    if (!IsOwnDocument(document) || first < 0 || count <= 0)
        return;
    // The end is clamped to the items there are: with 10 items, first 8 and count 5, it is 10 and
    // items 8 and 9 go. If first lies past the last item nothing is erased, but the viewer is
    // still reloaded below.
    const int end = std::min(first + count, PageItemCount());
    if (first < end) {
        // The caret has to be hidden before the erase, or it would go on referring to an item that
        // is being removed. A caret on a page outside the run stays.
        if (caret_) {
            const int caretIndex = IndexOfPageItem(caret_->Item());
            if (caretIndex >= first && caretIndex < end)
                HideCaret();
        }
        pageItems_.erase(pageItems_.begin() + first, pageItems_.begin() + end);
    }
    IPDF_Document* engine = document_->GetPDFDocument();
    // The count is read after the deletion, so the current page is fitted to the pages that are
    // left. Without an engine document it is taken as 0.
    currentPage_ = CurrentPageAfterDeletion(currentPage_, engine ? engine->GetPageCount() : 0);
    UpdateScrollBars();
    ReloadViewerPages();
    GoToPage(currentPage_, 1);
}

void CVktEdt_PDFView::OnBeforeReplacePages(iVktEdt_Document* document, int first, IPDF_Document*,
                                           const PageIndexArray& pages) {
    if (IsOwnDocument(document))
        FlushPageEdits(*this, *document, first, static_cast<int>(pages.size()));
}

void CVktEdt_PDFView::OnAfterReplacePages(iVktEdt_Document* document, int first, IPDF_Document*,
                                          const PageIndexArray&) {
    // A replacement is handled like an insertion at first. The count is passed as 0 because
    // OnAfterInsertPages does not read it.
    OnAfterInsertPages(document, first, 0);
}

void CVktEdt_PDFView::OnAfterMovePage(iVktEdt_Document* document, int, int) {
    if (!IsOwnDocument(document))
        return;
    // The two page indexes are not used: the whole view is brought up to date, whichever page
    // moved.
    ReleasePageItemPages();
    ReloadViewerPages();
    update();
}

void CVktEdt_PDFView::RebuildAndRelayout(iVktEdt_Document* document, intptr_t a, intptr_t b) {
    if (!IsOwnDocument(document))
        return;
    OnAfterMovePage(document, static_cast<int>(a), static_cast<int>(b));
    UpdateScrollBars();
}

void CVktEdt_PDFView::OnAfterRotatePage(iVktEdt_Document* document, int page, int) {
    if (!IsOwnDocument(document))
        return;
    currentPage_ = page;
    IPDF_Document* engine = document_->GetPDFDocument();
    // Only the rotated page is loaded again and bound to its item. This comes before the viewer
    // reloads and lays the pages out.
    RebindPageItem(page, engine ? engine->LoadPage(page) : nullptr);
    ReloadViewerPages();
    GoToPage(currentPage_, 1);
    UpdateScrollBars();
    update();
    // Unlike the other handlers here, this one marks the document as modified itself.
    document_->SetModified(1);
}

void CVktEdt_PDFView::OnBeforeSetPageBoxes(iVktEdt_Document* document, int page, const PageRect*, const PageRect*) {
    if (!IsOwnDocument(document))
        return;
    // The selection is reset before the boxes change; a page without an item has none to reset.
    if (PageViewItem* item = ItemAt(page, false))
        item->SetTextSelection(-1, -1);
}

void CVktEdt_PDFView::OnAfterSetPageBoxes(iVktEdt_Document* document, int, const PageRect*, const PageRect*) {
    if (!IsOwnDocument(document))
        return;
    ReleasePageItemPages();
    ReloadViewerPages();
    GoToPage(currentPage_, 1);
    UpdateScrollBars();
    update();
}

void CVktEdt_PDFView::OnAfterMovePages(iVktEdt_Document* document, int target, const PageIndexArray& pages) {
    if (!IsOwnDocument(document))
        return;
    // Both ends belong to the span, hence the <= in the loop. Without a span the view is left as
    // it is.
    const auto span = MovedPageSpan(target, pages, PageItemCount());
    if (!span)
        return;
    // Items in the span are bound to null rather than to a loaded page, and those outside it are
    // not touched here.
    for (int index = span->first; index <= span->second; ++index)
        RebindPageItem(index, nullptr);
    ReloadViewerPages();
    UpdateScrollBars();
    GoToPage(target, 1);
    update();
}
