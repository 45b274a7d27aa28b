/*
 * Sizes one page, cuts its visible part into tiles and renders them step by step, and finds the
 * box of what the page shows. Sizes run from ReadSize or EstimateSize in points to UpdatePixelSize
 * in pixels. For drawing, the view rectangle has to be current first, because PrepareTiles cuts
 * the tiles from it and StartTile and FillBackground measure offsets against it. RenderTiles is
 * then called repeatedly, each call with a fresh time budget, until Finished holds. The tiles
 * refer to the engine page, so dropping the page means dropping them too.
 */
#include "implementation/viewer/page_view.h"

#include <algorithm>

#include "implementation/page.h"
#include "core/page_geometry.h"
#include "implementation/render/annotation_pass.h"
#include "implementation/render/page_render_state.h"
#include "implementation/viewer/inner_viewer.h"
#include "implementation/viewer/page_fill.h"

namespace {

// Time one RenderTiles call has for a page, shared by its tiles rather than granted to each.
constexpr std::chrono::milliseconds kPageStepBudget{100};

}  // namespace

// Has to run before each step: the budget counts from here, and a pause left from the last step
// would ask to stop at once.
void ViewPause::Start(std::chrono::milliseconds limit) {
    start_ = std::chrono::steady_clock::now();
    limit_ = limit;
}

// Reads the steady clock, so a change of the system time neither stretches nor cuts the budget.
bool ViewPause::NeedToPauseNow() { return std::chrono::steady_clock::now() - start_ > limit_; }

// Recomputing also replaces the stored rectangle, even when out is null, so it moves the origin
// that tile offsets are measured from.
void PageViewImpl::GetViewRect(IntRect* out, bool recompute) {
    if (recompute)
        viewRect_ = viewer_->Layout()->GetPageViewRect(index_);
    if (out)
        *out = viewRect_;
}

void PageViewImpl::GetDocRect(IntRect* out) {
    if (out)
        *out = viewer_->Layout()->GetPageDocRect(index_);
}

// The size stops counting as an estimate even when there is no dictionary. The pixel size keeps
// its old value until UpdatePixelSize runs.
void PageViewImpl::ReadSize(pdf_obj* dict) {
    estimated_ = false;
    if (!dict) {
        pointWidth_ = pointHeight_ = 0;
        return;
    }
    const pdsdk::PageGeometry geometry = pdsdk::ReadPageGeometry(dict);
    // The user unit scales the points: a width of 612 with a unit of 2 gives 1224. Negative
    // results become 0.
    pointWidth_ = std::max(0.0f, geometry.width * geometry.userUnit);
    pointHeight_ = std::max(0.0f, geometry.height * geometry.userUnit);
}

void PageViewImpl::EstimateSize(float pointWidth, float pointHeight) {
    pointWidth_ = pointWidth;
    pointHeight_ = pointHeight;
    estimated_ = true;
}

// Points are 1/72 inch, so 612 x 792 points at 96 dpi give 816 x 1056 pixels. An odd number of
// quarter turns swaps the sides, giving 1056 x 816. Fractions are cut off: 595 points at 96 dpi is
// 793.3 and becomes 793.
void PageViewImpl::UpdatePixelSize(int dpiX, int dpiY, int rotation) {
    const bool sideways = rotation % 2 != 0;
    const float width = sideways ? pointHeight_ : pointWidth_;
    const float height = sideways ? pointWidth_ : pointHeight_;
    pixelWidth_ = std::max(0, static_cast<int>(dpiX * width / 72));
    pixelHeight_ = std::max(0, static_cast<int>(dpiY * height / 72));
}

// Only a page that was found is remembered; after a null answer the provider is asked again on the
// next call.
PageImpl* PageViewImpl::Page() {
    if (!page_)
        page_ = viewer_->Provider()->GetPage(index_);
    return page_;
}

void PageViewImpl::DropTiles() {
    tiles_.clear();
    status_ = kNotStarted;
}

