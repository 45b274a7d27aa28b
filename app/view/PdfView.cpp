// PdfView: construction, the first update, the viewer's set-up and replacement,
// timers, the theme change and destruction.
#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_Viewer.h"
#include "pdsdk.h"
#include "base/settings/ViewHistory.h"
#include "base/host/AppHostCore.h"
#include "base/host/PageViewToolbars.h"
#include "base/host/DocumentInterface.h"
#include "base/host/ToolInterface.h"
#include "ui/ScrollBarHelper.h"
#include "ui/ThemeChangedEvent.h"
#include "view/PdfView.h"
#include "view/HandPanning.h"
#include "view/PageCaret.h"
#include "view/PageViewFrame.h"
#include "document/UndoManager.h"
#include "view/ViewerEventSink.h"
#include "view/forms/FormFiller.h"

namespace {

constexpr double kScreenDpi = 96;
constexpr int kPageMargin = 8;
constexpr int kCaretBlinkMs = 500;
constexpr int kHistoryDelayMs = 500;
constexpr float kPercent = 100.0f;
constexpr double kPointsPerScreenPixel = 72 / kScreenDpi;

}  // namespace

PdfView::PdfView(DocumentInterface* document, AppHostCore& host, QWidget* parent)
    : QWidget(parent), document_(document), host_(host), hand_(std::make_unique<HandPanning>(*this, host)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    CreatePageNavBars();
}

PdfView::~PdfView() {
    // The bars reach into the view: they go while it is whole.
    DestroyFloatingBars();
    renderTimer_.stop();
    historyTimer_.stop();
    caretTimer_.stop();
    vScrollBar_.reset();
    hScrollBar_.reset();
    if (viewer_)
        RecordInHistory();
    if (listening_)
        host_.RemovePageOpListener(this);
    caret_.reset();
    // The viewer borrows the items' pages: it goes before them.
    DestroyViewer();
    DeletePageItems();
}

void PdfView::OnInitialUpdate() {
    if (!listening_) {
        host_.AddPageOpListener(this);
        listening_ = true;
    }
    if (!document_ || !document_->GetPDFDocument())
        return;
    MakePageItems();
    if (!MakeViewer(kZoomKeep, 1.0f))
        return;
    if (const auto& makeToolStrip = host_.GetPageViewToolbars().makeToolStrip; !toolStrip_ && makeToolStrip)
        toolStrip_ = makeToolStrip(*this, host_);
    currentPage_ = 0;
    if (!RestoreFromHistory()) {
        GoToPage(0, 0);
        viewer_->SetZoom(kZoomFitWidth, 1.0f, -1, -1, 1);
        UpdateScrollBars();
    }
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
    StartTranslationPass();
}

bool PdfView::RestoreFromHistory() {
    const char16_t* path = document_->GetPathName();
    const ViewHistoryEntry* entry = history_ && path ? history_->Find(QString::fromUtf16(path)) : nullptr;
    if (!entry || !CanRestore(*entry))
        return false;
    currentPage_ = std::max(entry->page, 0);
    viewer_->SetPageLayout(entry->showMode, entry->facing);
    GoToDestination(currentPage_, 0, entry->posX, entry->posY, entry->scale / kPercent);
    return true;
}

// A place is shown again only when it still lies in the document: a zoom among the presets'
// range, a page of the document (a negative page stands for the first) and a position on
// that page. Anything else would open on an empty stretch of white.
bool PdfView::CanRestore(const ViewHistoryEntry& entry) {
    const double zoom = entry.scale / kPercent;
    if (!(zoom >= kSmallestPresetZoom && zoom <= kLargestPresetZoom) || entry.page >= PageItemCount())
        return false;
    PageViewItem* item = GetPageItem(std::max(entry.page, 0));
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    PageRect box{};
    if (!page || (!page->GetCropBox(&box) && !page->GetMediaBox(&box)))
        return false;
    // The stored place was measured in whole pixels: two of them at its zoom may lie outside.
    const float slack = static_cast<float>(2 * kPointsPerScreenPixel / zoom);
    return entry.posX >= std::min(box.left, box.right) - slack && entry.posX <= std::max(box.left, box.right) + slack &&
           entry.posY >= std::min(box.bottom, box.top) - slack && entry.posY <= std::max(box.bottom, box.top) + slack;
}

// The first visible page and where it was seen, for the next time the file opens.
void PdfView::RecordInHistory() {
    const char16_t* path = document_ ? document_->GetPathName() : nullptr;
    if (!history_ || !path || !*path)
        return;
    ViewHistoryEntry entry;
    entry.filePath = QString::fromUtf16(path);
    entry.page = visiblePages_.empty() ? 0 : static_cast<int>(visiblePages_.front());
    const PagePosition position = GetPositionInfo(entry.page);
    entry.posX = position.left;
    entry.posY = position.top;
    entry.scale = position.zoom * kPercent;
    viewer_->GetPageLayout(&entry.showMode, &entry.facing);
    history_->Update(entry);
}

bool PdfView::MakeViewer(int zoomMode, float zoom) {
    sink_ = std::make_unique<ViewerEventSink>(this);
    viewer_ = PDSDK_NewViewer();
    if (!viewer_) {
        sink_.reset();
        return false;
    }
    scale_.ratio = devicePixelRatioF();
    viewer_->Initialize(sink_.get(), 0);
    sizesEstimated_ = true;
    viewer_->SetClientSize(scale_.ToDevice(width()), scale_.ToDevice(height()));
    ViewSetupRecord setup{};
    setup.layoutMode = 1;
    setup.columns = 1;
    setup.zoomMode = zoomMode;
    setup.zoom = zoom;
    setup.rotation = 0;
    setup.sideMargin = scale_.ToDevice(kPageMargin);
    // Pages side by side stand a side margin apart; the fitting zooms leave room for it.
    setup.columnGap = setup.sideMargin;
    setup.topMargin = scale_.ToDevice(kPageMargin);
    setup.rowGap = scale_.ToDevice(kPageMargin);
    const int dpi = static_cast<int>(std::lround(kScreenDpi * scale_.ratio));
    viewer_->SetupView(dpi, dpi, setup);
    // The pages show their annotations and form fields as their appearances draw them.
    viewer_->SetDisplayFlag(1);
    return true;
}

