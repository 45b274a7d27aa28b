// The document layout's grid, placement, zoom and scrolling.
#include "implementation/viewer/document_layout.h"

#include <algorithm>
#include <cmath>

#include "implementation/viewer/inner_viewer.h"

namespace {

constexpr double kLargestCoordinate = 2147483648.0;

}  // namespace

DocumentLayout::DocumentLayout(InnerViewer* viewer) : viewer_(viewer) { OnPageCountChanged(); }

ViewState& DocumentLayout::State() const { return viewer_->State(); }

bool DocumentLayout::OneRow() const { return State().layoutMode == 0 || State().layoutMode == 2; }

// Stays at 1 or more, so it can be divided by even without pages: 4 columns asked for 3 pages give
// 3, and no pages give 1.
int DocumentLayout::Columns() const {
    if (!State().multiColumn)
        return 1;
    return std::max(1, std::min(State().columns, pageCount_));
}

int DocumentLayout::PageWidth(int pageIndex) const {
    const PageViewImpl* view = viewer_->LaidOutView(pageIndex);
    return view ? view->PixelWidth() : 0;
}

int DocumentLayout::PageHeight(int pageIndex) const {
    const PageViewImpl* view = viewer_->LaidOutView(pageIndex);
    return view ? view->PixelHeight() : 0;
}

int DocumentLayout::ClientWidth() const { return viewer_->ClientRect().x1; }
int DocumentLayout::ClientHeight() const { return viewer_->ClientRect().y1; }

int DocumentLayout::GetRowCount() {
    const int columns = Columns();
    if (pageCount_ == 0)
        return 1;
    int rows = (pageCount_ + columns - 1) / columns;
    // A cover leaves one slot empty, which takes a further row just when the pages fill their
    // rows: 4 pages in 2 columns go from 2 rows to 3, while 5 pages keep their 3.
    if (pageCount_ % columns == 0 && State().coverPage && State().multiColumn)
        ++rows;
    return rows;
}

void DocumentLayout::OnPageCountChanged() {
    pageCount_ = viewer_->CountPages();
    pageRow_.assign(static_cast<size_t>(pageCount_), 0);
    pageColumn_.assign(static_cast<size_t>(pageCount_), 0);
    currentPage_ = std::clamp(currentPage_, 0, std::max(0, pageCount_ - 1));
    gridDirty_ = true;
}

// Makes the grid again when it is marked dirty or its column or row count has changed. Page sizes
// and reading order don't show in those counts, so changing them has to set gridDirty_.
void DocumentLayout::EnsureGrid() {
    const int columns = Columns();
    const int rows = GetRowCount();
    if (!gridDirty_ && columns == gridColumns_ && rows == gridRows_)
        return;
    const ViewState& s = State();
    const bool cover = s.coverPage && s.multiColumn;
    for (int i = 0; i < pageCount_; ++i) {
        int k = s.rightToLeft ? pageCount_ - 1 - i : i;
        // With a cover, left to right, slot 0 stays empty: in 2 columns page 0 takes slot 1,
        // beside the gap, and pages 1 and 2 share row 1. The highest slot is then pageCount_,
        // which fits thanks to the extra row of GetRowCount.
        if (cover)
            k = s.rightToLeft ? pageCount_ - i : i + 1;
        pageRow_[static_cast<size_t>(i)] = k / columns;
        pageColumn_[static_cast<size_t>(i)] = k % columns;
    }
    rowHeights_.assign(static_cast<size_t>(rows), 0);
    columnWidths_.assign(static_cast<size_t>(columns), 0);
    for (int i = 0; i < pageCount_; ++i) {
        int& height = rowHeights_[static_cast<size_t>(pageRow_[static_cast<size_t>(i)])];
        int& width = columnWidths_[static_cast<size_t>(pageColumn_[static_cast<size_t>(i)])];
        height = std::max(height, PageHeight(i));
        width = std::max(width, PageWidth(i));
    }
    // Row heights of 800 and 600 give 0, 800 and 1400. The last entry is the total, and lets
    // RowTop be asked for the row after the last.
    cumulative_.assign(static_cast<size_t>(rows) + 1, 0.0);
    for (int r = 0; r < rows; ++r)
        cumulative_[static_cast<size_t>(r) + 1] =
            cumulative_[static_cast<size_t>(r)] + rowHeights_[static_cast<size_t>(r)];
    // Recorded before the scroll position is restored: GetDocHeight and ClampX call EnsureGrid
    // again and must find the grid up to date, or it would be built a second time.
    gridColumns_ = columns;
    gridRows_ = rows;
    gridDirty_ = false;
    visibleContent_ = fz_empty_irect;
    if (sizeAnchor_.kept) {
        sizeAnchor_.kept = false;
        // The view goes back to the same distance from the same row: with an offset of 50, a row
        // start that moves from 1000 to 1200 takes it from 1050 to 1250. At the end, ClampY turns
        // the document height into the last position.
        const double y = sizeAnchor_.atEnd ? GetDocHeight() : RowStart(sizeAnchor_.row) + sizeAnchor_.offset;
        scrollY_ = ClampY(y);
        scrollYf_ = static_cast<float>(scrollY_);
        scrollX_ = ClampX(scrollX_);
        scrollXf_ = static_cast<float>(scrollX_);
    }
}

