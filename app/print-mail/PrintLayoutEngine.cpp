/*
 * Turns a job's page list and settings into print geometry in two stages. Prepare rewrites the
 * caller's settings and page entries in place: grid, order, sizes, turns, poster tiles and finally
 * scales, with later steps reading what earlier ones stored. The const queries then work from
 * those entries: SheetCount and EntriesOfSheet tell what goes on a sheet, PageRect and TileRect
 * where it lands. A query made before Prepare, or after a settings change without it, still sees
 * the old scales, sheets and tile numbers.
 */
#include "print-mail/PrintLayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The band cut marks and tile labels take on each side of a poster tile, inches.
constexpr double kMarkBand = 0.2;
// A double on purpose: it keeps the divisions in floating point until the final cast to whole
// pixels.
constexpr double kPointsPerInch = 72.0;

// Rounds up, because a partly filled last tile still takes a sheet: 6600 over 5100 is 1.29 and
// gives 2. A step of zero or less means margins, marks and overlap use up the sheet; 1 is returned
// then instead of dividing.
int CeilDiv(double value, double step) {
    if (step <= 0)
        return 1;
    return static_cast<int>(std::ceil(value / step));
}

}  // namespace

PrintLayoutEngine::PrintLayoutEngine(PrintSettings& settings, const std::vector<PrintPageSize>& pageSizes)
    : settings_(settings), pageSizes_(pageSizes) {}

// Truncates toward zero, so 595 points at 600 dpi, 4958.33, become 4958 pixels. The tile count and
// the rectangles both go through here and so agree on a page's size.
int PrintLayoutEngine::Px(float points, int dpi) const { return static_cast<int>(dpi * points / kPointsPerInch); }

// Cut marks and labels share one band, so either of them reserves it and having both costs no
// extra room.
bool PrintLayoutEngine::HasMarks() const { return settings_.cutMarks != 0 || settings_.tileLabels != 0; }

// The order matters: ComputePageSizes resets width, height and turns that AutoRotate then changes,
// tiles are counted from those sizes, and ComputeScales reads the tiled flag set while counting.
// In booklet mode the page list must arrive in reading order, because a list that is already
// imposed would be shuffled again.
void PrintLayoutEngine::Prepare() {
    PrintSettings& s = settings_;
    // The grid follows the handling: several pages to a sheet and booklets lay pages out in
    // cells, every other mode prints one page (or one tile) per sheet.
    if (s.handling == kHandlingBooklet) {
        s.gridOn = 1;
        s.columns = 2;
        s.rows = 1;
        s.pageOrder = 0;
        // Finalize checks this to leave out its own odd/even pass, since OrderBooklet does that
        // filtering before it pairs pages. ComputeScales also reads it and fits the pages to their
        // half of the sheet.
        s.scaleMode = kHandlingBooklet;
        OrderBooklet(2);
    } else {
        s.gridOn = s.handling == kHandlingMultiple ? 1 : 0;
    }
    Finalize();
    ComputePageSizes();
    AutoRotate();
    if (s.scaleMode == kHandlingPoster)
        ComputePosterTiles();
    ComputeScales();
}

// Setting 1 keeps odd page numbers and 2 keeps even ones; other values leave the list alone. With
// indexes 0 to 4, setting 1 keeps 0, 2, 4 and setting 2 keeps 1, 3. A second pass over the same
// list removes nothing more.
void PrintLayoutEngine::ApplyOddEven() {
    if (settings_.oddEven != 1 && settings_.oddEven != 2)
        return;
    // Odd page numbers are even indexes.
    const int dropRemainder = settings_.oddEven == 1 ? 1 : 0;
    std::erase_if(settings_.pages, [dropRemainder](const PrintPageEntry& entry) {
        // Blanks have no page number to test and stay as fillers.
        return !entry.IsBlank() && entry.pageIndex % 2 == dropRemainder;
    });
}

