// PdfView: the window that shows one open document page by page.
//
// It owns the engine viewer, which lays the pages out, keeps zoom, rotation and scroll
// position and renders the visible pages progressively into its view bitmap; the view hands
// it a host callback object, paints the bitmap with its own overlays, drives the rendering
// steps with a timer, keeps one PageViewItem per page and routes mouse and keys to the
// current tool and the document's selection. Tools and handlers reach it through
// ViewHost; the document tells it about page operations as a page-operation listener.
//
// Coordinates: client pixels (y down), the viewer's document pixels (origin at the top left
// of the laid-out pages) and page space (points, y up). UI thread only.
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/host/TextRecognition.h"
#include "base/host/Listeners.h"
#include "view/ClickTracker.h"
#include "view/HoveredObject.h"
#include "view/PageViewItem.h"
#include "view/PrintSource.h"
#include "view/ViewContextMenu.h"
#include "view/ViewGeometry.h"
#include "view/WheelNotches.h"
#include "view/ZoomPresets.h"
#include "view/ViewHost.h"

class AppHostCore;
class DocumentWindowPanels;
class FormFiller;
class ScrollBarHelper;
class FindBarDialog;
class HandPanning;
class IPDF_DIBitmap;
class IPDF_Matrix;
class IPDF_Viewer;
class PageCaret;
class PageNavBar;
class PageNumberBadge;
class PageViewFrame;
class PageViewToolStrip;
struct StampLook;
class ViewHistory;
struct ViewHistoryEntry;
class ViewerEventSink;
class DocumentInterface;
class SelectionHandler;
class ToolInterface;

class IPDF_PageDesigner;

struct PageDesignerDestroy {
    void operator()(IPDF_PageDesigner* designer) const;
};

struct FormFillerDeleter {
    void operator()(FormFiller* filler) const;
};

// Command ids the page view answers.
enum PageViewCommand : int {
    kCmdFileSave = 57603,
    kCmdFileSaveAs = 57604,
    kCmdEditUndo = 57643,
    kCmdEditRedo = 57644,
    kCmdZoomFitPage = 33501,
    kCmdZoomActualSize = 33502,
    kCmdZoomFitWidth = 33503,
    kCmdZoomFitVisible = 33504,
    kCmdPreviousPage = 33068,
    kCmdNextPage = 33069,
    kCmdZoomOut = 34722,
    kCmdZoomIn = 34723,
    kCmdRotateLeft = 34724,
    kCmdRotateRight = 34725,
};

// Where the visible part of a page lies, as GetPositionInfo answers it.
struct PagePosition {
    float zoom = 0;
    float left = 0;
    float top = 0;
    int coverPageMode = 0;
};

class PdfView : public QWidget, public ViewHost, public PageOperationListener {
    Q_OBJECT
public:
    static constexpr int kScrollBarThickness = 12;
    static constexpr int kDefaultLineStep = 10;

    // The document and the host must outlive the view.
    PdfView(DocumentInterface* document, AppHostCore& host, QWidget* parent = nullptr);
    ~PdfView() override;

    // Registers the listener, makes the page items and the viewer and shows the first page
    // (or the page the view history remembers). Without an engine document only the
    // listener is registered and nothing is painted.
    void OnInitialUpdate();
    // Replaces the engine viewer by a fresh one for the same document, keeping zoom and
    // scroll position.
    void ReloadViewer();
    // Where the view finds the place a document was left at and records it when it closes;
    // null (the default) keeps no history.
    void SetViewHistory(ViewHistory* history) { history_ = history; }
    // Runs one of the view's commands; false for ids it does not handle.
    bool OnCommand(int id);

    DocumentInterface* Document() const { return document_; }
    AppHostCore& Host() const { return host_; }
    IPDF_Viewer* Viewer() const { return viewer_; }
    int CurrentPage() const { return currentPage_; }
    int Rotation() const { return rotation_; }
    bool IsRendering() const { return rendering_; }
    // Whether the pages in view were once drawn to the end: until then the user has seen
    // nothing of the document to act on.
    bool HasShownPages() const { return pagesShown_; }
    // Ascending indexes of the pages the viewer reports visible.
    const std::vector<uint32_t>& VisiblePages() const { return visiblePages_; }
    int PageItemCount() const { return static_cast<int>(pageItems_.size()); }
    void Repaint();
    // Form filling of the document's fields in this view; made on first use.
    FormFiller& Forms();

