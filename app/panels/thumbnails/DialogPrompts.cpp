// The thumbnails' questions asked with the program's dialogs.
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

#include "IPDF_Document.h"
#include "panels/thumbnails/ThumbnailPrompts.h"
#include "resources/StringTable.h"
#include "shell/dialogs/CVktEdt_PromptDlg.h"
#include "shell/host/iVktEdt_AppHost.h"
#include "shell/host/iVktEdt_Document.h"
#include "shell/lang/LanguageLayer.h"

namespace {

constexpr int kMaximumBlankPages = 1000;

class DialogPrompts final : public ThumbnailPrompts {
public:
    explicit DialogPrompts(iVktEdt_AppHost& host) : host_(host) {}

    int AskBlankPageCount(QWidget* parent) override {
        bool ok = false;
        const int count =
            QInputDialog::getInt(parent, "Insert Blank Pages", "Number of pages:", 1, 1, kMaximumBlankPages, 1, &ok);
        return ok ? count : 0;
    }

    QString AskInsertFile(QWidget* parent) override {
        return QFileDialog::getOpenFileName(parent, "Insert Pages", QString(), "PDF Files(*.pdf)");
    }

    bool AskInsertPages(QWidget* parent, const QString& path, int pageCount, int sourcePageCount,
                        InsertFromFileChoice& choice) override {
        bool ok = false;
        const QString label = QString("Pages of \"%1\" (1 to %2), empty for all:")
                                  .arg(QFileInfo(path).fileName())
                                  .arg(sourcePageCount);
        const QString range = QInputDialog::getText(parent, "Insert Pages", label, QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return false;
        choice.all = range.trimmed().isEmpty();
        choice.rangeText = range;
        const int position = QInputDialog::getInt(parent, "Insert Pages", "Insert before page (1 to last + 1):",
                                                  choice.position + 1, 1, pageCount + 1, 1, &ok);
        if (!ok)
            return false;
        choice.position = position - 1;
        return true;
    }

    bool AskReplacePages(QWidget* parent, int pageCount, ReplaceChoice& choice) override {
        const QString path = QFileDialog::getOpenFileName(parent, "Replace Pages", QString(), "PDF Files(*.pdf)");
        if (path.isEmpty())
            return false;
        bool ok = false;
        const QString target = QInputDialog::getText(
            parent, "Replace Pages", QString("Pages to replace (1 to %1):").arg(pageCount), QLineEdit::Normal,
            QString("%1-%2").arg(choice.targetFrom + 1).arg(choice.targetTo + 1), &ok);
        if (!ok)
            return false;
        const QString source = QInputDialog::getText(parent, "Replace Pages", "Replacement pages of the file:",
                                                     QLineEdit::Normal, "1", &ok);
        if (!ok)
            return false;
        const std::vector<PageRun> targetRuns = ParsePageRanges(CleanRangeText(target));
        const std::vector<PageRun> sourceRuns = ParsePageRanges(CleanRangeText(source));
        if (targetRuns.size() != 1 || sourceRuns.size() != 1)
            return false;
        choice.sourcePath = path;
        choice.targetFrom = targetRuns[0].first;
        choice.targetTo = targetRuns[0].first + targetRuns[0].count - 1;
        choice.sourceFrom = sourceRuns[0].first;
        choice.sourceTo = sourceRuns[0].first + sourceRuns[0].count - 1;
        return true;
    }

    bool AskExtractPages(QWidget* parent, int firstPage, int pageCount, ExtractChoice& choice) override {
        bool ok = false;
        const QString start = choice.rangeText.isEmpty() ? QString::number(firstPage + 1) : choice.rangeText;
        const QString range = QInputDialog::getText(parent, "Extract Pages",
                                                    QString("Pages to extract (1 to %1):").arg(pageCount),
                                                    QLineEdit::Normal, start, &ok);
        if (!ok || range.trimmed().isEmpty())
            return false;
        choice.rangeText = range;
        return true;
    }

    QString AskSourcePassword(QWidget* parent, const QString& path, bool again) override {
        const QString label = again ? LoadLangString(strings::kWrongPassword)
                                    : LoadLangString(strings::kPasswordNeeded).arg(QFileInfo(path).fileName());
        return QInputDialog::getText(parent, "Password", label, QLineEdit::Password);
    }

    void RefuseDeletingAllPages(QWidget* parent) override {
        CVktEdt_PromptDlg refusal(QString(), LoadLangString(strings::kKeepOnePage), parent);
        refusal.DoModal();
    }

    bool OpenExtracted(IPDF_Document* document) override {
        const QString title = LoadLangString(strings::kUntitled);
        iVktEdt_Document* opened = host_.OpenDocumentWindow(document, reinterpret_cast<const char16_t*>(title.utf16()), 0);
        if (!opened)
            return false;
        opened->SetModified(1);
        return true;
    }

private:
    iVktEdt_AppHost& host_;
};

}  // namespace

std::unique_ptr<ThumbnailPrompts> MakeDialogPrompts(iVktEdt_AppHost& host) {
    return std::make_unique<DialogPrompts>(host);
}
