// Applying the pending marks as the user does it: confirmation with the options, the backup
// of the file as last saved, a progress window while the marks are applied, then the result
// or the reason nothing was applied.
#pragma once

#include <QString>

#include <functional>

#include "security/redaction/RedactionApply.h"
#include "security/redaction/RedactionFiles.h"

class FontList;
class IPDF_Document;
class QWidget;
class DocumentInterface;

struct RedactionApplyChoice {
    bool currentPageOnly = false;
    bool createBackup = true;
    bool removeMetadata = false;
    bool removeAttachmentsAndBookmarks = false;
};

// What the workflow asks and shows; an unset entry shows the program's own window.
struct RedactionPrompts {
    std::function<void(const QString& message, bool warning)> tell;
    // False when the user cancelled.
    std::function<bool(int marks, int pages, int signedSignatures, RedactionApplyChoice* choice)> confirm;
    std::function<void(const RedactionReport& report, IPDF_Document* engine, const QString& documentPath,
                       const QString& backupPath)>
        showResult;
    // Told once the pages were changed, before anything is shown, so that they show as they
    // now are behind the messages.
    std::function<void()> pagesChanged;
};

struct RedactionRun {
    RedactApplyResult result;
    bool started = false;  // the user confirmed and the backup, when asked for, was written
    QString backupPath;
};

RedactionRun RunRedactionWorkflow(DocumentInterface* document, int currentPage, const RedactionAppearance& appearance,
                                  FontList* fonts, QWidget* parent, RedactionPrompts prompts);

// The number of signature fields that hold a signature.
int CountSignedSignatures(IPDF_Document* engine);
