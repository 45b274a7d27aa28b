// PdfView: scrolling, zoom, page layout, rotation and going to pages, points and
// destinations, with the overlay scroll bars that follow the viewer.
#include "IPDF_Viewer.h"
#include "commands/CommandRouter.h"
#include "ui/ScrollBarHelper.h"
#include "view/PdfView.h"
#include "view/PageViewFrame.h"
#include "view/ViewGeometry.h"

#include <algorithm>

namespace {

// Scroll codes of the overlay bars, numbered as the platform's.
enum ScrollBarCode : int {
    // Both bars share these codes: on the horizontal one, up and top mean left, down and bottom
    // mean right.
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbPosition = 4,
    kThumbTrack = 5,
    kTop = 6,
    kBottom = 7,
};

// How far the bars keep from a maximised frame's edges.
constexpr int kMaximizedInsetRight = 8;
constexpr int kMaximizedInsetBottom = 4;

}  // namespace

// The viewer counts in device units and the widget in client units. Values read from the viewer
// pass through ToClient, and values sent to it through ToDevice, so the rest of the scrolling code
// can stay in client units.
QSize PdfView::DocumentSize() const {
    int width = 0;
    int height = 0;
    if (viewer_)
        viewer_->GetDocSize(&width, &height);
    return QSize(scale_.ToClient(width), scale_.ToClient(height));
}

QPoint PdfView::ScrollPosition() const {
    return viewer_ ? QPoint(scale_.ToClient(viewer_->GetScrollX()), scale_.ToClient(viewer_->GetScrollY())) : QPoint();
}

// Positive values move towards the right and the bottom of the document. Only the viewer moves
// here: repainting, the scroll bars and the current page are left to the caller.
void PdfView::MoveViewer(int dx, int dy, int flag) {
    if (viewer_)
        viewer_->ScrollBy(scale_.ToDevice(dx), scale_.ToDevice(dy), flag);
}

void PdfView::SetViewerScrollX(int x) {
    if (viewer_)
        viewer_->SetScrollX(scale_.ToDevice(x));
}

void PdfView::SetViewerScrollY(int y) {
    if (viewer_)
        viewer_->SetScrollY(scale_.ToDevice(y));
}

QRect PdfView::PageViewRect(int index) const {
    return viewer_ ? ToQRect(scale_.ToClient(viewer_->GetPageViewRect(index, 1))) : QRect();
}

// Requires viewer_, which PrepareNavigation uses unchecked. An index outside the document becomes
// 0, so callers must go on with the returned value: with 10 pages, 12 gives 0 while 9 stays 9.
int PdfView::BeginNavigation(int index) {
    if (index < 0 || index >= PageItemCount())
        index = 0;
    currentPage_ = index;
    viewerReady_ = true;
    PrepareNavigation();
    return index;
}

void PdfView::PrepareNavigation() {
    if (document_)
        historyPending_ = true;
    // With one page or none, the layout goes back to 0, and the column count is read first so that
    // it can be passed back unchanged.
    if (PageItemCount() <= 1) {
        int layout = 0;
        int columns = 1;
        viewer_->GetPageLayout(&layout, &columns);
        viewer_->SetPageLayout(0, columns);
    }
}

void PdfView::GoToPage(int index, int flag) {
    if (!viewer_)
        return;
    index = BeginNavigation(index);
    viewer_->GoToPage(index, flag);
    // Set a second time so that the requested page stands even if currentPage_ changed during the
    // viewer's call.
    currentPage_ = index;
    UpdateScrollBars();
    update();
    FireCurrentPage();
}

void PdfView::GoToPoint(int index, int x, int y) {
    if (!viewer_)
        return;
    index = BeginNavigation(index);
    viewer_->GoToPoint(index, static_cast<float>(x), static_cast<float>(y));
    UpdateScrollBars();
    FireCurrentPage();
    update();
}

void PdfView::GoToDestination(int index, int flag, float left, float top, float zoom) {
    if (!viewer_)
        return;
    // Here an index past the end goes to the last page, not the first: with 10 pages, 12 becomes
    // 9. The inner max keeps the upper bound at 0 for an empty document, since std::clamp needs
    // its bounds in order.
    index = std::clamp(index, 0, std::max(PageItemCount() - 1, 0));
    viewerReady_ = true;
    PrepareNavigation();
    viewer_->GoToXYZ(index, flag, left, top, zoom);
    currentPage_ = index;
    UpdateScrollBars();
    update();
    UpdatePageDisplays();
    AnnounceZoomChange();
}