// The tiles go first, since their layers were built from the page that is being let go.
void PageViewImpl::ForgetPage() {
    DropTiles();
    page_ = nullptr;
}

// Both ways of returning false leave no tiles, but the status differs: a page outside the client
// area stays kNotStarted, while one wholly covered by the previous frame becomes kDone.
bool PageViewImpl::PrepareTiles(const fz_irect& client, const fz_irect* previousFrame) {
    DropTiles();
    const fz_irect visible = fz_intersect_irect(ToIrect(viewRect_), client);
    if (fz_is_empty_irect(visible))
        return false;
    std::vector<fz_irect> parts;
    if (!previousFrame) {
        parts.push_back(visible);
    } else {
        // For a visible part of (0, 0, 800, 600) and a kept frame of (0, -100, 800, 500), the
        // upper strip ends at -100 and both side strips have no width, so these three are empty.
        // Only the lower strip (0, 500, 800, 600) becomes a tile.
        const fz_irect& kept = *previousFrame;
        // What the previous frame does not cover: a strip above and below across the full
        // width, and beside it on the left and right.
        parts.push_back(fz_make_irect(visible.x0, visible.y0, visible.x1, std::min(visible.y1, kept.y0)));
        // The side strips are limited to the rows shared with the kept frame, so they don't
        // overlap the full-width strips above and below.
        const int midTop = std::max(visible.y0, kept.y0);
        const int midBottom = std::min(visible.y1, kept.y1);
        parts.push_back(fz_make_irect(visible.x0, midTop, std::min(visible.x1, kept.x0), midBottom));
        parts.push_back(fz_make_irect(std::max(visible.x0, kept.x1), midTop, visible.x1, midBottom));
        parts.push_back(fz_make_irect(visible.x0, std::max(visible.y0, kept.y1), visible.x1, visible.y1));
    }
    for (const fz_irect& part : parts) {
        // Strips on a side where the kept frame reaches past the visible part come out inverted;
        // they count as empty and are skipped.
        const fz_irect strip = fz_intersect_irect(part, visible);
        if (fz_is_empty_irect(strip))
            continue;
        auto tile = std::make_unique<ViewTile>();
        tile->rect = strip;
        tiles_.push_back(std::move(tile));
    }
    if (tiles_.empty()) {
        status_ = kDone;
        return false;
    }
    return true;
}

void PageViewImpl::FillBackground(ViewTile& tile, const pdsdk::RenderOptions& options, const ViewState& state) {
    EngineBitmap& bitmap = *tile.bitmap;
    if (!state.transparencyGrid) {
        // A bitmap with alpha starts fully transparent, so the page colour is not applied to it;
        // an opaque one starts with the page fill.
        bitmap.Clear(bitmap.Type() == kBitmapArgb ? 0 : PageFillColor(options, state));
        return;
    }
    // The grid is aligned to the page's top-left corner whatever part of the page the tile shows.
    const EngineBitmap& grid = viewer_->Checkerboard();
    // Tiles lie inside the view rectangle, so the offsets are not negative. A tile starting 23
    // pixels from the page's left edge begins with grid column 3, and neighbouring tiles continue
    // the pattern without a seam.
    const int offsetX = tile.rect.x0 - viewRect_.left;
    const int offsetY = tile.rect.y0 - viewRect_.top;
    const int bytes = bitmap.GetBpp() / 8;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        const uint8_t* gridRow = grid.GetBuffer() + static_cast<size_t>((y + offsetY) % 10) * grid.GetPitch();
        uint8_t* row = bitmap.GetBuffer() + static_cast<size_t>(y) * bitmap.GetPitch();
        for (int x = 0; x < bitmap.GetWidth(); ++x) {
            // The grid repeats every 10 pixels both ways and has 3 bytes per pixel, whatever the
            // target has.
            const uint8_t* g = gridRow + ((x + offsetX) % 10) * 3;
            std::copy(g, g + 3, row + x * bytes);
            // The fourth byte is alpha; the grid itself is opaque.
            if (bytes == 4)
                row[x * bytes + 3] = 0xFF;
        }
    }
}

