// The bookmarks of a document that lead into some of its pages, copied into a document made
// of copies of those pages.
#pragma once

#include <vector>

class IPDF_Document;

// Copies into part every bookmark of source that leads to one of pages (part's page k is a
// copy of source's page pages[k]), with its title, colour, style and place on the page. The
// outline keeps its shape: a bookmark that leads elsewhere is left out and its kept
// descendants take its place.
void CopyBookmarksInto(IPDF_Document& source, const std::vector<int>& pages, IPDF_Document& part);