    // Caret of text tools, drawn on the page of the item.
    void ShowCaret(PageViewItem* item, FloatPoint top, FloatPoint bottom);
    void HideCaret();
    // The caret shown now; null when none.
    const PageCaret* Caret() const { return caret_.get(); }

    // Navigation.
    void GoToPage(int index, int flag);
    void GoToPoint(int index, int x, int y);
    void GoToDestination(int index, int flag, float left, float top, float zoom);
    // Mode 0 does nothing and answers 0.
    int SetZoom(int mode, double scale, int flag = 0);
    void SetDisplayMode(int layout, int columns);
    // The layout mode, or 0 (columns untouched) without a viewer.
    int GetDisplayMode(int* columns);
    void SetViewerOption(int coverPageMode);
    void ShowSearchHit(int index, const FloatRect& rect);
    PagePosition GetPositionInfo(int index);
    PagePosition GetCurrentPosition(int* index);
    void UpdateScrollBars();
    void UpdateCurrentPageFromCenter();
    FitScales GetFitScales();
    std::vector<double> BuildZoomPresets();
    std::optional<ZoomStep> NextZoomPreset(bool larger);
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomFitPage();
    void OnZoomFitWidth();
    void OnZoomFitVisible();
    void OnZoomActualSize();
    void OnPreviousPage();
    void OnNextPage();
    void OnRotateLeft();
    void OnRotateRight();
    // A 1-based page number; numbers outside the document are ignored.
    void OnGoToPageNumber(int pageNumber);
    void OnFileSave();
    void OnFileSaveAs();
    // A step of the document's undo manager back or forward; the current tool is told.
    void OnEditUndo();
    void OnEditRedo();
    // Places the image files on the page under the client point (else the current page),
    // the first with its top-left corner at the point, each further one below the one before;
    // files that are not images are skipped. Answers how many were placed.
    int InsertDroppedImages(const QStringList& paths, QPoint point);
    // One image on a page, in page space, known afterwards by the object id; false when the
    // file does not load.
    bool PlaceImage(int pageIndex, const QString& path, const FloatRect& area, int objectId);
    void RemovePlacedImage(int pageIndex, int objectId);
    // What printing needs of this view now.
    PrintSource GetPrintSource();
    // The view's context menu at a client point; answers the chosen command, 0 for none.
    int ShowContextMenu(QPoint point);
    // Carries out a command of the context menu.
    void RunContextCommand(int id);
    // What the context menu shows checked and enabled now.
    ContextMenuState ContextState();
    // The tool strip's display-mode menu at a screen point, with the current mode checked;
    // answers the choice, 0 for none.
    int ShowDisplayModeMenu(QPoint global);
    // The display mode a choice of that menu sets; it turns the cover page off first.
    void RunDisplayModeChoice(int id);
    // The display-mode entry to check; 0 for none.
    int CheckedDisplayMode();
    // The tool strip's AI menu at a screen point; answers the choice, 0 for none.
    int ShowAiMenu(QPoint global);
    // An AI feature of that kind: the AI assistant's page of the right panel (kind 8, the
    // smart-command window, is not part of this version).
    void OpenAiFeature(int kind);
    // Asks for two files and opens a new tab whose pages alternate between them, two per row.
    void OnCrossReading();
    // A translated copy of the document in a new tab.
    void TranslateDocument();
    // The document is a translated or bilingual copy made by TranslateDocument.
    bool IsTranslationResult() const;
    // Opens the text recognition dialog of that kind for the document.
    void OpenTextRecognition(TextRecognitionKind kind);
    // Hides the right panel's signatures page when it shows, else shows it for a document.
    void OnToggleSignaturePanel();
    // The redaction commands: each makes "Redact" current and shows the redaction page of the
    // right panel, which carries the command out; the panel command also hides it again.
    void OnRedactionCommand(int id);
    // The Password button's menu (Document Open, Permission, Security Properties).
    void OnPasswordCommand();
    // Signing or certifying the saved document into a copy, and the digital IDs.
    void OnDigitalSignatureCommand(int id);
    // Asks to remove the document's security; the next save applies it.
    void OnRemovePassword();
    // Converts the document's file through the cloud service in the conversion dialog; the
    // result lands beside the file.
    void OnCloudConversion(int kind);
    // The password protection dialog on one of its pages, after the owner check and, for a
    // document with a password, a confirmation; what it sets waits for the next save.
    void ChangeSecurity(bool startOnPermission);
    // The document properties on their Security page.
    void ShowSecurityProperties();
    // The menu of a tool group's button at a screen point; answers the chosen tool command.
    int ShowToolGroupMenu(int button, QPoint global);
    // Keeps the current tool as its group's tool for the group's button.
    void RememberGroupTool();
    // The icon number the group button shows now (see ToolGroupButtonIcon); a tool of the
    // group that is current is remembered as the group's last one. 0 for other buttons.
    int ToolGroupIcon(int button);
    // The Stamp button's menu at a screen point: the standard stamps with their pictures. A
    // choice makes the "Stamp" tool place that stamp, once the document grants annotating;
    // answers the stamp's index, -1 for none.
    int ShowStampMenu(QPoint global);
    // The add, update and remove menu of a page-mark button; the command chosen, 0 for none.
    int ShowPageMarkMenu(int button, QPoint global);
    // Runs a page-mark command (add, update or remove a watermark, background, header and
    // footer or Bates numbers); false for other commands.
    bool OnPageMarkCommand(int id);
    // The stamp drawn on a white card: 200 pixels wide with 24 and 7 pixels of margin; null
    // when the engine cannot draw it.
    static QImage RenderStampPreview(const StampLook& look);
    // The current tool copies its selection (the text tool: every selected page), once the
    // document grants copying.
    void OnEditCopy();
    // The current tool selects all of the current page (the Hand through the text tool).
    void OnEditSelectAll();
    // Whether Paste would paste: the clipboard holds annotations and the current tool takes them.
    bool CanPaste();

