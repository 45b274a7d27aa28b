// The document's page organiser, page designer and bookmark tree. Not built yet.
#include "sdk/document.h"

IPDF_PageOrganizer* CPDSDK_DocumentImpl::CreatePageOrganizer() { return nullptr; }
IPDF_PageDesigner* CPDSDK_DocumentImpl::CreatePageDesigner() { return nullptr; }
IPDF_BookmarkTree* CPDSDK_DocumentImpl::CreateBookmarkTree() { return nullptr; }
