/*
 * Passes the program's calls on to an inner viewer and translates between the integer flags of the
 * public interface and the inner one's booleans. Initialize builds the content provider, the event
 * sink and the inner viewer, and has to come first: until then setters do nothing and getters
 * answer zero, null or an empty rectangle. Most methods are a guarded forward. The ones with work
 * of their own are SetupView, which fills in a whole view state, RenderView, which keeps one
 * stable wrapper around the view bitmap, and GoToXYZ and GoToLinkAt, which both end in a jump to a
 * PDF destination array.
 */
#include "implementation/viewer/page_viewer.h"

#include "core/mupdf_guard.h"
#include "implementation/render/render_options.h"
#include "implementation/viewer/link_target.h"

namespace {

// A page without a view gives an all-zero rectangle.
IntRect ViewRectOf(IPDF_PageView* view, bool recompute) {
    IntRect rect{};
    if (view)
        view->GetViewRect(&rect, recompute);
    return rect;
}

}  // namespace

PageViewer::~PageViewer() = default;

// A null host changes nothing, so the viewer stays in its inert state.
void PageViewer::Initialize(IPDF_ViewerHost* host, int layoutKind) {
    if (!host)
        return;
    // The provider and the events come before the inner viewer's use of them, as it gets plain
    // pointers and the ownership stays here.
    provider_ = std::make_unique<ContentProvider>(host);
    events_ = std::make_unique<ViewEvents>(host);
    inner_ = std::make_unique<InnerViewer>(provider_.get(), layoutKind);
    inner_->SetViewEvents(events_.get());
}

void PageViewer::SetClientSize(int width, int height) {
    if (inner_)
        inner_->SetClientSize(width, height);
}

// Hands over a complete state rather than changes. What the setup record does not carry is set to
// fixed values: right-to-left off, display flag on, no grid, no custom page colour. Settings such
// as SetRightToLeft or SetDisplayFlag therefore belong after this call.
void PageViewer::SetupView(int dpiX, int dpiY, const ViewSetupRecord& setup) {
    if (!inner_)
        return;
    inner_->SetResolution(dpiX, dpiY);
    ViewState state;
    state.rotation = setup.rotation;
    state.zoomMode = setup.zoomMode;
    state.layoutMode = setup.layoutMode;
    state.columns = setup.columns;
    state.sideMargin = setup.sideMargin;
    state.topMargin = setup.topMargin;
    state.rowGap = setup.rowGap;
    state.horizontalPageGap = setup.horizontalPageGap;
    state.verticalPageGap = setup.verticalPageGap;
    state.columnGap = setup.columnGap;
    state.zoom = setup.zoom;
    state.coverPage = setup.coverPage;
    state.customPageColor = 0;
    state.transparencyGrid = 0;
    state.rightToLeft = 0;
    state.displayFlag = 1;
    // Zoom is a factor, so the limits are 1% and 6400%.
    state.maxZoom = 64.0;
    state.minZoom = 0.01;
    inner_->SetViewOptions(state);
    // A reference to the inner viewer's own options, so the lines below take effect without being
    // handed back.
    pdsdk::RenderOptions& options = inner_->GetRenderOptions();
    options.colorMode = kRenderColorNormal;
    options.backgroundColor = 0xFFFFFF;
    options.foregroundColor = 0;
    // Adds to the flags and keeps those already set, unlike the plain assignments above.
    options.flags |= kRenderClearType;
}

void PageViewer::SetPageLayout(int layoutMode, int columns) {
    if (inner_)
        inner_->SetPageLayout(layoutMode, columns);
}

// Either pointer may be null when the caller wants just one of the values.
void PageViewer::GetPageLayout(int* layoutMode, int* columns) {
    if (layoutMode)
        *layoutMode = inner_ ? inner_->GetPageLayout() : 0;
    if (columns)
        *columns = inner_ ? inner_->GetColumnSetting() : 0;
}

void PageViewer::SetZoomMode(int zoomMode) {
    if (inner_)
        inner_->SetZoomMode(zoomMode);
}

int PageViewer::GetZoomMode() { return inner_ ? inner_->GetZoomMode() : 0; }

void PageViewer::SetRotation(int quarterTurns) {
    if (inner_)
        inner_->SetRotation(quarterTurns);
}