    // The floating bars. The find bar is made on the first find command and shows at the
    // top right; the page-navigation bar (hidden at first) and the page-number badge stand in
    // for each other at the bottom right.
    void OnEditFind();
    // The find bar's rectangle on the screen while it is shown; empty otherwise.
    QRect GetFindBarRect() const;
    // The bar or the badge asks to give way to the other (expand 0) or to come back (1).
    void TogglePageNavBars(QWidget* sender, int expand);
    FindBarDialog* FindBar() const;
    PageNavBar* NavBar() const;
    PageNumberBadge* Badge() const;

    // Page items.
    // Null when the view has none or the index lies outside; binds the page.
    PageViewItem* GetPageItem(int index);
    // The item of that index as it is, binding nothing; null outside the items.
    PageViewItem* PeekPageItem(int index) const;
    PageViewItem* FindPageItemByPageDict(PDSDK_Object* pageDict);
    // -1 when absent; makes and binds nothing.
    int IndexOfPageItem(const PageViewItem* item) const;
    // The first visible item whose view (or document) rectangle holds the point.
    PageViewItem* FindPageItemAtPoint(int x, int y, bool inView);
    IntRect GetPageItemRect(const PageViewItem* item, int inView);
    void GetPageDisplayMatrix(int index, IPDF_Matrix* matrix, int rotation);
    FloatRect GetVisiblePageArea(int index);
    void RebuildPageItems();
    void RecreatePageItems();
    // Gives the item a newly loaded page (null: unbound until its next use) and releases the
    // page it had. Only items with a bound page change.
    void RebindPageItem(int index, IPDF_Page* page);
    void ReleasePageItemPages();

