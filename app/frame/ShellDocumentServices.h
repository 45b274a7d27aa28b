// The document services of the running program: dialogs over the main window, the main
// window's tabs and document windows, and the settings' recent-file list.
#pragma once

#include "document/DocumentServices.h"

class CMainFrame;

class ShellDocumentServices final : public DocumentServices {
public:
    ShellDocumentServices(AppHostCore& host, CMainFrame& frame) : host_(host), frame_(frame) {}

    AppHostCore& Host() override { return host_; }
    PasswordAnswer AskPassword(const QString& fullPath, const QString& fileName) override;
    PasswordAnswer AskPermissionPassword(const PasswordCheck& isRight) override;
    QString AskSavePath(const QString& suggestedPath) override;
    RepairedFileSave AskToReplaceRepairedFile(const QString& fileName) override;
    bool ConfirmEditSignedDocument() override;
    bool ConfirmRewriteSignedDocument(int signatures) override;
    bool AskToOpenSignaturePanel(const SignatureSummary& summary) override;
    void ShowMessage(const QString& text, bool warning) override;
    std::unique_ptr<ProgressSession> BeginProgress(const QString& text) override;
    void UpdateDocumentTab(CNorvantaDoc* document, const QString& title, bool modified, bool encrypted) override;
    iVktEdt_PageItem* PageItem(CNorvantaDoc* document, int pageIndex) override;
    iVktEdt_PageItem* PageItemByDict(CNorvantaDoc* document, PDSDK_Object* pageDict) override;
    iVktEdt_PageItem* CurrentPageItem(CNorvantaDoc* document, int* pageIndex) override;
    void EngineDocumentReplaced(CNorvantaDoc* document) override;
    void AddRecentFile(const QString& path) override;
    MailResult SendMail(const QString& path, const QString& displayName) override;
    bool AskToSaveBeforeMail(const QString& title) override;

private:
    AppHostCore& host_;
    CMainFrame& frame_;
};
