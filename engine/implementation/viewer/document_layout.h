// DocumentLayout: the document layout of the page view. Single page, continuous, facing
// and continuous facing modes with cover page and right-to-left order; eight zoom modes;
// scrolling with one-row paging; pages, points and PDF destinations; the view history.
//
// All positions are pixels at the current zoom; page sizes at zoom 1 come from the page
// views. Rows are one screen-high band each in the one-row modes (single page, facing) and
// stacked in the continuous modes.
#pragma once

#include <memory>
#include <vector>

#include "core/page_geometry.h"
#include "implementation/viewer/viewer_interfaces.h"

class InnerViewer;

class DocumentLayout final : public IPDF_ViewerLayout {
public:
    explicit DocumentLayout(InnerViewer* viewer);

    IntRect GetPageViewRect(int pageIndex) override;
    IntRect GetPageDocRect(int pageIndex) override;
    int GetDocWidth() override;
    int GetDocHeight() override;
    int GetScrollX() override { return scrollX_; }
    int GetScrollY() override { return scrollY_; }
    bool IsCurrentPageCandidate(int pageIndex) override;
    void SetZoom(int zoomMode, double zoom, int rectHeight, int rectWidth, bool fit) override;
    void SetZoomMode(int zoomMode) override;
    void SetPageLayout(int layoutMode, int columns) override;
    void GoToPoint(int pageIndex, float x, float y) override;
    void GoToDest(pdf_obj* destination) override;
    void GoToPage(int pageIndex, bool fit) override;
    void SetRotation(int quarterTurns) override;
    void SetScrollX(int x) override;
    void SetScrollY(int y, bool pageFlip, bool rowLock) override;
    void ScrollBy(int dx, int dy, bool rowLock) override;
    void SetRightToLeft(bool on) override;
    void OnResize(int width, int height) override;
    void SetFirstVisiblePage(int pageIndex) override { firstVisiblePage_ = pageIndex; }
    void SetCurrentPage(int pageIndex) override { currentPage_ = pageIndex; }
    void ScrollToPage(int pageIndex) override { FitVisibleAdjust(pageIndex, true); }
    int GetCurrentPage(int y) override;
    double GetZoomForMode(int zoomMode) override;
    void ClearHistory() override;
    void PushHistory() override;
    void GoBack() override;
    void GoForward() override;
    bool CanGoBack() override { return historyIndex_ > 0; }
    bool CanGoForward() override { return historyIndex_ + 1 < static_cast<int>(history_.size()); }
    bool IsSameViewState(const ViewStateSnapshot* a, const ViewStateSnapshot* b) override;
    ViewStateSnapshot* SaveViewState() override;
    void RestoreViewState(const ViewStateSnapshot* snapshot) override;
    void OnPageCountChanged() override;
    void Invalidate() override { gridDirty_ = true; }
    void OnPageSizeChanged() override;
    void RefitZoom() override;
    int GetRowCount() override;
    int GetColumnCount() override { return Columns(); }

private:
    ViewState& State() const;
    int PageCount() const { return pageCount_; }
    bool OneRow() const;
    int Columns() const;
    int PageWidth(int pageIndex) const;
    int PageHeight(int pageIndex) const;
    int ClientWidth() const;
    int ClientHeight() const;

    // Grid and sizes at zoom 1.
    void EnsureGrid();
    // Where a row starts in the view, before the pages' centring in it.
    double RowStart(int row) const;
    // The document's height as the grid stands.
    int GridHeight() const;
    int CurrentRow() const;
    double RowWidth(int columns) const;  // W(k)
    double RowHeight() const;            // H
    int FirstPageOfRow(int row) const;

    // Placement at the current zoom.
    int RowOffsetX() const;  // X0
    double Slack() const;
    int TopOffset() const;  // Y0
    int PageX(int pageIndex) const;
    int PageY(int pageIndex) const;
    int RowTop(int row) const;  // one-row modes
    double ColumnOrPageWidth(int pageIndex) const;

    double ZoomFor(int zoomMode, double zoom, float rectWidth, float rectHeight, bool fit);
    void ApplyZoom(double zoom);
    int ClampX(double x);
    int ClampY(double y);
    // Moves the view without a zoom change.
    void MoveTo(int x, int y);
    void ScrollVertical(int x, int y, bool pageFlip, bool rowLock);
    void ChangeRow(int row);

    void Relayout();
    void PositionOnPage(int pageIndex);
    void FitVisibleAdjust(int pageIndex, bool reposition);
    // The page-to-pixel matrix at zoom 1 with the view rotation, from the document's page.
    bool PageMatrix(int pageIndex, fz_matrix* matrix, pdsdk::PageGeometry* geometry);

    InnerViewer* viewer_;
    int scrollX_ = 0;
    int scrollY_ = 0;
    ViewAnchor anchor_;
    float scrollXf_ = 0;
    float scrollYf_ = 0;
    std::vector<int> rowHeights_;
    std::vector<int> columnWidths_;
    std::vector<double> cumulative_;  // heights of all rows above each row, one more than rows
    std::vector<int> pageRow_;
    std::vector<int> pageColumn_;
    bool gridDirty_ = true;
    int gridColumns_ = 0;
    int gridRows_ = 0;
    int firstVisiblePage_ = 0;
    fz_irect visibleContent_ = fz_empty_irect;  // pixels at zoom 1, relative to each page
    int pageCount_ = 0;
    int currentPage_ = 0;
    std::vector<std::unique_ptr<ViewStateSnapshot>> history_;
    int historyIndex_ = 0;
    bool laidOutOnce_ = false;
    // Kept while page sizes change, for the next grid: the row at the view's top and how far
    // the view's top is from that row's start, or that the view was at the end.
    struct SizeAnchor {
        bool kept = false;
        bool atEnd = false;
        int row = 0;
        double offset = 0;
    } sizeAnchor_;
};