double DocumentLayout::RowStart(int row) const {
    if (OneRow())
        return RowTop(row);
    return cumulative_[static_cast<size_t>(row)] * State().zoom + row * State().rowGap;
}

void DocumentLayout::OnPageSizeChanged() {
    // The grid as it stands is the one the view's position was taken in: the anchor is
    // taken there, once for a run of changes until the grid is made again.
    const bool gridValid = !cumulative_.empty() && gridRows_ == GetRowCount() &&
                           pageRow_.size() == static_cast<size_t>(pageCount_) && pageCount_ > 0;
    if (!sizeAnchor_.kept && gridValid) {
        // The row at the view's top, or the one row shown.
        int row = OneRow() ? CurrentRow() : 0;
        while (!OneRow() && row + 1 < gridRows_ && RowStart(row + 1) <= scrollY_)
            ++row;
        sizeAnchor_.row = row;
        sizeAnchor_.offset = scrollY_ - RowStart(sizeAnchor_.row);
        // Asks GridHeight, since GetDocHeight could make the grid again with the new sizes before
        // the anchor is taken. A view at 0 doesn't count as at the end, or a document that fits
        // its window would jump down once it grew.
        sizeAnchor_.atEnd = scrollY_ > 0 && scrollY_ >= GridHeight() - ClientHeight();
        sizeAnchor_.kept = true;
    }
    gridDirty_ = true;
}

// Works the zoom out again for the modes that follow page sizes; 1 and 2 don't, and 6 follows a
// rectangle. It waits for the first Relayout, and an unchanged zoom leaves the view unmarked.
void DocumentLayout::RefitZoom() {
    const ViewState& s = State();
    if (pageCount_ == 0 || !laidOutOnce_ || s.zoomMode < 3 || s.zoomMode == 6)
        return;
    const double zoom = ZoomFor(s.zoomMode, s.zoom, -1, -1, true);
    if (zoom == s.zoom)
        return;
    ApplyZoom(zoom);
    viewer_->MarkDirty(true);
}

int DocumentLayout::CurrentRow() const {
    if (currentPage_ < 0 || currentPage_ >= pageCount_)
        return 0;
    return pageRow_[static_cast<size_t>(currentPage_)];
}

// Gives the lowest page index in the row, which need not be the leftmost page right to left. A row
// that holds no page gets an estimate from its number.
int DocumentLayout::FirstPageOfRow(int row) const {
    for (int i = 0; i < pageCount_; ++i)
        if (pageRow_[static_cast<size_t>(i)] == row)
            return i;
    return std::clamp(row * Columns(), 0, std::max(0, pageCount_ - 1));
}

// Width at zoom 1 of the row's first columns, without the gaps. Asked with a column's own index it
// tells where that column starts, as in PageX; asked with Columns() it gives the whole row.
double DocumentLayout::RowWidth(int columns) const {
    if (pageCount_ == 0 || columns <= 0)
        return 0;
    const ViewState& s = State();
    if (s.layoutMode == 0)
        return PageWidth(currentPage_);
    const int row = CurrentRow();
    // These rows can have an empty slot. Adding up page widths would count it as 0 and shift the
    // other page over, so they use the column widths.
    const bool coverEdge = s.coverPage && (row == 0 || row == gridRows_ - 1);
    double width = 0;
    if (s.layoutMode == 2 && !coverEdge) {
        for (int i = 0; i < pageCount_; ++i)
            if (pageRow_[static_cast<size_t>(i)] == row && pageColumn_[static_cast<size_t>(i)] < columns)
                width += PageWidth(i);
        return width;
    }
    for (int c = 0; c < columns && c < static_cast<int>(columnWidths_.size()); ++c)
        width += columnWidths_[static_cast<size_t>(c)];
    return width;
}

