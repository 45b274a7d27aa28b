// ThumbnailsPanel: the viewer, painting, scrolling, keys, the page events and, as the
// page organiser, its tool strip.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "IPDF_Viewer.h"
#include "panels/thumbnails/ThumbnailsPanel.h"
#include "document/PageOperationUndo.h"
#include "panels/thumbnails/PageRanges.h"
#include "panels/thumbnails/ThumbnailPanelHeader.h"
#include "panels/thumbnails/ThumbnailCommandIds.h"
#include "panels/thumbnails/ThumbnailRenderer.h"
#include "panels/thumbnails/ThumbnailViewerHost.h"
#include "pdsdk.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ScrollBarHelper.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ItemFocus.h"
#include "view/PdfView.h"
#include "view/ViewCanvas.h"
#include "view/ViewGeometry.h"
#include "toolbars/pane/MainToolPane.h"
#include "toolbars/strip/TabButtonSets.h"
#include "toolbars/strip/TabToolStrip.h"
#include "base/engine/SearchCopy.h"

namespace {

constexpr int kSelectionSlot = 386;
constexpr int kLabelSlot = 200;
constexpr int kLabelSizeSlot = 16;
constexpr int kLabelGap = 2;
// Read as alpha, red, green, blue by QColor::fromRgba: the fill's alpha of 0x78, 120 of 255, lets
// the thumbnails under the band show through.
constexpr uint32_t kBandFill = 0x7800FFFF;
constexpr uint32_t kBandStroke = 0x5A0000FF;
constexpr int kBandLineWidth = 2;
constexpr QRgb kDropBarColor = 0xFF00327D;
constexpr int kDpi = 96;
constexpr int kLineStepDivisor = 20;
constexpr int kThumbTrackRepaintStep = 5;
// While the page view still draws, thumbnails wait this long before asking again.
constexpr int kPageViewWaitMs = 50;
// The organiser's strip: the least room left beside it, its distance from the top and the
// room between it and the first row of pages.
constexpr int kOrganizerStripInset = 12;
constexpr int kOrganizerStripTop = 6;
constexpr int kOrganizerStripGap = 10;
// Above the first row of thumbnails in the panel.
constexpr int kPanelFirstRowTop = 20;

// The grid's settings: thumbnail layout, one column, custom zoom 1.0 and the panel's top margin.
constexpr ViewSetupRecord kGridSetup{1, 1, 0, 1.0f, 0, 0, 0, 0, 0, kPanelFirstRowTop, 0, 0, 0, 0};

}  // namespace

// The renderer's callback and the item callbacks hold this, and the host holds it as a listener in
// three roles, which the destructor takes back.
ThumbnailsPanel::ThumbnailsPanel(DocumentInterface* document, AppHostCore& host, PdfView* pageView, QWidget* parent)
    : QWidget(parent), document_(document), host_(host), pageView_(pageView), prompts_(MakeDialogPrompts(host)),
      canvas_(std::make_unique<ViewCanvas>()), copies_(std::make_unique<SearchCopy>()),
      renderer_(std::make_unique<ThumbnailRenderer>(this, [this](int page, uint64_t generation, const QImage& image) {
          OnThumbnailDrawn(page, generation, image);
      })) {
    // Qt clears nothing before painting, so paintEvent has to cover the whole area itself, also
    // when there is no bitmap to show.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    ItemFocus::Items pages;
    pages.count = [this] { return viewer_ ? ItemCount() : 0; };
    pages.rect = [this](int index) { return CellRect(index); };
    pages.reveal = [this](int index) { RevealCell(index); };
    // The keyboard's menu takes the path of a right click at the middle of the cell: first the
    // press, which sets the focus, then the menu.
    pages.menu = [this](int index) {
        const QPoint centre = CellRect(index).center();
        OnRightButtonDown(centre);
        ShowContextMenu(centre);
    };
    keys_ = new ItemFocus(this, std::move(pages), Qt::StrongFocus);
    host_.AddPageOpListener(this);
    host_.AddPageViewListener(this);
    host_.AddDocFrameListener(this);
}

ThumbnailsPanel::~ThumbnailsPanel() {
    // The renderer goes first, since its callback reaches into this object. The viewer goes before
    // viewerHost_, whose address it was given in Initialize.
    renderer_.reset();
    host_.RemoveDocFrameListener(this);
    host_.RemovePageOpListener(this);
    viewer_.reset();
    viewerHost_.reset();
    host_.RemovePageViewListener(this);
}

// ---- Items and pages

void ThumbnailsPanel::RebuildItems() {
    const int count = document_ && document_->GetPDFDocument() ? document_->GetPDFDocument()->GetPageCount() : 0;
    items_.assign(static_cast<std::size_t>(std::max(count, 0)), false);
    ForgetAllThumbnails();
}

