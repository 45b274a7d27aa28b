#include "implementation/viewer/inner_viewer.h"

#include "implementation/page.h"
#include "implementation/render/page_render_state.h"
#include "implementation/viewer/document_layout.h"
#include "implementation/viewer/page_fill.h"
#include "implementation/viewer/panel_layout.h"

namespace {

constexpr uint32_t kViewerImageCacheLimit = 300000000;
// Sizes read by one ContinueLayout: a few milliseconds of work for pages in object streams.
constexpr int kSizesPerSlice = 128;

}  // namespace

InnerViewer::InnerViewer(IPDF_ContentProvider* provider, int layoutKind) : provider_(provider) {
    options_.flags |= kRenderClearType | kRenderForceDownsample | kRenderLimitedImageCache;
    options_.imageCacheLimit = kViewerImageCacheLimit;
    pageCount_ = ReadPageCount();
    if (layoutKind == 1)
        layout_ = std::make_unique<PanelLayout>(this);
    else
        layout_ = std::make_unique<DocumentLayout>(this);
    LayoutPages();
}

InnerViewer::~InnerViewer() {
    // Tiles may draw on the view's pixels: they go before the view's bitmap does.
    pageViews_.clear();
}

int InnerViewer::ReadPageCount() {
    pdf_document* document = provider_->GetDocument();
    if (!document)
        return 0;
    fz_context* ctx = pdsdk::Ctx();
    int count = 0;
    pdsdk::TryMu(ctx, [&] { count = pdf_count_pages(ctx, document); });
    return count;
}

PageViewImpl* InnerViewer::LaidOutView(int pageIndex) {
    if (pageIndex < 0 || pageIndex >= pageCount_)
        return nullptr;
    if (pageViews_.size() != static_cast<size_t>(pageCount_))
        pageViews_.resize(static_cast<size_t>(pageCount_));
    std::unique_ptr<PageViewImpl>& view = pageViews_[static_cast<size_t>(pageIndex)];
    if (!view) {
        view = std::make_unique<PageViewImpl>(this, pageIndex);
        view->ReadSize(LookUpPage(pageIndex));
        view->UpdatePixelSize(dpiX_, dpiY_, state_.rotation);
    }
    return view.get();
}

PageViewImpl* InnerViewer::PageView(int pageIndex) {
    PageViewImpl* view = LaidOutView(pageIndex);
    if (view && view->SizeEstimated())
        ReadRealSize(view);
    return view;
}

IntRect InnerViewer::GetPageDocRect(int pageIndex) {
    PageViewImpl* view = layout_->SlotsFollowSizes() ? PageView(pageIndex) : LaidOutView(pageIndex);
    IntRect rect{};
    if (view)
        view->GetDocRect(&rect);
    return rect;
}

bool InnerViewer::ReadRealSize(PageViewImpl* view) {
    const int index = view->GetPageIndex();
    const float width = view->PointWidth();
    const float height = view->PointHeight();
    view->ReadSize(ListedPage(index));
    view->UpdatePixelSize(dpiX_, dpiY_, state_.rotation);
    if (--estimated_ == 0)
        pageList_.reset();
    if (view->PointWidth() == width && view->PointHeight() == height)
        return false;
    layout_->OnPageSizeChanged();
    return true;
}

pdf_obj* InnerViewer::ListedPage(int pageIndex) {
    if (!pageList_) {
        pdf_document* document = provider_->GetDocument();
        if (!document)
            return nullptr;
        pageList_ = std::make_unique<pdsdk::PageList>(pdsdk::Ctx(), document);
    }
    // A tree that does not hold as many pages as it counts is asked page by page, as the
    // rest of the engine asks it.
    return pageList_->Count() == pageCount_ ? pageList_->At(pageIndex) : LookUpPage(pageIndex);
}

pdf_obj* InnerViewer::LookUpPage(int pageIndex) {
    pdf_document* document = provider_->GetDocument();
    if (!document)
        return nullptr;
    fz_context* ctx = pdsdk::Ctx();
    pdf_obj* dict = nullptr;
    pdsdk::TryMu(ctx, [&] { dict = pdf_lookup_page_obj(ctx, document, pageIndex); });
    return dict;
}

