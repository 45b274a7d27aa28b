/*
 * Answers the comment list's file questions with Qt's standard dialogs, which block until the user
 * has finished. MakeCommentFileDialogPrompts hands the caller an owned object behind the
 * CommentFilePrompts interface, so the list never depends on the dialogs themselves.
 */
#include <QFileDialog>
#include <QMessageBox>

#include "panels/comments/CommentFilePrompts.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"

namespace {

class DialogPrompts final : public CommentFilePrompts {
public:
    QString AskExportPath(QWidget* parent) override {
        // Qt returns an empty string on cancel, which is what the interface promises.
        return QFileDialog::getSaveFileName(parent, QString(), QString(), Filter());
    }
    QString AskImportPath(QWidget* parent) override {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), Filter());
    }
    void ReportFailure(QWidget* parent, const QString& message) override {
        QMessageBox::warning(parent, LoadLangString(strings::kCommentsTitle), message);
    }

private:
    static QString Filter() { return LoadLangString(strings::kCommentFileFilter); }
};

}  // namespace

std::unique_ptr<CommentFilePrompts> MakeCommentFileDialogPrompts() { return std::make_unique<DialogPrompts>(); }
