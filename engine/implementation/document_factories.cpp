// The document's page organiser, page designer and bookmark tree.
#include "implementation/bookmarks/bookmark_tree.h"
#include "implementation/document.h"
#include "implementation/organizer/page_organizer.h"
#include "implementation/page_designer.h"

IPDF_PageOrganizer* CPDSDK_DocumentImpl::CreatePageOrganizer() { return new CPDSDK_PageOrganizerImpl(this); }
IPDF_PageDesigner* CPDSDK_DocumentImpl::CreatePageDesigner() { return pdf_ ? new CPDSDK_PageArts(this) : nullptr; }
IPDF_BookmarkTree* CPDSDK_DocumentImpl::CreateBookmarkTree() {
    return pdf_ ? new CPDSDK_BookmarkTreeImpl(pdf_.get()) : nullptr;
}
