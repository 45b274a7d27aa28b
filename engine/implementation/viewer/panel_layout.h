// PanelLayout: the thumbnail grid. Every page gets a cell of the same size, a
// Letter page at the current zoom plus a border; cells fill rows left to right with as many
// columns as fit the client width below the setup's top margin, and each thumbnail is scaled to fit inside its cell. It
// keeps no history and understands no destinations.
#pragma once

#include <vector>

#include "implementation/viewer/viewer_interfaces.h"

class InnerViewer;

class PanelLayout final : public IPDF_ViewerLayout {
public:
    explicit PanelLayout(InnerViewer* viewer);

    IntRect GetPageViewRect(int pageIndex) override;
    IntRect GetPageDocRect(int pageIndex) override;
    // Every cell has one size whatever its page.
    bool SlotsFollowSizes() override { return false; }
    int GetDocWidth() override { return docWidth_; }
    int GetDocHeight() override { return docHeight_; }
    int GetScrollX() override { return scrollX_; }
    int GetScrollY() override { return scrollY_; }
    bool IsCurrentPageCandidate(int) override { return true; }
    // Only the custom zoom mode (1) is understood.
    void SetZoom(int zoomMode, double zoom, int rectHeight, int rectWidth, bool fit) override;
    // The grid keeps its first visible page at the top; the page asked for is not read.
    void GoToPage(int pageIndex, bool fit) override { LayoutGrid(); }
    void SetRotation(int quarterTurns) override;
    void SetScrollX(int x) override;
    void SetScrollY(int y, bool pageFlip, bool rowLock) override;
    void ScrollBy(int dx, int dy, bool rowLock) override;
    void OnResize(int width, int height) override { LayoutGrid(); }
    void SetFirstVisiblePage(int pageIndex) override { firstVisiblePage_ = pageIndex; }
    void SetCurrentPage(int pageIndex) override { currentPage_ = pageIndex; }
    void OnPageCountChanged() override;
    int GetColumnCount() override { return columns_; }

private:
    void LayoutGrid();
    void MoveTo(int x, int y);
    int LimitX(int x) const;
    int LimitY(int y) const;

    InnerViewer* viewer_;
    int scrollX_ = 0;
    int scrollY_ = 0;
    int docWidth_ = 0;
    int docHeight_ = 0;
    int firstVisiblePage_ = 0;
    int pageCount_ = 0;
    int currentPage_ = 0;
    std::vector<fz_irect> cells_;
    int columns_ = 0;
};
