// The document services of the running program: dialogs over the main window, the main
// window's tabs and document windows, and the settings' recent-file list.
#pragma once

#include "document/DocumentServices.h"

// Answers a document's requests through one MainWindow: its dialogs open over that window, and
// page lookups start from it. The object holds two references and no state of its own, so an
// answer reflects the windows as they are at the time of the call.
class MainWindow;

class ShellDocumentServices final : public DocumentServices {
public:
    ShellDocumentServices(AppHostCore& host, MainWindow& frame) : host_(host), frame_(frame) {}

    AppHostCore& Host() override { return host_; }
    PasswordAnswer AskPassword(const QString& fullPath, const QString& fileName) override;
    PasswordAnswer AskPermissionPassword(const PasswordCheck& isRight) override;
    QString AskSavePath(const QString& suggestedPath) override;
    RepairedFileSave AskToReplaceRepairedFile(const QString& fileName) override;
    bool ConfirmEditSignedDocument(int certification) override;
    bool ConfirmRewriteSignedDocument(int signatures) override;
    bool AskToOpenSignaturePanel(const SignatureSummary& summary) override;
    void ShowMessage(const QString& text, bool warning) override;
    // The caller owns the session, and its dialog disappears when the session is destroyed.
    std::unique_ptr<ProgressSession> BeginProgress(const QString& text) override;
    void UndoStepsChanged(PdfDocument* document) override;
    void UpdateDocumentTab(PdfDocument* document, const QString& title, bool modified, bool encrypted) override;
    PageItemInterface* PageItem(PdfDocument* document, int pageIndex) override;
    PageItemInterface* PageItemByDict(PdfDocument* document, PDSDK_Object* pageDict) override;
    PageItemInterface* CurrentPageItem(PdfDocument* document, int* pageIndex) override;
    void EngineDocumentReplaced(PdfDocument* document) override;
    void AddRecentFile(const QString& path) override;
    MailResult SendMail(const QString& path, const QString& displayName) override;
    bool AskToSaveBeforeMail(const QString& title) override;

private:
    AppHostCore& host_;
    // Application::ExitInstance destroys the main window before this object, so a destructor added
    // here must not touch frame_.
    MainWindow& frame_;
};