// Reorders the list so that consecutive pairs are the left and right halves of one sheet side.
// Eight pages, indexes 0 to 7, become 7 0, 1 6, 5 2, 3 4 with left binding and 0 7, 6 1, 2 5, 4 3
// with the other binding.
void PrintLayoutEngine::OrderBooklet(int mode) {
    if (mode != 1 && mode != 2)
        return;
    PrintSettings& s = settings_;
    // Filtering has to come before padding and pairing; dropping pages afterwards would break up
    // the pairs.
    if (s.rangeKind == kRangeAll || s.rangeKind == kRangeCustom)
        ApplyOddEven();
    std::vector<PrintPageEntry>& pages = s.pages;
    if (pages.empty())
        return;
    if (pages.size() == 1) {
        // A lone page is not padded to four. It shares one side with a blank, which goes first for
        // left binding so that the page falls on the right half, as a front cover does.
        s.InsertBlank(s.bookletBinding == 0 ? 1 : 0);
        return;
    }
    // A folded sheet carries four pages, two on each side, so the list is filled up at the end: 5
    // pages become 8.
    while (pages.size() % 4 != 0)
        s.InsertBlank(static_cast<int>(pages.size()));

    // The pairs are drawn from both ends of the original order while the list itself is rebuilt,
    // hence the copy.
    const std::vector<PrintPageEntry> copy = pages;
    pages.clear();
    size_t low = 0;
    size_t high = copy.size() - 1;
    // Left binding starts with the highest page (the back cover beside the front cover).
    bool highFirst = s.bookletBinding != 0;
    // The size is a multiple of four, so the two indexes cross without meeting and no page is left
    // over. With at least four pages, high stops at 1 or above and the unsigned index cannot wrap.
    while (low < high) {
        if (highFirst) {
            pages.push_back(copy[high--]);
            pages.push_back(copy[low++]);
        } else {
            pages.push_back(copy[low++]);
            pages.push_back(copy[high--]);
        }
        // The back of a sheet is seen mirrored against its front, so the half that takes the
        // higher page changes with each side.
        highFirst = !highFirst;
    }
    // Sides alternate front, back; the last pair is a back side.
    if (s.bookletSubset == 1 || s.bookletSubset == 2) {
        const size_t pairs = pages.size() / 2;
        std::vector<PrintPageEntry> kept;
        for (size_t pair = 0; pair < pairs; ++pair) {
            // Counted from the end, where the last pair is a back. Eight pages make 4 pairs: 0 and
            // 2 are fronts, 1 and 3 are backs.
            const bool back = (pairs - 1 - pair) % 2 == 0;
            if ((s.bookletSubset == 1 && !back) || (s.bookletSubset == 2 && back)) {
                kept.push_back(pages[pair * 2]);
                kept.push_back(pages[pair * 2 + 1]);
            }
        }
        pages = kept;
    }
}

// Filters, reverses and flags the list. It must run before sheet numbers are given out, because
// both filtering and reversal move entries to other positions.
void PrintLayoutEngine::Finalize() {
    PrintSettings& s = settings_;
    if ((s.rangeKind == kRangeAll || s.rangeKind == kRangeCustom || s.rangeKind == kRangeAllPages) &&
        s.scaleMode != kHandlingBooklet)
        ApplyOddEven();
    // Pages per sheet, held at 1 or more since it is used as a divisor below.
    const int n = std::max(1, s.GridCount(kGridCells));
    // The flag guards against a second call turning an already reversed list back;
    // MarkPageListChanged arms it again when the list is rebuilt.
    if (s.reverse && pageListChanged_) {
        // Whole sheets are swapped, so the last one must be full first. With two pages to a sheet,
        // A B C becomes A B C blank and then C blank A B: the sheets change places while the order
        // inside each one stays.
        while (s.pages.size() % n != 0)
            s.InsertBlank(static_cast<int>(s.pages.size()));
        const size_t sheets = s.pages.size() / n;
        for (size_t k = 0; k < sheets / 2; ++k)
            std::swap_ranges(s.pages.begin() + k * n, s.pages.begin() + (k + 1) * n,
                             s.pages.begin() + (sheets - 1 - k) * n);
        pageListChanged_ = false;
    }
    for (size_t i = 0; i < s.pages.size(); ++i) {
        const int position = static_cast<int>(i);
        // The preview shows the n positions from previewFirst on; with previewFirst 4 and n 4
        // these are positions 4 to 7.
        s.pages[i].onPreviewSheet = position >= s.previewFirst && position < s.previewFirst + n ? 1 : 0;
        s.pages[i].included = 1;
    }
}

