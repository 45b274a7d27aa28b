#include "frame/CChildFrame.h"

#include <QVBoxLayout>

#include "dialogs/CVktEdt_SavePromptDlg.h"
#include "dialogs/DialogLook.h"
#include "document/CNorvantaDoc.h"
#include "frame/CNorvantaView.h"

CChildFrame::CChildFrame(std::unique_ptr<CNorvantaDoc> document, QWidget* parent,
                         const UiConfigState& configuration)
    : QWidget(parent), document_(std::move(document)) {
    view_ = new CNorvantaView(document_.get(), document_->Host(), this, configuration);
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
CChildFrame::~CChildFrame() { delete view_; }

void CChildFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (updated_)
        return;
    updated_ = true;
    view_->OnInitialUpdate();
}

QString CChildFrame::GetTabTitle() const { return document_ ? document_->Title() : windowTitle(); }

void CChildFrame::ReloadView() { view_->RefreshAllPanels(); }

bool CChildFrame::RequestClose() {
    if (!AskToSave())
        return false;
    CloseDocument();
    return true;
}

bool CChildFrame::AskToSave() {
    if (document_->IsModified()) {
        CVktEdt_SavePromptDlg prompt(document_->Title(), window());
        const int answer = prompt.DoModal();
        if (answer == kAnswerCancel)
            return false;
        // A save that did not happen keeps the window, so the changes are not lost.
        if (answer == kAnswerOk && !document_->Save())
            return false;
    }
    return true;
}

void CChildFrame::CloseDocument() { document_->OnCloseDocument(); }
