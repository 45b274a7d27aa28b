// What the page-view tests share: one QApplication, the engine and the theme started once,
// document services that answer nothing, and documents opened from files.
#pragma once

#include <QApplication>
#include <QString>

#include <memory>

#include "shell/document/CNorvantaDoc.h"
#include "shell/document/DocumentLoader.h"
#include "shell/document/DocumentServices.h"
#include "shell/host/AppHostCore.h"

namespace view_test {

void StartQtEngineAndTheme();

class QuietServices : public DocumentServices {
public:
    AppHostCore host;

    AppHostCore& Host() override { return host; }
    PasswordAnswer AskPassword(const QString&, const QString&) override { return {}; }
    QString AskSavePath(const QString&) override { return {}; }
    bool ConfirmEditSignedDocument() override { return true; }
    void ShowMessage(const QString&, bool) override {}
    std::unique_ptr<ProgressSession> BeginProgress(const QString&) override { return nullptr; }
    void UpdateDocumentTab(CNorvantaDoc*, const QString&, bool, bool) override {}
    iVktEdt_PageItem* PageItem(CNorvantaDoc*, int) override { return nullptr; }
    iVktEdt_PageItem* PageItemByDict(CNorvantaDoc*, PDSDK_Object*) override { return nullptr; }
    iVktEdt_PageItem* CurrentPageItem(CNorvantaDoc*, int*) override { return nullptr; }
    void EngineDocumentReplaced(CNorvantaDoc*) override {}
    void AddRecentFile(const QString&) override {}
    MailResult SendMail(const QString&, const QString&) override { return {}; }
};

// Opens the file into a new document of these services; null when it does not load.
std::unique_ptr<CNorvantaDoc> OpenDocument(const QString& path, DocumentServices& services);

}  // namespace view_test