// Empties the slots of the range, both ends included and cut to the pages there are. A range that
// ends before it starts empties none but still makes the source stale, which OnAfterDeletePages
// uses.
void ThumbnailsPanel::ForgetThumbnails(int from, int to) {
    for (int index = std::max(from, 0); index <= to && index < ItemCount(); ++index) {
        images_[static_cast<std::size_t>(index)] = QImage();
        requested_[static_cast<std::size_t>(index)] = QSize();
    }
    // The pictures still on their way were drawn from the document as it was.
    sourceStale_ = true;
    changedSinceSave_ = true;
    // RequestVisibleThumbnails sets the generation again with the next source; until then
    // OnThumbnailDrawn turns the old pictures away.
    generation_ = 0;
}

// Sizes images_ and requested_ like items_, which the index checks elsewhere rely on. Unlike
// ForgetThumbnails it leaves changedSinceSave_ alone: the page events that come through
// RebuildItems set it themselves, and OnAfterSave wants it false.
void ThumbnailsPanel::ForgetAllThumbnails() {
    images_.assign(items_.size(), QImage());
    requested_.assign(items_.size(), QSize());
    sourceStale_ = true;
    generation_ = 0;
}

void ThumbnailsPanel::SetPageVisible(int index, bool visible) {
    if (index < 0 || index >= ItemCount())
        return;
    items_[static_cast<std::size_t>(index)] = visible;
    // A thumbnail out of view keeps no picture: it is drawn again when it comes back.
    if (!visible) {
        images_[static_cast<std::size_t>(index)] = QImage();
        requested_[static_cast<std::size_t>(index)] = QSize();
    }
}

void ThumbnailsPanel::ScheduleThumbnails(int delayMs) {
    // One request waits at a time, and a later call does not change its delay. The timer is bound
    // to this view, so it does not fire once the view is gone.
    if (requestScheduled_)
        return;
    requestScheduled_ = true;
    QTimer::singleShot(delayMs, this, [this] {
        requestScheduled_ = false;
        RequestVisibleThumbnails(false);
    });
}

void ThumbnailsPanel::RequestVisibleThumbnails(bool now) {
    if (!viewer_ || !document_ || ItemCount() == 0)
        return;
    // The page the reader opened comes first: thumbnails start once it is drawn. The page
    // view the organiser stands in for is not waited for.
    if (!now && PageViewDrawing()) {
        ScheduleThumbnails(kPageViewWaitMs);
        return;
    }
    if (sourceStale_) {
        // The flag tells copies_ whether the file still holds the pages shown. Without a source
        // the state stays stale, and the next paint asks again.
        std::optional<SearchSource> source = copies_->SourceFor(*document_, changedSinceSave_);
        if (!source)
            return;
        generation_ = renderer_->SetSource(std::move(*source));
        sourceStale_ = false;
        // Pictures asked of the old source are no longer accepted, so the sizes noted for them
        // would keep their pages from being asked for again.
        requested_.assign(items_.size(), QSize());
    }
    // The worker draws the newest request first: the top thumbnail goes in last.
    for (int index = ItemCount() - 1; index >= 0; --index) {
        const auto slot = static_cast<std::size_t>(index);
        if (!items_[slot])
            continue;
        // Drawn at the screen's pixels, so that a thumbnail is as sharp as the page view.
        const QSize size = (QSizeF(PageImageRect(index).size()) * devicePixelRatioF()).toSize();
        // paintEvent leads here after painting the grid; skipping sizes already asked for keeps a
        // finished grid from being drawn over and over.
        if (size.isEmpty() || requested_[slot] == size)
            continue;
        requested_[slot] = size;
        renderer_->Request(index, size);
    }
}

void ThumbnailsPanel::OnThumbnailDrawn(int page, uint64_t generation, const QImage& image) {
    if (generation != generation_ || page < 0 || page >= ItemCount())
        return;
    QImage& shown = images_[static_cast<std::size_t>(page)] = image;
    const int width = PageImageRect(page).width();
    if (!shown.isNull() && width > 0)
        shown.setDevicePixelRatio(static_cast<double>(shown.width()) / width);
    update(PageImageRect(page));
}

bool ThumbnailsPanel::IsItemVisible(int index) const {
    return index >= 0 && index < ItemCount() && items_[static_cast<std::size_t>(index)];
}

int ThumbnailsPanel::PictureCount() const {
    return static_cast<int>(
        std::count_if(images_.begin(), images_.end(), [](const QImage& image) { return !image.isNull(); }));
}

QRect ThumbnailsPanel::PageImageRect(int index) const {
    if (!viewer_ || index < 0 || index >= ItemCount())
        return {};
    return ToQRect(viewer_->GetPageViewRect(index, 1));
}

QRect ThumbnailsPanel::CellRect(int index) const {
    if (!viewer_ || index < 0 || index >= ItemCount())
        return {};
    // The engine's name speaks of the document, but HitTest and ScrollFocusIntoView compare the
    // result with client coordinates as it is.
    return ToQRect(viewer_->GetPageDocRect(index));
}