int PageViewer::GetRotation() { return inner_ ? inner_->GetRotation() : 0; }

// Only 1 switches this on; any other value, such as 2 or -1, switches it off. SetCoverPageMode and
// SetDisplayFlag read their flag the same way, whereas untilDone, rowLock, recompute and fit
// accept any non-zero value.
void PageViewer::SetRightToLeft(int flag) {
    if (inner_)
        inner_->SetRightToLeft(flag == 1);
}

void PageViewer::SetCoverPageMode(int flag) {
    if (inner_)
        inner_->SetCoverPageMode(flag == 1);
}

int PageViewer::GetCoverPageMode() { return inner_ && inner_->GetCoverPageMode() ? 1 : 0; }

void PageViewer::SetDisplayFlag(int flag) {
    if (inner_)
        inner_->SetDisplayFlag(flag == 1);
}

// The result wraps the inner viewer's pixels without copying them, and this viewer owns the
// wrapper, so the caller must not free it. When there is no bitmap the answer is null and an
// earlier wrapper is left as it was.
IPDF_DIBitmap* PageViewer::RenderView(int untilDone) {
    EngineBitmap* bitmap = inner_ ? inner_->RenderView(untilDone != 0) : nullptr;
    if (!bitmap)
        return nullptr;
    // A temporary description of the current bitmap. Moving it into the existing wrapper changes
    // the size, pitch and buffer in there while the wrapper's address stays the same.
    const std::unique_ptr<EngineBitmap> view(EngineBitmap::Borrow(
        bitmap->Type(), bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPitch(), bitmap->GetBuffer()));
    // One wrapper for the viewer's life: the caller may keep the pointer across renders.
    if (viewWrapper_)
        *viewWrapper_ = std::move(*view);
    else
        viewWrapper_.reset(EngineBitmap::Borrow(view->Type(), view->GetWidth(), view->GetHeight(), view->GetPitch(),
                                                view->GetBuffer()));
    return viewWrapper_.get();
}

int PageViewer::ContinueRender() { return inner_ && inner_->ContinueRender() ? 1 : 0; }

int PageViewer::ContinueLayout() { return inner_ ? inner_->ContinueLayout() : 0; }

int PageViewer::GetLastRenderedPage() { return inner_ ? inner_->GetLastRenderedPage() : 0; }

IntRect PageViewer::GetPageViewRect(int pageIndex, int recompute) {
    return inner_ ? ViewRectOf(inner_->GetPageView(pageIndex), recompute != 0) : IntRect{};
}

IntRect PageViewer::GetPageDocRect(int pageIndex) { return inner_ ? inner_->GetPageDocRect(pageIndex) : IntRect{}; }

// An index for which the inner viewer has no page view counts as not visible.
int PageViewer::IsPageVisible(int pageIndex) {
    IPDF_PageView* view = inner_ ? inner_->GetPageView(pageIndex) : nullptr;
    return view && view->IsVisible() ? 1 : 0;
}

void PageViewer::GetDocSize(int* width, int* height) {
    if (width)
        *width = inner_ ? inner_->GetDocWidth() : 0;
    if (height)
        *height = inner_ ? inner_->GetDocHeight() : 0;
}

int PageViewer::GetScrollX() { return inner_ ? inner_->GetScrollX() : 0; }

int PageViewer::GetScrollY() { return inner_ ? inner_->GetScrollY() : 0; }

void PageViewer::SetScrollX(int x) {
    if (inner_)
        inner_->SetScrollX(x);
}

void PageViewer::SetScrollY(int y) {
    if (inner_)
        inner_->SetScrollY(y, true, false);
}

void PageViewer::ScrollBy(int dx, int dy, int rowLock) {
    if (inner_)
        inner_->ScrollBy(dx, dy, rowLock != 0);
}

