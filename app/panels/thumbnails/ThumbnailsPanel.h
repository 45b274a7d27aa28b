// ThumbnailsPanel: the pages of one document as a grid of thumbnails, in the
// Thumbnails panel of the navigation panel.
//
// An engine viewer in its thumbnail-grid layout places the pages in cells, draws the grid's
// background and the page frames into its view bitmap and reports visibility and timer
// requests through ThumbnailViewerHost. The page pictures are drawn by a ThumbnailRenderer on
// a thread of its own, once the page view has drawn its pages; the view draws the bitmap with
// the pictures, selection frames, page numbers, the rubber band and the drop bar over it. The
// viewer reads the sizes of the pages in view before placing their thumbnails, and the view has
// it read the others a slice at a time between events, which moves no cell; the view asks for
// the thumbnails of pages in view alone, so that the grid of a long document is filled at once.
// Pages are chosen with the mouse (a click, Ctrl-click, Shift-click for a range, a rubber
// band) and moved by dragging; the page commands (insert, replace, extract, delete, rotate)
// act on the selection or the focused page through the document's services. The view
// rebuilds itself from the page-operation events of its own document, whoever made the
// change.
//
// The same view fills a document window as the page organiser: larger thumbnails in as many
// columns as fit, its own tool strip on the Organize tab, a click that leaves the page view
// where it is, and the Delete key deleting the chosen pages.
//
// Pages are 0-based indexes. UI thread only.
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "panels/thumbnails/DropTarget.h"
#include "panels/thumbnails/PageCommands.h"
#include "panels/thumbnails/ThumbnailPrompts.h"
#include "base/host/Listeners.h"
#include "view/PermissionGate.h"

class AppHostCore;
class ItemFocus;
class PdfView;
class ScrollBarHelper;
class IPDF_Viewer;
class SearchCopy;
class TabToolStrip;
class ThumbnailPanelHeader;
class ThumbnailRenderer;
class ThumbnailViewerHost;
class ViewCanvas;
class DocumentInterface;