// Takes sizes afresh from the source list, which undoes swaps left by an earlier AutoRotate.
// Blanks, and indexes beyond the size list, are skipped and keep the values they had.
void PrintLayoutEngine::ComputePageSizes() {
    PrintSettings& s = settings_;
    const int n = std::max(1, s.GridCount(kGridCells));
    const int sheets = static_cast<int>((s.pages.size() + n - 1) / n);
    for (size_t i = 0; i < s.pages.size(); ++i) {
        PrintPageEntry& entry = s.pages[i];
        if (entry.IsBlank() || entry.pageIndex >= static_cast<int>(pageSizes_.size()))
            continue;
        const PrintPageSize& size = pageSizes_[static_cast<size_t>(entry.pageIndex)];
        entry.quarterTurns = s.rotation;
        // An odd number of quarter turns exchanges width and height; a half turn leaves them as
        // they are.
        const bool turned = s.rotation % 2 != 0;
        entry.width = turned ? size.height : size.width;
        entry.height = turned ? size.width : size.height;
        entry.sheet = std::min(static_cast<int>(i) / n, sheets);
    }
}

// Turns pages whose shape runs against the cell they go into. An explicit rotation takes
// precedence, and posters are left out because their pages are cut up, not fitted to a cell.
void PrintLayoutEngine::AutoRotate() {
    PrintSettings& s = settings_;
    if (!s.autoRotate || s.rotation != 0 || s.scaleMode == kHandlingPoster)
        return;
    // The cell's shape decides, not the sheet's: paper of 7016 by 4960 pixels is wide, but its two
    // side-by-side cells of 3508 by 4960 are tall. A square cell counts as wide, and a square page
    // is left alone.
    const bool tall = s.gridOn ? s.paperHeight / std::max(1, s.rows) > s.paperWidth / std::max(1, s.columns)
                               : s.paperHeight > s.paperWidth;
    for (PrintPageEntry& entry : s.pages) {
        if (entry.IsBlank())
            continue;
        if ((tall && entry.width > entry.height) || (!tall && entry.height > entry.width)) {
            std::swap(entry.width, entry.height);
            entry.quarterTurns = 3;
        }
    }
}

// Works out how many tiles across and down one page needs. The first tile covers the usable width
// and each further one adds that width less the overlap, hence the overlap is subtracted above and
// below the division. Without margins or marks, 9900 pixels on 5100 pixel paper take 2 columns; an
// overlap of 600 makes it 9300 / 4500 = 2.07, so 3.
void PrintLayoutEngine::CountPosterTiles(PrintPageEntry& entry, int sheetW, int sheetH) const {
    const PrintSettings& s = settings_;
    const int marginX = 2 * s.offsetX;
    const int marginY = 2 * s.offsetY;
    const double pageW = Px(entry.width, s.dpiX);
    const double pageH = Px(entry.height, s.dpiY);
    double scaledW = pageW * s.scale;
    double scaledH = pageH * s.scale;
    entry.tiled = 1;
    // The test uses the unscaled page. One that fits the printable area keeps its own size, and
    // the cleared flag makes ComputeScales give it 1.0 in place of the poster scale.
    if (s.tileOnlyLargePages && pageW <= sheetW - marginX && pageH <= sheetH - marginY) {
        scaledW = pageW;
        scaledH = pageH;
        entry.tiled = 0;
    }
    const double overlapPoints = ConvertUnit(s.overlap, 1, 0);
    const int overlapX = static_cast<int>(s.dpiX * overlapPoints / kPointsPerInch);
    const int overlapY = static_cast<int>(s.dpiY * overlapPoints / kPointsPerInch);
    const int band = HasMarks() ? 1 : 0;
    const double bandX = s.dpiX * kMarkBand * 2 * band;
    const double bandY = s.dpiY * kMarkBand * 2 * band;
    int columns = 1;
    int rows = 1;
    // A page no larger than the overlap in one direction would leave nothing to divide, so the
    // overlap is then ignored both ways.
    if (overlapX < scaledW && overlapY < scaledH) {
        columns = CeilDiv(scaledW - overlapX, sheetW - marginX - bandX - overlapX);
        rows = CeilDiv(scaledH - overlapY, sheetH - marginY - bandY - overlapY);
    } else {
        columns = CeilDiv(scaledW, sheetW - marginX - bandX);
        rows = CeilDiv(scaledH, sheetH - marginY - bandY);
    }
    entry.tileColumns = std::max(1, columns);
    entry.tileRows = std::max(1, rows);
}