// Builds the explicit destination [page /XYZ left top zoom] and jumps to it, the same way a link's
// destination is followed. The second argument is ignored.
void PageViewer::GoToXYZ(int pageIndex, int, float left, float top, float zoom) {
    pdf_document* document = provider_ ? provider_->GetDocument() : nullptr;
    if (!inner_ || !document)
        return;
    fz_context* ctx = pdsdk::Ctx();
    pdf_obj* destination = nullptr;
    // MuPDF reports errors by throwing, and allocating or pushing can fail, so the whole
    // construction runs under the guard.
    const bool built = pdsdk::TryMu(ctx, [&] {
        destination = pdf_new_array(ctx, document, 5);
        // The page is given by its zero-based index, not by a reference to its page object.
        pdf_array_push_int(ctx, destination, pageIndex);
        pdf_array_push(ctx, destination, PDF_NAME(XYZ));
        pdf_array_push_real(ctx, destination, left);
        pdf_array_push_real(ctx, destination, top);
        pdf_array_push_real(ctx, destination, zoom);
    });
    // Takes ownership whether or not the building succeeded, so an array left half filled by an
    // error is released too. It must outlive the jump below.
    const pdsdk::PdfObjPtr held(destination);
    if (built)
        inner_->GoToDest(destination);
}

void PageViewer::GoToPoint(int pageIndex, float x, float y) {
    if (inner_)
        inner_->GoToPoint(pageIndex, x, y);
}

void PageViewer::GoToPage(int pageIndex, int fit) {
    if (inner_)
        inner_->GoToPage(pageIndex, fit != 0);
}

void PageViewer::SetZoom(int zoomMode, float zoom, int rectHeight, int rectWidth, int fit) {
    if (inner_)
        inner_->SetZoom(zoomMode, zoom, rectHeight, rectWidth, fit != 0);
}

float PageViewer::GetZoom() { return inner_ ? static_cast<float>(inner_->GetZoom()) : 0.0f; }

float PageViewer::GetZoomForMode(int zoomMode) {
    return inner_ ? static_cast<float>(inner_->GetZoomForMode(zoomMode)) : 0.0f;
}

void PageViewer::ScrollToPage(int pageIndex) {
    if (inner_)
        inner_->ScrollToPage(pageIndex);
}

int PageViewer::GetCurrentPage(int y) { return inner_ ? inner_->GetCurrentPage(y) : 0; }

void PageViewer::ClearHistory() {
    if (inner_)
        inner_->ClearHistory();
}

void PageViewer::PushHistory() {
    if (inner_)
        inner_->PushHistory();
}

void PageViewer::GoBack() {
    if (inner_)
        inner_->GoBack();
}

void PageViewer::GoForward() {
    if (inner_)
        inner_->GoForward();
}

int PageViewer::CanGoBack() { return inner_ && inner_->CanGoBack() ? 1 : 0; }

int PageViewer::CanGoForward() { return inner_ && inner_->CanGoForward() ? 1 : 0; }

void PageViewer::InvalidateView() {
    if (inner_)
        inner_->InvalidateView();
}

void PageViewer::ReloadPages() {
    if (inner_)
        inner_->ReloadPages(true);
}

int PageViewer::GetColumnSetting() { return inner_ ? inner_->GetColumnSetting() : 0; }

int PageViewer::GetRowCount() { return inner_ ? inner_->GetRowCount() : 0; }

int PageViewer::GetColumnCount() { return inner_ ? inner_->GetColumnCount() : 0; }

void PageViewer::ForgetPage(int pageIndex) {
    if (inner_)
        inner_->ForgetPage(pageIndex);
}

// Answers 1 when a link at the page-space point led to a destination in this document and the jump
// was made, otherwise 0. The index is checked against the page count before MuPDF is asked.
int PageViewer::GoToLinkAt(int pageIndex, float x, float y) {
    pdf_document* document = provider_ ? provider_->GetDocument() : nullptr;
    if (!inner_ || !document || pageIndex < 0 || pageIndex >= inner_->CountPages())
        return 0;
    fz_context* ctx = pdsdk::Ctx();
    pdf_obj* page = nullptr;
    // A failed lookup throws inside the guard and is treated like a page that isn't there.
    if (!pdsdk::TryMu(ctx, [&] { page = pdf_lookup_page_obj(ctx, document, pageIndex); }) || !page)
        return 0;
    // Borrowed from the document, so it is not released here, unlike the array GoToXYZ builds
    // itself.
    pdf_obj* destination = pdsdk::FindLinkDestination(ctx, document, page, fz_make_point(x, y));
    if (!destination)
        return 0;
    inner_->GoToDest(destination);
    return 1;
}
