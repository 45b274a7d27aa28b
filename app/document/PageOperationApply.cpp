/*
 * Changes the pages of a document and tells the host's listeners before and after. Each operation
 * first gets an organiser from OrganizerOf and gives up without firing an event when there is
 * none. The organiser is released before the after-event, so its listeners don't run while it is
 * still held.
 */
#include "document/PageOperationApply.h"

#include <algorithm>
#include <vector>

#include "IPDF_Document.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"

namespace page_operations {
namespace {

std::vector<int> Indexes(const PageIndexArray& pages) { return std::vector<int>(pages.begin(), pages.end()); }

int CountOf(const PageIndexArray& pages) { return static_cast<int>(pages.size()); }

}  // namespace

OrganizerPtr OrganizerOf(DocumentInterface* document) {
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    // A null pointer skips the deleter, which would otherwise call Release on it.
    return OrganizerPtr(engine ? engine->CreatePageOrganizer() : nullptr);
}

bool DeletePages(DocumentInterface* document, AppHostCore& host, int first, int count) {
    OrganizerPtr organizer = OrganizerOf(document);
    if (!organizer)
        return false;
    host.FireBeforeDeletePages(document, first, count);
    organizer->DeletePages(first, count);
    organizer.reset();
    host.FireAfterDeletePages(document, first, count);
    return true;
}

// position counts in the document, while pages are indexes into source.
bool InsertPages(DocumentInterface* document, AppHostCore& host, int position, IPDF_Document* source,
                 const PageIndexArray& pages) {
    OrganizerPtr organizer = OrganizerOf(document);
    if (!organizer || pages.empty())
        return false;
    const std::vector<int> indexes = Indexes(pages);
    host.FireBeforeInsertPages(document, position, CountOf(pages));
    organizer->ImportPages(position, source, indexes.data(), CountOf(pages));
    organizer.reset();
    host.FireAfterInsertPages(document, position, CountOf(pages));
    return true;
}

bool ReplacePages(DocumentInterface* document, AppHostCore& host, int first, IPDF_Document* source,
                  const PageIndexArray& pages) {
    OrganizerPtr organizer = OrganizerOf(document);
    if (!organizer || pages.empty())
        return false;
    const std::vector<int> indexes = Indexes(pages);
    host.FireBeforeReplacePages(document, first, source, pages);
    // As many pages go out as come in, so later pages keep their indexes: first 4 with three
    // source pages replaces pages 4 to 6.
    organizer->ReplacePages(first, CountOf(pages), source, indexes.data(), CountOf(pages));
    organizer.reset();
    host.FireAfterReplacePages(document, first, source, pages);
    return true;
}

bool MovePages(DocumentInterface* document, AppHostCore& host, int target, const PageIndexArray& pages) {
    OrganizerPtr organizer = OrganizerOf(document);
    if (!organizer || pages.empty())
        return false;
    // The organiser moves an ascending list of distinct pages as one block, in their order.
    std::vector<int> indexes = Indexes(pages);
    // unique drops only neighbouring repeats, so the sort has to come first: 5, 2, 5 becomes 2, 5,
    // 5 and then 2, 5. The listeners still get the list as the caller gave it.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    host.FireBeforeMovePages(document, target, pages);
    organizer->MovePages(target, indexes.data(), static_cast<int>(indexes.size()));
    organizer.reset();
    host.FireAfterMovePages(document, target, pages);
    return true;
}

// MovePagesUndo::Undo counts on an exchange here: the pages at from and to trade places and those
// between them stay.
bool MovePage(DocumentInterface* document, AppHostCore& host, int from, int to) {
    OrganizerPtr organizer = OrganizerOf(document);
    if (!organizer)
        return false;
    host.FireBeforeMovePage(document, from, to);
    organizer->MovePage(from, to);
    organizer.reset();
    host.FireAfterMovePage(document, from, to);
    return true;
}

// rotation is the page's new value, not a turn added to the present one, so undo passes the old
// value back.
bool RotatePage(DocumentInterface* document, AppHostCore& host, int page, int rotation) {
    OrganizerPtr organizer = OrganizerOf(document);
    if (!organizer)
        return false;
    host.FireBeforeRotatePage(document, page, rotation);
    organizer->SetPageRotation(page, rotation);
    organizer.reset();
    host.FireAfterRotatePage(document, page, rotation);
    return true;
}

}  // namespace page_operations
