/*
 * Puts the attachment view's questions to the user through modal dialogs and hands files to the
 * desktop. The asking methods block until there is an answer, and a cancelled one comes back as an
 * empty list, an empty string or false, which callers must take as "do nothing".
 */
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "panels/attachments/AttachmentDescriptionDialog.h"
#include "dialogs/PromptDialog.h"
#include "panels/attachments/AttachmentFiles.h"
#include "panels/attachments/AttachmentPrompts.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"

namespace {

class DialogPrompts final : public AttachmentPrompts {
public:
    QStringList AskFilesToAdd(QWidget* parent) override {
        return QFileDialog::getOpenFileNames(parent, QString(), QString(), AllFilesFilter());
    }

    QString AskSavePath(QWidget* parent, const QString& name) override {
        return QFileDialog::getSaveFileName(parent, QString(), name, AllFilesFilter());
    }

    // The description goes in as the starting text and comes out edited; on cancel the caller's
    // string is unchanged.
    bool AskDescription(QWidget* parent, const QRect& rowOnScreen, QString& description) override {
        AttachmentDescriptionDialog dialog(rowOnScreen, description, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        description = dialog.Text();
        return true;
    }

    void ReportFailure(QWidget* parent, const QString& message) override {
        PromptDialog::ShowNotice(LoadLangString(strings::kNavAttachments), message, parent);
    }

    void ShowInDesktopViewer(const QString& path) override { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

private:
    // The table's filter text "All Files (*.*)|*.*||" in the file dialog's form; here "*"
    // matches every name, "*.*" only names with a dot.
    static QString AllFilesFilter() {
        // Field 0 before the first bar is "All Files (*.*)", which becomes "All Files (*)".
        QString text = LoadLangString(strings::kAllAttachmentFiles).section(QLatin1Char('|'), 0, 0);
        return text.replace(QLatin1String("*.*"), QLatin1String("*"));
    }
};

}  // namespace

// Callers get only the interface, as the class is local to these lines.
std::unique_ptr<AttachmentPrompts> MakeAttachmentDialogPrompts() { return std::make_unique<DialogPrompts>(); }