void InnerViewer::SetClientSize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == client_.x1 && height == client_.y1 && !fz_is_empty_irect(client_)))
        return;
    client_ = fz_make_irect(0, 0, width, height);
    InvalidateView();
    layout_->OnResize(width, height);
}

void InnerViewer::SetResolution(int dpiX, int dpiY) {
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    InvalidateView();
}

void InnerViewer::SetViewOptions(const ViewState& state) {
    state_ = state;
    state_.multiColumn = state_.layoutMode == 2 || state_.layoutMode == 3 ? 1 : 0;
    for (int i = 0; i < pageCount_; ++i)
        LaidOutView(i)->UpdatePixelSize(dpiX_, dpiY_, state_.rotation);
    layout_->Invalidate();
    InvalidateView();
}

void InnerViewer::SetRotation(int quarterTurns) {
    layout_->SetRotation(quarterTurns);
    LayoutPages();
    InvalidateView();
}

void InnerViewer::SetDisplayFlag(bool on) {
    if ((state_.displayFlag != 0) == on)
        return;
    state_.displayFlag = on ? 1 : 0;
    InvalidateView();
}

void InnerViewer::SetViewMargins(int side, int top, int rowGap) {
    state_.sideMargin = side;
    state_.topMargin = top;
    state_.rowGap = rowGap;
}

void InnerViewer::SetPageGaps(int horizontal, int vertical) {
    state_.horizontalPageGap = horizontal;
    state_.verticalPageGap = vertical;
}

void InnerViewer::SetCoverPageMode(bool on) {
    state_.coverPage = on ? 1 : 0;
    layout_->Invalidate();
}

void InnerViewer::InvalidateView() {
    dirty_ = true;
    previousFrame_.reset();
    lastFrameFinished_ = false;
}

void InnerViewer::MarkDirty(bool zoomChanged) {
    dirty_ = true;
    zoomChanged_ = zoomChanged_ || zoomChanged;
}

void InnerViewer::MarkScrolled(int dx, int dy) {
    previousX_ -= dx;
    previousY_ -= dy;
    scrolled_ = true;
    dirty_ = true;
}

void InnerViewer::ReloadPages(bool rebuild) {
    // Estimated sizes belong to the pages as they were: they are read again with the others.
    rebuild = rebuild || estimated_ > 0;
    if (rebuild)
        pageViews_.clear();
    pageCount_ = ReadPageCount();
    layout_->OnPageCountChanged();
    if (rebuild)
        LayoutPages();
    InvalidateView();
}

void InnerViewer::ForgetPage(int pageIndex) {
    if (pageIndex >= 0 && static_cast<size_t>(pageIndex) < pageViews_.size() &&
        pageViews_[static_cast<size_t>(pageIndex)])
        pageViews_[static_cast<size_t>(pageIndex)]->ForgetPage();
}

IPDF_PageView* InnerViewer::InvalidatePage(int pageIndex) {
    PageViewImpl* view = PageView(pageIndex);
    if (view)
        view->InvalidateContent();
    return view;
}

void InnerViewer::LayoutPages() {
    if (stopFlag_ || pageCount_ <= 0)
        return;
    pdf_document* document = provider_->GetDocument();
    if (!document)
        return;
    // Reading a page's size loads its object, which in a long file written with object
    // streams is most of the work of opening it, and finding the pages walks the whole tree:
    // the first layout reads the first page's size alone and gives the others that size until
    // they are shown or ContinueLayout reads them, with the pages found by one walk then.
    const bool estimate = estimateSizes_;
    estimateSizes_ = false;
    pageList_.reset();
    pageViews_.resize(static_cast<size_t>(pageCount_));
    estimated_ = 0;
    nextEstimated_ = 0;
    for (int i = 0; i < pageCount_ && !stopFlag_; ++i) {
        std::unique_ptr<PageViewImpl>& view = pageViews_[static_cast<size_t>(i)];
        if (!view)
            view = std::make_unique<PageViewImpl>(this, i);
        if (estimate && i > 0)
            view->EstimateSize(pageViews_[0]->PointWidth(), pageViews_[0]->PointHeight());
        else if (!view->SizeEstimated())
            view->ReadSize(estimate ? LookUpPage(i) : ListedPage(i));
        if (view->SizeEstimated())
            ++estimated_;
        view->UpdatePixelSize(dpiX_, dpiY_, state_.rotation);
    }
    if (estimated_ == 0)
        pageList_.reset();
}

