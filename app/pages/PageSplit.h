// Splitting one page into tiles: the tiles are made complete, boxes and all, in a document of
// their own and then go into the document after the page in one insertion; the page itself
// leaves unless it is kept. Both are one undo group, so one Undo takes the split back; a
// split that fails on the way is taken back whole.
#pragma once

#include <QString>

#include "pages/SplitGrid.h"

class DocumentInterface;

struct SplitOutcome {
    bool done = false;
    // The first tile, where the view goes; -1 when nothing was split.
    int pageToShow = -1;
    // Why nothing was split, in the user's words; empty on success.
    QString problem;
};

SplitOutcome SplitPageIntoTiles(DocumentInterface& document, int pageIndex, const SplitGrid& grid, bool keepOriginal);