int ThumbnailsPanel::HitTest(QPoint point) const {
    // The cells are asked first: a cell reads no page's size, a thumbnail reads its page's.
    for (int index = 0; index < ItemCount(); ++index) {
        if (CellRect(index).contains(point) && PageImageRect(index).contains(point))
            return index;
    }
    return -1;
}

// ---- Viewer

void ThumbnailsPanel::OnInitialUpdate() {
    if (viewer_ || !document_ || !document_->GetPDFDocument())
        return;
    // The strip has to exist before SetUpViewer, which takes its height for the top margin, and
    // the items before the focus is set, since SetFocusIndex checks against their count.
    MakeOrganizerStrip();
    RebuildItems();
    SetUpViewer();
    ScrollFocusIntoView();
    UpdateScrollBars();
    BuildSelectionRanges();
}

void ThumbnailsPanel::SetUpViewer() {
    viewerHost_ = std::make_unique<ThumbnailViewerHost>(this);
    viewer_.reset(PDSDK_NewViewer());
    if (!viewer_)
        return;
    viewer_->Initialize(viewerHost_.get(), kViewerThumbnailGrid);
    viewer_->SetClientSize(std::max(width(), 1), std::max(height(), 1));
    // A strip 40 high gives a top margin of 6 + 40 + 10 = 56; without a strip the panel's 20
    // stays.
    ViewSetupRecord setup = kGridSetup;
    // The organiser's pages start below its floating strip.
    if (strip_)
        setup.topMargin = kOrganizerStripTop + strip_->GetIdealSize().height() + kOrganizerStripGap;
    viewer_->SetupView(kDpi, kDpi, setup);
    int start = pageView_ ? pageView_->CurrentPage() : 0;
    // An empty document keeps start at 0; SetFocusIndex then turns it into -1 and nothing is
    // selected.
    if (start < 0 || start >= ItemCount())
        start = 0;
    selection_.clear();
    SetFocusIndex(start);
    if (focus_ >= 0)
        selection_.push_back(static_cast<uint32_t>(focus_));
    viewer_->GoToPage(start, 0);
    BuildSelectionRanges();
    // Steps 4 and 2 are 0.25 and 0.125 in kZoomSteps. A zoom chosen before with OnZoom is not
    // kept.
    zoomStep_ = organizer_ ? kOrganizerZoomStep : kInitialZoomStep;
    viewer_->SetZoom(kZoomCustom, static_cast<float>(kZoomSteps[zoomStep_]), -1, -1, 1);
}

void ThumbnailsPanel::ResetViewer() {
    RebuildItems();
    // Ends the timer of the viewer about to go. This may start the layout timer, whose next tick
    // serves the new viewer or stops when there is none.
    StopRenderTimer();
    viewer_.reset();
    viewerHost_.reset();
    if (!document_ || !document_->GetPDFDocument()) {
        update();
        return;
    }
    SetUpViewer();
    if (viewer_)
        viewer_->InvalidateView();
    UpdateScrollBars();
    update();
}

void ThumbnailsPanel::ReloadViewer() {
    if (viewer_)
        viewer_->ReloadPages();
}

void ThumbnailsPanel::RenderAll() {
    if (!viewer_)
        return;
    viewer_->RenderView(0);
    StopRenderTimer();
    RequestVisibleThumbnails(true);
    renderer_->WaitUntilIdle();
    // Delivers the calls queued for this view now, so that pictures handed over from the
    // renderer's thread are in images_ on return.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    update();
}

void ThumbnailsPanel::StartRenderTimer() {
    // An interval of 0 fires whenever the event loop has nothing else to do, so drawing goes on
    // without blocking input.
    if (!renderTimer_)
        renderTimer_ = startTimer(0);
}

void ThumbnailsPanel::StopRenderTimer() {
    if (renderTimer_)
        killTimer(renderTimer_);
    renderTimer_ = 0;
    // The thumbnails in view are placed: the sizes of the others are read between events.
    if (viewer_ && !layoutTimer_.isActive())
        layoutTimer_.start(0, this);
}

bool ThumbnailsPanel::PageViewDrawing() const {
    return pageView_ && pageView_->isVisible() && pageView_->IsRendering();
}

void ThumbnailsPanel::timerEvent(QTimerEvent* event) {
    // While the page view draws, the tick does nothing and the timer runs on. It stops when
    // ContinueLayout returns 0 or the viewer is gone.
    if (event->timerId() == layoutTimer_.timerId()) {
        // A slice of sizes changes no cell: the grid and the scroll position stay as they are.
        if (!viewer_ || (!PageViewDrawing() && viewer_->ContinueLayout() == 0))
            layoutTimer_.stop();
        return;
    }
    if (event->timerId() != renderTimer_) {
        QWidget::timerEvent(event);
        return;
    }
    if (viewer_ && !PageViewDrawing())
        viewer_->ContinueRender();
    update();
}

void ThumbnailsPanel::OnViewerScrolled() {
    UpdateScrollBars();
    update();
}

// ---- Selection