double DocumentLayout::RowHeight() const {
    if (rowHeights_.empty())
        return 0;
    if (OneRow())
        return rowHeights_[static_cast<size_t>(CurrentRow())];
    return *std::max_element(rowHeights_.begin(), rowHeights_.end());
}

// Centres the row when it fits with its margins, and otherwise starts it after them. A row of 600
// in a client width of 1000 starts at 200.
int DocumentLayout::RowOffsetX() const {
    const ViewState& s = State();
    const int columns = Columns();
    const int w = static_cast<int>(RowWidth(columns) * s.zoom + (columns - 1) * s.sideMargin);
    if (w + 2 * (s.sideMargin + s.horizontalPageGap) < ClientWidth())
        return (ClientWidth() - w) / 2;
    return s.sideMargin + s.horizontalPageGap;
}

// The height left beside the content, or the plain margins when both don't fit. In a window of 800
// with margins of 30, a row of 500 gets 300, so its band fills the window; a row of 790 gets 30, a
// band of 820.
double DocumentLayout::Slack() const {
    const ViewState& s = State();
    const double content =
        OneRow() ? static_cast<int>(RowHeight() * s.zoom) : (gridRows_ - 1) * s.rowGap + cumulative_.back() * s.zoom;
    const double base = s.topMargin + s.rowGap + 2 * s.verticalPageGap;
    return ClientHeight() <= base + content ? base : ClientHeight() - content;
}

int DocumentLayout::TopOffset() const {
    const ViewState& s = State();
    const double base = s.topMargin + s.rowGap + 2 * s.verticalPageGap;
    const double slack = Slack();
    // Slack gives back this same sum when the content doesn't fit, so equality tells that case.
    // Otherwise half the slack goes above the content.
    if (slack == base)
        return s.topMargin + s.verticalPageGap;
    return static_cast<int>(static_cast<int>(slack) / 2 + 0.5);
}

double DocumentLayout::ColumnOrPageWidth(int pageIndex) const {
    if (OneRow())
        return PageWidth(pageIndex);
    return columnWidths_[static_cast<size_t>(pageColumn_[static_cast<size_t>(pageIndex)])];
}

// Left edge in the document, before scrolling. It reads the grid as it stands, so EnsureGrid must
// have run.
int DocumentLayout::PageX(int pageIndex) const {
    const ViewState& s = State();
    const double z = s.zoom;
    const int column = pageColumn_[static_cast<size_t>(pageIndex)];
    int inColumn = 0;
    if (!OneRow()) {
        const int page = static_cast<int>(PageWidth(pageIndex) * z);
        const int columnWidth = static_cast<int>(columnWidths_[static_cast<size_t>(column)] * z);
        // A page of 500 in a column of 600 moves by 50 in a single column, by 100 in column 0 of
        // two, and not at all in column 1.
        if (page < columnWidth) {
            if (Columns() == 1)
                inColumn = (columnWidth - page) / 2;
            else if (column % 2 == 0)  // facing pages meet at the spine
                inColumn = columnWidth - page;
        }
    }
    return static_cast<int>(RowWidth(column) * z + column * s.sideMargin + RowOffsetX() + inColumn);
}

int DocumentLayout::PageY(int pageIndex) const {
    const ViewState& s = State();
    const double z = s.zoom;
    const int row = pageRow_[static_cast<size_t>(pageIndex)];
    const int rowHeight = static_cast<int>(rowHeights_[static_cast<size_t>(row)] * z);
    const int pageHeight = static_cast<int>(PageHeight(pageIndex) * z);
    const int inRow = pageHeight < rowHeight ? (rowHeight - pageHeight) / 2 : 0;
    const double cum = cumulative_[static_cast<size_t>(row)] * z;
    if (OneRow())
        return static_cast<int>(cum + Slack() * row) + inRow + TopOffset();
    const double y = cum + row * s.rowGap + TopOffset() + inRow;
    return y > kLargestCoordinate ? 0 : static_cast<int>(y);
}