// Numbers the tiles continuously through the job: a page of 2 by 2 tiles starts at 0 and the next
// one at 4. EntriesOfSheet, PageRect and TileRect rely on these ranges not overlapping. Blanks
// take no number.
void PrintLayoutEngine::ComputePosterTiles() {
    PrintSettings& s = settings_;
    int firstTile = 0;
    for (PrintPageEntry& entry : s.pages) {
        if (entry.IsBlank())
            continue;
        CountPosterTiles(entry, s.paperWidth, s.paperHeight);
        entry.firstTile = firstTile;
        firstTile += entry.tileColumns * entry.tileRows;
        // Overwritten for each page, so after the loop the settings hold the grid of the last page
        // that is not blank.
        s.posterColumns = entry.tileColumns;
        s.posterRows = entry.tileRows;
    }
}

void PrintLayoutEngine::ComputeScales() {
    PrintSettings& s = settings_;
    for (PrintPageEntry& entry : s.pages) {
        if (!entry.included || entry.IsBlank())
            continue;
        switch (s.scaleMode) {
        case kHandlingActualSize: entry.scale = 1.0; break;
        case kHandlingFit:
        case kHandlingShrink:
        case kHandlingBooklet: entry.scale = FitScale(entry); break;
        case kHandlingPoster: entry.scale = entry.tiled ? s.scale : 1.0; break;
        default: entry.scale = s.scale; break;
        }
    }
}

// Finds the largest scale at which the page fits one cell, after taking off the gaps between cells
// and the margin and offset on both sides. With nothing reserved, 4800 pixels in two columns leave
// 2400, and a page 5100 wide gets about 0.47. A page under one pixel, or reserves larger than the
// paper, give 0.
double PrintLayoutEngine::FitScale(const PrintPageEntry& entry) const {
    const PrintSettings& s = settings_;
    const int c = std::max(1, s.GridCount(kGridColumns));
    const int r = std::max(1, s.GridCount(kGridRows));
    const int reserveX =
        static_cast<int>(s.dpiX * s.gap) * (c - 1) + (static_cast<int>(s.dpiX * s.marginX) + s.offsetX) * 2;
    const int reserveY =
        static_cast<int>(s.dpiY * s.gap) * (r - 1) + (static_cast<int>(s.dpiY * s.marginY) + s.offsetY) * 2;
    const int pageW = Px(entry.width, s.dpiX);
    const int pageH = Px(entry.height, s.dpiY);
    if (pageW <= 0 || pageH <= 0)
        return 0;
    double sx = static_cast<double>(s.paperWidth - reserveX) / c / pageW;
    double sy = static_cast<double>(s.paperHeight - reserveY) / r / pageH;
    if (sx < 0 || sy < 0)
        sx = sy = 0;
    double result = std::min(sx, sy);
    // Shrinking may reduce a page but not enlarge it.
    if (s.scaleMode == kHandlingShrink)
        result = std::min(result, 1.0);
    return result;
}

int PrintLayoutEngine::SheetCount() const {
    const PrintSettings& s = settings_;
    // Tested before the range, since even a single current page can spread over several tiles.
    if (s.scaleMode == kHandlingPoster) {
        int tiles = 0;
        for (const PrintPageEntry& entry : s.pages) {
            if (!entry.IsBlank())
                tiles += entry.tileColumns * entry.tileRows;
        }
        return tiles;
    }
    if (s.pages.empty())
        return 0;
    if (s.rangeKind == kRangeCurrentView || s.rangeKind == kRangeCurrentPage)
        return 1;
    const int n = std::max(1, s.GridCount(kGridCells));
    // Rounds up: 5 pages at 4 to a sheet need 2 sheets.
    return static_cast<int>((s.pages.size() + n - 1) / n);
}

