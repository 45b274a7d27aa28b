// The document's page organiser, page designer and bookmark tree.
#include "sdk/bookmarks/bookmark_tree.h"
#include "sdk/document.h"
#include "sdk/organizer/page_organizer.h"
#include "sdk/page_designer.h"

// The organiser is made even when pdf_ is empty; the designer and the bookmark tree need it and
// come back null, so callers must check those two.
IPDF_PageOrganizer* CPDSDK_DocumentImpl::CreatePageOrganizer() { return new CPDSDK_PageOrganizerImpl(this); }
IPDF_PageDesigner* CPDSDK_DocumentImpl::CreatePageDesigner() { return pdf_ ? new CPDSDK_PageArts(this) : nullptr; }
IPDF_BookmarkTree* CPDSDK_DocumentImpl::CreateBookmarkTree() {
    return pdf_ ? new CPDSDK_BookmarkTreeImpl(pdf_.get()) : nullptr;
}
