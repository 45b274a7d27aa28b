// RedactionResultDialog: what applying did (marks, pages, content objects removed), with a copy of
// the redacted document written as a complete new file beside the original and a text report.
#pragma once

#include <QString>

#include <functional>

#include "security/look/RedactionUiDialog.h"
#include "security/redaction/RedactionFiles.h"

class PushButton;
class IPDF_Document;

class RedactionResultDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    // What the dialog asks and tells; the defaults show windows.
    struct Prompts {
        std::function<void(const QString& message, bool warning)> tell;
        // The file the report goes to; empty when the user cancelled.
        std::function<QString(const QString& suggested)> askReportPath;
    };

    // documentPath: where the redacted copy goes beside (empty: no copy can be saved).
    RedactionResultDialog(RedactionReport report, IPDF_Document* engine, QString documentPath, QWidget* parent,
                          Prompts prompts = {});

    // "Save copy": the document as it is now, written whole to the document's path with
    // ".redacted.pdf" appended. False without a path or when writing failed.
    bool SaveCopy();
    // "Export report".
    bool ExportReport();

    PushButton* SaveCopyButton() const { return saveCopy_; }
    PushButton* ExportButton() const { return export_; }

private:
    RedactionReport report_;
    IPDF_Document* engine_;
    QString documentPath_;
    Prompts prompts_;
    PushButton* saveCopy_;
    PushButton* export_;
};
