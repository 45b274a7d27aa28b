/*
 * Carries out what documents ask of the program by opening dialogs over the main window or passing
 * the call to its windows and tabs. Page lookups go from the document to its window, its view and
 * then the page view, and give null when a step is missing. The questions block until the user
 * answers, and a dismissed dialog comes back as a refusal, a cancel or an empty path. Progress is
 * different: the caller gets a session object and drives it step by step.
 */
#include "frame/ShellDocumentServices.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

#include "print-mail/DocumentMailer.h"
#include "base/resources/StringTable.h"
#include "commands/CommandRouter.h"
#include "dialogs/RepairedFileSaveDialog.h"
#include "dialogs/PromptDialog.h"
#include "dialogs/DialogLook.h"
#include "document/RecentFileList.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"
#include "base/lang/LanguageLayer.h"
#include "frame/DocumentView.h"
#include "document/SignedFields.h"
#include "security/UnlockPasswordDialog.h"
#include "security/signatures/ConfirmEditSignedDialog.h"
#include "security/signatures/SignatureStatusDialog.h"
#include "security/signatures/SignatureTexts.h"
#include "view/PdfView.h"

namespace {

class DialogProgress final : public ProgressSession {
public:
    DialogProgress(const QString& text, QWidget* parent) : dialog_(parent) {
        dialog_.setLabelText(text);
        dialog_.setWindowTitle(QStringLiteral("Progress"));
        dialog_.setWindowModality(Qt::WindowModal);
        // Work that is expected to finish within 300 ms shows no dialog at all.
        dialog_.setMinimumDuration(300);
    }
    void SetRange(int minimum, int maximum) override { dialog_.setRange(minimum, maximum); }
    // True means that the user cancelled and the caller should stop; nothing is interrupted from
    // here.
    bool SetPos(int position) override {
        dialog_.setValue(position);
        // Lets the dialog repaint and take a click on Cancel while the caller's loop holds the
        // thread. Timers and other queued events run here too, so the caller's data must be
        // consistent at each call.
        QApplication::processEvents();
        return dialog_.wasCanceled();
    }

private:
    // A direct member that also has a Qt parent: the session must be destroyed before that parent,
    // which would otherwise try to delete an object that was not allocated on its own.
    QProgressDialog dialog_;
};

// The page view of the document's window; null while it has none.
PdfView* PageViewOf(MainWindow& frame, PdfDocument* document) {
    DocumentWindow* window = frame.FrameOf(document);
    DocumentView* view = window ? window->GetDocumentView() : nullptr;
    return view ? view->GetPDFView() : nullptr;
}

}  // namespace

PageItemInterface* ShellDocumentServices::PageItem(PdfDocument* document, int pageIndex) {
    PdfView* view = PageViewOf(frame_, document);
    return view ? view->GetPageItem(pageIndex) : nullptr;
}

PageItemInterface* ShellDocumentServices::PageItemByDict(PdfDocument* document, PDSDK_Object* pageDict) {
    PdfView* view = PageViewOf(frame_, document);
    return view ? view->FindPageItemByPageDict(pageDict) : nullptr;
}

PageItemInterface* ShellDocumentServices::CurrentPageItem(PdfDocument* document, int* pageIndex) {
    PdfView* view = PageViewOf(frame_, document);
    // The index is optional. Without a page view it becomes -1, so a caller can tell that from
    // page 0.
    if (pageIndex)
        *pageIndex = view ? view->CurrentPage() : -1;
    return view ? view->GetPageItem(view->CurrentPage()) : nullptr;
}

PasswordAnswer ShellDocumentServices::AskPassword(const QString& fullPath, const QString& fileName) {
    UnlockPasswordDialog prompt(&frame_);
    prompt.SetPromptInfo(fullPath, fileName);
    return PasswordAnswerOf(prompt.Ask());
}

PasswordAnswer ShellDocumentServices::AskPermissionPassword(const PasswordCheck& isRight) {
    UnlockPasswordDialog prompt(&frame_);
    prompt.SetPermissionPrompt(true);
    // The check is handed over before Ask(), so the dialog has it while it is open.
    prompt.SetPasswordCheck(isRight);
    return PasswordAnswerOf(prompt.Ask());
}