// Slack follows the current row's height, so changing currentPage_ can move the tops of the rows
// after the first. Row gridRows_ may be asked for and gives the end of the last band.
int DocumentLayout::RowTop(int row) const {
    return static_cast<int>(cumulative_[static_cast<size_t>(row)] * State().zoom + Slack() * row);
}

IntRect DocumentLayout::GetPageViewRect(int pageIndex) {
    if (pageIndex < 0 || pageIndex >= pageCount_)
        return {};
    EnsureGrid();
    const double z = State().zoom;
    // Kept in double so that a far page can be tested against the limit before it is narrowed to
    // int.
    const double left = static_cast<double>(PageX(pageIndex)) - scrollX_;
    const double top = static_cast<double>(PageY(pageIndex)) - scrollY_;
    const double right = left + static_cast<int>(PageWidth(pageIndex) * z);
    const double bottom = top + static_cast<int>(PageHeight(pageIndex) * z);
    for (double v : {left, top, right, bottom})
        if (std::fabs(v) > kLargestCoordinate)
            return {};
    return IntRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                   static_cast<int32_t>(bottom)};
}

// The page's cell with its share of the margins, in view coordinates. Unscrolled, two columns of
// 600 with an offset of 100 and a side margin of 10 give cells from 0 to 705 and from 705 to 1410,
// leaving no strip between them.
IntRect DocumentLayout::GetPageDocRect(int pageIndex) {
    if (pageIndex < 0 || pageIndex >= pageCount_)
        return {};
    EnsureGrid();
    const ViewState& s = State();
    const double z = s.zoom;
    const int row = pageRow_[static_cast<size_t>(pageIndex)];
    const int column = pageColumn_[static_cast<size_t>(pageIndex)];
    const int columns = Columns();
    const int x0 = RowOffsetX();
    const int y0 = TopOffset();
    const double rowHeight = rowHeights_[static_cast<size_t>(row)];
    const double cum = cumulative_[static_cast<size_t>(row)] * z;
    int top = 0;
    int height = 0;
    if (OneRow()) {
        top = static_cast<int>(cum + Slack() * row);
        height = static_cast<int>(rowHeight * z + 2 * y0);
    } else {
        top = static_cast<int>(cum + row * s.rowGap + y0) - (row > 0 ? s.topMargin / 2 : y0);
        height = static_cast<int>(rowHeight * z + s.topMargin);
        if (row == 0 || row == gridRows_ - 1)
            height += y0 - s.topMargin / 2;
    }
    const int left =
        static_cast<int>(RowWidth(column) * z + column * s.sideMargin + x0) - (column > 0 ? s.sideMargin / 2 : x0);
    int width = static_cast<int>(ColumnOrPageWidth(pageIndex) * z);
    if (columns == 1)
        width += 2 * x0;
    else if (column == 0 || column == columns - 1)
        width += s.sideMargin / 2 + x0;
    else
        width += s.sideMargin;
    return IntRect{left - scrollX_, top - scrollY_, left + width - scrollX_, top + height - scrollY_};
}

int DocumentLayout::GetDocWidth() {
    EnsureGrid();
    const ViewState& s = State();
    const int columns = Columns();
    return static_cast<int>(RowWidth(columns) * s.zoom + (columns - 1) * s.sideMargin +
                            2 * (s.horizontalPageGap + s.sideMargin));
}

int DocumentLayout::GetDocHeight() {
    EnsureGrid();
    return GridHeight();
}

// The one-row sum is the end of the last band. The continuous one counts a gap for each row, and
// so equals the content in Slack plus its plain margins.
int DocumentLayout::GridHeight() const {
    const ViewState& s = State();
    if (OneRow())
        return static_cast<int>(cumulative_.back() * s.zoom + Slack() * gridRows_);
    return static_cast<int>(cumulative_.back() * s.zoom + gridRows_ * s.rowGap + 2 * s.verticalPageGap + s.topMargin);
}