    // ViewHost
    void InvalidateView() override;
    void InvalidateArea(int left, int top, int right, int bottom) override;
    void InvalidateRegion(const QRegion* region) override;
    IntPoint ScrollBy(int dx, int dy, int flag) override;
    void ScrollToShow(int x1, int y1, int x2, int y2) override;
    int GetPageItemIndex(PageViewItem* item) override;
    int GetPageCount() override { return PageItemCount(); }
    int TrackPopupMenu(QMenu* menu, IntPoint* point) override;
    void ClientToScreen(IntPoint* point) override;
    void ClientToScreenRect(IntRect* rect) override;
    void ScreenToClient(IntPoint* point) override;
    void ScreenToClientRect(IntRect* rect) override;
    void CopyTextToClipboard(const char16_t* text) override;
    void RefreshViewer() override;
    IntRect GetHScrollBarRect() override;
    IntRect GetVScrollBarRect() override;
    void GoToDestination(const ViewDestination& destination) override;
    double GetZoom() override;
    PdfView* GetView() override { return this; }
    void SetTrackRect(const IntRect* oldRect, const IntRect* newRect, int penWidth, uint32_t colorRef) override;
    void SetFocus() override;
    QWidget* GetActiveNotePopup() override { return activeNotePopup_; }
    void SetActiveNotePopup(QWidget* popup) override { activeNotePopup_ = popup; }
    void SetNavPanelExpanded(bool expand) override;
    void ShowRightPanel(bool show, int kind) override;
    bool IsRightPanelShowing(int kind) override;
    void SetToolButtonPopup(int buttonId, QWidget* popup) override;
    void NotifyAnnotAdded(PageViewItem* item, IPDF_Annot* annotation) override;
    void NotifyAnnotChanged(PageViewItem* item, IPDF_Annot* annotation) override;
    void NotifyAnnotRemoved(PageViewItem* item, IPDF_Annot* annotation) override;
    void TranslateSelection(PageViewItem* item, int mode) override;

    // PageOperationListener
    void OnBeforeInsertPages(DocumentInterface*, int, int) override {}
    void OnAfterInsertPages(DocumentInterface* document, int position, int count) override;
    void OnBeforeDeletePages(DocumentInterface* document, int first, int count) override;
    void OnAfterDeletePages(DocumentInterface* document, int first, int count) override;
    void OnBeforeReplacePages(DocumentInterface* document, int first, IPDF_Document* source,
                              const PageIndexArray& pages) override;
    void OnAfterReplacePages(DocumentInterface* document, int first, IPDF_Document* source,
                             const PageIndexArray& pages) override;
    void OnBeforeMovePage(DocumentInterface*, int, int) override {}
    void OnAfterMovePage(DocumentInterface* document, int from, int to) override;
    void OnBeforeRotatePage(DocumentInterface*, int, int) override {}
    void OnAfterRotatePage(DocumentInterface* document, int page, int rotation) override;
    void OnBeforeSetPageBoxes(DocumentInterface* document, int page, const PageRect* mediaBox,
                              const PageRect* cropBox) override;
    void OnAfterSetPageBoxes(DocumentInterface* document, int page, const PageRect* mediaBox,
                             const PageRect* cropBox) override;
    void OnBeforeExtractPages(DocumentInterface*, const PageIndexArray&, IPDF_Document*) override {}
    void OnAfterExtractPages(DocumentInterface*, const PageIndexArray&, IPDF_Document*) override {}
    void OnListenerPageEvent(DocumentInterface*, intptr_t, intptr_t) override {}
    void RebuildAndRelayout(DocumentInterface* document, intptr_t a, intptr_t b) override;
    void OnBeforeMovePages(DocumentInterface*, int, const PageIndexArray&) override {}
    void OnAfterMovePages(DocumentInterface* document, int target, const PageIndexArray& pages) override;
    void OnListenerPageQuery(DocumentInterface*, intptr_t, intptr_t, intptr_t, intptr_t) override {}

signals:
    // The pages in view were drawn to the end for the first time, and the frame that holds
    // them is done.
    void PagesShown();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab move between form fields while one has the keyboard.
    bool focusNextPrevChild(bool next) override;

private:
    friend class ViewerEventSink;

    // Host callbacks of the viewer.
    IPDF_Page* PageForViewer(int index);
    void DrawPageFrame(IPDF_DIBitmap* bitmap, int index);
    void OnPageVisibilityChanged(int index, int visible);
    void StartRenderTimer();
    void StopRenderTimer();
    // One slice of the page sizes the layout estimates; the scroll bars follow.
    void ContinueLayout();

