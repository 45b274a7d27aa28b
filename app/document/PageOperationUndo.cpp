/*
 * Reverses and repeats deletions, insertions, moves, replacements and rotations of pages by
 * calling the page operations again. Removed runs are kept twice, as held page objects and as
 * copies, and the copies serve when the held pages can't go back. Steps that may hold pages
 * register with the document, so that FollowSavedDocument can reach them after a save.
 */
#include "document/PageOperationUndo.h"

#include <algorithm>
#include <utility>

#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "document/PageOperationApply.h"

EngineDocumentHandle CopyPagesForUndo(DocumentInterface* document, int first, int count) {
    page_operations::OrganizerPtr organizer = page_operations::OrganizerOf(document);
    EngineDocumentHandle copy(PDSDK_NewDocument());
    if (!organizer || !copy || count <= 0 || !copy->CreateNew(1.0f, 1.0f, 0))
        return nullptr;
    std::vector<int> indexes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        indexes[static_cast<size_t>(i)] = first + i;
    organizer->ExtractPages(indexes.data(), count, copy.get());
    if (copy->GetPageCount() != count)
        return nullptr;
    return copy;
}

PageOperationUndo::PageOperationUndo(DocumentInterface* document, AppHostCore& host, int first, int count)
    : PageUndoBase(document, host), first_(first), count_(count) {
    document_->AddLiveUndoStep(this);
}

// The document's list has plain pointers to its steps, so a step leaves it before it is gone.
PageOperationUndo::~PageOperationUndo() { document_->RemoveLiveUndoStep(this); }

bool PageOperationUndo::TakeOut() {
    page_operations::OrganizerPtr organizer = page_operations::OrganizerOf(document_);
    held_.reset(organizer ? organizer->HoldPages(first_, count_) : nullptr);
    organizer.reset();
    // Both keeps come before the deletion, while the pages are still in the document. If neither
    // works, nothing is deleted, as Undo could not bring the pages back.
    kept_ = CopyPagesForUndo(document_, first_, count_);
    return (held_ || kept_) && page_operations::DeletePages(document_, host_, first_, count_);
}

bool PageOperationUndo::PutBack() {
    if (PutBackHeld())
        return true;
    return kept_ && page_operations::InsertPages(document_, host_, first_, kept_.get(), PageIndexRun(0, count_));
}

void PageOperationUndo::FollowSavedDocument() {
    page_operations::OrganizerPtr organizer = page_operations::OrganizerOf(document_);
    if (held_ && organizer)
        organizer->FollowHeldPages(held_.get());
}

// The held pages go back between the page-operation events of an insertion.
bool PageOperationUndo::PutBackHeld() {
    page_operations::OrganizerPtr organizer = page_operations::OrganizerOf(document_);
    // first_ may equal the page count: with pages 8 and 9 of ten deleted, eight remain and the run
    // goes back at the end.
    if (!held_ || !organizer || first_ > document_->GetPageCount() || !organizer->FollowHeldPages(held_.get()))
        return false;
    host_.FireBeforeInsertPages(document_, first_, count_);
    const bool restored = organizer->RestorePages(first_, held_.get()) != 0;
    organizer.reset();
    if (restored)
        held_.reset();
    host_.FireAfterInsertPages(document_, first_, count_);
    return restored;
}

// The old order comes back by exchanging pages two at a time.
void MovePagesUndo::Undo() {
    // For five pages with 1 and 3 moved to 5 the order is 0, 2, 4, 1, 3. Exchanging places 1 and
    // 3, then 2 and 3, then 3 and 4 gives 0 to 4 again.
    std::vector<int> order = OrderAfterMove(document_->GetPageCount(), target_, pages_);
    for (int at = 0; at < static_cast<int>(order.size()); ++at) {
        if (order[static_cast<size_t>(at)] == at)
            continue;
        // Places before at are settled, and order has each page once, so the search finds its
        // page.
        const auto from = std::find(order.begin() + at, order.end(), at);
        const int other = static_cast<int>(from - order.begin());
        page_operations::MovePage(document_, host_, at, other);
        std::swap(order[static_cast<size_t>(at)], order[static_cast<size_t>(other)]);
    }
}

void MovePagesUndo::Redo() { page_operations::MovePages(document_, host_, target_, pages_); }

void ReplacePagesUndo::Swap() {
    const int count = kept_ ? kept_->GetPageCount() : 0;
    EngineDocumentHandle shown = CopyPagesForUndo(document_, first_, count);
    // The shown pages are copied before they are replaced, and kept_ changes only after a
    // replacement, so a failed swap can be tried again.
    if (shown && page_operations::ReplacePages(document_, host_, first_, kept_.get(), PageIndexRun(0, count)))
        kept_ = std::move(shown);
}

void RotatePageUndo::Undo() { page_operations::RotatePage(document_, host_, page_, oldRotation_); }

void RotatePageUndo::Redo() { page_operations::RotatePage(document_, host_, page_, newRotation_); }

std::vector<int> OrderAfterMove(int pageCount, int position, const PageIndexArray& pages) {
    std::vector<bool> moved(static_cast<size_t>(std::max(pageCount, 0)), false);
    std::vector<int> block;
    for (uint32_t page : pages) {
        // Repeats count once, and page 7 of a five-page document is skipped.
        if (static_cast<int>(page) < pageCount && !moved[page]) {
            moved[page] = true;
            block.push_back(static_cast<int>(page));
        }
    }
    std::sort(block.begin(), block.end());
    std::vector<int> order;
    for (int i = 0; i < std::min(position, pageCount); ++i)
        if (!moved[static_cast<size_t>(i)])
            order.push_back(i);
    order.insert(order.end(), block.begin(), block.end());
    // Starts where the first loop ended, so each unmoved page is listed once, even with a position
    // below 0 or past the end.
    for (int i = std::max(position, 0); i < pageCount; ++i)
        if (!moved[static_cast<size_t>(i)])
            order.push_back(i);
    return order;
}

void FollowSavedDocument(DocumentInterface* document) {
    // The cast also finds InsertPagesUndo, which holds its pages while its insertion is undone.
    for (UndoAction* step : document->GetLiveUndoSteps())
        if (auto* removed = dynamic_cast<PageOperationUndo*>(step))
            removed->FollowSavedDocument();
}