bool ThumbnailsPanel::IsSelected(int index) const {
    // Checked before the cast, which would turn -1 into 4294967295.
    return index >= 0 &&
           std::find(selection_.begin(), selection_.end(), static_cast<uint32_t>(index)) != selection_.end();
}

void ThumbnailsPanel::AddToSelection(int index) {
    if (index >= 0 && !IsSelected(index))
        selection_.push_back(static_cast<uint32_t>(index));
}

void ThumbnailsPanel::SetFocusIndex(int index) {
    // An index outside the pages becomes -1, no focus, and the header is told so with -1.
    focus_ = index >= 0 && index < ItemCount() ? index : -1;
    if (header_)
        header_->EnableRotateDelete(focus_ >= 0 ? 1 : -1, ItemCount());
}

bool ThumbnailsPanel::GetSelectionBounds(int* first, int* last) const {
    if (focus_ >= ItemCount())
        return false;
    int low = focus_ >= 0 ? focus_ : 0;
    int high = low;
    if (!selection_.empty()) {
        const auto [minimum, maximum] = std::minmax_element(selection_.begin(), selection_.end());
        low = std::min(low, static_cast<int>(*minimum));
        high = std::max(high, static_cast<int>(*maximum));
    }
    *first = low;
    *last = high;
    return true;
}

// The leading :: names the free function; without it the member of the same name would hide it.
void ThumbnailsPanel::BuildSelectionRanges() { rangeText_ = ::BuildSelectionRanges(selection_, focus_); }

void ThumbnailsPanel::ClearSelection() {
    // The area is gathered before the selection goes, 4 pixels wider than the cells on each side,
    // so that the old frames are painted over. With nothing selected it stays empty and update
    // does nothing.
    QRect area;
    for (const uint32_t index : selection_)
        area |= CellRect(static_cast<int>(index)).adjusted(-4, -4, 4, 4);
    selection_.clear();
    update(area);
}

DropTarget ThumbnailsPanel::ComputeDropTarget(QPoint point) const {
    std::vector<ThumbnailCell> cells;
    cells.reserve(items_.size());
    for (int index = 0; index < ItemCount(); ++index)
        cells.push_back({CellRect(index), IsItemVisible(index), IsSelected(index)});
    return ::ComputeDropTarget(cells, viewer_ ? viewer_->GetColumnCount() : 0, point);
}

// ---- Scrolling

void ThumbnailsPanel::UpdateScrollBars() {
    if (!viewer_)
        return;
    int docWidth = 0;
    int docHeight = 0;
    viewer_->GetDocSize(&docWidth, &docHeight);
    const QRect client = rect();
    if (docWidth > client.width()) {
        if (!hScrollBar_) {
            hScrollBar_ = std::make_unique<ScrollBarHelper>(this, ScrollBarHelper::kHorizontal);
            connect(hScrollBar_.get(), &ScrollBarHelper::Scroll, this,
                    [this](int, int code, int position) { OnHorizontalScroll(code, position); });
        }
        // Qt's bottom() and right() are the last pixel inside: in a client area 200 high, a bar 12
        // thick begins at 199 - 12 + 1 = 188.
        hScrollBar_->track =
            QRect(client.left(), client.bottom() - kScrollBarThickness + 1, client.width(), kScrollBarThickness);
        hScrollBar_->SetRange(0, docWidth, client.width() + 1);
        hScrollBar_->SetPos(viewer_->GetScrollX());
    } else {
        hScrollBar_.reset();
    }
    if (docHeight > client.height()) {
        if (!vScrollBar_) {
            vScrollBar_ = std::make_unique<ScrollBarHelper>(this, ScrollBarHelper::kVertical);
            connect(vScrollBar_.get(), &ScrollBarHelper::Scroll, this,
                    [this](int, int code, int position) { OnVerticalScroll(code, position); });
        }
        vScrollBar_->track =
            QRect(client.right() - kScrollBarThickness + 1, client.top(), kScrollBarThickness, client.height());
        vScrollBar_->SetRange(0, docHeight, client.height() + 1);
        vScrollBar_->SetPos(viewer_->GetScrollY());
        // The vertical bar keeps the corner; the horizontal one ends a pixel before it.
        if (hScrollBar_)
            hScrollBar_->track.setRight(vScrollBar_->track.left() - 1);
    } else {
        vScrollBar_.reset();
    }
    const float zoom = viewer_->GetZoom();
    // A width of 800 with 0.125 from GetZoom gives 800 / 20 * 0.125 = 5. At small zooms the
    // product falls below 1, and the floor of 1 keeps a line step from standing still.
    lineStepX_ = std::max(1, static_cast<int>((client.width() / kLineStepDivisor) * zoom));
    lineStepY_ = std::max(1, static_cast<int>((client.height() / kLineStepDivisor) * zoom));
    viewer_->InvalidateView();
}