// Chooses where the tile draws, lays down its background, then starts the renderer. Returns false
// only when the tile's own bitmap has no pixels.
bool PageViewImpl::StartTile(ViewTile& tile, PageImpl* page, EngineBitmap* view, const pdsdk::RenderOptions& options,
                             const ViewState& state) {
    // The display list draws the page; whether it needs a transparent backdrop is learnt
    // while recording it, so the page's objects are not built just to show it.
    const bool transparentBackdrop = page->RenderState().NeedsBackgroundAlpha();
    // An opaque page on its plain fill is drawn on the view's pixels: no bitmap of the
    // tile's size is made, cleared and copied over for it.
    const pdsdk::PixelTarget viewPart =
        !transparentBackdrop && !state.transparencyGrid && view && view->Type() == kBitmapRgb
            ? pdsdk::PixelTarget::Of(*view).Part(tile.rect)
            : pdsdk::PixelTarget{};
    // Here the device writes straight into the view's pixels, so the view bitmap must stay in
    // place until the tile is dropped.
    if (viewPart.IsValid()) {
        tile.device = std::make_unique<pdsdk::RenderDevice>(viewPart);
        tile.device->FillRect(viewPart.Bounds(), PageFillColor(options, state));
    } else {
        tile.bitmap.reset(EngineBitmap::Create(transparentBackdrop ? kBitmapArgb : kBitmapRgb,
                                               tile.rect.x1 - tile.rect.x0, tile.rect.y1 - tile.rect.y0));
        if (!tile.bitmap->HasPixels())
            return false;
        FillBackground(tile, options, state);
        tile.device = std::make_unique<pdsdk::RenderDevice>(pdsdk::PixelTarget::Of(*tile.bitmap));
    }
    // Places the whole page relative to the tile's corner: with the page at x 50 and the tile at x
    // 200, the page starts at -150 in the tile's pixels.
    tile.pageMatrix =
        pdsdk::DisplayMatrix(page->Geometry(), -(tile.rect.x0 - viewRect_.left), -(tile.rect.y0 - viewRect_.top),
                             viewRect_.right - viewRect_.left, viewRect_.bottom - viewRect_.top, state.rotation);
    tile.layers.layers.push_back(pdsdk::PageContentLayer(page, tile.pageMatrix));
    tile.layers.pageCache = tile.layers.layers.back().imageCache;
    tile.started = true;
    tile.renderer.Start(&tile.layers, tile.device.get(), options, &pause_);
    return true;
}

// Unstarted tiles are started in any case, but a paused tile continues only when the one before it
// is done, so time goes to the earlier tiles first.
int PageViewImpl::RenderTiles(EngineBitmap* view, const pdsdk::RenderOptions& options, const ViewState& state) {
    // The budget must restart before any tile is touched, because Start and Continue are both
    // given this pause.
    pause_.Start(kPageStepBudget);
    PageImpl* page = Page();
    bool previousDone = true;
    int result = kDone;
    for (const std::unique_ptr<ViewTile>& tile : tiles_) {
        bool stepped = false;
        if (!tile->started && !tile->failed) {
            if (!page) {
                status_ = kDone;  // no page: its fill is all there is to see
                return status_;
            }
            tile->failed = !StartTile(*tile, page, view, options, state);
            stepped = !tile->failed;
        } else if (tile->Status() == kRenderToBeContinued && previousDone) {
            tile->renderer.Continue(&pause_);
            stepped = true;
        }
        // Annotations lie over the content, so they wait until the content is done; the flag keeps
        // later calls from drawing them twice.
        if (stepped && state.displayFlag && !tile->annotationsDrawn && tile->Status() == kRenderDone) {
            pdsdk::DrawPageAnnotations(*tile->device, page, tile->pageMatrix, options);
            tile->annotationsDrawn = true;
        }
        // The tile is copied after each step, not just at the end, so partial progress shows. A
        // tile without a bitmap is already on the view.
        if (stepped && tile->bitmap)
            view->CompositeBitmap(tile->rect.x0, tile->rect.y0, tile->rect.x1 - tile->rect.x0,
                                  tile->rect.y1 - tile->rect.y0, tile->bitmap.get(), 0, 0, 0);
        const int now = tile->Status();
        previousDone = now == kRenderDone;
        if (now == kRenderFailed)
            result = kFailed;
        else if (now != kRenderDone)
            result = kInProgress;
    }
    status_ = result;
    return status_;
}