bool DocumentLayout::IsCurrentPageCandidate(int pageIndex) {
    if (pageIndex < 0 || pageIndex >= pageCount_)
        return false;
    EnsureGrid();
    const double z = State().zoom;
    const int s = scrollY_;
    const int x = scrollX_;
    const int rowHeight =
        static_cast<int>(rowHeights_[static_cast<size_t>(pageRow_[static_cast<size_t>(pageIndex)])] * z);
    const int anchor = std::clamp(anchor_.page, 0, pageCount_ - 1);
    const int anchorTop = PageY(anchor);
    if (anchorTop >= s && anchorTop + rowHeight <= s + ClientHeight())
        return pageIndex == anchor;
    const int midX = x + ClientWidth() / 2;
    const int midY = s + ClientHeight() / 2;
    const int left = PageX(pageIndex);
    const double right = left + ColumnOrPageWidth(pageIndex) * z;
    const int top = PageY(pageIndex);
    if (left < midX && midX <= right)
        return (top < midY && midY <= top + rowHeight) || top >= s;
    if (Columns() == 1)
        return false;
    return pageIndex < pageCount_ - 1 || right < ClientWidth() - x;
}

int DocumentLayout::GetCurrentPage(int y) {
    if (!OneRow() || pageCount_ == 0)
        return 0;
    EnsureGrid();
    const int current = CurrentRow();
    const int top = RowTop(current);
    // The current page is kept while its band starts inside the window at y. With a window of 800
    // and the current band starting at 800, y at 700 gives the current page, though it lies in the
    // band before.
    if ((y >= top && y < RowTop(current + 1)) || (top >= y && top < y + ClientHeight()))
        return currentPage_;
    for (int r = 0; r < gridRows_; ++r)
        if (y >= RowTop(r) && y < RowTop(r + 1))
            return FirstPageOfRow(r);
    return currentPage_;
}

// Works out a zoom without storing it; just mode 1 is held to the zoom limits. In mode 3, room of
// 900 by 700 for a row of 600 by 800 gives 0.875, the smaller of 1.5 and 0.875.
double DocumentLayout::ZoomFor(int zoomMode, double zoom, float rectWidth, float rectHeight, bool fit) {
    EnsureGrid();
    const ViewState& s = State();
    const int columns = Columns();
    const double width = std::max(0, ClientWidth() - 2 * s.sideMargin - (columns - 1) * s.columnGap);
    const double height = std::max(0, ClientHeight() - s.rowGap - s.topMargin);
    const double rowWidth = RowWidth(columns);
    const double rowHeight = RowHeight();
    switch (zoomMode) {
    case 1: return std::clamp(zoom, s.minZoom, s.maxZoom);
    case 2: return 1.0;
    case 3: return rowWidth > 0 && rowHeight > 0 ? std::min(width / rowWidth, height / rowHeight) : zoom;
    case 4: return rowWidth > 0 ? width / rowWidth : zoom;
    case 5: return rowHeight > 0 ? height / rowHeight : zoom;
    case 6:
        // A side under 1, -1 included, counts as not given.
        if (rectWidth < 1 && rectHeight < 1)
            return zoom;
        if (rectWidth < 1)
            return height / rectHeight;
        if (rectHeight < 1)
            return width / rectWidth;
        return std::min(width / rectWidth, height / rectHeight);
    case 7:
        if (!fit || s.multiColumn)
            return zoom;
        if (s.layoutMode == 0) {
            PageViewImpl* view = viewer_->PageView(currentPage_);
            const VisibleContent* content = view ? &view->GetVisibleContent(s.rotation) : nullptr;
            if (!content || !content->hasContent)
                return 1.0;
            return ClientWidth() / static_cast<double>(content->box.x1 - content->box.x0 + 1);
        }
        // The box FitVisibleAdjust has joined so far. Making the grid again empties it, and the
        // zoom then stays until a page is added.
        if (fz_is_empty_irect(visibleContent_))
            return zoom;
        return ClientWidth() / static_cast<double>(visibleContent_.x1 - visibleContent_.x0 + 1);
    default: return zoom;
    }
}

double DocumentLayout::GetZoomForMode(int zoomMode) {
    if (zoomMode < 2 || zoomMode == 6 || zoomMode > 7 || (zoomMode == 7 && State().multiColumn))
        return 0.0;
    return ZoomFor(zoomMode, State().zoom, -1, -1, true);
}

void DocumentLayout::SetZoomMode(int zoomMode) { State().zoomMode = zoomMode; }