void ThumbnailsPanel::OnVerticalScroll(int code, int position) {
    if (!viewer_)
        return;
    const int old = viewer_->GetScrollY();
    switch (code) {
    case ScrollBarHelper::kLineUp: viewer_->ScrollBy(0, -lineStepY_, 0); break;
    case ScrollBarHelper::kThumbTrack:
        viewer_->SetScrollY(position);
        if (std::abs(viewer_->GetScrollY() - old) <= kThumbTrackRepaintStep)
            return;
        break;
    default: return;
    }
    if (viewer_->GetScrollY() != old)
        update();
}

void ThumbnailsPanel::OnHorizontalScroll(int code, int position) {
    if (!viewer_)
        return;
    const int old = viewer_->GetScrollX();
    switch (code) {
    case ScrollBarHelper::kLineUp: viewer_->ScrollBy(-lineStepX_, 0, 0); break;
    case ScrollBarHelper::kThumbTrack:
        viewer_->SetScrollX(position);
        if (std::abs(viewer_->GetScrollX() - old) <= kThumbTrackRepaintStep)
            return;
        break;
    default: return;
    }
    if (viewer_->GetScrollX() != old)
        update();
}

void ThumbnailsPanel::ScrollFocusIntoView() {
    if (!viewer_ || focus_ < 0)
        return;
    const QRect cell = CellRect(focus_);
    const QRect client = rect();
    if (cell.isEmpty() || cell.intersects(client)) {
        update();
        return;
    }
    // Low is the first pixel, high the one after the last. In a client area of 0 to 600, a cell at
    // 900 to 1000 gives 1000 - 600 = 400 and comes to rest at the lower edge; one at -300 to -200
    // gives -300 and comes to the upper edge.
    const auto delta = [](int low, int high, int clientLow, int clientHigh) {
        if (high <= clientLow)
            return low - clientLow;
        if (low >= clientHigh)
            return high - clientHigh;
        return 0;
    };
    const int dy = delta(cell.top(), cell.bottom() + 1, client.top(), client.bottom() + 1);
    const int dx = delta(cell.left(), cell.right() + 1, client.left(), client.right() + 1);
    if (dx != 0 || dy != 0)
        viewer_->ScrollBy(dx, dy, 0);
    if (vScrollBar_)
        vScrollBar_->SetPos(viewer_->GetScrollY());
    if (hScrollBar_)
        hScrollBar_->SetPos(viewer_->GetScrollX());
    update();
}

void ThumbnailsPanel::resizeEvent(QResizeEvent*) {
    PlaceOrganizerStrip();
    if (!viewer_ || width() <= 0 || height() <= 0)
        return;
    viewer_->SetClientSize(width(), height());
    UpdateScrollBars();
}

void ThumbnailsPanel::showEvent(QShowEvent*) {
    // Laying out the grid of a long document takes a while: the page the reader opened is on
    // the screen first.
    if (!organizer_ && !viewer_ && pageView_ && !pageView_->HasShownPages()) {
        if (!waitingForPageView_) {
            waitingForPageView_ = true;
            connect(
                pageView_, &PdfView::PagesShown, this,
                [this] {
                    waitingForPageView_ = false;
                    // If the panel is hidden by then, its next showEvent tries again.
                    if (isVisible())
                        ShowGrid();
                },
                Qt::SingleShotConnection);
        }
        return;
    }
    ShowGrid();
}

void ThumbnailsPanel::ShowGrid() {
    OnInitialUpdate();
    if (focus_ >= 0)
        ScrollFocusIntoView();
}

void ThumbnailsPanel::wheelEvent(QWheelEvent* event) {
    if (!viewer_)
        return;
    // Turning the wheel away from the user gives a positive delta and scrolls up: one usual notch
    // of 120 moves the grid by -120 pixels.
    viewer_->ScrollBy(0, -event->angleDelta().y(), 0);
    if (vScrollBar_)
        vScrollBar_->SetPos(viewer_->GetScrollY());
    // The pointer stands still while the document moves beneath it, so the band's free corner is
    // worked out again with the new scroll position.
    if (drag_ == DragMode::Band && (event->buttons() & Qt::LeftButton)) {
        const QPoint current = event->position().toPoint() + QPoint(viewer_->GetScrollX(), viewer_->GetScrollY());
        band_ = QRect(pressPoint_, current).normalized();
    }
    update();
    event->accept();
}

void ThumbnailsPanel::RevealCell(int index) {
    // Without a viewer CellRect returns an empty rectangle with top 0 and bottom -1, so neither
    // branch below touches viewer_. A cell that ends at 649 in a view 600 high scrolls the grid
    // down by 50.
    const QRect cell = CellRect(index);
    if (cell.top() < 0)
        viewer_->SetScrollY(viewer_->GetScrollY() + cell.top());
    else if (cell.bottom() >= height())
        viewer_->SetScrollY(viewer_->GetScrollY() + cell.bottom() + 1 - height());
    else
        return;
    if (vScrollBar_)
        vScrollBar_->SetPos(viewer_->GetScrollY());
    viewer_->InvalidateView();
    update();
}

