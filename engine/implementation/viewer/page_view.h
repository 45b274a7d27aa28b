// PageViewImpl: one page of the viewer: its size, where the last render pass placed
// it, and the tiles through which its visible part is rendered progressively.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "implementation/dibitmap.h"
#include "implementation/render/progressive_render.h"
#include "implementation/render/render_pause.h"
#include "implementation/viewer/viewer_interfaces.h"

class InnerViewer;

// Asks for a pause once a time budget has run out.
class ViewPause final : public IFX_Pause {
public:
    void Start(std::chrono::milliseconds limit);
    bool NeedToPauseNow() override;

private:
    std::chrono::steady_clock::time_point start_{};
    std::chrono::milliseconds limit_{0};
};

// A part of a page's view rectangle, rendered on its own bitmap and copied onto the view, or
// drawn on the view's pixels themselves.
struct ViewTile {
    fz_irect rect = fz_empty_irect;        // view pixels
    std::unique_ptr<EngineBitmap> bitmap;  // null while the tile draws on the view
    std::unique_ptr<pdsdk::RenderDevice> device;
    pdsdk::RenderLayerList layers;
    pdsdk::ProgressiveRender renderer;   // declared after the device it draws on
    fz_matrix pageMatrix = fz_identity;  // page space to the tile's pixels
    bool started = false;
    bool failed = false;  // its bitmap could not be made
    bool annotationsDrawn = false;

    // PDSDK_RenderStatus of the tile.
    int Status() const { return failed ? kRenderFailed : started ? renderer.Status() : kRenderReady; }
};

// What of a page shows at all: the box of its non-white pixels at zoom 1.
struct VisibleContent {
    bool hasContent = false;
    fz_irect box = fz_empty_irect;  // pixels at zoom 1, grown by 2 on every side
    fz_point topLeft = {0, 0};      // the box's top-left corner in page space
};

class PageViewImpl final : public IPDF_PageView {
public:
    // Render status.
    enum Status { kNotStarted = 0, kInProgress = 1, kDone = 2, kFailed = 3 };

    PageViewImpl(InnerViewer* viewer, int index) : viewer_(viewer), index_(index) {}

    void GetViewRect(IntRect* out, bool recompute) override;
    bool IsVisible() const override { return visible_; }
    int GetPageIndex() const override { return index_; }
    void GetDocRect(IntRect* out) override;

    // Reads the page's size in points (boxes, /Rotate and /UserUnit) from its dictionary; a
    // page without one has no size.
    void ReadSize(pdf_obj* dict);
    // Takes a size in points for the page's own until ReadSize reads it.
    void EstimateSize(float pointWidth, float pointHeight);
    bool SizeEstimated() const { return estimated_; }
    // The size in pixels at zoom 1 for a resolution and view rotation.
    void UpdatePixelSize(int dpiX, int dpiY, int rotation);
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    float PointWidth() const { return pointWidth_; }
    float PointHeight() const { return pointHeight_; }

    // The engine page, asked of the content provider on first need; null when there is none.
    PageImpl* Page();
    PageImpl* LoadedPage() const { return page_; }

    const IntRect& StoredViewRect() const { return viewRect_; }
    void StoreViewRect(const IntRect& rect) { viewRect_ = rect; }
    void SetVisible(bool visible) { visible_ = visible; }
    int GetStatus() const { return status_; }
    void SetStatus(int status) { status_ = status; }

    // Frees the tiles and starts over: the visible part (within client) becomes one tile, or
    // the strips of it outside previousFrame. False when nothing is left to render.
    bool PrepareTiles(const fz_irect& client, const fz_irect* previousFrame);
    void DropTiles();
    // The host released the page: the tiles that draw it go, and the page is asked for again.
    void ForgetPage();
    // Renders the tiles in order within the page's time budget, copying each into view;
    // with the view state's display flag, a tile whose content is done gets the page's
    // annotations and form fields drawn over it. Answers the page's render status.
    int RenderTiles(EngineBitmap* view, const pdsdk::RenderOptions& options, const ViewState& state);
    // Every tile has ended, done or failed.
    bool Finished() const;

    // The page's visible content, computed once until InvalidateContent.
    const VisibleContent& GetVisibleContent(int rotation);
    void InvalidateContent() { contentComputed_ = false; }

private:
    bool StartTile(ViewTile& tile, PageImpl* page, EngineBitmap* view, const pdsdk::RenderOptions& options,
                   const ViewState& state);
    void FillBackground(ViewTile& tile, const pdsdk::RenderOptions& options, const ViewState& state);

    InnerViewer* viewer_;
    int index_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    float pointWidth_ = 0;
    float pointHeight_ = 0;
    bool estimated_ = false;
    PageImpl* page_ = nullptr;
    ViewPause pause_;
    bool visible_ = false;
    IntRect viewRect_{};
    std::vector<std::unique_ptr<ViewTile>> tiles_;
    int status_ = kNotStarted;
    VisibleContent content_;
    bool contentComputed_ = false;
};