void PdfView::DestroyViewer() {
    renderTimer_.stop();
    layoutTimer_.stop();
    rendering_ = false;
    delete viewer_;
    viewer_ = nullptr;
    sink_.reset();
}

void PdfView::ReloadViewer() {
    if (!viewer_)
        return;
    const float zoom = viewer_->GetZoom();
    const int zoomMode = viewer_->GetZoomMode();
    const QPoint scroll = ScrollPosition();
    DestroyViewer();
    ForgetVisiblePages();
    RecreatePageItems();
    if (!MakeViewer(kZoomKeep, zoom))
        return;
    rotation_ = 0;
    GoToPage(currentPage_, 0);
    SetViewerScrollX(scroll.x());
    SetViewerScrollY(scroll.y());
    viewer_->SetZoom(zoomMode, 1.0f, -1, -1, 1);
    update();
}

void PdfView::OnFileSave() {
    if (document_)
        document_->Save();
}

void PdfView::OnFileSaveAs() {
    if (document_)
        document_->SaveCopy();
}

void PdfView::OnEditUndo() {
    if (!document_)
        return;
    document_->GetUndoManager()->Undo();
    if (ToolInterface* tool = CurrentTool())
        tool->CommitEdit();
}

void PdfView::OnEditRedo() {
    if (!document_)
        return;
    document_->GetUndoManager()->Redo();
    if (ToolInterface* tool = CurrentTool())
        tool->CommitEdit();
}

void PdfView::Repaint() { update(); }

void PdfView::RepaintNow() { repaint(); }

void PdfView::ShowCaret(PageViewItem* item, FloatPoint top, FloatPoint bottom) {
    HideCaret();
    caret_ = std::make_unique<PageCaret>();
    caret_->Show(item, top, bottom);
    caretTimer_.start(kCaretBlinkMs, this);
    update(caret_->Area());
}

void PdfView::HideCaret() {
    caretTimer_.stop();
    if (!caret_)
        return;
    if (caret_->IsVisible())
        update(caret_->Area());
    caret_.reset();
}

void PdfView::StartRenderTimer() {
    renderTimer_.start(0, this);
    historyTimer_.start(kHistoryDelayMs, this);
    rendering_ = true;
}

void PdfView::StopRenderTimer() {
    renderTimer_.stop();
    rendering_ = false;
    // The pages in view are drawn: the sizes of the others are read between events.
    if (sizesEstimated_ && !layoutTimer_.isActive())
        layoutTimer_.start(0, this);
}

void PdfView::ContinueLayout() {
    sizesEstimated_ = viewer_ && viewer_->ContinueLayout() > 0;
    if (!sizesEstimated_)
        layoutTimer_.stop();
    UpdateScrollBars();
    // A page wider or taller than the first may have changed a fitting zoom.
    AnnounceZoomChange();
    update();
}

void PdfView::timerEvent(QTimerEvent* event) {
    const int id = event->timerId();
    if (id == renderTimer_.timerId()) {
        if (viewer_)
            viewer_->ContinueRender();
        RepaintNow();
    } else if (id == layoutTimer_.timerId()) {
        ContinueLayout();
    } else if (id == caretTimer_.timerId()) {
        if (caret_) {
            caret_->Blink();
            update(caret_->Area());
        }
    } else if (id == historyTimer_.timerId()) {
        if (historyPending_ && viewer_) {
            viewer_->PushHistory();
            historyPending_ = false;
        }
        historyTimer_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

bool PdfView::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType()) {
        if (viewer_)
            viewer_->InvalidateView();
        RepaintNow();
        return true;
    }
    // While a form field has the keyboard, Ctrl+A selects its text, not the page's.
    if (event->type() == QEvent::ShortcutOverride && forms_ && forms_->HasFieldFocus() &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        event->accept();
        return true;
    }
    // On a screen of another device pixel ratio the pages are laid out and rendered afresh.
    if (event->type() == QEvent::ScreenChangeInternal && viewer_ && devicePixelRatioF() != scale_.ratio)
        ReloadViewer();
    return QWidget::event(event);
}

void PdfView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    if (size.width() == 0 || size.height() == 0)
        return;
    PlacePageNavBars();
    if (!viewer_)
        return;
    viewer_->SetClientSize(scale_.ToDevice(size.width()), scale_.ToDevice(size.height()));
    UpdateScrollBars();
    AnnounceZoomChange();
}

// A document tab that comes to the front takes the keys, so the page keys work at once.
void PdfView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous() && viewer_)
        setFocus(Qt::OtherFocusReason);
}

void PdfView::FireCurrentPage() {
    host_.FireCurrentPageChanged(currentPage_);
    UpdatePageDisplays();
    AnnounceZoomChange();
}

ToolInterface* PdfView::CurrentTool() const { return host_.GetCurrentTool(); }

ToolInterface* PdfView::InputTool() const { return IsCurrentTool(HandPanning::kName) ? hand_.get() : CurrentTool(); }

bool PdfView::IsCurrentTool(const char* name) const {
    ToolInterface* tool = CurrentTool();
    return tool && tool->GetName() && std::strcmp(tool->GetName(), name) == 0;
}

PageViewFrame* PdfView::Frame() const { return dynamic_cast<PageViewFrame*>(window()); }