QString ShellDocumentServices::AskSavePath(const QString& suggestedPath) {
    const QFileInfo suggested(suggestedPath);
    // A document made in memory may suggest a folder that does not exist (yet).
    const QString folder = suggested.dir().exists() ? suggested.absolutePath() : QDir::homePath();
    QFileDialog dialog(&frame_, QString(), QDir(folder).filePath(suggested.fileName()),
                       QStringLiteral("PDF Files(*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added only when the typed name has no suffix: Report becomes Report.pdf, while Report.txt
    // stays as typed.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

RepairedFileSave ShellDocumentServices::AskToReplaceRepairedFile(const QString& fileName) {
    // Replacing the file needs the explicit kReplace answer; a result that matches no case falls
    // through to Cancel.
    switch (RepairedFileSaveDialog(fileName, &frame_).Run()) {
    case RepairedFileSaveDialog::kReplace: return RepairedFileSave::Replace;
    case RepairedFileSaveDialog::kSaveAs: return RepairedFileSave::SaveAs;
    case RepairedFileSaveDialog::kCancel: break;
    }
    return RepairedFileSave::Cancel;
}

bool ShellDocumentServices::ConfirmEditSignedDocument(int certification) {
    // Any result other than Accepted counts as a refusal.
    return ConfirmEditSignedDialog(certification, &frame_).exec() == QDialog::Accepted;
}

bool ShellDocumentServices::ConfirmRewriteSignedDocument(int signatures) {
    using namespace signature_texts;
    PromptDialog prompt(SignatureText(kDigitalSignatureTitle), RewriteSignedDocumentText(signatures), &frame_);
    return prompt.DoModal() == kAnswerOk;
}

bool ShellDocumentServices::AskToOpenSignaturePanel(const SignatureSummary& summary) {
    return SignatureStatusDialog(summary.text, summary.icon, &frame_).exec() == QDialog::Accepted;
}

void ShellDocumentServices::ShowMessage(const QString& text, bool) {
    PromptDialog::ShowNotice(QString(), text, &frame_);
}

std::unique_ptr<ProgressSession> ShellDocumentServices::BeginProgress(const QString& text) {
    return std::make_unique<DialogProgress>(text, &frame_);
}

// Undo steps change which commands are available, so the router is asked to update them, whichever
// document it was.
void ShellDocumentServices::UndoStepsChanged(PdfDocument*) { frame_.Router().RequestUpdate(); }

void ShellDocumentServices::UpdateDocumentTab(PdfDocument* document, const QString& title, bool modified,
                                              bool encrypted) {
    frame_.UpdateDocumentTab(document, title, modified, encrypted);
}

void ShellDocumentServices::EngineDocumentReplaced(PdfDocument* document) {
    // A document may have no window yet, and then there is no view to reload.
    if (DocumentWindow* frame = frame_.FrameOf(document))
        frame->ReloadView();
}

void ShellDocumentServices::AddRecentFile(const QString& path) { RecentFileList::Add(path, 0); }

MailResult ShellDocumentServices::SendMail(const QString& path, const QString& displayName) {
    // The message goes to the mail program with no recipient; its compose window is where
    // the user goes on.
    const MailOutcome outcome =
        DocumentMailer::Of(&frame_)->Send(QString(), QString(), QString(), QString(), QString(), path, displayName);
    // A failure is shown here and also returned, so the caller need not show the message again.
    if (outcome.code != kMailHanded)
        ShowMessage(outcome.message, true);
    return {outcome.code, outcome.message};
}

// Only asks. True means the user agreed; the saving itself is left to the caller.
bool ShellDocumentServices::AskToSaveBeforeMail(const QString& title) {
    PromptDialog prompt(QString(), LoadLangString(strings::kMailSaveFirst).arg(title), &frame_);
    return prompt.DoModal() == kAnswerOk;
}