class ThumbnailsPanel : public QWidget,
                        public PageOperationListener,
                        public PageViewListener,
                        public DocumentFrameListener {
    Q_OBJECT
public:
    // The zoom steps of the grid; the panel starts at step 2.
    static constexpr double kZoomSteps[] = {0.0312, 0.0625, 0.125, 0.18, 0.25, 0.3333, 0.396, 0.5, 0.6667};
    static constexpr int kInitialZoomStep = 2;
    static constexpr int kOrganizerZoomStep = 4;
    static constexpr int kScrollBarThickness = 12;

    // The document, the host and the page view must outlive the view; the page view may be
    // null. Registers the view as a listener of the host.
    ThumbnailsPanel(DocumentInterface* document, AppHostCore& host, PdfView* pageView, QWidget* parent);
    ~ThumbnailsPanel() override;

    void SetHeader(ThumbnailPanelHeader* header) { header_ = header; }
    // Makes the view the page organiser; before its first update.
    void SetOrganizerMode();
    bool IsOrganizer() const { return organizer_; }
    // The organiser's tool strip; null in the panel.
    TabToolStrip* OrganizerStrip() const { return strip_; }
    // Replaces the dialogs the page commands ask with.
    void SetPrompts(std::unique_ptr<ThumbnailPrompts> prompts) { prompts_ = std::move(prompts); }

    // Makes the items and the viewer once the document has an engine document; the focus and
    // the selection start at the page view's current page.
    void OnInitialUpdate();
    // A new viewer and new items for the same document (after it was saved or reloaded).
    void ResetViewer();
    // Runs a page command; false for ids the view does not answer.
    bool OnCommand(int id);

    IPDF_Viewer* Viewer() const { return viewer_.get(); }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    int FocusIndex() const { return focus_; }
    // Selected pages in the order they were chosen.
    const std::vector<uint32_t>& Selection() const { return selection_; }
    const QString& RangeText() const { return rangeText_; }
    int ZoomStep() const { return zoomStep_; }
    bool IsItemVisible(int index) const;
    // How many pages hold their picture.
    int PictureCount() const;
    // The page image and the whole cell of a page, in client coordinates; empty without one.
    QRect PageImageRect(int index) const;
    QRect CellRect(int index) const;
    // The page whose image holds the point; -1 when none.
    int HitTest(QPoint point) const;
    // First and last of the focused page and the selection together; false only when the
    // focus lies outside the pages.
    bool GetSelectionBounds(int* first, int* last) const;
    void BuildSelectionRanges();
    void ClearSelection();
    void UpdateScrollBars();
    // The drop place of a page drag at the point (DropTarget::after) and its bar.
    DropTarget ComputeDropTarget(QPoint point) const;
    // Finishes the rendering now (tests and screenshots).
    void RenderAll();

    // The pages the page commands act on: the focused page and the selection.
    PageChoice ChosenPages();
    // The window's commands (Undo, Save) follow a page change at once.
    void RefreshCommandStates();
    bool RunCommand(int id);
    void OnZoom(bool larger);

    // PageOperationListener
    void OnBeforeInsertPages(DocumentInterface* document, int position, int count) override;
    void OnAfterInsertPages(DocumentInterface* document, int position, int count) override;
    void OnBeforeDeletePages(DocumentInterface* document, int first, int count) override;
    void OnAfterDeletePages(DocumentInterface* document, int first, int count) override;
    void OnBeforeReplacePages(DocumentInterface* document, int first, IPDF_Document* source,
                              const PageIndexArray& pages) override;
    void OnAfterReplacePages(DocumentInterface* document, int first, IPDF_Document* source,
                             const PageIndexArray& pages) override;
    void OnBeforeMovePage(DocumentInterface* document, int from, int to) override;
    void OnAfterMovePage(DocumentInterface* document, int from, int to) override;
    void OnBeforeRotatePage(DocumentInterface*, int, int) override {}
    void OnAfterRotatePage(DocumentInterface* document, int page, int rotation) override;
    void OnBeforeSetPageBoxes(DocumentInterface*, int, const PageRect*, const PageRect*) override {}
    void OnAfterSetPageBoxes(DocumentInterface* document, int page, const PageRect* mediaBox,
                             const PageRect* cropBox) override;
    void OnBeforeExtractPages(DocumentInterface*, const PageIndexArray&, IPDF_Document*) override {}
    void OnAfterExtractPages(DocumentInterface*, const PageIndexArray&, IPDF_Document*) override {}
    void OnListenerPageEvent(DocumentInterface*, intptr_t, intptr_t) override {}
    void RebuildAndRelayout(DocumentInterface* document, intptr_t, intptr_t) override;
    void OnBeforeMovePages(DocumentInterface*, int, const PageIndexArray&) override {}
    void OnAfterMovePages(DocumentInterface* document, int target, const PageIndexArray& pages) override;
    void OnListenerPageQuery(DocumentInterface*, intptr_t, intptr_t, intptr_t, intptr_t) override {}

    // PageViewListener
    void OnCurrentPageChanged(int pageIndex) override;
    void OnPagesChanged(DocumentInterface* document, const PageIndexArray& pages) override;

    // DocumentFrameListener: after a save the undo steps find the pages they hold in the
    // document as read again from the file.
    void OnViewActivated(DocumentInterface*) override {}
    void OnDocDeactivated(DocumentInterface*) override {}
    void OnDocumentClosing(DocumentInterface*) override {}
    void OnBeforeSave(DocumentInterface*) override {}
    void OnAfterSave(DocumentInterface* document) override;

protected:
    // A theme change draws the pages again on the new background.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class ThumbnailViewerHost;

    enum class DragMode { None, Band, Pages };

    void SetPageVisible(int index, bool visible);
    // The pages changed: their pictures go, and later pictures are drawn from a copy of the
    // document as it is now.
    void ForgetThumbnails(int from, int to);
    void ForgetAllThumbnails();
    // Asks the renderer for the visible pages that have no picture at their size; unless now,
    // waits for the page view to finish drawing first.
    void RequestVisibleThumbnails(bool now);
    void ScheduleThumbnails(int delayMs);
    void OnThumbnailDrawn(int page, uint64_t generation, const QImage& image);
    void StartRenderTimer();
    // Also starts reading, a slice at a time, the page sizes the viewer's first layout estimated.
    void StopRenderTimer();
    // The page view is on screen and still drawing its pages, which come first.
    bool PageViewDrawing() const;
    void OnViewerScrolled();

    void RebuildItems();
    void ForgetPages(int from, int to);
    // Sets the grid up when it has none yet, and shows the focused page.
    void ShowGrid();
    void SetUpViewer();
    void ReloadViewer();
    bool IsOwnDocument(DocumentInterface* document) const;
    bool IsSelected(int index) const;
    void AddToSelection(int index);
    void SetFocusIndex(int index);
    void ScrollFocusIntoView();
    void GoToPageInPageView(int index);
    void OnVerticalScroll(int code, int position);
    void OnHorizontalScroll(int code, int position);
    void ShowContextMenu(QPoint point);
    void OnRightButtonDown(QPoint point);
    // Scrolls the least that shows the whole cell.
    void RevealCell(int index);
    void DropPages(QPoint point);
    bool IsOverSelectedCell(QPoint point) const;
    void SelectInBand();
    // Shift-click: every page from the previously focused one to the index joins the selection.
    void SelectRangeTo(int previous, int index);
    // The organiser's strip, made once and placed centred at the top.
    void MakeOrganizerStrip();
    void PlaceOrganizerStrip();
    void DrawSelectionFrame(QPainter& painter, int index, uint32_t color) const;
    // Whether the document grants what a command needs; refuses with the protected-document
    // message otherwise.
    bool Permits(DocumentRight right);

    DocumentInterface* document_;
    AppHostCore& host_;
    PdfView* pageView_;
    ThumbnailPanelHeader* header_ = nullptr;
    bool organizer_ = false;
    TabToolStrip* strip_ = nullptr;  // a child of the view
    std::unique_ptr<ThumbnailPrompts> prompts_;
    std::unique_ptr<ThumbnailViewerHost> viewerHost_;
    std::unique_ptr<IPDF_Viewer> viewer_;
    std::unique_ptr<ViewCanvas> canvas_;
    std::vector<bool> items_;       // visible flag per page
    std::vector<QImage> images_;    // the picture drawn of each page; null while none
    std::vector<QSize> requested_;  // the size each page was last asked for at
    std::unique_ptr<SearchCopy> copies_;
    std::unique_ptr<ThumbnailRenderer> renderer_;
    uint64_t generation_ = 0;        // of the pictures accepted; 0 accepts none
    bool sourceStale_ = true;        // the renderer needs the document as it is now
    bool changedSinceSave_ = false;  // the file no longer holds the pages shown
    bool requestScheduled_ = false;
    bool waitingForPageView_ = false;  // the grid is set up once the page view shows its pages
    std::vector<uint32_t> selection_;
    int focus_ = -1;
    // The keyboard's place among the pages; Enter and Space click it.
    ItemFocus* keys_ = nullptr;
    QString rangeText_;
    int zoomStep_ = kInitialZoomStep;
    int renderTimer_ = 0;
    QBasicTimer layoutTimer_;
    int lineStepX_ = 10;
    int lineStepY_ = 10;
    DragMode drag_ = DragMode::None;
    bool pressed_ = false;
    QPoint pressPoint_;  // document coordinates
    QRect band_;         // document coordinates
    QRect dropIndicator_;
    std::unique_ptr<ScrollBarHelper> vScrollBar_;
    std::unique_ptr<ScrollBarHelper> hScrollBar_;
};
