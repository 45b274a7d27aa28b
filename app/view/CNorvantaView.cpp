/*
 * Hosts one reading view that fills it, and links the window's commands to the tools, the
 * navigation panel and the page view. OnCommand tries the tool commands first, then the panel,
 * then the zoom commands, and hands the rest to the page view. UpdateCommand goes the other way:
 * it collects the state of host, document and page view into one context, from which the state of
 * a command is worked out. The page view is fetched through the reading view on each use.
 */
#include "view/CNorvantaView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

#include "IPDF_Document.h"
#include "annotations/AnnotEdits.h"
#include "shell/app/CNorvantaApp.h"
#include "shell/document/CNorvantaDoc.h"
#include "shell/host/AppHostCore.h"
#include "shell/host/iVktEdt_Tool.h"
#include "view/CVktEdt_PDFView.h"
#include "view/CVktEdt_ShowView.h"
#include "view/PageViewCommandIds.h"
#include "view/PageViewFrame.h"
#include "view/ToolCommands.h"
#include "view/UndoManager.h"

namespace {

// Bit 0 of the host's state word: the translation mode of the right panel is on.
constexpr int kTranslationModeBit = 0x1;

}  // namespace

CNorvantaView::CNorvantaView(CNorvantaDoc* document, AppHostCore& host, QWidget* parent)
    : QWidget(parent), document_(document), host_(host), readingView_(new CVktEdt_ShowView(document, host, this)) {
    // Documents with a file of their own come back where they were left.
    auto* app = qobject_cast<CNorvantaApp*>(QCoreApplication::instance());
    // The cast gives null when the application object is of another class; the page view then gets
    // no history.
    if (app && document_ && !document_->NeedsFileName())
        GetPDFView()->SetViewHistory(&app->History());
}

CVktEdt_PDFView* CNorvantaView::GetPDFView() const { return readingView_ ? readingView_->PageView() : nullptr; }

void CNorvantaView::OnInitialUpdate() {
    // The size is set first, so the reading view does its initial update with its real geometry.
    readingView_->setGeometry(rect());
    readingView_->OnInitialUpdate();
    if (document_ && document_->GetPDFDocument())
        ShowDocumentMode();
}

void CNorvantaView::OnActivateView(bool) { ShowDocumentMode(); }

void CNorvantaView::ShowDocumentMode() { readingView_->show(); }

void CNorvantaView::RefreshAllPanels() { readingView_->RefreshAll(); }

void CNorvantaView::OnGoToPageNumber(int pageNumber) {
    if (CVktEdt_PDFView* view = GetPDFView())
        view->OnGoToPageNumber(pageNumber);
}

bool CNorvantaView::OnCommand(int id) {
    CVktEdt_PDFView* view = GetPDFView();
    // Tool commands and the navigation panel come before the test for a page view, so they work
    // without one.
    if (const ToolCommand* command = FindDocumentWindowToolCommand(id)) {
        RunToolCommand(*command, host_, document_, this);
        if (view)
            view->RememberGroupTool();
        return true;
    }
    if (id == view_commands::kNavigationPanel) {
        readingView_->SetNavPanelExpanded(!readingView_->IsNavPanelExpanded());
        return true;
    }
    // False reports the command as not handled.
    if (!view)
        return false;
    switch (id) {
    case view_commands::kMenuActualSize: view->OnZoomActualSize(); return true;
    case view_commands::kMenuFitPage: view->OnZoomFitPage(); return true;
    case view_commands::kMenuFitWidth: view->OnZoomFitWidth(); return true;
    case view_commands::kMenuFitVisible: view->OnZoomFitVisible(); return true;
    case view_commands::kMenuZoomIn: view->OnZoomIn(); return true;
    case view_commands::kMenuZoomOut: view->OnZoomOut(); return true;
    case view_commands::kRebuildPages:
        view->RebuildPageItems();
        view->Repaint();
        return true;
    default: return view->OnCommand(id);
    }
}

CommandUpdate CNorvantaView::UpdateCommand(int id) const {
    CommandContext context;
    if (iVktEdt_Tool* tool = host_.GetCurrentTool())
        context.toolName = tool->GetName();
    context.translationMode = host_.GetHostState() & kTranslationModeBit;
    // The lambda holds this view's pointer, so the context must not outlive the view; here it is
    // used up before the method returns.
    context.toolAvailable = [this](const char* name) { return host_.GetToolByName(name) != nullptr; };
    // Without a document or a loaded engine, permissions and page count keep the context's
    // defaults.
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
    // The zoom is read only once the page view has a viewer; until then the default stays.
    if (CVktEdt_PDFView* view = GetPDFView(); view && view->Viewer())
        context.zoom = view->GetZoom();
    context.navPanelShown = readingView_->IsNavPanelExpanded();
    return DocumentWindowCommandUpdate(id, context);
}

void CNorvantaView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A size with no width or no height is not passed on, so the reading view keeps its last real
    // geometry.
    if (event->size().width() != 0 && event->size().height() != 0)
        readingView_->setGeometry(rect());
}

void CNorvantaView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void CNorvantaView::keyPressEvent(QKeyEvent* event) {
    // The cast gives null when the view sits in another kind of window, and the full-screen keys
    // then do nothing here.
    if (auto* frame = dynamic_cast<PageViewFrame*>(window())) {
        if (event->key() == Qt::Key_F11 && !frame->IsFullScreen())
            frame->EnterFullScreen();
        else if (event->key() == Qt::Key_Escape && frame->IsFullScreen())
            frame->ExitFullScreen();
    }
    // The event goes to the base class even after a full-screen switch.
    QWidget::keyPressEvent(event);
}
