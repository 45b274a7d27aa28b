// The page operations as they change a document, each through a fresh page organiser between
// the before-event and the after-event of the page-operation listeners. They record no undo
// step: the document's page operations record one around them, and the undo steps replay them.
#pragma once

#include <memory>

#include "IPDF_PageOrganizer.h"
#include "base/host/Listeners.h"

class AppHostCore;
class IPDF_Document;
class DocumentInterface;

namespace page_operations {

struct OrganizerRelease {
    void operator()(IPDF_PageOrganizer* organizer) const { organizer->Release(); }
};
using OrganizerPtr = std::unique_ptr<IPDF_PageOrganizer, OrganizerRelease>;

// Null when the document has no engine document or the engine refuses an organiser.
OrganizerPtr OrganizerOf(DocumentInterface* document);

// Each answers whether the change was made.
bool DeletePages(DocumentInterface* document, AppHostCore& host, int first, int count);
bool InsertPages(DocumentInterface* document, AppHostCore& host, int position, IPDF_Document* source,
                 const PageIndexArray& pages);
bool ReplacePages(DocumentInterface* document, AppHostCore& host, int first, IPDF_Document* source,
                  const PageIndexArray& pages);
// Moves the distinct pages, in ascending order, as one block before the page at target.
bool MovePages(DocumentInterface* document, AppHostCore& host, int target, const PageIndexArray& pages);
bool MovePage(DocumentInterface* document, AppHostCore& host, int from, int to);
bool RotatePage(DocumentInterface* document, AppHostCore& host, int page, int rotation);

}  // namespace page_operations