void PdfView::GoToDestination(const ViewDestination& destination) {
    GoToDestination(destination.pageIndex, destination.flag, destination.left, destination.top, destination.zoom);
    KeepTargetOffToolStrip();
    // The bars were already updated by the call above, but the view has moved since to clear the
    // tool strip.
    UpdateScrollBars();
}

// Scrolls back by the strip's height: with its bottom edge at 40, a target at the very top of the
// view comes down to 40, just below the strip.
void PdfView::KeepTargetOffToolStrip() { MoveViewer(0, -ToolStripBottom(), 0); }

// Returns 0 only for kZoomKeep, which changes nothing. The zoom reaches the viewer only once
// viewerReady_ is set, as the navigation methods do; before that the call still returns 1.
int PdfView::SetZoom(int mode, double scale, int) {
    if (mode == kZoomKeep)
        return 0;
    historyPending_ = true;
    if (viewerReady_ && viewer_) {
        viewer_->SetZoom(mode, static_cast<float>(scale), -1, -1, 1);
        UpdateScrollBars();
        // Zooming shifts the pages under the view, so the current page is worked out again before
        // it is reported.
        UpdateCurrentPageFromCenter();
        FireCurrentPage();
        update();
    }
    return 1;
}

void PdfView::AnnounceZoomChange() {
    const double zoom = GetZoom();
    // An exact comparison is enough, because announcedZoom_ is a plain copy of an earlier GetZoom
    // result.
    if (zoom == announcedZoom_)
        return;
    announcedZoom_ = zoom;
    // The window's command states include the zoom box, which reads the zoom then.
    if (auto* router = window()->findChild<CommandRouter*>(QString(), Qt::FindDirectChildrenOnly))
        router->RequestUpdate();
}

double PdfView::GetZoom() { return viewer_ ? static_cast<double>(viewer_->GetZoom()) : 0.0; }

FitScales PdfView::GetFitScales() {
    if (!viewer_)
        return {};
    return FitScales{viewer_->GetZoomForMode(kZoomFitPage), viewer_->GetZoomForMode(kZoomFitWidth),
                     viewer_->GetZoomForMode(kZoomFitHeight), viewer_->GetZoomForMode(kZoomFitVisible)};
}

// The leading :: is needed: inside the class the plain name finds this method, which takes no
// arguments, and not the free function.
std::vector<double> PdfView::BuildZoomPresets() { return ::BuildZoomPresets(GetFitScales()); }

std::optional<ZoomStep> PdfView::NextZoomPreset(bool larger) {
    if (!viewer_)
        return std::nullopt;
    // The fit scales are read once, so the preset list and the search for the next step work with
    // the same numbers.
    const FitScales fits = GetFitScales();
    return ::NextZoomPreset(::BuildZoomPresets(fits), fits, viewer_->GetZoom(), larger);
}

void PdfView::OnZoomIn() {
    if (const auto step = NextZoomPreset(true))
        SetZoom(step->mode, step->scale);
}

void PdfView::OnZoomOut() {
    if (const auto step = NextZoomPreset(false))
        SetZoom(step->mode, step->scale);
}

void PdfView::OnZoomFitPage() { SetZoom(kZoomFitPage, GetFitScales().fitPage); }

void PdfView::OnZoomFitWidth() { SetZoom(kZoomFitWidth, GetFitScales().fitWidth); }

void PdfView::OnZoomFitVisible() { SetZoom(kZoomFitVisible, GetFitScales().fitVisible); }

void PdfView::OnZoomActualSize() { SetZoom(kZoomActualSize, 1.0); }

void PdfView::OnPreviousPage() { GoToPage(std::max(currentPage_ - 1, 0), 1); }

// On the last page this goes to the same page again. With no pages the result is -1, which
// BeginNavigation turns into 0.
void PdfView::OnNextPage() { GoToPage(std::min(currentPage_ + 1, PageItemCount() - 1), 1); }

void PdfView::OnRotateLeft() {
    if (!viewer_)
        return;
    const int rotation = viewer_->GetRotation();
    // Rotation runs through 0 to 3. Turning left from 0 wraps to 3, and from 3 goes to 2; the
    // remainder in OnRotateRight does the reverse.
    rotation_ = rotation == 0 ? 3 : rotation - 1;
    viewer_->SetRotation(rotation_);
    // Going to the current page again keeps it in place after the turn and brings the scroll bars
    // up to date.
    GoToPage(currentPage_, 1);
}

void PdfView::OnRotateRight() {
    if (!viewer_)
        return;
    rotation_ = (viewer_->GetRotation() + 1) % 4;
    viewer_->SetRotation(rotation_);
    GoToPage(currentPage_, 1);
}