// For posters the sheet number is a running tile number, and at most one page's range contains it.
// In the other modes the sheet holds a block of n consecutive positions, cut short at the end of
// the list; blanks are returned too, and PageRect gives them an empty rectangle.
std::vector<int> PrintLayoutEngine::EntriesOfSheet(int sheet) const {
    const PrintSettings& s = settings_;
    std::vector<int> positions;
    if (s.scaleMode == kHandlingPoster) {
        for (size_t i = 0; i < s.pages.size(); ++i) {
            const PrintPageEntry& entry = s.pages[i];
            if (entry.included && !entry.IsBlank() && sheet >= entry.firstTile &&
                sheet < entry.firstTile + entry.tileColumns * entry.tileRows) {
                positions.push_back(static_cast<int>(i));
                break;
            }
        }
        return positions;
    }
    const int n = std::max(1, s.GridCount(kGridCells));
    for (int i = sheet * n; i < (sheet + 1) * n && i < static_cast<int>(s.pages.size()); ++i) {
        if (s.pages[static_cast<size_t>(i)].included)
            positions.push_back(i);
    }
    return positions;
}

// Takes the greatest scaled width and height separately, so they may come from different pages,
// and rounds them to whole points before converting. It needs the scales from ComputeScales.
void PrintLayoutEngine::CellSize(int sheet, int* width, int* height) const {
    const PrintSettings& s = settings_;
    const int n = std::max(1, s.GridCount(kGridCells));
    // With the grid off, just the first position of the sheet is measured.
    const int last = s.gridOn ? (sheet + 1) * n : sheet * n + 1;
    double maxW = 0;
    double maxH = 0;
    for (int i = sheet * n; i < last && i < static_cast<int>(s.pages.size()); ++i) {
        const PrintPageEntry& entry = s.pages[static_cast<size_t>(i)];
        maxW = std::max(maxW, entry.width * entry.scale);
        maxH = std::max(maxH, entry.height * entry.scale);
    }
    *width = static_cast<int>(std::floor(maxW + 0.5) * s.dpiX / kPointsPerInch);
    *height = static_cast<int>(std::floor(maxH + 0.5) * s.dpiY / kPointsPerInch);
}

// Orders 0 and 1 fill row by row, 2 and 3 column by column; odd values run from right to left. In
// a grid of 3 columns and 2 rows, position 3 falls in column 0, 2, 1 and 1 for orders 0 to 3.
// Positions on later sheets wrap round to the same cells.
int PrintLayoutEngine::CellColumn(int position) const {
    const int c = std::max(1, settings_.GridCount(kGridColumns));
    const int r = std::max(1, settings_.GridCount(kGridRows));
    const int p = std::abs(position) % (c * r);
    switch (settings_.pageOrder) {
    case 0: return p % c;
    case 1: return c - 1 - p % c;
    case 2: return p / r;
    case 3: return c - 1 - p / r;
    default: return 0;
    }
}

// Reversal affects columns alone, so the orders share their row formula in pairs. This must stay
// in step with CellColumn, or two pages would land in one cell.
int PrintLayoutEngine::CellRow(int position) const {
    const int c = std::max(1, settings_.GridCount(kGridColumns));
    const int r = std::max(1, settings_.GridCount(kGridRows));
    const int p = std::abs(position) % (c * r);
    switch (settings_.pageOrder) {
    case 0:
    case 1: return p / c;
    case 2:
    case 3: return p % r;
    default: return 0;
    }
}

