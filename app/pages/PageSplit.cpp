/*
 * Cuts one page into grid tiles by copying the page once per tile into a scratch document and
 * giving each copy its tile as media and crop box. The finished copies are then inserted behind
 * the page, and the page is deleted unless it is to stay. The grid, page, rotation and scratch
 * checks all come before the undo group opens, so a refusal there has inserted and deleted
 * nothing.
 */
#include "pages/PageSplit.h"

#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageOrganizer.h"
#include "base/engine/EngineHandle.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "document/UndoManager.h"

namespace {

// The scratch document starts with no page; its size does not matter.
constexpr float kScratchSize = 1.0f;
constexpr int kUndoGroupKind = 0;

SplitOutcome Refused(unsigned reason) {
    SplitOutcome outcome;
    outcome.problem = LoadLangString(reason);
    return outcome;
}

// The tiles as pages of a document of their own, in reading order; null when they cannot be
// made.
EngineDocumentHandle MakeTiles(DocumentInterface& document, int pageIndex, const std::vector<PageRect>& tiles) {
    EngineDocumentHandle scratch(PDSDK_NewDocument());
    if (!scratch || !scratch->CreateNew(kScratchSize, kScratchSize, 0))
        return nullptr;
    // One entry per tile, all naming the same page: four tiles of page 2 give 2, 2, 2, 2, and so
    // four full copies to cut down.
    const PageIndexArray copies(tiles.size(), static_cast<unsigned>(pageIndex));
    // A count that differs from the tiles is a failure, because the loop below pairs copy k with
    // tile k.
    if (!document.ExtractPages(copies, scratch.get()) || scratch->GetPageCount() != static_cast<int>(tiles.size()))
        return nullptr;
    EngineHandle<IPDF_PageOrganizer> organizer(scratch->CreatePageOrganizer());
    if (!organizer)
        return nullptr;
    for (size_t k = 0; k < tiles.size(); ++k) {
        organizer->SetPageMediaBox(static_cast<int>(k), tiles[k]);
        organizer->SetPageCropBox(static_cast<int>(k), tiles[k]);
    }
    return scratch;
}

}  // namespace

SplitOutcome SplitPageIntoTiles(DocumentInterface& document, int pageIndex, const SplitGrid& grid, bool keepOriginal) {
    if (grid.TileCount() <= 1)
        return Refused(strings::kSplitNoLines);
    IPDF_Document* engine = document.GetPDFDocument();
    if (!engine || pageIndex < 0 || pageIndex >= engine->GetPageCount())
        return Refused(strings::kSplitFailed);
    // The tiles divide what the page shows: a strip cropped away stays away.
    PageRect visible{};
    {
        EngineHandle<IPDF_Page> page(engine->LoadPage(pageIndex));
        if (!page || (!page->GetCropBox(&visible) && !page->GetMediaBox(&visible)))
            return Refused(strings::kSplitFailed);
        if (page->GetRotation() != 0)
            return Refused(strings::kSplitRotated);
    }
    const std::vector<PageRect> tiles = grid.Tiles(visible);
    const EngineDocumentHandle scratch = MakeTiles(document, pageIndex, tiles);
    if (!scratch)
        return Refused(strings::kSplitFailed);

    PageIndexArray tilePages;
    for (size_t k = 0; k < tiles.size(); ++k)
        tilePages.push_back(static_cast<unsigned>(k));
    UndoManager* undo = document.GetUndoManager();
    if (undo)
        undo->BeginGroup(QStringLiteral("Split pages"), kUndoGroupKind);
    // Inserting behind the page keeps pageIndex valid for the deletion. With pageIndex 3 and four
    // tiles, the tiles land at 4 to 7, and deleting page 3 moves them to 3 to 6.
    bool done = document.InsertPagesFromDocument(pageIndex + 1, scratch.get(), tilePages, 0, 0, 0) != 0;
    const bool inserted = done;
    if (done && !keepOriginal)
        done = document.DeletePages(pageIndex, 1) != 0;
    if (undo) {
        // The group has to be closed before Undo can take it back as one step. Clearing redo keeps
        // the half-made split from being brought back.
        undo->EndGroup();
        // Whatever part of the split was made goes back out, so no stray tile stays behind.
        if (!done && inserted) {
            undo->Undo();
            undo->ClearRedo();
        }
    }
    if (!done)
        return Refused(strings::kSplitFailed);
    document.SetModified(1);
    SplitOutcome outcome;
    outcome.done = true;
    outcome.pageToShow = keepOriginal ? pageIndex + 1 : pageIndex;
    return outcome;
}
