// PrintSettings: every choice of one print job, the page list those choices produce and the
// printer metrics the layout needs. Plain data with a few operations; never stored on disk.
#pragma once

#include <vector>

// One position of the page list.
struct PrintPageEntry {
    int pageIndex = 0;       // zero-based page of the document; -1 marks a blank cell
    int sheet = 0;           // the sheet the entry prints on
    int onPreviewSheet = 0;  // belongs to the sheet the preview shows
    int included = 0;        // printed and shown
    float height = 0;        // page size in points after rotation
    float width = 0;
    double previewScale = 1.0;
    double scale = 1.0;
    int quarterTurns = 0;
    int tileColumns = 0;  // poster tiles of this page
    int tileRows = 0;
    int firstTile = 0;  // index of the page's first tile among all tiles of the job
    int tiled = 1;      // printed as tiles, not on one sheet

    bool IsBlank() const { return pageIndex < 0; }
};

// PrintSettings::handling and scaleMode.
enum PrintHandling : int {
    kHandlingActualSize = 0,
    kHandlingFit = 1,
    kHandlingShrink = 2,
    kHandlingMultiple = 3,
    kHandlingCustomScale = 4,
    kHandlingPoster = 5,
    kHandlingBooklet = 6,
};

// PrintSettings::rangeKind.
enum PrintRangeKind : int {
    kRangeAll = 0,
    kRangeCurrentView = 1,
    kRangeCurrentPage = 2,
    kRangeCustom = 3,
    kRangeAllPages = 4,
};

// The sheets one pass prints: all; the front sides (sheets 1, 3, 5, ... in order); the back
// sides (..., 6, 4, 2, the last first, so that the turned stack takes them in order).
enum SheetSide : int { kAllSheets = 0, kFrontSides = 1, kBackSides = 2 };

// PrintSettings::GridCount questions.
enum GridQuestion : int { kGridColumns = 0, kGridRows = 1, kGridCells = 2 };

struct PrintSettings {
    int copiesGiven = 0;
    int collateGiven = 0;
    int gridGiven = 0;
    int copies = 1;
    int collate = 0;
    std::vector<PrintPageEntry> pages;
    int monochrome = 0;
    int reverse = 0;
    int autoCenter = 1;
    int autoRotate = 1;
    int pageBorder = 0;
    int grayscale = 0;
    int choosePaperBySize = 0;
    int printToFile = 0;
    int jobState = 0;
    int isClosedFile = 0;
    int cutMarks = 0;
    int tileLabels = 0;
    int printAsImage = 0;
    int duplex = 1;
    // Both sides on a printer that prints one: the job goes out in two passes and the user
    // turns the stack between them, over the long (2) or the short edge (3); 0 one side.
    int bothSidesByHand = 0;
    int sheetSide = 0;  // the sheets a pass prints: a SheetSide
    int rotationChoice = 0;
    int rotation = 0;
    int gridOn = 0;
    int oddEven = 0;  // 0 all, 1 odd page numbers only, 2 even page numbers only
    int scaleMode = kHandlingFit;
    int lastHandling = kHandlingFit;
    int pageOrder = 0;    // 0 horizontal, 1 horizontal reversed, 2 vertical, 3 vertical reversed
    int orientation = 1;  // 1 portrait, 2 landscape
    int printWhat = 1;    // 0 document, 1 and markups, 2 and stamps, 3 form fields only
    int rangeKind = kRangeAll;
    int bookletSubset = 0;   // 0 both sides, 1 front sides only, 2 back sides only
    int bookletBinding = 1;  // 1 left, 0 right
    int paperSize = 9;
    int paperChosen = 0;  // 1: paperSize (or the page's paper) replaces the printer's own paper
    int previewSheet = 0;
    int pageCount = 0;
    int previewFirst = 0;
    int columns = 2;
    int rows = 2;
    int gridPreset = 5;
    int posterColumns = 1;
    int posterRows = 1;
    int previewTileColumns = 0;
    int previewTileRows = 0;
    int tileOnlyLargePages = 0;
    int previewTileState[4] = {-1, -1, -1, -1};
    int offsetX = 0;  // printer's unprintable margin, device pixels
    int offsetY = 0;
    int useProgressDialog = 1;
    int paperTurned = 0;
    int dpiX = 0;
    int dpiY = 0;
    int screenDpiX = 0;
    int screenDpiY = 0;
    int paperHeight = 0;  // physical paper size, device pixels
    int paperWidth = 0;
    float gap = 0.2f;  // inches between grid cells
    float marginX = 0.02f;
    float marginY = 0.02f;
    double overlap = 0.005;  // poster tile overlap, inches
    double previewZoom = 1.0;
    double scale = 1.0;
    int allowMarkups = 1;
    int handling = kHandlingFit;
    int sizeMode = kHandlingFit;
    int handlingTab = -1;
    int previewCell[2] = {-1, -1};

    // Copies the choices a batch carries from its first job; the page list, the device
    // metrics, the preview state, scale, overlap, handling and grid switch stay.
    void CopyFrom(const PrintSettings& other);
    void ClearPages() { pages.clear(); }
    PrintPageEntry& AppendPage(int pageIndex);
    PrintPageEntry& InsertBlank(int position);
    int GridCount(int what) const;
    void SetHandling(int mode);
    bool ChoosePaperApplies() const;
    void PresetGrid(int on, int preset, int* columnsOut, int* rowsOut) const;

    // choice 0 resets, 1 turns right, 2 turns left.
    static int MapRotation(int rotation, int choice);
};