// Halves the room left after margins, gaps and the whole grid of cells. PageRect adds the result
// on top of the margin. It turns negative when the grid is larger than that room.
void PrintLayoutEngine::GridOffset(int sheet, int* x, int* y) const {
    *x = 0;
    *y = 0;
    const PrintSettings& s = settings_;
    if (!s.autoCenter)
        return;
    const int c = std::max(1, s.GridCount(kGridColumns));
    const int r = std::max(1, s.GridCount(kGridRows));
    int cellW = 0;
    int cellH = 0;
    CellSize(sheet, &cellW, &cellH);
    *x = (s.paperWidth - (static_cast<int>(s.dpiX * s.marginX) + s.offsetX) * 2 -
          static_cast<int>(s.dpiX * s.gap) * (c - 1) - cellW * c) /
         2;
    *y = (s.paperHeight - (static_cast<int>(s.dpiY * s.marginY) + s.offsetY) * 2 -
          static_cast<int>(s.dpiY * s.gap) * (r - 1) - cellH * r) /
         2;
}

PrintRect PrintLayoutEngine::PageRect(int position, int tile) const {
    const PrintSettings& s = settings_;
    const PrintPageEntry& entry = s.pages[static_cast<size_t>(position)];
    if (entry.IsBlank())
        return {};
    if (s.scaleMode == kHandlingPoster) {
        // Tiles run row by row from the page's first one: with 3 columns, the fifth tile has k = 4
        // and lies in row 1, column 1.
        const int k = tile - entry.firstTile;
        const int columns = std::max(1, entry.tileColumns);
        const int row = k / columns;
        const int column = k % columns;
        int x0 = 0;
        int y0 = 0;
        PosterOffset(position, &x0, &y0);
        const int markX = HasMarks() ? static_cast<int>(s.dpiX * kMarkBand) : 0;
        const int markY = HasMarks() ? static_cast<int>(s.dpiY * kMarkBand) : 0;
        PrintRect clip;
        // The first column starts where the page itself starts; later ones are filled from the
        // edge of the mark band.
        clip.left = column == 0 ? x0 : markX;
        clip.top = row == 0 ? y0 : markY;
        clip.right = s.paperWidth - 2 * s.offsetX - markX;
        clip.bottom = s.paperHeight - 2 * s.offsetY - markY;
        return clip;
    }
    int ox = 0;
    int oy = 0;
    GridOffset(entry.sheet, &ox, &oy);
    const int w = Px(entry.width, s.dpiX);
    const int h = Px(entry.height, s.dpiY);
    const double scale = entry.scale;
    int cellW = 0;
    int cellH = 0;
    CellSize(entry.sheet, &cellW, &cellH);
    int left =
        static_cast<int>(s.dpiX * s.marginX) + CellColumn(position) * (cellW + static_cast<int>(s.dpiX * s.gap)) + ox;
    int top =
        static_cast<int>(s.dpiY * s.marginY) + CellRow(position) * (cellH + static_cast<int>(s.dpiY * s.gap)) + oy;
    const double centreX = (cellW - scale * w) / 2;
    const double centreY = (cellH - scale * h) / 2;
    // The page is centred in a cell that may have been sized by a larger neighbour; less than one
    // pixel of slack is ignored.
    if (centreX >= 1)
        left += static_cast<int>(centreX);
    if (centreY >= 1)
        top += static_cast<int>(centreY);
    return {left, top, static_cast<int>(scale * w + left), static_cast<int>(scale * h + top)};
}

