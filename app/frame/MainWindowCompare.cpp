// MainWindow: the Document Compare command of the document views, and the compare view as a
// tab of its own.
#include <QStackedWidget>

#include "document/PdfDocument.h"
#include "frame/DocumentWindow.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/CompareStringTable.h"
#include "caption/CaptionBar.h"
#include "caption/CaptionTabBar.h"
#include "frame/MainWindow.h"
#include "translate-compare/compare/ComparisonView.h"
#include "translate-compare/compare/CompareCommand.h"

namespace {

// Document Compare, on the document windows' tool strip; the frame answers it for them.
constexpr int kDocumentCompareCommand = 34990;

}  // namespace

void MainWindow::InstallDocumentCompare() {
    // The path and the modified flag are read when the command runs, so they describe the document
    // active at that moment. With no document, or one that has no path name yet, the path is empty
    // and the flag is false.
    frameCommands_[kDocumentCompareCommand] = {
        [this] {
            PdfDocument* document = ActiveFrame() ? ActiveFrame()->GetActiveDocument() : nullptr;
            const QString path =
                document && document->GetPathName() ? QString::fromStdU16String(document->GetPathName()) : QString();
            OnCompareDocuments(
                this, path, document && document->IsModified(),
                [this](const CompareOutcome& outcome, const AiCompareResult* ai) { OpenCompareView(outcome, ai); });
        },
        {}};
}

// Keeps one compare view at a time: the first result builds it, and later results refill the same
// widget and tab until CloseCompareView drops it.
void MainWindow::OpenCompareView(const CompareOutcome& outcome, const AiCompareResult* ai) {
    if (!compareView_) {
        compareView_ = new ComparisonView(stack_);
        stack_->addWidget(compareView_);
        // Queued, so that CloseCompareView runs from the event loop after the view has finished
        // emitting, not in the middle of the view's own handler.
        connect(compareView_, &ComparisonView::CloseRequested, this, &MainWindow::CloseCompareView,
                Qt::QueuedConnection);
    }
    compareView_->SetCompareResult(outcome.oldFile, outcome.newFile, &outcome.pages, &outcome.revisionStreams,
                                   outcome.options, ai);
    ShowCompareView();
}

// Needs compareView_ to be set, which OpenCompareView sees to before calling.
void MainWindow::ShowCompareView() {
    CaptionTabBar* strip = caption_->Tabs();
    if (!strip->ContainsWindow(compareView_))
        strip->AddTab(compareView_, LoadLangString(strings::kCompareTitle));
    stack_->setCurrentWidget(compareView_);
    homeTab_ = false;
    strip->SelectTabOfWindow(compareView_);
    router_->RequestUpdate();
}

void MainWindow::CloseCompareView() {
    if (!compareView_)
        return;
    // Read before removeWidget, which makes the stack pick another current widget.
    const bool shown = stack_->currentWidget() == compareView_;
    caption_->Tabs()->RemoveTab(compareView_);
    stack_->removeWidget(compareView_);
    // removeWidget leaves the view alive as a child of the stack, so it is deleted here. Clearing
    // the pointer makes the next comparison build a new view.
    compareView_->deleteLater();
    compareView_ = nullptr;
    if (shown)
        ShowHomePageOrTabs();
}
