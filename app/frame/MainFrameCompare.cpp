// CMainFrame: the Document Compare command of the document views, and the compare view as a
// tab of its own.
#include <QStackedWidget>

#include "document/CNorvantaDoc.h"
#include "frame/CChildFrame.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/CompareStringTable.h"
#include "caption/CaptionBar.h"
#include "caption/CaptionTabBar.h"
#include "frame/CMainFrame.h"
#include "translate-compare/compare/CVktEdt_CompareView.h"
#include "translate-compare/compare/CompareCommand.h"

namespace {

// Document Compare, on the document windows' tool strip; the frame answers it for them.
constexpr int kDocumentCompareCommand = 34990;

}  // namespace

void CMainFrame::InstallDocumentCompare() {
    // The document is looked up when the command runs. With no document window in front, the
    // comparison starts with an empty path and counts as unmodified. The result comes back through
    // the callback, which puts it into the compare tab.
    frameCommands_[kDocumentCompareCommand] = {[this] {
                                                   CNorvantaDoc* document =
                                                       ActiveFrame() ? ActiveFrame()->GetActiveDocument() : nullptr;
                                                   const QString path =
                                                       document && document->GetPathName()
                                                           ? QString::fromStdU16String(document->GetPathName())
                                                           : QString();
                                                   OnCompareDocuments(this, path, document && document->IsModified(),
                                                                      [this](const CompareOutcome& outcome,
                                                                             const AiCompareResult* ai) {
                                                                          OpenCompareView(outcome, ai);
                                                                      });
                                               },
                                               {}};
}

// One compare view serves all comparisons: a second result replaces the first in the same tab.
// Only after CloseCompareView has cleared the pointer is a new view made and connected.
void CMainFrame::OpenCompareView(const CompareOutcome& outcome, const AiCompareResult* ai) {
    if (!compareView_) {
        compareView_ = new CVktEdt_CompareView(stack_);
        stack_->addWidget(compareView_);
        // The view sends this signal itself. Queued, the close runs from the event loop, after the
        // view's own handler has returned.
        connect(compareView_, &CVktEdt_CompareView::CloseRequested, this, &CMainFrame::CloseCompareView,
                Qt::QueuedConnection);
    }
    compareView_->SetCompareResult(outcome.oldFile, outcome.newFile, &outcome.pages, &outcome.revisionStreams,
                                   outcome.options, ai);
    ShowCompareView();
}

void CMainFrame::ShowCompareView() {
    CaptionTabBar* strip = caption_->Tabs();
    // A repeated comparison finds its tab already in the strip, and adding it again would give the
    // one view two tabs.
    if (!strip->ContainsWindow(compareView_))
        strip->AddTab(compareView_, LoadLangString(strings::kCompareTitle));
    stack_->setCurrentWidget(compareView_);
    // The compare view is a page of stack_ beside the home page and the document tabs, so the home
    // tab no longer counts as chosen.
    homeTab_ = false;
    strip->SelectTabOfWindow(compareView_);
    router_->RequestUpdate();
}

void CMainFrame::CloseCompareView() {
    if (!compareView_)
        return;
    // This is read before removeWidget, which makes the stack show another page. A compare view
    // closed from the background leaves the page in front alone.
    const bool shown = stack_->currentWidget() == compareView_;
    caption_->Tabs()->RemoveTab(compareView_);
    stack_->removeWidget(compareView_);
    // Deletion waits for the event loop, so events under way in the view can finish. The pointer
    // is cleared at once, so the next comparison builds a new view.
    compareView_->deleteLater();
    compareView_ = nullptr;
    if (shown)
        ShowHomePageOrTabs();
}