void PdfView::OnGoToPageNumber(int pageNumber) {
    // Page numbers start at 1. One outside the document is ignored here, because GoToPage would
    // otherwise show the first page for it.
    const int index = pageNumber - 1;
    if (index >= 0 && index < PageItemCount())
        GoToPage(index, 1);
}

void PdfView::SetDisplayMode(int layout, int columns) {
    if (!viewer_)
        return;
    // Must be read before the layout changes, since it is worked out from where the page lies now.
    // GoToPoint then brings the same spot back.
    const PagePosition position = GetPositionInfo(currentPage_);
    viewer_->SetPageLayout(layout, columns);
    if (columns > 1)
        viewer_->SetZoom(kZoomFitWidth, 1.0f, -1, -1, 1);
    GoToPoint(currentPage_, static_cast<int>(position.left), static_cast<int>(position.top));
}

int PdfView::GetDisplayMode(int* columns) {
    if (!viewer_)
        return 0;
    int layout = 0;
    viewer_->GetPageLayout(&layout, columns);
    return layout;
}

void PdfView::SetViewerOption(int coverPageMode) {
    if (viewer_)
        viewer_->SetCoverPageMode(coverPageMode);
}

PagePosition PdfView::GetPositionInfo(int index) {
    PagePosition position;
    if (!viewer_)
        return position;
    position.zoom = viewer_->GetZoom();
    position.coverPageMode = viewer_->GetCoverPageMode();
    PageViewItem* item = GetPageItem(index);
    if (!item)
        return position;
    const IntRect page = item->GetRect(1);
    // Cuts the page to the part inside the widget. A page from -100 to 700 in a view 600 wide
    // leaves 0 to 600, so the position returned starts 100 pixels into the page.
    const IntRect visible{std::max(page.left, 0), std::max(page.top, 0), std::min(page.right, width()),
                          std::min(page.bottom, height())};
    const FloatRect area = item->DeviceToPageRect(visible);
    position.left = area.left;
    position.top = area.top;
    return position;
}

PagePosition PdfView::GetCurrentPosition(int* index) {
    *index = currentPage_;
    return GetPositionInfo(currentPage_);
}

// The page under the centre of the view wins at once. If the centre falls in a gap, the page with
// the largest visible area is taken.
void PdfView::UpdateCurrentPageFromCenter() {
    if (!viewer_)
        return;
    const QPoint center = rect().center();
    int best = -1;
    long long bestArea = 0;
    for (int index = 0; index < PageItemCount(); ++index) {
        const QRect page = PageViewRect(index);
        if (page.contains(center)) {
            currentPage_ = index;
            return;
        }
        const QRect shown = page.intersected(rect());
        const long long area = static_cast<long long>(shown.width()) * shown.height();
        // The strict comparison keeps the lower index when two pages show equally much.
        if (!shown.isEmpty() && area > bestArea) {
            best = index;
            bestArea = area;
        }
    }
    // With no page in view, the current page stays as it was.
    if (best >= 0)
        currentPage_ = best;
}

void PdfView::ShowSearchHit(int index, const FloatRect& hit) {
    PageViewItem* item = GetPageItem(index);
    if (!item)
        return;
    // Copied before the new highlight replaces it, so the area it covered can be repainted as
    // well.
    const FloatRect previous = item->Highlight();
    item->SetHighlight(hit);
    const QRect oldArea = ToQRect(item->PageToDeviceRect(previous));
    const QRect newArea = ToQRect(item->PageToDeviceRect(hit));
    const QRect client = rect();
    // The tool strip and the find bar float over the pages and hide what lies under them.
    const int shownTop = std::min(ToolStripBottom(), client.height() - newArea.height());
    if (client.contains(newArea) && newArea.top() >= shownTop && !IsUnderFindBar(newArea)) {
        update(oldArea.united(newArea));
        return;
    }
    int dx = 0;
    if (newArea.left() < client.left())
        dx = newArea.left() - client.left();
    else if (newArea.x() + newArea.width() > client.width())
        dx = newArea.x() + newArea.width() - client.width();
    int dy = 0;
    if (newArea.top() < shownTop || newArea.y() + newArea.height() > client.height() || IsUnderFindBar(newArea))
        dy = newArea.y() + newArea.height() - (shownTop + client.height()) / 2;
    MoveViewer(dx, dy, 0);
    currentPage_ = index;
    AfterViewerMoved();
    // Where the pages cannot move far enough, the find bar moves off the hit.
    KeepFindBarOff(ToQRect(item->PageToDeviceRect(hit)));
}

