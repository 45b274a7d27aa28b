// Copies of pages of a document in a new document of their own, made in memory.
#pragma once

#include <vector>

#include "base/engine/EngineHandle.h"

// Copies of the listed pages (a page may be listed more than once), in list order; null when
// they could not all be made.
EngineDocumentHandle CopyOfPages(IPDF_Document& source, const std::vector<int>& pages);
// Copies of every page.
EngineDocumentHandle CopyOfAllPages(IPDF_Document& source);