void ThumbnailsPanel::keyPressEvent(QKeyEvent* event) {
    if (!viewer_) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int oldX = viewer_->GetScrollX();
    const int oldY = viewer_->GetScrollY();
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F11:
        if (pageView_)
            QCoreApplication::sendEvent(pageView_, event);
        return;
    case Qt::Key_PageUp: viewer_->ScrollBy(0, -height(), 0); break;
    case Qt::Key_PageDown: viewer_->ScrollBy(0, height(), 0); break;
    case Qt::Key_Delete:
        // In the panel Delete goes on to the base class, so a key meant for something else removes
        // no page there.
        if (!organizer_ || !isVisible()) {
            QWidget::keyPressEvent(event);
            return;
        }
        OnCommand(thumbnail_commands::kDeletePages);
        return;
    default: QWidget::keyPressEvent(event); return;
    }
    if (vScrollBar_)
        vScrollBar_->SetPos(viewer_->GetScrollY());
    if (viewer_->GetScrollX() != oldX || viewer_->GetScrollY() != oldY) {
        viewer_->InvalidateView();
        update();
    }
}

void ThumbnailsPanel::OnZoom(bool larger) {
    // Clamped to 0 and 8, the ends of kZoomSteps: one step larger than step 2 is 0.18. At an end
    // the same zoom is set again.
    const int step = std::clamp(zoomStep_ + (larger ? 1 : -1), 0, static_cast<int>(std::size(kZoomSteps)) - 1);
    zoomStep_ = step;
    if (!viewer_)
        return;
    viewer_->SetZoom(kZoomCustom, static_cast<float>(kZoomSteps[step]), -1, -1, 1);
    viewer_->InvalidateView();
    UpdateScrollBars();
    update();
}

// ---- Painting

void ThumbnailsPanel::DrawSelectionFrame(QPainter& painter, int index, uint32_t color) const {
    if (!IsItemVisible(index))
        return;
    const QRect page = PageImageRect(index);
    const QRect cell = CellRect(index);
    // The masked colour carries no alpha and fromRgb makes it opaque, so the frame hides what is
    // under it.
    const QColor fill = QColor::fromRgb(color & 0xFFFFFF);
    // Four strips fill the cell and leave the page image free: the upper and lower ones take the
    // whole cell width, the side ones just the page's height, so no pixel is filled twice. With a
    // cell from x 0 to 99 and a page from 10 to 89 the sides are 0 to 9 and 90 to 99.
    painter.fillRect(QRect(QPoint(cell.left(), cell.top()), QPoint(cell.right(), page.top() - 1)), fill);
    painter.fillRect(QRect(QPoint(page.right() + 1, page.top()), QPoint(cell.right(), page.bottom())), fill);
    painter.fillRect(QRect(QPoint(cell.left(), page.bottom() + 1), QPoint(cell.right(), cell.bottom())), fill);
    painter.fillRect(QRect(QPoint(cell.left(), page.top()), QPoint(page.left() - 1, page.bottom())), fill);
}

bool ThumbnailsPanel::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType()) {
        // The background sits in the viewer's own bitmap, so repainting the widget alone could
        // show the old one again.
        if (viewer_)
            viewer_->InvalidateView();
        update();
        return true;
    }
    return QWidget::event(event);
}