// Takes height before width, while ZoomFor takes width first.
void DocumentLayout::SetZoom(int zoomMode, double zoom, int rectHeight, int rectWidth, bool fit) {
    ViewState& s = State();
    if (zoomMode == 1)
        zoom = std::clamp(zoom, s.minZoom, s.maxZoom);
    s.zoomMode = zoomMode;
    ApplyZoom(ZoomFor(zoomMode, zoom, static_cast<float>(rectWidth), static_cast<float>(rectHeight), fit));
    viewer_->MarkDirty(true);
}

// Changes the zoom and keeps the same spot of the first visible page's row and column in place. It
// needs the grid, which ZoomFor makes before the calls in SetZoom and RefitZoom.
void DocumentLayout::ApplyZoom(double zoom) {
    ViewState& s = State();
    const double before = s.zoom;
    double x = scrollX_;
    double y = scrollY_;
    if (zoom != before && before > 0 && pageCount_ > 0) {
        const int page = std::clamp(firstVisiblePage_, 0, pageCount_ - 1);
        const int row = pageRow_[static_cast<size_t>(page)];
        const int column = pageColumn_[static_cast<size_t>(page)];
        // Taken before s.zoom changes, since RowTop reads the zoom from the state.
        const double rowTopBefore = OneRow() ? RowTop(row) : 0;
        const double columnLeft = RowWidth(column);
        const double cum = cumulative_[static_cast<size_t>(row)];
        s.zoom = zoom;
        if (OneRow()) {
            // A row is a band of its own: keep the same place inside the band.
            y = RowTop(row) + (y - rowTopBefore) * zoom / before;
        } else {
            // Gaps and margins don't grow with the zoom, so they are taken off, the rest is
            // scaled, and they are put back. From zoom 1 to 2, with cum 1000 and above 20, y at
            // 1120 becomes (100 + 1000) * 2 + 20 = 2220. A view above the row's start lands on it.
            const double above = s.rowGap * row + s.topMargin;
            if (y > s.topMargin)
                y = (std::max(0.0, y - cum * before - above) / before + cum) * zoom + above;
        }
        const double margin = s.sideMargin + column * s.sideMargin;
        if (x > s.sideMargin)
            x = (std::max(0.0, x - columnLeft * before - margin) / before + columnLeft) * zoom + margin;
    }
    s.zoom = zoom;
    // Clamped after the zoom is stored, since the document's size depends on it.
    scrollX_ = ClampX(static_cast<int>(x));
    scrollY_ = ClampY(static_cast<int>(y));
    scrollXf_ = static_cast<float>(scrollX_);
    scrollYf_ = static_cast<float>(scrollY_);
}

int DocumentLayout::ClampX(double x) {
    return static_cast<int>(std::clamp(x, 0.0, static_cast<double>(std::max(0, GetDocWidth() - ClientWidth()))));
}

int DocumentLayout::ClampY(double y) {
    return static_cast<int>(std::clamp(y, 0.0, static_cast<double>(std::max(0, GetDocHeight() - ClientHeight()))));
}

// Callers clamp the position first. The step is reported while the members still hold the old
// position.
void DocumentLayout::MoveTo(int x, int y) {
    if (x == scrollX_ && y == scrollY_)
        return;
    viewer_->MarkScrolled(x - scrollX_, y - scrollY_);
    scrollX_ = x;
    scrollY_ = y;
    scrollXf_ = static_cast<float>(x);
    scrollYf_ = static_cast<float>(y);
}

void DocumentLayout::SetScrollX(int x) {
    if (x < 0)
        return;
    MoveTo(ClampX(x), scrollY_);
}

// A negative position is ignored here. ScrollBy goes straight to ScrollVertical, so it can ask for
// one and turn back a page that way.
void DocumentLayout::SetScrollY(int y, bool pageFlip, bool rowLock) {
    if (y < 0)
        return;
    ScrollVertical(scrollX_, y, pageFlip, rowLock);
}

void DocumentLayout::ScrollBy(int dx, int dy, bool rowLock) {
    ScrollVertical(ClampX(static_cast<double>(scrollX_) + dx), scrollY_ + dy, true, rowLock);
}

