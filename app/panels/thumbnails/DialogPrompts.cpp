// The thumbnails' questions asked with the program's dialogs.
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

#include "IPDF_Document.h"
#include "pages/ExtractPageRangeDialog.h"
#include "pages/InsertFilesDialog.h"
#include "pages/ReplacePagesDialog.h"
#include "pages/InsertBlankPagesDialog.h"
#include "security/UnlockPasswordDialog.h"
#include "security/PermissionPassword.h"
#include "panels/thumbnails/SourceDocument.h"
#include "panels/thumbnails/ThumbnailPrompts.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"

namespace {

// Cancelling the file dialog gives a null string, which the commands take as no file chosen.
QString AskPdfFile(QWidget* parent, const QString& title, const QString& folder = QString()) {
    return QFileDialog::getOpenFileName(parent, title, folder, QStringLiteral("PDF Files(*.pdf)"));
}

// Every method is modal: it runs a dialog to its end and turns the outcome into a plain value, so
// the page commands need no dialog types. Cancelling comes back as 0, an empty string, an empty
// optional or false, depending on the return type.
class DialogPrompts final : public ThumbnailPrompts {
public:
    explicit DialogPrompts(AppHost& host) : host_(host) {}

    int AskBlankPageCount(QWidget* parent) override {
        InsertBlankPagesDialog dialog(parent);
        return dialog.exec() == QDialog::Accepted ? dialog.PageAmount() : 0;
    }

    QString AskInsertFile(QWidget* parent, const QString& folder) override {
        return AskPdfFile(parent, QStringLiteral("Insert Pages"), folder);
    }

    // The choice carries values both ways: its position seeds the dialog, and its fields are
    // written only after the dialog was accepted, so a cancelled question leaves the caller's
    // values as they were.
    bool AskInsertPages(QWidget* parent, const QString& path, int pageCount, int sourcePageCount,
                        InsertFromFileChoice& choice) override {
        InsertFilesDialog dialog(parent);
        dialog.SetFilePath(path);
        dialog.SetFilePageCount(sourcePageCount);
        dialog.SetDocumentPageCount(pageCount);
        dialog.SetInsertPosition(choice.position);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choice.position = dialog.InsertPosition();
        choice.all = dialog.AllPages();
        choice.rangeText = dialog.RangeText();
        // The cast relies on the dialog numbering its subsets in the order of PageSubset; changing
        // either one alone would silently select other pages.
        choice.subset = static_cast<PageSubset>(dialog.Subset());
        return true;
    }

    bool AskReplacePages(QWidget* parent, int pageCount, ReplaceChoice& choice) override {
        // The source read to count its pages is kept, so a protected file is unlocked once.
        QString readPath;
        // Declared before the dialog because the dialog's callback writes to it by reference, so
        // it has to outlive the dialog.
        EngineDocumentHandle readSource;
        ReplacePagesDialog dialog([](QWidget* owner) { return AskPdfFile(owner, QStringLiteral("Replace Pages")); },
                                  [&](QWidget* owner, const QString& path) {
                                      // Each file picked in the dialog replaces the handle, which
                                      // releases the source read before. A source that can't be
                                      // loaded counts as 0 pages.
                                      readSource = LoadSource(path, *this, owner);
                                      readPath = path;
                                      return readSource ? readSource->GetPageCount() : 0;
                                  },
                                  parent);
        dialog.SetDocumentPageCount(pageCount);
        dialog.SetPageRange(choice.targetFrom, choice.targetTo);
        dialog.SetDocumentPath(choice.documentPath);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choice.sourcePath = dialog.SourcePath();
        // The open source is handed over only if it was read from the path finally accepted. If
        // the path was changed after the last count, choice.source stays as it was and the handle
        // here releases the document it read.
        if (readSource && readPath == choice.sourcePath)
            choice.source = std::move(readSource);
        choice.targetFrom = dialog.FirstPage();
        choice.targetTo = dialog.LastPage();
        choice.sourceFrom = dialog.SourceFirst();
        choice.sourceTo = dialog.SourceLast();
        return true;
    }

    bool AskExtractPages(QWidget* parent, int firstPage, int pageCount, ExtractChoice& choice) override {
        ExtractPageRangeDialog dialog(parent);
        dialog.SetInitialRange(choice.rangeText);
        dialog.SetCurrentPage(firstPage);
        dialog.SetPageCount(pageCount);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choice.rangeText = dialog.RangeText();
        choice.subset = static_cast<PageSubset>(dialog.Subset());
        return true;
    }

    // An empty result means that no password was given, and loading stops there instead of trying
    // an empty one.
    QString AskSourcePassword(QWidget* parent, const QString& path, bool) override {
        UnlockPasswordDialog prompt(parent);
        prompt.SetPromptInfo(path, QFileInfo(path).fileName());
        std::optional<QByteArray> typed = prompt.Ask();
        if (!typed)
            return {};
        const QString password = QString::fromUtf8(*typed);
        // The typed bytes are overwritten once the string has been made from them.
        typed->fill('\0');
        return password;
    }

    std::optional<QByteArray> AskSourcePermissionPassword(QWidget* parent, const QString& path,
                                                          const PasswordCheck& isRight) override {
        return AskPagesPermissionPassword(parent, path, isRight);
    }

    void TellSourceRefused(QWidget* parent, const QString& path) override {
        PromptDialog::ShowNotice(QString(), PagesRefusal(path), parent);
    }

    void RefuseDeletingAllPages(QWidget* parent) override {
        PromptDialog refusal(QString(), LoadLangString(strings::kKeepOnePage), parent);
        refusal.DoModal();
    }

    // The result decides who owns the document: after true the caller must let go of its handle,
    // after false the caller still has to release the document.
    bool OpenExtracted(IPDF_Document* document) override {
        // The title is kept in a local variable because utf16() points into it and must stay valid
        // during the call below.
        const QString title = LoadLangString(strings::kUntitled);
        DocumentInterface* opened =
            host_.OpenDocumentWindow(document, reinterpret_cast<const char16_t*>(title.utf16()), 0);
        if (!opened)
            return false;
        // The window is marked modified because the extracted pages are not in a file of their own
        // yet.
        opened->SetModified(1);
        return true;
    }

private:
    // Held by reference, so the host must outlive these prompts.
    AppHost& host_;
};

}  // namespace

std::unique_ptr<ThumbnailPrompts> MakeDialogPrompts(AppHost& host) { return std::make_unique<DialogPrompts>(host); }
