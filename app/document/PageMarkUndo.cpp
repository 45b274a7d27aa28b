/*
 * Keeps two copies of what a list of pages draws, one from before a command and one from after,
 * and puts either back on those pages. Before makes the step together with its first copy, and
 * CaptureAfter has to run once the change is made, since Redo does nothing without the second
 * copy. Both copies come from Keep and both go back through Show.
 */
#include "document/PageMarkUndo.h"

#include <algorithm>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_PageDesigner.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "document/PageOperationApply.h"
#include "pdsdk.h"

namespace {

std::vector<int> Indexes(const PageIndexArray& pages) { return std::vector<int>(pages.begin(), pages.end()); }

}  // namespace

QString PageMarkStepName(int markType, bool removing) {
    switch (markType) {
    case IPDF_PageDesigner::kWatermark:
        return removing ? QStringLiteral("Remove Watermark") : QStringLiteral("Add Watermark");
    case IPDF_PageDesigner::kBackground:
        return removing ? QStringLiteral("Remove Background") : QStringLiteral("Add Background");
    case IPDF_PageDesigner::kBates:
        return removing ? QStringLiteral("Remove Bates Number") : QStringLiteral("Add Bates Number");
    default: return removing ? QStringLiteral("Remove Header and Footer") : QStringLiteral("Add Header and Footer");
    }
}

std::unique_ptr<PageMarkUndo, UndoActionReleaser> PageMarkUndo::Before(DocumentInterface& document, AppHostCore& host,
                                                                       QString name, PageIndexArray pages) {
    // The constructor and destructor are private, so the pointer is built from new and frees the
    // step through its releaser.
    std::unique_ptr<PageMarkUndo, UndoActionReleaser> step(
        new PageMarkUndo(document, host, std::move(name), std::move(pages)));
    step->before_ = step->Keep();
    if (!step->before_)
        step.reset();
    return step;
}

bool PageMarkUndo::CaptureAfter() {
    after_ = Keep();
    return static_cast<bool>(after_);
}

EngineDocumentHandle PageMarkUndo::Keep() const {
    page_operations::OrganizerPtr organizer = page_operations::OrganizerOf(&document_);
    EngineDocumentHandle copy(PDSDK_NewDocument());
    if (!organizer || !copy || pages_.empty() || !copy->CreateNew(1.0f, 1.0f, 0))
        return nullptr;
    const std::vector<int> indexes = Indexes(pages_);
    organizer->ExtractPages(indexes.data(), static_cast<int>(indexes.size()), copy.get());
    // The page count tells whether the extraction worked: for pages 2 and 5 the copy has to hold
    // exactly two.
    if (copy->GetPageCount() != static_cast<int>(indexes.size()))
        return nullptr;
    return copy;
}

void PageMarkUndo::Show(IPDF_Document* kept) {
    page_operations::OrganizerPtr organizer = page_operations::OrganizerOf(&document_);
    if (!organizer || !kept)
        return;
    const std::vector<int> indexes = Indexes(pages_);
    // The smallest index, 2 for pages 7, 2 and 5. The list can't be empty here, because Keep gives
    // no copy for an empty one.
    const int first = *std::min_element(indexes.begin(), indexes.end());
    // The page items are made again from the pages as they are put back.
    host_.FireBeforeReplacePages(&document_, first, kept, pages_);
    // The same list in the same order as in Keep, so each kept page meets the page it was taken
    // from.
    organizer->RestorePageDrawing(indexes.data(), static_cast<int>(indexes.size()), kept);
    organizer.reset();
    host_.FireAfterReplacePages(&document_, first, kept, pages_);
}