// The status is checked first because a page without an engine page is kDone while its tiles were
// never started. With no tiles at all the answer is also true.
bool PageViewImpl::Finished() const {
    if (status_ == kDone)
        return true;
    return std::all_of(tiles_.begin(), tiles_.end(), [](const std::unique_ptr<ViewTile>& tile) {
        return tile->Status() == kRenderDone || tile->Status() == kRenderFailed;
    });
}

// The rotation counts only when the content is computed; a cached result is returned for any
// rotation, so a change needs InvalidateContent first.
const VisibleContent& PageViewImpl::GetVisibleContent(int rotation) {
    if (contentComputed_)
        return content_;
    // Set before the early returns, so a missing page or a failed bitmap is remembered as having
    // no content and not tried again each time.
    contentComputed_ = true;
    content_ = VisibleContent{};
    PageImpl* page = Page();
    if (!page || pixelWidth_ < 1 || pixelHeight_ < 1)
        return content_;
    std::unique_ptr<EngineBitmap> bitmap(EngineBitmap::Create(kBitmapRgb, pixelWidth_, pixelHeight_));
    if (!bitmap->HasPixels())
        return content_;
    // White is both the backdrop and the test below, so white marks on the page do not count as
    // content.
    bitmap->Clear(0xFFFFFFFF);
    const fz_matrix matrix = pdsdk::DisplayMatrix(page->Geometry(), 0, 0, pixelWidth_, pixelHeight_, rotation);
    pdsdk::RenderDevice device(pdsdk::PixelTarget::Of(*bitmap));
    pdsdk::RenderLayerList layers;
    layers.layers.push_back(pdsdk::PageContentLayer(page, matrix));
    pdsdk::ProgressiveRender render;
    // No pause is passed, since the pixels are read right after and the page must be complete by
    // then.
    render.Start(&layers, &device, pdsdk::RenderOptions{}, nullptr);
    pdsdk::DrawPageAnnotations(device, page, matrix, pdsdk::RenderOptions{});
    fz_irect box = fz_empty_irect;
    for (int y = 0; y < pixelHeight_; ++y) {
        const uint8_t* row = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch();
        for (int x = 0; x < pixelWidth_; ++x) {
            const uint8_t* p = row + x * 3;
            if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF)
                continue;
            // The right and bottom edges are exclusive. A single dark pixel at (10, 20) gives (10,
            // 20, 11, 21), which the growth by 2 below turns into (8, 18, 13, 23).
            box = fz_is_empty_irect(box) ? fz_make_irect(x, y, x + 1, y + 1)
                                         : fz_make_irect(std::min(box.x0, x), std::min(box.y0, y),
                                                         std::max(box.x1, x + 1), std::max(box.y1, y + 1));
        }
    }
    if (fz_is_empty_irect(box))
        return content_;
    content_.hasContent = true;
    content_.box = fz_expand_irect(box, 2);
    // The inverse of the drawing matrix takes the pixel corner back to page space.
    content_.topLeft =
        fz_transform_point(fz_make_point(static_cast<float>(content_.box.x0), static_cast<float>(content_.box.y0)),
                           fz_invert_matrix(matrix));
    return content_;
}
