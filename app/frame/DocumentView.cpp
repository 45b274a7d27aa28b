/*
 * Holds a document's reading pane and, once first needed, a page organiser that takes its place;
 * one of the two is shown at a time. The organiser bit in the host's state decides which, so both
 * Show functions write that bit and OnActivateView reads it back. Commands enter through
 * OnCommand, which handles some itself and passes the rest to the page view, while UpdateCommand
 * gathers the current state from which a command's enabled and checked look is worked out. The two
 * share the rule for commands that are dead while the organiser shows.
 */
#include "frame/DocumentView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <string_view>

#include "IPDF_Document.h"
#include "annotations/AnnotEdits.h"
#include "frame/application/Application.h"
#include "document/PdfDocument.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/HostState.h"
#include "base/host/ToolInterface.h"
#include "ui/kit/PopupMenu.h"
#include "view/PdfView.h"
#include "frame/ReadingPane.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/search/SearchPanel.h"
#include "panels/search/SearchPanelHeader.h"
#include "panels/search/SearchReplaceDialog.h"
#include "panels/thumbnails/ThumbnailsPanel.h"
#include "ui/kit/SkinnedEdit.h"
#include "pages/CropPagesCommand.h"
#include "pages/ExportImagesCommand.h"
#include "pages/NewBlankDocument.h"
#include "view/PageViewCommandIds.h"
#include "view/PageViewFrame.h"
#include "view/ToolCommands.h"
#include "document/UndoManager.h"

namespace {

// A signed document tells so this long after it first shows.
constexpr int kSignatureCheckDelayMs = 350;

// The names are compared by content through string_view, since comparing the char pointers would
// only compare addresses. With no current tool the answer is false.
bool IsCurrentTool(AppHostCore& host, std::string_view name) {
    ToolInterface* tool = host.GetCurrentTool();
    return tool && std::string_view(tool->GetName()) == name;
}

// On, the select-text tool is current and its selections go to the right panel's translation
// page, which shows; off, the tool stays and selects plainly again.
void SetTranslationMode(AppHostCore& host, PdfView& view, bool on) {
    const int state = host.GetHostState();
    if (!on) {
        // Only the translation bit is cleared; the other bits of the host's state are kept.
        host.SetHostState(state & ~host_state::kTranslationMode);
        return;
    }
    // A select-text tool that is already current is not chosen a second time.
    if (!IsCurrentTool(host, "SelectText"))
        host.SetCurrentToolByName("SelectText", 1);
    host.SetHostState(state | host_state::kTranslationMode);
    view.ShowRightPanel(true, right_panel::kTranslation);
    view.RememberGroupTool();
}

}  // namespace

DocumentView::DocumentView(PdfDocument* document, AppHostCore& host, QWidget* parent,
                           const UiConfigState& configuration)
    : QWidget(parent), document_(document), host_(host),
      readingView_(new ReadingPane(document, host, this, configuration)) {
    // Documents with a file of their own come back where they were left.
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    // The cast gives null when the running application object is not an Application; the page view
    // then simply gets no history.
    if (app && document_ && !document_->NeedsFileName())
        GetPDFView()->SetViewHistory(&app->History());
}

PdfView* DocumentView::GetPDFView() const { return readingView_ ? readingView_->PageView() : nullptr; }

void DocumentView::OnInitialUpdate() {
    // The pane is given its size before its first update, which lays out its panels from it.
    readingView_->setGeometry(rect());
    readingView_->OnInitialUpdate();
    if (document_ && document_->GetPDFDocument())
        OnActivateView(true);
    if (document_ && document_->CheckSignaturesOnce()) {
        signatureCheckPending_ = true;
        // With this view as the timer's context object, Qt drops the call if the view is destroyed
        // before the delay is over.
        QTimer::singleShot(kSignatureCheckDelayMs, this, &DocumentView::OnSignatureCheck);
    }
}

