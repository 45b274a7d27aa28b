// PdfView: the page items, made and bound lazily, found by index, page dictionary or
// point, rebuilt and rebound after page operations, and the page matrices they convert with.
#include <algorithm>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_Viewer.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/PageCaret.h"
#include "view/PageIndexLists.h"
#include "view/ViewGeometry.h"

// Keeps one PageViewItem per document page in pageItems_, in page order, so a slot's position is
// its page index. ItemAt is the checked way in: it refills an empty slot and fetches the page only
// when asked to bind. Page operations then either rebuild the vector, swap a single item's page or
// let the pages go while the items stay. The caret refers to an item, so DeletePageItems has to
// run before the vector is refilled, as RecreatePageItems does. The indices in visiblePages_ limit
// point lookups to the pages reported as visible.
void PdfView::MakePageItems() {
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    const int count = engine ? std::max(engine->GetPageCount(), 0) : 0;
    pageItems_.clear();
    pageItems_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pageItems_.push_back(std::make_unique<PageViewItem>(document_, this));
}

void PdfView::DeletePageItems() {
    if (caret_)
        HideCaret();
    // Items go from the last to the first, so those still in the vector keep their indices
    // meanwhile.
    while (!pageItems_.empty())
        pageItems_.pop_back();
}

// Null means the index is out of range. An index in range gives an item even where the slot was
// empty, which is why RebuildPageItems uses the result unchecked.
PageViewItem* PdfView::ItemAt(int index, bool bind) {
    if (index < 0 || index >= PageItemCount())
        return nullptr;
    auto& slot = pageItems_[static_cast<size_t>(index)];
    if (!slot)
        slot = std::make_unique<PageViewItem>(document_, this);
    if (bind)
        slot->GetPage();
    return slot.get();
}

PageViewItem* PdfView::GetPageItem(int index) { return ItemAt(index, true); }

// Creates and binds nothing, so an empty slot gives null just as a bad index does.
PageViewItem* PdfView::PeekPageItem(int index) const {
    if (index < 0 || index >= PageItemCount())
        return nullptr;
    return pageItems_[static_cast<size_t>(index)].get();
}

IPDF_Page* PdfView::PageForViewer(int index) {
    PageViewItem* item = ItemAt(index, true);
    return item ? item->GetPage() : nullptr;
}

// The dictionary is reachable only through a bound page, so each item up to the match gets bound,
// and a miss binds the whole document.
PageViewItem* PdfView::FindPageItemByPageDict(PDSDK_Object* pageDict) {
    for (int index = 0; index < PageItemCount(); ++index) {
        PageViewItem* item = ItemAt(index, true);
        if (item->HasPage() && item->GetPage()->GetPageDict() == pageDict)
            return item;
    }
    return nullptr;
}

int PdfView::IndexOfPageItem(const PageViewItem* item) const {
    const auto found = std::find_if(pageItems_.begin(), pageItems_.end(),
                                    [item](const std::unique_ptr<PageViewItem>& slot) { return slot.get() == item; });
    return found == pageItems_.end() ? -1 : static_cast<int>(found - pageItems_.begin());
}

// Finding an item's index loads no page: binding every page before it kept them all loaded.
int PdfView::GetPageItemIndex(PageViewItem* item) { return IndexOfPageItem(item); }

// The point must be in the coordinates that inView selects for the rectangles. The first hit in
// visiblePages_ order wins.
PageViewItem* PdfView::FindPageItemAtPoint(int x, int y, bool inView) {
    for (const uint32_t index : visiblePages_) {
        PageViewItem* item = ItemAt(static_cast<int>(index), true);
        if (item && ToQRect(GetPageItemRect(item, inView)).contains(x, y))
            return item;
    }
    return nullptr;
}

IntRect PdfView::GetPageItemRect(const PageViewItem* item, int inView) {
    const int index = IndexOfPageItem(item);
    if (!viewer_ || index < 0)
        return IntRect{0, 0, 0, 0};
    return inView ? ToIntRect(PageViewRect(index)) : scale_.ToClient(viewer_->GetPageDocRect(index));
}

void PdfView::GetPageDisplayMatrix(int index, IPDF_Matrix* matrix, int rotation) {
    if (!viewer_ || !matrix)
        return;
    IPDF_Page* page = PageForViewer(index);
    if (!page)
        return;
    const IntRect rect = ToIntRect(PageViewRect(index));
    // The engine wants a width and a height, not edges: left 10 and right 610 give 600.
    page->GetDisplayMatrix(matrix, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, rotation);
}

FloatRect PdfView::GetVisiblePageArea(int index) {
    PageViewItem* item = GetPageItem(index);
    if (!item)
        return FloatRect{0, 0, 0, 0};
    const QRect shown = ToQRect(item->GetRect(1)).intersected(rect());
    return item->DeviceToPageRect(ToIntRect(shown));
}

void PdfView::RebuildPageItems() {
    // Clearing a highlight needs no page: items are not bound here.
    for (int index = 0; index < PageItemCount(); ++index)
        ItemAt(index, false)->SetHighlight(FloatRect{0, 0, 0, 0});
    update();
}

void PdfView::RecreatePageItems() {
    DeletePageItems();
    MakePageItems();
}

void PdfView::ForgetVisiblePages() {
    for (const uint32_t index : visiblePages_) {
        if (PageViewItem* item = PeekPageItem(static_cast<int>(index)))
            item->SetVisible(0);
    }
    visiblePages_.clear();
}

void PdfView::ReloadViewerPages() {
    if (!viewer_)
        return;
    // Done before the reload, as clearing the list afterwards would drop pages reported visible
    // while it runs.
    ForgetVisiblePages();
    viewer_->ReloadPages();
}

// Takes over the caller's reference to the page: it ends up either in the item or released here.
// An unbound item stays unbound.
void PdfView::RebindPageItem(int index, IPDF_Page* page) {
    PageViewItem* item = ItemAt(index, false);
    if (!item || !item->HasPage()) {
        // Nothing takes the page over.
        if (page)
            page->Release();
        return;
    }
    // The caret must leave before the page it stands on is released.
    if (caret_ && caret_->Item() == item)
        HideCaret();
    if (IPDF_Page* previous = item->ExchangePage(page))
        previous->Release();
}

void PdfView::ReleasePageItemPages() {
    if (caret_)
        HideCaret();
    for (auto& item : pageItems_) {
        if (item && item->HasPage())
            item->ReleasePage();
    }
}

void PdfView::OnPageVisibilityChanged(int index, int visible) {
    // The item is not bound, so a change of visibility alone loads no page.
    if (PageViewItem* item = ItemAt(index, false))
        item->SetVisible(visible);
    if (visible)
        InsertPageIndex(visiblePages_, index);
    else
        ErasePageIndex(visiblePages_, index);
}
