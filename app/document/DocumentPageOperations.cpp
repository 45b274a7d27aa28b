// The page operations of a document: each runs through a page organiser between the
// before-event and the after-event of the page-operation listeners, and deleting, inserting,
// replacing, moving and rotating pages each record their undo step.
#include <algorithm>
#include <memory>
#include <utility>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageOrganizer.h"
#include "document/PdfDocument.h"
#include "document/DocumentServices.h"
#include "base/host/AppHostCore.h"
#include "document/PageOperationApply.h"
#include "document/PageOperationUndo.h"
#include "document/UndoManager.h"

namespace {

// The organiser takes a plain int pointer and a count, so the page list is copied into contiguous
// ints that must live until the call returns.
std::vector<int> Indexes(const PageIndexArray& pages) { return std::vector<int>(pages.begin(), pages.end()); }

int CountOf(const PageIndexArray& pages) { return static_cast<int>(pages.size()); }

int RotationOf(IPDF_Document* engine, int page) {
    // Without an engine, or when the page does not load, the answer is 0, the same as for an
    // unrotated page. A loaded page must be released again.
    IPDF_Page* loaded = engine ? engine->LoadPage(page) : nullptr;
    if (!loaded)
        return 0;
    const int rotation = loaded->GetRotation();
    loaded->Release();
    return rotation;
}

}  // namespace

// Takes over the caller's reference to the step: it goes to the undo manager, or is released at
// once when the document has none. Callers must not touch the step afterwards.
void PdfDocument::RecordPageStep(UndoAction* step) {
    if (UndoManager* manager = GetUndoManager())
        manager->AddAction(step);
    else
        step->Release();
}

int PdfDocument::DeletePages(int first, int count) {
    // Deleting nothing changes nothing to undo.
    if (count <= 0)
        return page_operations::DeletePages(this, services_.Host(), first, count) ? 1 : 0;
    // Unlike the other operations, the step itself does the deleting, in TakeOut. It is recorded
    // only when that worked; a failed step is released here and leaves nothing to undo.
    auto* step = new PageOperationUndo(this, services_.Host(), first, count);
    if (!step->TakeOut()) {
        step->Release();
        return 0;
    }
    RecordPageStep(step);
    return 1;
}

int PdfDocument::InsertPagesFromDocument(int position, IPDF_Document* source, const PageIndexArray& pages, int, int,
                                         int) {
    AppHostCore& host = services_.Host();
    if (!page_operations::InsertPages(this, host, position, source, pages))
        return 0;
    // Made only after the insertion succeeded. Position and count are enough to find the new pages
    // again: 3 pages at position 5 are a run of 3 starting there.
    RecordPageStep(new InsertPagesUndo(this, host, position, CountOf(pages)));
    return 1;
}

int PdfDocument::ReplacePages(int first, IPDF_Document* source, const PageIndexArray& pages) {
    AppHostCore& host = services_.Host();
    // The old pages must be copied before they are replaced, as afterwards they are gone. When the
    // copy fails nothing is replaced, since the change could not be undone.
    EngineDocumentHandle kept = CopyPagesForUndo(this, first, CountOf(pages));
    if (!kept || !page_operations::ReplacePages(this, host, first, source, pages))
        return 0;
    RecordPageStep(new ReplacePagesUndo(this, host, first, std::move(kept)));
    return 1;
}

int PdfDocument::RestorePageDrawing(const PageIndexArray& pages, IPDF_Document* source) {
    page_operations::OrganizerPtr organizer = page_operations::OrganizerOf(this);
    if (!organizer || !source || pages.empty())
        return 0;
    const std::vector<int> indexes = Indexes(pages);
    // The list need not be sorted: pages 7, 3 and 5 give 3 as the first page for the events. The
    // check above for an empty list keeps min_element from returning end(). No undo step is
    // recorded here.
    const int first = *std::min_element(indexes.begin(), indexes.end());
    // The page items are made again from the pages as they are put back.
    AppHostCore& host = services_.Host();
    host.FireBeforeReplacePages(this, first, source, pages);
    organizer->RestorePageDrawing(indexes.data(), CountOf(pages), source);
    // The organiser is let go before the after-event, so listeners run when it is no longer held.
    organizer.reset();
    host.FireAfterReplacePages(this, first, source, pages);
    return 1;
}

int PdfDocument::MovePages(int target, const PageIndexArray& pages) {
    AppHostCore& host = services_.Host();
    if (!page_operations::MovePages(this, host, target, pages))
        return 0;
    RecordPageStep(new MovePagesUndo(this, host, target, pages));
    return 1;
}

int PdfDocument::RotatePage(int page, int rotation) {
    AppHostCore& host = services_.Host();
    // Must be read before the page is rotated, because the undo step needs the old value beside
    // the new one.
    const int before = RotationOf(engine_, page);
    if (!page_operations::RotatePage(this, host, page, rotation))
        return 0;
    RecordPageStep(new RotatePageUndo(this, host, page, before, rotation));
    return 1;
}

int PdfDocument::ExtractPages(const PageIndexArray& pages, IPDF_Document* target) {
    page_operations::OrganizerPtr organizer = page_operations::OrganizerOf(this);
    if (!organizer)
        return 0;
    // Extracting nothing counts as success and fires no events, but a missing organiser has
    // already answered 0.
    if (pages.empty())
        return 1;
    const std::vector<int> indexes = Indexes(pages);
    AppHostCore& host = services_.Host();
    host.FireBeforeExtractPages(this, pages, target);
    organizer->ExtractPages(indexes.data(), CountOf(pages), target);
    organizer.reset();
    host.FireAfterExtractPages(this, pages, target);
    return 1;
}

// Records no undo step, unlike MovePages.
int PdfDocument::MovePage(int from, int to) {
    return page_operations::MovePage(this, services_.Host(), from, to) ? 1 : 0;
}

int PdfDocument::SetPageBoxes(int page, const PageRect* mediaBox, const PageRect* cropBox) {
    page_operations::OrganizerPtr organizer = page_operations::OrganizerOf(this);
    if (!organizer)
        return 0;
    AppHostCore& host = services_.Host();
    host.FireBeforeSetPageBoxes(this, page, mediaBox, cropBox);
    // A null box leaves that box of the page as it is. The events fire even when both are null,
    // and no undo step is recorded.
    if (mediaBox)
        organizer->SetPageMediaBox(page, *mediaBox);
    if (cropBox)
        organizer->SetPageCropBox(page, *cropBox);
    organizer.reset();
    host.FireAfterSetPageBoxes(this, page, mediaBox, cropBox);
    return 1;
}