void DocumentView::OnSignatureCheck() {
    signatureCheckPending_ = false;
    PdfView* view = GetPDFView();
    // The view is tested first, so the document is not asked about the panel when there is no page
    // view to open it in.
    if (view && document_->AskToOpenSignaturePanel())
        view->OnToggleSignaturePanel();
}

// The argument is not used: the mode comes from the host's state, so a window activated again
// returns to the mode it was left in.
void DocumentView::OnActivateView(bool) {
    if (host_.GetHostState() & host_state::kOrganizerMode)
        ShowPageOrganizerMode();
    else
        ShowDocumentMode();
}

// isHidden() is true only for a widget that is itself hidden, not for one whose window is not on
// screen. The organiser therefore still counts as shown while its window is hidden, which
// isVisible() would deny.
bool DocumentView::IsOrganizerShown() const { return organizer_ && !organizer_->isHidden(); }

void DocumentView::ShowDocumentMode() {
    host_.SetHostState(host_.GetHostState() & ~host_state::kOrganizerMode);
    if (organizer_)
        organizer_->hide();
    readingView_->show();
}

void DocumentView::ShowPageOrganizerMode() {
    // The bit is set before the switch, so that a later activation comes back to the organiser
    // instead of the reading pane.
    host_.SetHostState(host_.GetHostState() | host_state::kOrganizerMode);
    CreateOrganizer();
    if (!organizer_)
        return;
    readingView_->hide();
    organizer_->show();
    organizer_->OnInitialUpdate();
    // Focus is moved after the organiser is shown and the reading pane hidden, so that keys go to
    // the part the user sees.
    organizer_->setFocus();
    host_.SetCurrentToolByName("Hand", 1);
}

void DocumentView::CreateOrganizer() {
    if (organizer_)
        return;
    // Made on first use and kept afterwards, so code elsewhere in this class tests the pointer
    // before using it.
    organizer_ = new ThumbnailsPanel(document_, host_, GetPDFView(), this);
    organizer_->SetOrganizerMode();
    // resizeEvent sizes only an organiser that exists, so a new one has to be fitted to the view
    // here.
    organizer_->setGeometry(rect());
}

void DocumentView::RefreshAllPanels() {
    readingView_->RefreshAll();
    // Done even while the organiser is hidden, so that it does not show old pages when it comes
    // back.
    if (organizer_)
        organizer_->ResetViewer();
}

// OnCommand swallows these commands and UpdateCommand greys them out while the organiser shows.
// Both ask this function, so a command added here changes in both places at once.
bool DocumentView::IsReadingOnlyCommand(int id) {
    using namespace view_commands;
    switch (id) {
    case kEditCopy:
    case kEditCut:
    case kEditPaste:
    case kEditSelectAll:
    case kEditDelete:
    case kEditFind:
    case kEditReplace:
    case kNavigationPanel: return true;
    default: return false;
    }
}

void DocumentView::OpenReplacePanel() {
    NavigationPanel* panel = readingView_->NavPanel();
    if (!panel)
        return;
    readingView_->SetNavPanelExpanded(true);
    // The search page has to be current before its header and view are fetched below; if the panel
    // refuses the command, nothing more is done.
    if (!panel->OnCommand(nav_panel::kSearch))
        return;
    if (auto* header = qobject_cast<SearchPanelHeader*>(panel->Header(nav_panel::kSearch)))
        header->OnSearchReplace();
    auto* search = qobject_cast<SearchPanel*>(panel->View(nav_panel::kSearch));
    // The find box gets the focus last, after the header has been switched to replacing.
    if (search && search->ReplacePage())
        search->ReplacePage()->FindBox()->setFocus(Qt::ShortcutFocusReason);
}

void DocumentView::OnGoToPageNumber(int pageNumber) {
    if (PdfView* view = GetPDFView())
        view->OnGoToPageNumber(pageNumber);
}