// Gives the page's top-left corner on the first tile. PageRect and TileRect both use it, so the
// clip and the page content stay aligned.
void PrintLayoutEngine::PosterOffset(int position, int* x, int* y) const {
    const PrintSettings& s = settings_;
    const bool marks = HasMarks();
    const int markX = marks ? static_cast<int>(s.dpiX * kMarkBand) : 0;
    const int markY = marks ? static_cast<int>(s.dpiY * kMarkBand) : 0;
    *x = markX;
    *y = markY;
    if (!s.autoCenter)
        return;
    const PrintPageEntry& entry = s.pages[static_cast<size_t>(position)];
    const double scale = entry.scale;
    const int u = std::max(1, entry.tileColumns);
    const int v = std::max(1, entry.tileRows);
    const int contentW =
        static_cast<int>(std::floor(std::max(entry.width * scale, 0.0) + 0.5) * s.dpiX / kPointsPerInch);
    const int contentH =
        static_cast<int>(std::floor(std::max(entry.height * scale, 0.0) + 0.5) * s.dpiY / kPointsPerInch);
    const int c = std::max(1, s.GridCount(kGridColumns));
    const int r = std::max(1, s.GridCount(kGridRows));
    const int reserveX = static_cast<int>(s.dpiX * s.gap) * (c - 1) + static_cast<int>(s.dpiX * s.marginX) * 2;
    const int reserveY = static_cast<int>(s.dpiY * s.gap) * (r - 1) + static_cast<int>(s.dpiY * s.marginY) * 2;
    const double overlapPoints = ConvertUnit(s.overlap, 1, 0);
    const int overlapX = static_cast<int>(s.dpiX * overlapPoints / kPointsPerInch);
    const int overlapY = static_cast<int>(s.dpiY * overlapPoints / kPointsPerInch);
    const double bandX = marks ? s.dpiX * kMarkBand * u : 0;
    const double bandY = marks ? s.dpiY * kMarkBand * v : 0;
    // Treats the tiles as one joined surface, with shared overlaps counted once, and centres the
    // page on it. Two sheets of 5100 for a page of 9900, with no margins, overlap or marks, leave
    // 300 and an offset of 150.
    const double spareX =
        static_cast<double>(s.paperWidth) * u - (u - 1) * overlapX - 2.0 * s.offsetX * u - reserveX - contentW - bandX;
    const double spareY =
        static_cast<double>(s.paperHeight) * v - (v - 1) * overlapY - 2.0 * s.offsetY * v - reserveY - contentH - bandY;
    // The page never reaches into the band of the marks.
    *x = std::max(markX, static_cast<int>(spareX / 2));
    *y = std::max(markY, static_cast<int>(spareY / 2));
}

PrintRect PrintLayoutEngine::TileRect(int position, int tile) const {
    const PrintSettings& s = settings_;
    const PrintPageEntry& entry = s.pages[static_cast<size_t>(position)];
    const int k = tile - entry.firstTile;
    const int columns = std::max(1, entry.tileColumns);
    const int row = k / columns;
    const int column = k % columns;
    int x0 = 0;
    int y0 = 0;
    PosterOffset(position, &x0, &y0);
    const double overlapPoints = ConvertUnit(s.overlap, 1, 0);
    const int overlapX = static_cast<int>(s.dpiX * overlapPoints / kPointsPerInch);
    const int overlapY = static_cast<int>(s.dpiY * overlapPoints / kPointsPerInch);
    const int markX = HasMarks() ? static_cast<int>(s.dpiX * kMarkBand) : 0;
    const int markY = HasMarks() ? static_cast<int>(s.dpiY * kMarkBand) : 0;
    // Each column shifts the page left by the usable width less the overlap, so neighbouring tiles
    // repeat that strip. Continuing the case of 9900 on 5100, the offset of 150 gives the second
    // tile a left of -4950 and a right of 4950, which leaves 150 free at the far edge too.
    const int left = x0 - column * (s.paperWidth - (markX + s.offsetX) * 2 - overlapX);
    const int top = y0 - row * (s.paperHeight - (markY + s.offsetY) * 2 - overlapY);
    const double w = Px(entry.width, s.dpiX);
    const double h = Px(entry.height, s.dpiY);
    return {left, top, static_cast<int>(w * entry.scale + left), static_cast<int>(h * entry.scale + top)};
}

// Goes through inches, so a unit needs one factor each way: 25.4 millimetres are 1 inch and then
// 72 points. An unknown source unit gives 0, while an unknown target returns the inches.
double PrintLayoutEngine::ConvertUnit(double value, int from, int to) {
    double inches = 0;
    switch (from) {
    case 0: inches = value / 72; break;
    case 1: inches = value; break;
    case 2: inches = value / 2.54; break;
    case 3: inches = value / 6; break;
    case 4: inches = value / 25.4; break;
    default: return 0;
    }
    switch (to) {
    case 0: return inches * 72;
    case 2: return inches * 2.54;
    case 3: return inches * 6;
    case 4: return inches * 25.4;
    default: return inches;
    }
}