// A bar exists only while the document is larger than the view in its direction. It is connected
// once, when it is made, and dropped when the document fits. Call this after anything that changes
// the scroll position, zoom, layout or view size.
void PdfView::UpdateScrollBars() {
    if (!viewer_)
        return;
    const QRect client = rect();
    const int documentWidth = DocumentSize().width();
    const int documentHeight = DocumentSize().height();
    const PageViewFrame* frame = Frame();
    const bool maximized = frame && frame->IsFrameMaximized();
    const bool needVertical = client.height() < documentHeight;
    const bool needHorizontal = client.width() < documentWidth;

    if (needVertical) {
        if (!vScrollBar_) {
            vScrollBar_ = std::make_unique<ScrollBarHelper>(this, ScrollBarHelper::kVertical);
            connect(vScrollBar_.get(), &ScrollBarHelper::Scroll, this, &PdfView::OnScrollBar);
        }
        QRect track(client.width() - kScrollBarThickness, 0, kScrollBarThickness, client.height());
        if (maximized)
            track.translate(-kMaximizedInsetRight, 0);
        vScrollBar_->track = track;
        vScrollBar_->SetRange(0, documentHeight, track.height() + 1);
        vScrollBar_->SetPos(ScrollPosition().y());
        update(track);
    } else {
        vScrollBar_.reset();
    }

    // Comes after the vertical part, because the length of this track depends on whether that bar
    // exists.
    if (needHorizontal) {
        if (!hScrollBar_) {
            hScrollBar_ = std::make_unique<ScrollBarHelper>(this, ScrollBarHelper::kHorizontal);
            connect(hScrollBar_.get(), &ScrollBarHelper::Scroll, this, &PdfView::OnScrollBar);
        }
        int right = client.width();
        if (vScrollBar_)
            right -= kScrollBarThickness - 1;
        else if (maximized)
            right -= kMaximizedInsetBottom;
        QRect track(0, client.height() - kScrollBarThickness, right, kScrollBarThickness);
        if (maximized)
            track.translate(0, -kMaximizedInsetBottom);
        hScrollBar_->track = track;
        hScrollBar_->SetRange(0, documentWidth, client.width() + 1);
        hScrollBar_->SetPos(ScrollPosition().x());
        update(track);
    } else {
        hScrollBar_.reset();
    }

    const double zoom = viewer_->GetZoom();
    // The division by 20 is done in whole numbers before the zoom applies: a width of 1010 at zoom
    // 1.5 gives 50 * 1.5 = 75.
    hLineStep_ = static_cast<int>((client.width() / 20) * zoom);
    vLineStep_ = static_cast<int>((client.height() / 20) * zoom);
    viewer_->InvalidateView();
}

void PdfView::OnScrollBar(int orientation, int code, int position) {
    if (!viewer_)
        return;
    const bool moved = orientation == ScrollBarHelper::kVertical ? ScrollVertically(code, position)
                                                                 : ScrollHorizontally(code, position);
    // A command that leaves the scroll position as it was, such as a line up at the very top,
    // causes no repaint and no page report.
    if (!moved)
        return;
    historyPending_ = true;
    update();
    UpdateCurrentPageFromCenter();
    FireCurrentPage();
}

bool PdfView::ScrollHorizontally(int code, int position) {
    const int before = viewer_->GetScrollX();
    switch (code) {
    case kLineUp: MoveViewer(-hLineStep_, 0, 0); break;
    case kLineDown: MoveViewer(hLineStep_, 0, 0); break;
    case kPageUp: MoveViewer(-width(), 0, 0); break;
    case kPageDown: MoveViewer(width(), 0, 0); break;
    case kThumbPosition:
    // The thumb position is in client units, as the bar's range was set from DocumentSize, and
    // SetViewerScrollX converts it.
    case kThumbTrack: SetViewerScrollX(position); break;
    case kTop: SetViewerScrollX(0); break;
    // The furthest offset still fills the view: a document 2000 wide in a view of 800 gives 1200.
    case kBottom: SetViewerScrollX(DocumentSize().width() - width()); break;
    default: break;
    }
    // Both readings come straight from the viewer in device units, so rounding in the conversion
    // cannot hide or invent a move.
    return viewer_->GetScrollX() != before;
}

bool PdfView::ScrollVertically(int code, int position) {
    const int before = viewer_->GetScrollY();
    switch (code) {
    case kLineUp: MoveViewer(0, -vLineStep_, 0); break;
    case kLineDown: MoveViewer(0, vLineStep_, 0); break;
    case kThumbPosition:
    case kThumbTrack: SetViewerScrollY(position); break;
    case kTop: SetViewerScrollY(0); break;
    case kBottom: SetViewerScrollY(DocumentSize().height() - height()); break;
    default: break;  // page steps do not move the pages vertically
    }
    return viewer_->GetScrollY() != before;
}