int InnerViewer::ContinueLayout() {
    if (estimated_ == 0)
        return 0;
    for (int read = 0; estimated_ > 0 && nextEstimated_ < pageCount_ && read < kSizesPerSlice; ++nextEstimated_) {
        PageViewImpl* view = LaidOutView(nextEstimated_);
        if (view->SizeEstimated()) {
            ReadRealSize(view);
            ++read;
        }
    }
    layout_->RefitZoom();
    // The pages in view keep their places unless the slice changed the zoom or the width of
    // the pages' column, which moves them.
    for (const std::unique_ptr<PageViewImpl>& view : pageViews_) {
        if (!view || !view->IsVisible())
            continue;
        const IntRect now = layout_->GetPageViewRect(view->GetPageIndex());
        const IntRect& drawn = view->StoredViewRect();
        if (now.left != drawn.left || now.top != drawn.top || now.right != drawn.right || now.bottom != drawn.bottom) {
            InvalidateView();
            break;
        }
    }
    return estimated_;
}

bool InnerViewer::ReadSizesInView() {
    bool changed = false;
    while (estimated_ > 0) {
        std::vector<PageViewImpl*> unread;
        for (int i = 0; i < pageCount_; ++i) {
            PageViewImpl* view = LaidOutView(i);
            if (view->SizeEstimated() &&
                !fz_is_empty_irect(fz_intersect_irect(ToIrect(layout_->GetPageViewRect(i)), client_)))
                unread.push_back(view);
        }
        if (unread.empty())
            break;
        // Each read corrects the layout around the row at the view's top, which stays put.
        for (PageViewImpl* view : unread)
            changed = ReadRealSize(view) || changed;
    }
    return changed;
}

EngineBitmap* InnerViewer::RenderView(bool oneStep) {
    if (!dirty_)
        return viewBitmap_.get();
    if (!PreparePass())
        return viewBitmap_.get();
    if (!oneStep)
        while (ContinueRender()) {
        }
    dirty_ = false;
    return viewBitmap_.get();
}

void InnerViewer::UpdateVisibility() {
    for (int i = 0; i < pageCount_; ++i) {
        PageViewImpl* view = LaidOutView(i);
        IntRect rect{};
        view->GetViewRect(&rect, true);
        const bool visible = !fz_is_empty_irect(fz_intersect_irect(ToIrect(rect), client_));
        if (visible != view->IsVisible()) {
            view->SetVisible(visible);
            if (events_)
                events_->OnPageVisibilityChanged(view, visible);
        }
    }
}

void InnerViewer::FillPages() {
    pdsdk::RenderDevice device(pdsdk::PixelTarget::Of(*viewBitmap_));
    const uint32_t color = PageFillColor(options_, state_);
    for (int i = 0; i < pageCount_; ++i) {
        PageViewImpl* view = LaidOutView(i);
        const fz_irect page = ToIrect(view->StoredViewRect());
        const fz_irect frame = fz_make_irect(page.x0 - 1, page.y0 - 1, page.x1 + 3, page.y1 + 3);
        if (fz_is_empty_irect(fz_intersect_irect(frame, client_)))
            continue;
        if (events_)
            events_->OnDrawPage(viewBitmap_.get(), view);
        device.FillRect(page, color);
    }
}

