/*
 * Holds the operations on the settings of a print job: taking over another job's choices, adding
 * page entries, and turning the handling and grid choices into usable values. SetHandling derives
 * the scale mode from the chosen handling and switches the grid on for several pages per sheet.
 * GridCount answers from the stored grid, while PresetGrid only works out a grid for its caller
 * and stores nothing.
 */
#include "print-mail/PrintSettings.h"

// Copies field by field, so a field without a line here keeps this job's own value.
void PrintSettings::CopyFrom(const PrintSettings& other) {
    copiesGiven = other.copiesGiven;
    collateGiven = other.collateGiven;
    gridGiven = other.gridGiven;
    copies = other.copies;
    collate = other.collate;
    monochrome = other.monochrome;
    autoCenter = other.autoCenter;
    autoRotate = other.autoRotate;
    pageBorder = other.pageBorder;
    grayscale = other.grayscale;
    printToFile = other.printToFile;
    cutMarks = other.cutMarks;
    tileLabels = other.tileLabels;
    printAsImage = other.printAsImage;
    duplex = other.duplex;
    rotationChoice = other.rotationChoice;
    rotation = other.rotation;
    oddEven = other.oddEven;
    scaleMode = other.scaleMode;
    pageOrder = other.pageOrder;
    orientation = other.orientation;
    printWhat = other.printWhat;
    rangeKind = other.rangeKind;
    bookletSubset = other.bookletSubset;
    bookletBinding = other.bookletBinding;
    paperSize = other.paperSize;
    paperChosen = other.paperChosen;
    columns = other.columns;
    rows = other.rows;
    gridPreset = other.gridPreset;
    posterColumns = other.posterColumns;
    posterRows = other.posterRows;
    previewTileColumns = other.previewTileColumns;
    previewTileRows = other.previewTileRows;
    tileOnlyLargePages = other.tileOnlyLargePages;
    offsetX = other.offsetX;
    offsetY = other.offsetY;
}

PrintPageEntry& PrintSettings::AppendPage(int pageIndex) {
    PrintPageEntry entry;
    entry.pageIndex = pageIndex;
    pages.push_back(entry);
    // The reference is valid only until the page list changes again.
    return pages.back();
}

// The position must lie between 0 and the list's size, where the size itself appends. Later
// entries move up by one, and earlier references into the list may become invalid.
PrintPageEntry& PrintSettings::InsertBlank(int position) {
    PrintPageEntry entry;
    entry.pageIndex = -1;
    return *pages.insert(pages.begin() + position, entry);
}

int PrintSettings::GridCount(int what) const {
    // With the grid off a sheet is a single cell, so each question gets 1. A switch value other
    // than 0 or 1 gets 0.
    if (gridOn == 0)
        return 1;
    if (gridOn != 1)
        return 0;
    switch (what) {
    case kGridColumns: return columns;
    case kGridRows: return rows;
    case kGridCells: return columns * rows;
    default: return 0;
    }
}

void PrintSettings::SetHandling(int mode) {
    handling = mode;
    // The choice itself stays in handling, while scaleMode becomes fit, so code that reads
    // scaleMode never gets kHandlingMultiple from here.
    if (mode == kHandlingMultiple) {
        gridOn = 1;
        scaleMode = kHandlingFit;
    } else {
        scaleMode = mode;
    }
}

bool PrintSettings::ChoosePaperApplies() const {
    // Multiple, custom scale, poster and booklet answer false even when the choice is set.
    return (handling == kHandlingActualSize || handling == kHandlingFit || handling == kHandlingShrink) &&
           choosePaperBySize != 0;
}

void PrintSettings::PresetGrid(int on, int preset, int* columnsOut, int* rowsOut) const {
    if (on == 0) {
        *columnsOut = 1;
        *rowsOut = 1;
        return;
    }
    switch (preset) {
    case 0:
        *columnsOut = paperTurned == 1 ? 1 : 2;
        *rowsOut = paperTurned == 1 ? 2 : 1;
        break;
    case 1: *columnsOut = *rowsOut = 2; break;
    case 2:
        *columnsOut = orientation == 1 ? 2 : 3;
        *rowsOut = orientation == 1 ? 3 : 2;
        break;
    case 3: *columnsOut = *rowsOut = 3; break;
    case 4: *columnsOut = *rowsOut = 4; break;
    case 5:
        *columnsOut = columns;
        *rowsOut = rows;
        break;
    // An unknown preset writes nothing, so the caller's variables keep their earlier values.
    default: break;
    }
}

int PrintSettings::MapRotation(int rotation, int choice) {
    // Values outside 0 to 3 come back unchanged, even for the reset choice.
    if (rotation < 0 || rotation > 3)
        return rotation;
    switch (choice) {
    case 0: return 0;
    // Quarter turns wrap round: 3 turned right becomes 0.
    case 1: return (rotation + 1) % 4;
    // Adding 3 is one turn back without a negative remainder: 0 turned left becomes 3.
    case 2: return (rotation + 3) % 4;
    default: return rotation;
    }
}
