/*
 * Owns one open document and shows it on a white background. RequestClose settles unsaved changes
 * and closes the document, but removing and deleting the frame is left to the caller.
 */
#include "shell/frame/CChildFrame.h"

#include <QVBoxLayout>

#include "shell/dialogs/CVktEdt_SavePromptDlg.h"
#include "shell/dialogs/DialogLook.h"
#include "shell/document/CNorvantaDoc.h"
#include "shell/frame/FirstPageView.h"

CChildFrame::CChildFrame(std::unique_ptr<CNorvantaDoc> document, QWidget* parent)
    : QWidget(parent), document_(std::move(document)) {
    view_ = new FirstPageView(document_->GetPDFDocument(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

// Placed here because the unique_ptr needs the full CNorvantaDoc type to delete it.
CChildFrame::~CChildFrame() = default;

QString CChildFrame::GetTabTitle() const { return document_ ? document_->Title() : windowTitle(); }

void CChildFrame::ReloadView() { view_->SetDocument(document_->GetPDFDocument()); }

// An answer other than Cancel or OK closes without saving. After true the document has been told
// to close, so the caller must go on and drop the frame.
bool CChildFrame::RequestClose() {
    if (document_->IsModified()) {
        CVktEdt_SavePromptDlg prompt(document_->Title(), window());
        const int answer = prompt.DoModal();
        if (answer == kAnswerCancel)
            return false;
        // A save that did not happen keeps the window, so the changes are not lost.
        if (answer == kAnswerOk && !document_->Save())
            return false;
    }
    document_->OnCloseDocument();
    return true;
}
