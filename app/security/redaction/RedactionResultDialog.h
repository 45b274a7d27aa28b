// RedactionResultDialog: what applying did (marks, pages, content objects removed), with a copy of
// the redacted document written as a complete new file beside the original and a text report.
// When a backup of the file was written first, it names the backup and its folder, says that
// the backup still holds what was redacted, and offers to delete it.
#pragma once

#include <QString>

#include <functional>

#include "security/look/RedactionUiDialog.h"
#include "security/redaction/RedactionFiles.h"

class PushButton;
class IPDF_Document;
class QLabel;

class RedactionResultDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    // What the dialog asks and tells; the defaults show windows.
    struct Prompts {
        std::function<void(const QString& message, bool warning)> tell;
        // The file the report goes to; empty when the user cancelled.
        std::function<QString(const QString& suggested)> askReportPath;
    };

    // documentPath: where the redacted copy goes beside (empty: no copy can be saved);
    // backupPath: the backup written before applying (empty: none).
    RedactionResultDialog(RedactionReport report, IPDF_Document* engine, QString documentPath, QString backupPath,
                          QWidget* parent, Prompts prompts = {});

    // "Save copy": the document as it is now, written whole to the document's path with
    // ".redacted.pdf" appended. False without a path or when writing failed.
    bool SaveCopy();
    // "Export report".
    bool ExportReport();
    // "Delete backup copy": removes the backup file; false when it stays.
    bool DeleteBackup();

    PushButton* SaveCopyButton() const { return saveCopy_; }
    PushButton* ExportButton() const { return export_; }
    // What the dialog says of the backup, and its delete button; null without a backup.
    QLabel* BackupLabel() const { return backupLabel_; }
    PushButton* DeleteBackupButton() const { return deleteBackup_; }

private:
    RedactionReport report_;
    IPDF_Document* engine_;
    QString documentPath_;
    QString backupPath_;
    Prompts prompts_;
    PushButton* saveCopy_;
    PushButton* export_;
    QLabel* backupLabel_ = nullptr;
    PushButton* deleteBackup_ = nullptr;
};
