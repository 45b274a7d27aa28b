// CMainFrame: the document area: which document window is shown, its page view, full screen,
// and the theme change handed on to the page views.
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

#include "shell/frame/CChildFrame.h"
#include "shell/frame/CMainFrame.h"
#include "ui/ThemeChangedEvent.h"
#include "view/CNorvantaView.h"
#include "view/CVktEdt_PDFView.h"

void CMainFrame::SwitchToTab(int index) {
    if (index >= 0 && index < tabs_->count())
        tabs_->setCurrentIndex(index);
}

CNorvantaView* CMainFrame::GetCurrentView() const {
    CChildFrame* frame = ActiveFrame();
    return frame ? frame->GetDocumentView() : nullptr;
}

// Null when a link of the chain is missing: no active window, no document view, or no page view in
// it.
CVktEdt_PDFView* CMainFrame::GetActivePDFView() const {
    CNorvantaView* view = GetCurrentView();
    return view ? view->GetPDFView() : nullptr;
}

bool CMainFrame::IsDocumentAreaShown() const { return !IsHomePageShown() && ActiveFrame() != nullptr; }

// Does nothing without a page view, and nothing when already in full screen: a second pass would
// overwrite the saved window state with the full-screen one.
void CMainFrame::EnterFullScreen() {
    if (fullScreen_ || !GetActivePDFView())
        return;
    fullScreen_ = true;
    stateBeforeFullScreen_ = windowState();
    menuBar()->hide();
    tabs_->tabBar()->hide();
    showFullScreen();
}

void CMainFrame::ExitFullScreen() {
    if (!fullScreen_)
        return;
    fullScreen_ = false;
    menuBar()->show();
    tabs_->tabBar()->show();
    // Restores a maximised window as maximised; the mask makes sure full screen ends even if the
    // saved state had it set.
    setWindowState(stateBeforeFullScreen_ & ~Qt::WindowFullScreen);
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType()) {
        // findChildren searches the whole tree, so views in tabs not shown are told too. Each gets
        // its own event, delivered before sendEvent returns.
        for (CVktEdt_PDFView* view : findChildren<CVktEdt_PDFView*>()) {
            QEvent changed(ThemeChangedEventType());
            QCoreApplication::sendEvent(view, &changed);
        }
    }
    return QMainWindow::event(event);
}
