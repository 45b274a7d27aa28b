/*
 * Keeps one document and its view together and splits closing into a question and a notice. The
 * first show starts the view's initial update; later, when the pages have been shown, a finished
 * page tree check can make the view reload. RequestClose runs AskToSave and then CloseDocument,
 * and a caller that closes several windows can use the two apart to ask about all of them first.
 * Neither step deletes the window: that stays with the caller.
 */
#include "frame/DocumentWindow.h"

#include <QVBoxLayout>

#include "dialogs/SavePromptDialog.h"
#include "dialogs/DialogLook.h"
#include "document/PdfDocument.h"
#include "frame/DocumentView.h"
#include "view/PdfView.h"

DocumentWindow::DocumentWindow(std::unique_ptr<PdfDocument> document, QWidget* parent,
                               const UiConfigState& configuration)
    : QWidget(parent), document_(std::move(document)) {
    // The view keeps a raw pointer to the document. As an ordinary child it would be deleted only
    // in the QWidget destructor, after document_ is gone.
    view_ = new DocumentView(document_.get(), document_->Host(), this, configuration);
    connect(view_->GetPDFView(), &PdfView::PagesShown, this, [this] {
        if (document_->FinishPageTreeCheck())
            ReloadView();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

// The view goes first: it records the document's place and tells the document's host while
// the document is still there.
DocumentWindow::~DocumentWindow() { delete view_; }

void DocumentWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A tab's page is shown again on later tab changes, so the flag lets only the first show
    // through.
    if (updated_)
        return;
    updated_ = true;
    view_->OnInitialUpdate();
}

QString DocumentWindow::GetTabTitle() const { return document_ ? document_->Title() : windowTitle(); }

void DocumentWindow::ReloadView() { view_->RefreshAllPanels(); }

bool DocumentWindow::RequestClose() {
    if (!AskToSave())
        return false;
    CloseDocument();
    return true;
}

bool DocumentWindow::AskToSave() {
    if (document_->IsModified()) {
        SavePromptDialog prompt(document_->Title(), window());
        const int answer = prompt.DoModal();
        // A No passes both checks and returns true with the document still marked as modified.
        if (answer == kAnswerCancel)
            return false;
        // A save that did not happen keeps the window, so the changes are not lost.
        if (answer == kAnswerOk && !document_->Save())
            return false;
    }
    return true;
}

void DocumentWindow::CloseDocument() { document_->OnCloseDocument(); }