// The order of the tests matters: commands barred by the organiser end first, then come
// translation and the tools, then commands that work without a page view, and only after the null
// check those that need one. The result tells whether the command was handled, which is not the
// same as whether it had an effect.
bool DocumentView::OnCommand(int id) {
    // The organiser shows no page to copy from or search in: those commands end here.
    if (IsOrganizerShown() && IsReadingOnlyCommand(id))
        return true;
    PdfView* view = GetPDFView();
    if (id == view_commands::kTranslateTextTool) {
        // The command is a toggle, and its present state is read from the same update that draws
        // its check mark. An update without a checked value counts as off, so the mode is switched
        // on.
        const bool on = UpdateCommand(id).checked.value_or(false);
        if (view && host_.GetTranslationWorkflows().translateSelection)
            SetTranslationMode(host_, *view, !on);
        return true;
    }
    if (const ToolCommand* command = FindDocumentWindowToolCommand(id)) {
        // Another tool, or the plain select-text tool, ends the translation mode; the
        // select-text tool chosen in translation mode stays current.
        const int state = host_.GetHostState();
        host_.SetHostState(state & ~host_state::kTranslationMode);
        // Uses the state read before the bit was cleared. In translation mode with SelectText
        // current, choosing the select-text tool only clears the bit, and RunToolCommand is
        // skipped; the same command outside that mode runs as usual, as does any other tool in it.
        const bool leavesTranslation = (state & host_state::kTranslationMode) && id == view_commands::kSelectTextTool &&
                                       IsCurrentTool(host_, "SelectText");
        if (!leavesTranslation)
            RunToolCommand(*command, host_, document_, this);
        if (view)
            view->RememberGroupTool();
        return true;
    }
    if (id == view_commands::kNavigationPanel) {
        readingView_->SetNavPanelExpanded(!readingView_->IsNavPanelExpanded());
        return true;
    }
    if (id == view_commands::kNewBlankDocument) {
        OnNewBlankDocument();
        return true;
    }
    if (id == view_commands::kEditReplace) {
        OpenReplacePanel();
        return true;
    }
    // The commands below all act on the page view or come after it in the routing, so without one
    // they are reported as not handled.
    if (!view)
        return false;
    switch (id) {
    case view_commands::kMenuActualSize: view->OnZoomActualSize(); return true;
    case view_commands::kMenuFitPage: view->OnZoomFitPage(); return true;
    case view_commands::kMenuFitWidth: view->OnZoomFitWidth(); return true;
    case view_commands::kMenuFitVisible: view->OnZoomFitVisible(); return true;
    case view_commands::kMenuZoomIn: view->OnZoomIn(); return true;
    case view_commands::kMenuZoomOut: view->OnZoomOut(); return true;
    case view_commands::kEditDelete: DeleteSelectedAnnotations(host_, document_, view); return true;
    case view_commands::kCropSplit: RunCropPagesCommand(*view, window()); return true;
    case view_commands::kExportBitmap: ExportImages(ImageFormat::Bmp); return true;
    case view_commands::kExportJpeg: ExportImages(ImageFormat::Jpeg); return true;
    case view_commands::kExportPng: ExportImages(ImageFormat::Png); return true;
    case view_commands::kExportTiff: ExportImages(ImageFormat::Tiff); return true;
    case view_commands::kExportGif: ExportImages(ImageFormat::Gif); return true;
    case view_commands::kExportImagesMenu: ShowExportImagesMenu(); return true;
    // The items are rebuilt before the repaint, so the repaint draws the new ones.
    case view_commands::kRebuildPages:
        view->RebuildPageItems();
        view->Repaint();
        return true;
    // Whatever is not known here is offered to the page view, whose answer becomes the result.
    default: return view->OnCommand(id);
    }
}

void DocumentView::ExportImages(ImageFormat format) {
    if (document_)
        RunExportPageImages(*document_, format, window());
}

