// Turns the page files of a scan into an engine document, one page per file, each page the
// size of its image at the resolution it was scanned with.
#pragma once

#include <vector>

#include "base/engine/EngineHandle.h"
#include "platform/scanner/ScannerTypes.h"

// The document made in memory, or null when a page file cannot be placed.
EngineDocumentHandle BuildScanDocument(const std::vector<ScannedPage>& pages);