void ThumbnailsPanel::paintEvent(QPaintEvent* event) {
    QPainter window(this);
    const ThemeManager& theme = *ThemeManager::GetInstance();
    IPDF_DIBitmap* bitmap = viewer_ && !rect().isEmpty() ? viewer_->RenderView(1) : nullptr;
    if (!bitmap || !canvas_->Prepare(QSize(bitmap->GetWidth(), bitmap->GetHeight()), 1.0)) {
        window.fillRect(event->rect(), QColor::fromRgba(theme.Color(366)));
        return;
    }
    canvas_->Device()->DrawBitmap(bitmap, 0, 0, 0);
    window.drawImage(event->rect(), canvas_->Image(), event->rect());
    // What lies over the viewer's background is drawn at the screen's resolution.
    QPainter& painter = window;
    // A picture drawn at another zoom stands in, scaled, until the new one comes.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int index = 0; index < ItemCount(); ++index) {
        const QImage& image = images_[static_cast<std::size_t>(index)];
        if (IsItemVisible(index) && !image.isNull())
            painter.drawImage(PageImageRect(index), image);
    }
    // The frames sit on the cell around the page image, which the viewer leaves in the
    // background colour.
    for (const uint32_t index : selection_) {
        if (static_cast<int>(index) >= ItemCount())
            break;
        DrawSelectionFrame(painter, static_cast<int>(index), theme.Color(kSelectionSlot));
    }
    // The focused page counts as chosen for the page commands, so it gets the same frame when it
    // is not in the selection.
    if (focus_ >= 0 && !IsSelected(focus_))
        DrawSelectionFrame(painter, focus_, theme.Color(kSelectionSlot));
    TextBoxFormat label;
    label.centre = true;
    label.singleLine = true;
    bool seenVisible = false;
    for (int index = 0; index < ItemCount(); ++index) {
        if (!IsItemVisible(index)) {
            if (seenVisible)
                break;
            continue;
        }
        seenVisible = true;
        const QRect page = PageImageRect(index);
        const QRect cell = CellRect(index);
        // A page image whose last row is 149 puts the number at 149 + 1 + 2 = 152; a cell ending
        // at 170 leaves 171 - 152 = 19 pixels for it. The numbers come after the frames, which
        // fill this strip.
        const int top = page.bottom() + 1 + kLabelGap;
        DrawTextInRect(painter, QString::number(index + 1),
                       QRectF(cell.left(), top, cell.width(), cell.bottom() + 1 - top), label, theme.Color(kLabelSlot),
                       theme.FaceName(), theme.FontSize(kLabelSizeSlot), 0);
    }
    // The bar is shortened by 4 pixels at both ends; one 8 high or less would vanish that way, so
    // it is drawn whole.
    if (drag_ == DragMode::Pages && !dropIndicator_.isEmpty())
        painter.fillRect(
            dropIndicator_.adjusted(0, 4, 0, -4).isEmpty() ? dropIndicator_ : dropIndicator_.adjusted(0, 4, 0, -4),
            QColor::fromRgba(kDropBarColor));
    if (drag_ == DragMode::Band && !band_.isEmpty()) {
        painter.setPen(QPen(QColor::fromRgba(kBandStroke), kBandLineWidth));
        painter.setBrush(QColor::fromRgba(kBandFill));
        painter.drawRect(band_.translated(-viewer_->GetScrollX(), -viewer_->GetScrollY()));
        painter.setBrush(Qt::NoBrush);
    }
    if (vScrollBar_)
        vScrollBar_->Draw(painter);
    if (hScrollBar_)
        hScrollBar_->Draw(painter);
    keys_->PaintFrame(painter);
    // Painting asks for the pictures still missing, and their arrival paints again. This comes to
    // rest once requested_ holds the right size for the pages in view.
    ScheduleThumbnails(0);
}

// ---- Page events

bool ThumbnailsPanel::IsOwnDocument(DocumentInterface* document) const { return document && document == document_; }

void ThumbnailsPanel::OnBeforeInsertPages(DocumentInterface* document, int, int) {
    // The check keeps out events of other documents. The selection cleared is the document's own,
    // not the pages chosen here, and it goes while the old page indexes still hold.
    if (IsOwnDocument(document))
        document_->ClearSelection();
}

void ThumbnailsPanel::OnAfterInsertPages(DocumentInterface* document, int position, int count) {
    if (!IsOwnDocument(document))
        return;
    // RebuildItems goes through ForgetAllThumbnails, which does not set this.
    changedSinceSave_ = true;
    // The items have to match the new page count before the viewer is reloaded, since visibility
    // reports and rectangles are checked against them.
    RebuildItems();
    ReloadViewer();
    UpdateScrollBars();
    if (viewer_)
        viewer_->GoToPage(position, 0);
    selection_.clear();
    // The new pages become the selection: 3 pages inserted at 4 select 4, 5 and 6, with the focus
    // on 4.
    for (int index = position; index < position + count; ++index)
        AddToSelection(index);
    SetFocusIndex(position);
    BuildSelectionRanges();
    update();
}

void ThumbnailsPanel::OnBeforeDeletePages(DocumentInterface* document, int, int) {
    if (IsOwnDocument(document))
        document_->ClearSelection();
}

void ThumbnailsPanel::OnAfterDeletePages(DocumentInterface* document, int first, int count) {
    if (!IsOwnDocument(document))
        return;
    // The range is cut to the items there are: first 8 and count 5 among 10 items erase 8 and 9.
    // The three vectors shrink alike, so that the remaining pages keep their pictures at their new
    // indexes.
    const int from = std::clamp(first, 0, ItemCount());
    const int to = std::clamp(first + count, from, ItemCount());
    items_.erase(items_.begin() + from, items_.begin() + to);
    images_.erase(images_.begin() + from, images_.begin() + to);
    requested_.erase(requested_.begin() + from, requested_.begin() + to);
    // The range is empty, so no slot is cleared; the call marks the source stale and the pages
    // changed.
    ForgetThumbnails(from, from - 1);
    ReloadViewer();
    UpdateScrollBars();
    const int n = ItemCount();
    // The focus goes to the page that moved up into the gap, or else to the last one: after 8 and
    // 9 of 10 are deleted, n is 8 and the focus 7. With no page left it is -1.
    SetFocusIndex(first < n ? std::max(first, 0) : n - 1);
    selection_.clear();
    BuildSelectionRanges();
    update();
}

void ThumbnailsPanel::OnBeforeReplacePages(DocumentInterface* document, int, IPDF_Document*, const PageIndexArray&) {
    if (IsOwnDocument(document))
        document_->ClearSelection();
}

