/*
 * Places pages in a centred grid of equal cells and answers rectangle queries from it. LayoutGrid
 * rebuilds the cached cells in unscrolled coordinates, along with the document size and scroll
 * position; the queries then subtract the scroll offset. Zoom, rotation and top margin are read
 * from the viewer's shared state, so a change there shows in the cells only after the next
 * LayoutGrid. Scroll requests are clamped first, then go through MoveTo.
 */
#include "implementation/viewer/panel_layout.h"

#include <algorithm>

#include "implementation/viewer/inner_viewer.h"

namespace {

// A Letter page in points, the size every cell is made for.
constexpr double kCellPageWidth = 612;
constexpr double kCellPageHeight = 792;
constexpr int kOuterMargin = 10;

// Adding 0.5 before the cast rounds to nearest: 612 points at 96 dpi and zoom 0.2 give 163.2, so
// 163.
int Pixels(int dpi, double zoom, double points) { return static_cast<int>(dpi * zoom * points / 72 + 0.5); }

}  // namespace

PanelLayout::PanelLayout(InnerViewer* viewer) : viewer_(viewer) { pageCount_ = viewer_->CountPages(); }

void PanelLayout::OnPageCountChanged() {
    pageCount_ = viewer_->CountPages();
    LayoutGrid();
}

void PanelLayout::SetZoom(int zoomMode, double zoom, int, int, bool) {
    if (zoomMode != 1)
        return;
    viewer_->State().zoom = zoom;
    LayoutGrid();
}

// The double modulo brings negative turns into 0-3: -1 becomes 3.
void PanelLayout::SetRotation(int quarterTurns) { viewer_->State().rotation = ((quarterTurns % 4) + 4) % 4; }

void PanelLayout::LayoutGrid() {
    const ViewState& s = viewer_->State();
    const int clientWidth = viewer_->ClientRect().x1;
    // The borders match the insets GetPageViewRect takes off: 10 + 10 across, 5 + 26 down. Change
    // them together.
    int cellWidth = Pixels(viewer_->DpiX(), s.zoom, kCellPageWidth) + 20;
    int cellHeight = Pixels(viewer_->DpiY(), s.zoom, kCellPageHeight) + 31;
    if (s.rotation % 2 != 0)
        std::swap(cellWidth, cellHeight);
    int fitting = 0;
    // With 183-pixel cells in an 800-pixel client, cells start at 10, 193, 376 and 559, so four
    // fit.
    for (int x = kOuterMargin; x + cellWidth <= clientWidth - kOuterMargin; x += cellWidth)
        ++fitting;
    // At least one column, even with no pages or a narrow window, because the loop below divides
    // by it.
    columns_ = std::max(1, std::min(fitting, pageCount_));
    const int spare = clientWidth - columns_ * cellWidth - 2 * kOuterMargin;
    // Continuing the example, 800 - 732 - 20 leaves 48 spare, so the grid starts at 24 + 10 = 34.
    const int left = spare > 0 ? spare / 2 + kOuterMargin : kOuterMargin;
    cells_.clear();
    docWidth_ = 0;
    docHeight_ = 0;
    for (int i = 0; i < pageCount_; ++i) {
        const int x = left + (i % columns_) * cellWidth;
        const int y = s.topMargin + (i / columns_) * cellHeight;
        cells_.push_back(fz_make_irect(x, y, x + cellWidth, y + cellHeight));
        docWidth_ = std::max(docWidth_, x + cellWidth);
        docHeight_ = y + cellHeight;
    }
    const int first = firstVisiblePage_ >= 0 && firstVisiblePage_ < pageCount_ ? firstVisiblePage_ : 0;
    // Page 0 scrolls to 0 rather than to its cell, which keeps the top margin in view and avoids
    // indexing an empty grid.
    const int top = first == 0 ? 0 : cells_[static_cast<size_t>(first)].y0;
    scrollY_ = std::max(0, std::min(top, docHeight_ - viewer_->ClientRect().y1 + 1));
    scrollX_ = LimitX(scrollX_);
    viewer_->MarkDirty(true);
}

IntRect PanelLayout::GetPageDocRect(int pageIndex) {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(cells_.size()))
        return {};
    const fz_irect& cell = cells_[static_cast<size_t>(pageIndex)];
    return IntRect{cell.x0 - scrollX_, cell.y0 - scrollY_, cell.x1 - scrollX_, cell.y1 - scrollY_};
}

// Fits the page into its cell's inset and centres it. A 792 by 612 page measuring 211 by 163
// pixels in a 163 by 211 inset scales by about 0.77 to 163 by 126, 42 pixels below the inset's
// top. Small pages are enlarged the same way.
IntRect PanelLayout::GetPageViewRect(int pageIndex) {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(cells_.size()))
        return {};
    const ViewState& s = viewer_->State();
    const fz_irect& cell = cells_[static_cast<size_t>(pageIndex)];
    const fz_irect inset = fz_make_irect(cell.x0 + 10, cell.y0 + 5, cell.x1 - 10, cell.y1 - 26);
    const int insetWidth = inset.x1 - inset.x0;
    const int insetHeight = inset.y1 - inset.y0;
    // The cells do not depend on the pages' sizes: a page not yet read fits its estimate.
    const PageViewImpl* view = viewer_->LaidOutView(pageIndex);
    double width = view ? view->PointWidth() : 20;
    double height = view ? view->PointHeight() : 20;
    if (s.rotation % 2 != 0)
        std::swap(width, height);
    const int dpiX = viewer_->DpiX();
    const int dpiY = viewer_->DpiY();
    const double scale = std::min(insetWidth / static_cast<double>(std::max(1, Pixels(dpiX, s.zoom, width))),
                                  insetHeight / static_cast<double>(std::max(1, Pixels(dpiY, s.zoom, height))));
    // Rounding must not push the thumbnail past the inset; the inner max keeps the upper bound
    // from falling below 1, as std::clamp requires.
    const int thumbWidth = std::clamp(Pixels(dpiX, s.zoom, width * scale), 1, std::max(1, insetWidth));
    const int thumbHeight = std::clamp(Pixels(dpiY, s.zoom, height * scale), 1, std::max(1, insetHeight));
    const int left = inset.x0 + (insetWidth - thumbWidth) / 2 - scrollX_;
    const int top = inset.y0 + (insetHeight - thumbHeight) / 2 - scrollY_;
    return IntRect{left, top, left + thumbWidth, top + thumbHeight};
}

// A grid narrower than the client gets an upper bound of 0, so it cannot scroll.
int PanelLayout::LimitX(int x) const { return std::clamp(x, 0, std::max(0, docWidth_ - viewer_->ClientRect().x1)); }

int PanelLayout::LimitY(int y) const { return std::clamp(y, 0, std::max(0, docHeight_ - viewer_->ClientRect().y1)); }

void PanelLayout::MoveTo(int x, int y) {
    if (x == scrollX_ && y == scrollY_)
        return;
    // The distance needs the old offsets, so it is reported before they are overwritten.
    viewer_->MarkScrolled(x - scrollX_, y - scrollY_);
    scrollX_ = x;
    scrollY_ = y;
}

void PanelLayout::SetScrollX(int x) { MoveTo(LimitX(x), scrollY_); }

void PanelLayout::SetScrollY(int y, bool, bool) { MoveTo(scrollX_, LimitY(y)); }

void PanelLayout::ScrollBy(int dx, int dy, bool) { MoveTo(LimitX(scrollX_ + dx), LimitY(scrollY_ + dy)); }