void DocumentView::ShowExportImagesMenu() {
    static constexpr struct {
        int id;
        const char* text;
    } kRows[] = {{view_commands::kExportBitmap, "To Bitmap"},
                 {view_commands::kExportJpeg, "To JPEG"},
                 {view_commands::kExportPng, "To PNG"},
                 {view_commands::kExportTiff, "To TIFF"},
                 {view_commands::kExportGif, "To GIF"}};
    PopupMenu menu(this);
    for (const auto& row : kRows)
        menu.AppendItem(QString::fromUtf8(row.text), row.id);
    const QPoint at = QCursor::pos();
    // TrackPopup gives 0 when no row was chosen, so a row's id must not be 0. A chosen id goes
    // back through OnCommand and takes the same path as the export commands given directly.
    if (const int chosen = menu.TrackPopup(PopupMenu::kCenterAlign, at.x(), at.y()))
        OnCommand(chosen);
}

void DocumentView::OnNewBlankDocument() { NewBlankDocumentWithDialog(host_, window()); }

// Fills a context with what the host, the document and the page view report now, and lets
// DocumentWindowCommandUpdate decide from it. A part that is absent leaves its fields at their
// defaults, so the function also works with no document or no engine document.
CommandUpdate DocumentView::UpdateCommand(int id) const {
    if (IsOrganizerShown() && IsReadingOnlyCommand(id)) {
        CommandUpdate update;
        update.enabled = false;
        return update;
    }
    CommandContext context;
    if (ToolInterface* tool = host_.GetCurrentTool()) {
        context.toolName = tool->GetName();
        context.toolSubMode = tool->GetSubMode();
    }
    context.translationMode = host_.GetHostState() & host_state::kTranslationMode;
    context.canTranslate = static_cast<bool>(host_.GetTranslationWorkflows().translateDocument);
    // The lookup is handed over as a function, so a tool is searched for only when a command asks
    // about it. It holds this view's pointer and must not outlive it.
    context.toolAvailable = [this](const char* name) { return host_.GetToolByName(name) != nullptr; };
    if (IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr) {
        context.permissions = engine->GetPermissions();
        context.pageCount = engine->GetPageCount();
    }
    if (document_) {
        context.modified = document_->IsModified();
        context.annotationsSelected = !SelectedAnnotations(document_).empty();
        if (const UndoManager* undo = document_->GetUndoManager()) {
            context.canUndo = undo->CanUndo();
            context.canRedo = undo->CanRedo();
        }
    }
    // The zoom is read only when the page view has a viewer.
    if (PdfView* view = GetPDFView(); view && view->Viewer())
        context.zoom = view->GetZoom();
    // Asking the clipboard is a round trip to the display server, and the first question loads
    // every image plugin of the toolkit: only the paste command's own state asks, not every
    // command's update on every key, and only once the page view has shown its pages (nothing
    // can be pasted onto pages the user has not seen; the main frame updates the commands
    // when they are shown).
    if (PdfView* view = GetPDFView(); view && id == view_commands::kEditPaste && view->HasShownPages())
        context.canPaste = view->CanPaste();
    context.navPanelShown = readingView_->IsNavPanelExpanded();
    return DocumentWindowCommandUpdate(id, context);
}

void DocumentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A width or height of zero is skipped, and the children keep their last usable geometry.
    if (event->size().width() == 0 || event->size().height() == 0)
        return;
    readingView_->setGeometry(rect());
    // The hidden one of the two is resized as well, so that switching modes needs no new layout.
    if (organizer_)
        organizer_->setGeometry(rect());
}

// Paints white wherever neither the reading pane nor the organiser covers the view.
void DocumentView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void DocumentView::keyPressEvent(QKeyEvent* event) {
    // The cast gives null when the top-level window is not a PageViewFrame, and the two keys then
    // have no special meaning here.
    if (auto* frame = dynamic_cast<PageViewFrame*>(window())) {
        // F11 only enters full screen and Escape only leaves it: F11 pressed in full screen
        // changes nothing here.
        if (event->key() == Qt::Key_F11 && !frame->IsFullScreen())
            frame->EnterFullScreen();
        else if (event->key() == Qt::Key_Escape && frame->IsFullScreen())
            frame->ExitFullScreen();
    }
    // The base class gets the key in every case, also after a switch of full screen, so its own
    // handling still runs.
    QWidget::keyPressEvent(event);
}