    // Viewer set-up shared by the first update and ReloadViewer.
    bool MakeViewer(int zoomMode, float zoom);
    void DestroyViewer();
    // The viewer makes its page views again; they report their visibility afresh.
    void ReloadViewerPages();
    void ForgetVisiblePages();
    void MakePageItems();
    void DeletePageItems();
    PageViewItem* ItemAt(int index, bool bind);
    // A page index outside the document becomes 0; it becomes the current page, painting may
    // start, and the viewer is prepared for a move.
    int BeginNavigation(int index);
    void PrepareNavigation();
    // Goes to the place the history remembers for the document; false without an entry or
    // with one that no longer fits the document.
    bool RestoreFromHistory();
    bool CanRestore(const ViewHistoryEntry& entry);
    void RecordInHistory();
    void FireCurrentPage();
    // After the zoom changed by any way, the window shows the new zoom.
    void AnnounceZoomChange();
    void CreatePageNavBars();
    void DestroyFloatingBars();
    // Below this the tool strip hides nothing (0 without a strip).
    int ToolStripBottom() const;
    bool IsUnderFindBar(const QRect& area) const;
    // Moves a shown find bar below the area it covers, or above it when there is no room.
    void KeepFindBarOff(const QRect& area);
    // 12 pixels in from the bottom-right corner, each at its own size.
    void PlacePageNavBars();
    // The bar and the badge show the current page and the page count.
    void UpdatePageDisplays();
    void RepaintNow();
    ToolInterface* CurrentTool() const;
    // The tool that gets the view's pointer events and edit commands: the Hand's own panning
    // while "Hand" is current, otherwise the current tool.
    ToolInterface* InputTool() const;
    bool IsCurrentTool(const char* name) const;
    PageViewFrame* Frame() const;
    // The document window's reading view around this view; null when it sits elsewhere.
    DocumentWindowPanels* Container() const;
    // The folder of the document's file; empty for documents without a file.
    QString DocumentFolder() const;
    // Writes the page's content anew after an object changed; the document is modified and
    // the page shown again.
    void AfterPageContentChanged(PageViewItem* item);
    // A tool group's button; false for other ids.
    bool OnToolGroupButton(int button);
    QRect ClientRect() const { return rect(); }

    // The viewer in client pixels (it works in device pixels, see DeviceScale).
    QSize DocumentSize() const;
    QPoint ScrollPosition() const;
    // Moves the pages by client pixels; nothing is repainted.
    void MoveViewer(int dx, int dy, int flag);
    void SetViewerScrollX(int x);
    void SetViewerScrollY(int y);
    // Where the layout places the page now, which is where the next paint shows it.
    QRect PageViewRect(int index) const;
    // The translation pass of a translated copy's tab starts with its first view.
    void StartTranslationPass();
    bool IsOwnDocument(DocumentInterface* document) const { return document && document == document_; }

    // Painting.
    void DrawOverlays(QPainter& painter);
    // The translucent fill of the tracking rectangle, over its outline.
    void DrawTrackFill(QPainter& painter);

