// What the engine holds in memory, and giving back what it holds only for reuse or for pages
// out of view.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

class IPDF_Page;
class IPDF_Viewer;

// The bytes the engine's documents, pages, display lists and decoded images hold now.
PDSDK_EXPORT int64_t PDSDK_GetMemoryInUse();
// Drops the decoded images, fonts, objects and rasterised glyphs the engine keeps for reuse
// that no loaded page holds now, and gives the freed heap back to the system; for a program
// gone idle.
PDSDK_EXPORT void PDSDK_ReleaseUnusedMemory();
// 1 once the page handed out an object or changed its object list in place: such a page holds
// what was done to it (object identities, edits not yet written to the content), so it must
// be kept, not released and loaded again.
PDSDK_EXPORT int PDSDK_PageHasObjectsInUse(IPDF_Page* page);
// The viewer's host released the page of the index (it was out of view): the viewer drops
// what it drew of it and asks the host for the page again when it next needs it.
PDSDK_EXPORT void PDSDK_ViewerForgetPage(IPDF_Viewer* viewer, int pageIndex);
