// The document's page organiser, page designer and bookmark tree.
#include "implementation/bookmarks/bookmark_tree.h"
#include "implementation/document.h"
#include "implementation/organizer/page_organizer.h"
#include "implementation/page_designer.h"

// Each factory hands out a new object built on this document; the designer and the bookmark tree
// need a PDF and come back null without one.
IPDF_PageOrganizer* DocumentImpl::CreatePageOrganizer() { return new PageOrganizerImpl(this); }
IPDF_PageDesigner* DocumentImpl::CreatePageDesigner() { return pdf_ ? new PageDesignerImpl(this) : nullptr; }
IPDF_BookmarkTree* DocumentImpl::CreateBookmarkTree() { return pdf_ ? new BookmarkTreeImpl(pdf_.get()) : nullptr; }