    // Input.
    void OnLButtonDown(uint32_t flags, QPoint point, uint32_t time);
    void OnLButtonDblClk(uint32_t flags, QPoint point);
    bool OfferToScrollBars(QMouseEvent* event);
    void DropAnnotationSelection();
    // The form-field steps of the input order; true when a field took the event.
    bool OfferPressToForms(PageViewItem* item, QPoint point, uint32_t flags);
    bool OfferMoveToForms(QPoint point, Qt::KeyboardModifiers modifiers);
    bool OfferKeyToForms(QKeyEvent* event);
    bool OnHandToolKey(uint32_t key);
    // The object handler that finds the annotation under the pointer and routes its events:
    // the current tool's, or the Hand's for the text selection tool; null for none.
    ObjectHandler* AnnotationInputHandler();
    // The annotation steps of the input order: the object under the point, found through the
    // current tool's object handler, takes the event through its handler; true when taken.
    bool OfferPressToAnnotations(PageViewItem* item, QPoint point, uint32_t flags);
    bool OfferMoveToAnnotations(PageViewItem* item, QPoint point, uint32_t flags);
    bool OfferRightButtonToAnnotations(PageViewItem* item, QPoint point, uint32_t flags, bool release);
    // A click's release on an annotation (a link follows itself).
    bool OfferClickToAnnotations(PageViewItem* item, QPoint point, uint32_t flags);
    // Frames and grips of the selected annotations, and the outline of a drag.
    void DrawAnnotationSelection(QPainter& painter);
    // The edit commands on the selected objects, through their selection handlers.
    void OnEditCut();
    void OnEditPaste();
    // The annotation selection handler that pastes the clipboard; null when none would.
    SelectionHandler* PasteHandler();
    bool CopyThroughSelectionHandlers();
    // Page Down (forward) or Page Up: one client height less a small overlap; at the end of
    // a single-page layout's page, the next or previous page.
    void ScrollByScreen(bool forward);
    // Goes to the page and scrolls up or down as far as the layout allows: to the top of the
    // first page or the end of the last one, or in a single-page layout the page's own.
    void ShowPageEdge(int index, bool end);
    // A click on a link to a place in the document goes there; true when it went.
    bool FollowLinkAt(QPoint point);
    // The viewer puts a destination at the top of the view, where the tool strip floats over
    // it: the pages move down by the strip's height.
    void KeepTargetOffToolStrip();
    // After the viewer moved by itself: scroll bars, repaint, current page.
    void AfterViewerMoved();
    void ZoomStepAt(QPoint point, int notches);
    void ScrollByWheel(int delta);
    // The page-mark commands: the document's designer (made on first use), the engine page
    // of an index with its content parsed, and the page loops.
    IPDF_PageDesigner* PageDesigner();
    IPDF_Page* ParsedPage(int index);
    void StampPageMarks(IPDF_PageDesigner& designer, int markType, bool update);
    void RemovePageMarks(IPDF_PageDesigner& designer, int markType);
    void AfterPageMarksChanged(const PageIndexArray& pages, bool modified);
    void OnScrollBar(int orientation, int code, int position);
    bool ScrollVertically(int code, int position);
    bool ScrollHorizontally(int code, int position);

    DocumentInterface* document_;
    AppHostCore& host_;
    // The annotation (or other object of the pages) under the pointer.
    HoveredObject hoveredObject_{host_, *this};
    ViewHistory* history_ = nullptr;
    IPDF_Viewer* viewer_ = nullptr;
    DeviceScale scale_;  // of the viewer's pixels
    std::unique_ptr<ViewerEventSink> sink_;
    std::unique_ptr<ScrollBarHelper> vScrollBar_;
    std::unique_ptr<ScrollBarHelper> hScrollBar_;
    std::unique_ptr<PageCaret> caret_;
    std::unique_ptr<HandPanning> hand_;
    // The tab tool strip at the top of the page area; made with the viewer.
    std::unique_ptr<PageViewToolStrip> toolStrip_;
    // The tool last chosen from each tool group, by the group's button.
    std::map<int, int> rememberedGroupTools_;
    std::vector<std::unique_ptr<PageViewItem>> pageItems_;
    std::vector<uint32_t> visiblePages_;
    QPointer<QWidget> activeNotePopup_;
    bool listening_ = false;
    bool rendering_ = false;
    bool pagesShown_ = false;
    bool historyPending_ = false;
    bool viewerReady_ = false;
    int currentPage_ = -1;
    double announcedZoom_ = 0;
    int rotation_ = 0;
    int vLineStep_ = kDefaultLineStep;
    int hLineStep_ = kDefaultLineStep;
    QBasicTimer renderTimer_;
    // Reads the page sizes the viewer's layout still estimates, once a page is shown.
    QBasicTimer layoutTimer_;
    bool sizesEstimated_ = false;
    QBasicTimer caretTimer_;
    QBasicTimer historyTimer_;

    // Input state.
    QPoint pressPoint_;
    // The last left press went to an annotation, not to the tool.
    bool pressTakenByAnnotation_ = false;
    QPoint dragPoint_;
    int dragFlag_ = 1;
    ClickTracker clicks_;
    WheelNotches zoomNotches_;
    IntRect trackRect_{0, 0, 0, 0};
    int trackPenWidth_ = 0;
    uint32_t trackColorRef_ = 0;
    std::unique_ptr<FormFiller, FormFillerDeleter> forms_;
    // The document's page designer, kept for the settings of the last marks.
    std::unique_ptr<IPDF_PageDesigner, PageDesignerDestroy> pageDesigner_;

    QPointer<PageNavBar> navBar_;
    QPointer<PageNumberBadge> badge_;
    QPointer<FindBarDialog> findBar_;
};