bool InnerViewer::PreparePass() {
    if (fz_is_empty_irect(client_))
        return false;
    // A page whose size differs from its estimate moves what the previous frame shows.
    if (ReadSizesInView())
        zoomChanged_ = true;
    // The last pass's tiles may draw on the bitmap that is about to be reused or let go.
    for (const std::unique_ptr<PageViewImpl>& view : pageViews_)
        if (view)
            view->DropTiles();
    // The frame a finished pass drew becomes the previous frame, which a scroll shifts into
    // the new one; the new pass paints over the bitmap no frame needs any more when it has
    // the client's size. Its pixels are painted once, by the host's background or white.
    std::unique_ptr<EngineBitmap>& reusable = lastFrameFinished_ ? previousFrame_ : viewBitmap_;
    std::unique_ptr<EngineBitmap> bitmap;
    if (reusable && reusable->GetWidth() == client_.x1 && reusable->GetHeight() == client_.y1)
        bitmap = std::move(reusable);
    else
        bitmap.reset(EngineBitmap::CreateUnfilled(kBitmapRgb, client_.x1, client_.y1));
    if (!bitmap->HasPixels())
        return false;
    if (lastFrameFinished_)
        previousFrame_ = std::move(viewBitmap_);
    lastFrameFinished_ = false;
    viewBitmap_ = std::move(bitmap);
    if (events_)
        events_->OnDrawBackground(viewBitmap_.get());
    else
        viewBitmap_->Clear(0xFFFFFFFF);
    if (!scrolled_ || zoomChanged_)
        previousFrame_.reset();
    scrolled_ = false;
    zoomChanged_ = false;
    UpdateVisibility();

    const fz_irect kept = previousFrame_
                              ? fz_make_irect(previousX_, previousY_, previousX_ + previousFrame_->GetWidth(),
                                              previousY_ + previousFrame_->GetHeight())
                              : fz_empty_irect;
    bool firstVisible = true;
    bool currentFound = false;
    pending_ = 0;
    for (int i = 0; i < pageCount_; ++i) {
        PageViewImpl* view = LaidOutView(i);
        if (!view->IsVisible()) {
            view->DropTiles();
            PageImpl* page = view->LoadedPage();
            if (page && !provider_->KeepPageCache(i))
                page->RenderState().ImageCache()->ClearAll();
            continue;
        }
        if (firstVisible) {
            layout_->SetFirstVisiblePage(i);
            firstVisible = false;
        }
        if (!currentFound && layout_->IsCurrentPageCandidate(i)) {
            layout_->SetCurrentPage(i);
            lastCurrentPage_ = i;
            currentFound = true;
            if (events_)
                events_->OnCurrentPageFound(view);
        }
        if (view->PrepareTiles(client_, previousFrame_ ? &kept : nullptr))
            ++pending_;
    }
    if (events_)
        events_->StartRenderTimer();
    FillPages();
    if (previousFrame_)
        viewBitmap_->CompositeBitmap(previousX_, previousY_, previousFrame_->GetWidth(), previousFrame_->GetHeight(),
                                     previousFrame_.get(), 0, 0, 0);
    passRunning_ = true;
    ContinueRender();
    return true;
}

bool InnerViewer::ContinueRender() {
    if (!passRunning_ || !viewBitmap_)
        return false;
    if (events_)
        events_->OnBeginDraw(viewBitmap_.get());
    int pending = 0;
    for (int i = 0; i < pageCount_; ++i) {
        PageViewImpl* view = LaidOutView(i);
        if (!view->IsVisible())
            continue;
        if (!view->Finished())
            view->RenderTiles(viewBitmap_.get(), options_, state_);
        if (!view->Finished())
            ++pending;
    }
    pending_ = pending;
    if (events_)
        events_->OnEndDraw(viewBitmap_.get());
    if (pending_ != 0)
        return true;
    // The view bitmap stays as drawn until the next pass, which keeps it as the previous frame.
    lastFrameFinished_ = true;
    previousX_ = 0;
    previousY_ = 0;
    passRunning_ = false;
    if (events_)
        events_->StopRenderTimer();
    return false;
}

const EngineBitmap& InnerViewer::Checkerboard() {
    if (!checkerboard_) {
        checkerboard_.reset(EngineBitmap::Create(kBitmapRgb, 10, 10));
        checkerboard_->Clear(0);
        pdsdk::RenderDevice device(pdsdk::PixelTarget::Of(*checkerboard_));
        device.FillRect(fz_make_irect(0, 0, 5, 5), 0xFFFCFCFC);
        device.FillRect(fz_make_irect(5, 5, 10, 10), 0xFFFCFCFC);
        device.FillRect(fz_make_irect(0, 5, 5, 10), 0xFFCCCCCC);
        device.FillRect(fz_make_irect(5, 0, 10, 5), 0xFFCCCCCC);
    }
    return *checkerboard_;
}
