// PrintLayoutEngine: turns a job's settings into the page list in print order and into
// rectangles in printer pixels: where each page lands on its sheet for the size modes, the
// several-pages grid and the booklet, and how a large page is cut into poster tiles.
//
// Units: page sizes in points; lengths of the settings in inches; rectangles in device
// pixels of the printer, relative to the printable area's top-left corner.
#pragma once

#include <vector>

#include "print-mail/PrintSettings.h"

struct PrintRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
};

// A page's size in points.
struct PrintPageSize {
    float width = 0;
    float height = 0;
};

class PrintLayoutEngine {
public:
    // Both must outlive the engine.
    PrintLayoutEngine(PrintSettings& settings, const std::vector<PrintPageSize>& pageSizes);

    // The preparation, in order: booklet imposition (booklet only), odd or even pages and
    // reversal, page sizes after rotation, auto-rotation, poster tiles (poster only), scales.
    void Prepare();

    // Imposes the booklet order when mode is 1 or 2.
    void OrderBooklet(int mode);
    void Finalize();
    void ComputePageSizes();
    void AutoRotate();
    // The poster tile count of every page, from the printer metrics.
    void ComputePosterTiles();
    void ComputeScales();

    // Sheets (or poster tiles) one copy prints.
    int SheetCount() const;
    // The list positions printed on sheet n (for posters: the position whose tiles hold n).
    std::vector<int> EntriesOfSheet(int sheet) const;

    double FitScale(const PrintPageEntry& entry) const;
    // Largest page of the sheet, in device pixels.
    void CellSize(int sheet, int* width, int* height) const;
    int CellColumn(int position) const;
    int CellRow(int position) const;
    void GridOffset(int sheet, int* x, int* y) const;
    // Where entry i lies on its sheet; for posters the clip rectangle of tile t.
    PrintRect PageRect(int position, int tile) const;
    // Where the whole page lies for poster tile t (mostly off the sheet).
    PrintRect TileRect(int position, int tile) const;
    void PosterOffset(int position, int* x, int* y) const;

    // Sets pageListChanged: the next Finalize applies reversal once.
    void MarkPageListChanged() { pageListChanged_ = true; }

    // value in unit from (0 points, 1 inches, 2 centimetres, 3 picas, 4 millimetres) to unit to.
    static double ConvertUnit(double value, int from, int to);

private:
    int Px(float points, int dpi) const;
    bool HasMarks() const;
    void ApplyOddEven();
    void CountPosterTiles(PrintPageEntry& entry, int sheetW, int sheetH) const;

    PrintSettings& settings_;
    const std::vector<PrintPageSize>& pageSizes_;
    bool pageListChanged_ = true;
};
