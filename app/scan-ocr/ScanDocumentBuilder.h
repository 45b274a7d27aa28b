// Turns the page files of a scan into an engine document, one page per file, each page the
// size of its image at the resolution it was scanned with. Runs on the build worker: it
// reports how far it got and stops between steps when asked.
#pragma once

#include <functional>
#include <vector>

#include "base/engine/EngineHandle.h"
#include "platform/scanner/ScannerTypes.h"

// What the build is doing, in the order it does it.
enum class ScanBuildPhase { Merging = 0, CompressingBilevel = 1, Preparing = 2 };
enum class ScanBuildStatus { Ready = 0, Cancelled = 1, NoPages = 2, MergeFailed = 3, CompressFailed = 4 };

struct ScanBuildResult {
    ScanBuildStatus status = ScanBuildStatus::NoPages;
    EngineDocumentHandle document;  // set when Ready
};

// The percentage reached and the phase; false asks the build to stop. Merging runs to 70 %
// when black-and-white pages are compressed afterwards (to 95 %), else to 95 %; the finished
// document is 100 %.
using ScanBuildProgress = std::function<bool(int percent, ScanBuildPhase phase)>;

ScanBuildResult BuildScanDocument(const std::vector<ScannedPage>& pages, const ScanBuildProgress& progress = {});
