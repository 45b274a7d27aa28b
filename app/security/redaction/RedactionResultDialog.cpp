/*
 * Lays out the result of applying from top to bottom and carries out the file actions offered with
 * it. The buttons call SaveCopy, ExportReport and DeleteBackup, which can also be called directly
 * and talk to the user through prompts_. Whether a backup path was given decides the window's
 * height and whether the backup label and button exist. The engine document is only borrowed, so
 * it must outlive the dialog's use of it.
 */
#include "security/redaction/RedactionResultDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include "security/redaction/RedactionTexts.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace redaction_texts;

constexpr int kWidth = 430;
constexpr int kHeight = 220;
// What the backup part adds: its text and its delete button.
constexpr int kBackupTextHeight = 62;
// Text, gap, button and gap: 62 + 8 + 30 + 8 = 108, which makes the window 328 high instead of
// 220.
constexpr int kBackupHeight = kBackupTextHeight + 8 + 30 + 8;
constexpr int kButtonWidth = 118;
constexpr int kButtonHeight = 30;
constexpr char kReportName[] = "redact-report.txt";

}  // namespace

// The base class is initialised before the members, so backupPath can still be tested for the
// height here before it is moved into its member.
RedactionResultDialog::RedactionResultDialog(RedactionReport report, IPDF_Document* engine, QString documentPath,
                                             QString backupPath, QWidget* parent, Prompts prompts)
    : RedactionUiDialog(RedactionText(kResultTitle),
                        QSize(kWidth, backupPath.isEmpty() ? kHeight : kHeight + kBackupHeight), parent),
      report_(std::move(report)), engine_(engine), documentPath_(std::move(documentPath)),
      backupPath_(std::move(backupPath)), prompts_(std::move(prompts)) {
    // Each prompt is filled in separately, so a caller may replace just one. From here on both are
    // set and are called without a test.
    if (!prompts_.tell) {
        prompts_.tell = [this](const QString& message, bool warning) {
            if (warning)
                QMessageBox::warning(this, RedactionText(kResultTitle), message);
            else
                QMessageBox::information(this, RedactionText(kResultTitle), message);
        };
    }
    if (!prompts_.askReportPath) {
        prompts_.askReportPath = [this](const QString& suggested) {
            return QFileDialog::getSaveFileName(this, RedactionText(kExportReport), suggested,
                                                RedactionText(kReportFilter));
        };
    }
    int top = BodyTop();
    auto* summary = new QLabel(ResultSummaryText(report_.marks, report_.pages), this);
    summary->setGeometry(BodyLeft(), top, BodyWidth(), 24);
    top += 28;
    auto* objects = new QLabel(RedactionText(kResultObjects).arg(report_.objects), this);
    objects->setWordWrap(true);
    objects->setGeometry(BodyLeft(), top, BodyWidth(), 44);
    top += 48;
    auto* hint = new QLabel(RedactionText(kResultHint), this);
    hint->setWordWrap(true);
    hint->setGeometry(BodyLeft(), top, BodyWidth(), 40);
    top += 44;
    if (!backupPath_.isEmpty()) {
        const QFileInfo backup(backupPath_);
        // Both values go into one arg call, which replaces them in a single pass: a "%2" in the
        // file name stays as it is.
        backupLabel_ = new QLabel(
            RedactionText(kBackupKept).arg(backup.fileName(), QDir::toNativeSeparators(backup.absolutePath())), this);
        backupLabel_->setWordWrap(true);
        backupLabel_->setGeometry(BodyLeft(), top, BodyWidth(), kBackupTextHeight);
        top += kBackupTextHeight + 8;
        deleteBackup_ = new PushButton(RedactionText(kDeleteBackup), this);
        deleteBackup_->SetLook(PushButton::Look::kSecondary);
        deleteBackup_->setGeometry(BodyLeft(), top, kButtonWidth + 40, kButtonHeight);
        connect(deleteBackup_, &QAbstractButton::clicked, this, [this] { DeleteBackup(); });
    }

    // Measured up from the bottom edge, so the row keeps its place there with or without the
    // backup part. The buttons are then placed from right to left, each from the one before.
    const int buttonsTop = height() - kFrameWidth - kButtonHeight - 16;
    auto* done = new PushButton(RedactionText(kDone), this);
    done->setGeometry(width() - kMargin - 90, buttonsTop, 90, kButtonHeight);
    export_ = new PushButton(RedactionText(kExportReport), this);
    export_->SetLook(PushButton::Look::kSecondary);
    export_->setGeometry(done->x() - kButtonWidth - 10, buttonsTop, kButtonWidth, kButtonHeight);
    saveCopy_ = new PushButton(RedactionText(kSaveCopy), this);
    saveCopy_->SetLook(PushButton::Look::kSecondary);
    saveCopy_->setGeometry(export_->x() - kButtonWidth - 10, buttonsTop, kButtonWidth, kButtonHeight);
    // The copy's name is derived from the document's path, so a document without one has nowhere
    // to go. SaveCopy makes the same test for direct calls.
    saveCopy_->setEnabled(!documentPath_.isEmpty() && engine_);
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(saveCopy_, &QAbstractButton::clicked, this, [this] { SaveCopy(); });
    connect(export_, &QAbstractButton::clicked, this, [this] { ExportReport(); });
}

bool RedactionResultDialog::SaveCopy() {
    if (documentPath_.isEmpty() || !engine_)
        return false;
    const QString target = RedactedCopyPath(documentPath_);
    const bool saved = SaveRedactedCopy(engine_, target);
    // The outcome is told either way, failure as a warning. The early return above says nothing.
    prompts_.tell(saved ? RedactionText(kCopySaved).arg(QDir::toNativeSeparators(target)) : RedactionText(kCopyFailed),
                  !saved);
    return saved;
}

bool RedactionResultDialog::ExportReport() {
    // The suggestion lies in the document's folder, or in the home folder when the document has no
    // path yet.
    const QString folder = documentPath_.isEmpty() ? QDir::homePath() : QFileInfo(documentPath_).absolutePath();
    const QString path = prompts_.askReportPath(QDir(folder).filePath(QString::fromLatin1(kReportName)));
    // An empty path means the user cancelled: false, but no message.
    if (path.isEmpty())
        return false;
    // The report carries the time of the export, so exporting twice gives two different times.
    report_.time = QDateTime::currentDateTime();
    const bool written = WriteRedactionReport(path, report_);
    prompts_.tell(written ? RedactionText(kReportExported) : RedactionText(kReportFailed), !written);
    return written;
}

bool RedactionResultDialog::DeleteBackup() {
    if (backupPath_.isEmpty())
        return false;
    const QString name = QFileInfo(backupPath_).fileName();
    QFile backup(backupPath_);
    // On failure the label and the button stay as they are, so the user can try again, for
    // instance after closing the backup elsewhere.
    if (!backup.remove()) {
        prompts_.tell(RedactionText(kBackupNotDeleted).arg(name, backup.errorString()), true);
        return false;
    }
    // Success is shown in the label rather than through a prompt, and hiding the button keeps it
    // from being pressed for a file that is gone.
    backupLabel_->setText(RedactionText(kBackupDeleted).arg(name));
    deleteBackup_->hide();
    return true;
}