// The continuous modes just clamp. In the one-row modes the move is held to the current band or
// ends in another row, which ChangeRow then makes current.
void DocumentLayout::ScrollVertical(int x, int y, bool pageFlip, bool rowLock) {
    EnsureGrid();
    if (!OneRow() || pageCount_ == 0) {
        MoveTo(x, ClampY(y));
        return;
    }
    const int previous = scrollY_;
    const int height = ClientHeight();
    const int current = CurrentRow();
    const double slack = Slack();
    int s = y;
    int newRow = -1;
    if (rowLock) {
        const int low = RowTop(current);
        // A band shorter than the window is held at its top; without the max the range would be
        // reversed, which std::clamp doesn't allow.
        s = std::clamp(y, low, std::max(low, RowTop(current + 1) - height));
    } else {
        int other = -1;
        for (int r = 0; r < gridRows_ && other < 0; ++r)
            if (r != current && y >= RowTop(r) && y < RowTop(r + 1))
                other = r;
        bool inCurrent = true;
        // Moving down into another band shows it from its top. Moving up shows the band's end, and
        // just when the window would lie wholly above the current band.
        if (other >= 0 && y >= previous) {
            s = RowTop(other);
            newRow = other;
            inCurrent = false;
        } else if (other >= 0 && y + height <= RowTop(current)) {
            s = RowTop(other + 1) - height;
            newRow = other;
            inCurrent = false;
        }
        if (inCurrent) {
            const int end = RowTop(current + 1);
            const int start = RowTop(current);
            const bool lastRow = current >= gridRows_ - 1;
            if (y + height > end && !lastRow) {
                const int stop = end - height;
                // The first scroll past the end stops there, and one that starts within the slack
                // of it turns the page. With a band from 800 to 2400, a window of 800 and a slack
                // of 30, going from 1500 to 1700 stops at 1600, and the next scroll goes to 2400.
                if (!pageFlip || previous < stop - slack) {
                    s = stop;
                } else {
                    s = end;
                    newRow = current + 1;
                }
            } else if (y < start) {
                // The same on the way up, where the row before is shown from its end. The first
                // row stops at its start.
                if (!pageFlip || previous > start + slack || current == 0) {
                    s = start;
                } else {
                    s = start - height;
                    newRow = current - 1;
                }
            }
        }
    }
    // Moves while the old row is still current, as the targets were worked out with its slack.
    MoveTo(x, ClampY(s));
    if (newRow >= 0)
        ChangeRow(newRow);
}

// The page is set before SetZoom, so that a fitting mode measures the new row and ApplyZoom holds
// the place there. The sizes of 0 keep the zoom in mode 6. The event is sent once the layout is
// settled.
void DocumentLayout::ChangeRow(int row) {
    row = std::clamp(row, 0, std::max(0, gridRows_ - 1));
    currentPage_ = FirstPageOfRow(row);
    firstVisiblePage_ = currentPage_;
    SetZoom(State().zoomMode, State().zoom, 0, 0, true);
    if (viewer_->Events())
        viewer_->Events()->OnVisiblePageChanged(currentPage_);
}

// Falls back to a simpler mode where the asked one has nothing more to show: under 2 pages gives
// mode 0, and a single column turns 2 into 0 and 3 into 1. An unknown mode stores the column count
// and nothing else.
void DocumentLayout::SetPageLayout(int layoutMode, int columns) {
    ViewState& s = State();
    s.columns = columns;
    const bool fewPages = pageCount_ < 2;
    switch (layoutMode) {
    case 0: s.layoutMode = 0; break;
    case 1: s.layoutMode = fewPages ? 0 : 1; break;
    case 2: s.layoutMode = columns == 1 || fewPages ? 0 : 2; break;
    case 3: s.layoutMode = fewPages ? 0 : columns == 1 ? 1 : 3; break;
    default: return;
    }
    s.multiColumn = s.layoutMode == 2 || s.layoutMode == 3 ? 1 : 0;
    if (s.multiColumn && s.zoomMode == 7)
        s.zoomMode = 2;
    gridDirty_ = true;
}

void DocumentLayout::SetRotation(int quarterTurns) {
    // The second modulo brings negative turns into 0 to 3: -1 gives 3, and 5 gives 1.
    State().rotation = ((quarterTurns % 4) + 4) % 4;
    gridDirty_ = true;
}

void DocumentLayout::SetRightToLeft(bool on) {
    State().rightToLeft = on ? 1 : 0;
    gridDirty_ = true;
}

// The size passed in isn't used: the client size is read from the viewer, which must have the new
// one by now. Before the first Relayout there is no position to keep.
void DocumentLayout::OnResize(int, int) {
    if (laidOutOnce_)
        SetZoom(State().zoomMode, State().zoom, -1, -1, true);
}