void ThumbnailsPanel::OnAfterReplacePages(DocumentInterface* document, int first, IPDF_Document*,
                                          const PageIndexArray&) {
    if (!IsOwnDocument(document))
        return;
    changedSinceSave_ = true;
    RebuildItems();
    ReloadViewer();
    UpdateScrollBars();
    SetFocusIndex(first);
    if (viewer_)
        viewer_->GoToPage(first, 0);
    update();
}

void ThumbnailsPanel::OnBeforeMovePage(DocumentInterface* document, int, int) {
    if (IsOwnDocument(document))
        document_->ClearSelection();
}

void ThumbnailsPanel::OnAfterMovePage(DocumentInterface* document, int, int) {
    if (!IsOwnDocument(document))
        return;
    ForgetThumbnails(0, ItemCount() - 1);
    ReloadViewer();
    update();
}

void ThumbnailsPanel::OnAfterRotatePage(DocumentInterface* document, int page, int) {
    if (!IsOwnDocument(document))
        return;
    // The other pages keep showing their old pictures until the new source has drawn them again.
    ForgetThumbnails(page, page);
    ReloadViewer();
    UpdateScrollBars();
    SetFocusIndex(page);
    update();
}

void ThumbnailsPanel::OnAfterSetPageBoxes(DocumentInterface* document, int page, const PageRect*, const PageRect*) {
    if (!IsOwnDocument(document))
        return;
    changedSinceSave_ = true;
    RebuildItems();
    ReloadViewer();
    if (viewer_)
        viewer_->GoToPage(page, 0);
    UpdateScrollBars();
    update();
}

void ThumbnailsPanel::RebuildAndRelayout(DocumentInterface* document, intptr_t, intptr_t) {
    if (!IsOwnDocument(document))
        return;
    ReloadViewer();
    UpdateScrollBars();
    update();
}

void ThumbnailsPanel::OnAfterMovePages(DocumentInterface* document, int target, const PageIndexArray& pages) {
    if (!IsOwnDocument(document) || pages.empty())
        return;
    const auto [minimum, maximum] = std::minmax_element(pages.begin(), pages.end());
    // Pages between the target and the moved ones shift as well: target 2 with pages 5 and 7
    // forgets 2 to 7. A target behind the last page is cut to it.
    const int low = std::min(target, static_cast<int>(*minimum));
    const int high = std::min(std::max(target, static_cast<int>(*maximum)), ItemCount() - 1);
    ForgetThumbnails(low, high);
    ReloadViewer();
    UpdateScrollBars();
    update();
}

void ThumbnailsPanel::OnCurrentPageChanged(int pageIndex) {
    SetFocusIndex(pageIndex);
    ScrollFocusIntoView();
}

void ThumbnailsPanel::OnPagesChanged(DocumentInterface* document, const PageIndexArray& pages) {
    if (!IsOwnDocument(document))
        return;
    for (const uint32_t index : pages)
        ForgetThumbnails(static_cast<int>(index), static_cast<int>(index));
    ReloadViewer();
    UpdateScrollBars();
    update();
}

void ThumbnailsPanel::OnAfterSave(DocumentInterface* document) {
    if (!IsOwnDocument(document))
        return;
    FollowSavedDocument(document_);
    // The file holds the document as shown now.
    changedSinceSave_ = false;
    // ForgetThumbnails would set changedSinceSave_ again; this one leaves it false, and the next
    // source is taken with that.
    ForgetAllThumbnails();
    update();
}

// ---- The organiser

void ThumbnailsPanel::SetOrganizerMode() {
    organizer_ = true;
    zoomStep_ = kOrganizerZoomStep;
}

void ThumbnailsPanel::MakeOrganizerStrip() {
    if (!organizer_ || strip_)
        return;
    // The strip leaves out what the tool pane's UI configuration hides.
    const MainToolPane* pane = window() ? window()->findChild<MainToolPane*>() : nullptr;
    strip_ = new TabToolStrip(this, pane ? &pane->Configuration() : nullptr);
    strip_->SelectTab(static_cast<int>(StripTab::Organize));
    PlaceOrganizerStrip();
    strip_->show();
}

void ThumbnailsPanel::PlaceOrganizerStrip() {
    if (!strip_)
        return;
    const QSize ideal = strip_->GetIdealSize();
    const QRect client = rect();
    if (client.isEmpty() || ideal.isEmpty())
        return;
    // Centred, but at least 12 from the left: an ideal width of 600 in 1000 starts at 200. In a
    // client area 500 wide the centred place would be -50, so it starts at 12 and is cut to 500 -
    // 12 - 12 = 476.
    const int x = std::max(client.left() + (client.width() - ideal.width()) / 2, client.left() + kOrganizerStripInset);
    const int width = std::min(ideal.width(), client.right() + 1 - kOrganizerStripInset - x);
    strip_->setGeometry(x, client.top() + kOrganizerStripTop, std::max(width, 0), ideal.height());
}
