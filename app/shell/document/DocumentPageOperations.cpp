// The page operations of a document: each runs through a page organiser between the
// before-event and the after-event of the page-operation listeners.
#include <algorithm>
#include <memory>

#include "IPDF_Document.h"
#include "IPDF_PageOrganizer.h"
#include "shell/document/CNorvantaDoc.h"
#include "shell/document/DocumentServices.h"
#include "shell/host/AppHostCore.h"

namespace {

// unique_ptr skips the deleter for null, so Release runs just on an organiser that was created,
// early returns included.
struct OrganizerRelease {
    void operator()(IPDF_PageOrganizer* organizer) const { organizer->Release(); }
};
using OrganizerPtr = std::unique_ptr<IPDF_PageOrganizer, OrganizerRelease>;

// Null when there is no engine document or it gives no organiser; the operations then return 0
// before any event is fired.
OrganizerPtr OrganizerOf(IPDF_Document* document) {
    return OrganizerPtr(document ? document->CreatePageOrganizer() : nullptr);
}

// The organiser takes a plain int array, so the indexes are copied into a vector that lives
// through the call.
std::vector<int> Indexes(const PageIndexArray& pages) { return std::vector<int>(pages.begin(), pages.end()); }

int CountOf(const PageIndexArray& pages) { return static_cast<int>(pages.size()); }

}  // namespace

// Returns 1 once the after-event has been fired and 0 when there is no organiser.
int CNorvantaDoc::DeletePages(int first, int count) {
    OrganizerPtr organizer = OrganizerOf(engine_);
    if (!organizer)
        return 0;
    AppHostCore& host = services_.Host();
    host.FireBeforeDeletePages(this, first, count);
    organizer->DeletePages(first, count);
    // The organiser is released before the after-event, so this operation no longer holds it when
    // the listeners run. The other operations keep the same order.
    organizer.reset();
    host.FireAfterDeletePages(this, first, count);
    return 1;
}

// An empty list returns 0 and fires nothing. The three unnamed numbers play no part here.
int CNorvantaDoc::InsertPagesFromDocument(int position, IPDF_Document* source, const PageIndexArray& pages, int,
                                          int, int) {
    OrganizerPtr organizer = OrganizerOf(engine_);
    if (!organizer || pages.empty())
        return 0;
    const std::vector<int> indexes = Indexes(pages);
    AppHostCore& host = services_.Host();
    host.FireBeforeInsertPages(this, position, CountOf(pages));
    organizer->ImportPages(position, source, indexes.data(), CountOf(pages));
    organizer.reset();
    host.FireAfterInsertPages(this, position, CountOf(pages));
    return 1;
}

int CNorvantaDoc::ReplacePages(int first, IPDF_Document* source, const PageIndexArray& pages) {
    OrganizerPtr organizer = OrganizerOf(engine_);
    if (!organizer || pages.empty())
        return 0;
    const std::vector<int> indexes = Indexes(pages);
    AppHostCore& host = services_.Host();
    host.FireBeforeReplacePages(this, first, source, pages);
    // The size of the list goes in twice, behind the first page and behind the source indexes:
    // with first 4 and three source pages the numbers are 4, 3 and, at the end, 3 again.
    organizer->ReplacePages(first, CountOf(pages), source, indexes.data(), CountOf(pages));
    organizer.reset();
    host.FireAfterReplacePages(this, first, source, pages);
    return 1;
}

int CNorvantaDoc::MovePages(int target, const PageIndexArray& pages) {
    OrganizerPtr organizer = OrganizerOf(engine_);
    if (!organizer || pages.empty())
        return 0;
    // The organiser moves an ascending list of distinct pages as one block, in their order.
    std::vector<int> indexes = Indexes(pages);
    // std::unique removes neighbouring duplicates only, hence the sort before it: 5, 2, 5 becomes
    // 2, 5, 5 and then 2, 5.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    AppHostCore& host = services_.Host();
    host.FireBeforeMovePages(this, target, pages);
    // The count is that of the shortened list, 2 in the example, while the listeners get the pages
    // as the caller named them, repeats included.
    organizer->MovePages(target, indexes.data(), static_cast<int>(indexes.size()));
    organizer.reset();
    host.FireAfterMovePages(this, target, pages);
    return 1;
}

int CNorvantaDoc::RotatePage(int page, int rotation) {
    OrganizerPtr organizer = OrganizerOf(engine_);
    if (!organizer)
        return 0;
    AppHostCore& host = services_.Host();
    host.FireBeforeRotatePage(this, page, rotation);
    organizer->SetPageRotation(page, rotation);
    organizer.reset();
    host.FireAfterRotatePage(this, page, rotation);
    return 1;
}

int CNorvantaDoc::ExtractPages(const PageIndexArray& pages, IPDF_Document* target) {
    OrganizerPtr organizer = OrganizerOf(engine_);
    if (!organizer)
        return 0;
    // Nothing to extract counts as done, unlike inserting or replacing with an empty list, and no
    // event is fired.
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

int CNorvantaDoc::MovePage(int from, int to) {
    OrganizerPtr organizer = OrganizerOf(engine_);
    if (!organizer)
        return 0;
    AppHostCore& host = services_.Host();
    host.FireBeforeMovePage(this, from, to);
    organizer->MovePage(from, to);
    organizer.reset();
    host.FireAfterMovePage(this, from, to);
    return 1;
}

// A null box is not set, so one box can be changed without the other. The events are fired even
// when both are null, and listeners get the pointers as they came, so they must expect null.
int CNorvantaDoc::SetPageBoxes(int page, const PageRect* mediaBox, const PageRect* cropBox) {
    OrganizerPtr organizer = OrganizerOf(engine_);
    if (!organizer)
        return 0;
    AppHostCore& host = services_.Host();
    host.FireBeforeSetPageBoxes(this, page, mediaBox, cropBox);
    if (mediaBox)
        organizer->SetPageMediaBox(page, *mediaBox);
    if (cropBox)
        organizer->SetPageCropBox(page, *cropBox);
    organizer.reset();
    host.FireAfterSetPageBoxes(this, page, mediaBox, cropBox);
    return 1;
}
