/*
 * Takes the pending marks through one run in a fixed order: collect, confirm, back up, apply,
 * remove the extras, then report. Questions and messages go through RedactionPrompts, whose unset
 * entries are first filled with real dialogs, so a caller can replace them one by one. The outcome
 * gathers in a single RedactionRun; the exits before applying return it with started still false.
 */
#include "security/redaction/RedactionWorkflow.h"

#include <QMessageBox>
#include <QPointer>

#include "IPDF_Document.h"
#include "base/host/DocumentInterface.h"
#include "security/redaction/RedactionApplyDialog.h"
#include "security/redaction/RedactionProgressDialog.h"
#include "security/redaction/RedactionResultDialog.h"
#include "security/redaction/RedactionMarks.h"
#include "security/redaction/RedactionTexts.h"

namespace {

using namespace redaction_texts;

// Leaves pagesChanged alone, which is why the workflow tests that entry before calling it. The
// lambdas keep the parent pointer, so parent must outlive the run.
void FillDefaults(RedactionPrompts& prompts, QWidget* parent) {
    if (!prompts.tell) {
        prompts.tell = [parent](const QString& message, bool warning) {
            if (warning)
                QMessageBox::warning(parent, RedactionText(kRedactionTitle), message);
            else
                QMessageBox::information(parent, RedactionText(kRedactionTitle), message);
        };
    }
    if (!prompts.confirm) {
        prompts.confirm = [parent](int marks, int pages, int signatures, RedactionApplyChoice* choice) {
            RedactionApplyDialog dialog(marks, pages, signatures, parent);
            if (dialog.exec() != QDialog::Accepted)
                return false;
            // Reached only after the dialog was accepted; a cancelled one leaves the choice as it
            // was.
            choice->currentPageOnly = dialog.ChosenRange() == RedactionApplyDialog::kCurrentPage;
            choice->createBackup = dialog.CreateBackup();
            choice->removeMetadata = dialog.RemoveMetadata();
            choice->removeAttachmentsAndBookmarks = dialog.RemoveAttachmentsAndBookmarks();
            return true;
        };
    }
    if (!prompts.showResult) {
        prompts.showResult = [parent](const RedactionReport& report, IPDF_Document* engine, const QString& path,
                                      const QString& backupPath) {
            RedactionResultDialog dialog(report, engine, path, backupPath, parent);
            dialog.exec();
        };
    }
}

}  // namespace

// A field counts as signed when GetSignatureInfo answers 0 for it, so three fields with one
// unsigned give 2. A null engine gives 0.
int CountSignedSignatures(IPDF_Document* engine) {
    int signedCount = 0;
    const int fields = engine ? engine->CountSignatureFields() : 0;
    for (int i = 0; i < fields; ++i) {
        PDSDK_SignatureInfo info{};
        if (engine->GetSignatureInfo(i, &info) == 0)
            ++signedCount;
    }
    return signedCount;
}

RedactionRun RunRedactionWorkflow(DocumentInterface* document, int currentPage, const RedactionAppearance& appearance,
                                  FontList* fonts, QWidget* parent, RedactionPrompts prompts) {
    FillDefaults(prompts, parent);
    RedactionRun run;
    const std::vector<RedactMarkEntry> marks = CollectRedactionMarks(document);
    if (marks.empty()) {
        prompts.tell(RedactionText(kNoMarks), false);
        return run;
    }
    IPDF_Document* engine = document->GetPDFDocument();
    RedactionApplyChoice choice;
    if (!prompts.confirm(static_cast<int>(marks.size()), CountMarkedPages(marks), CountSignedSignatures(engine),
                         &choice))
        return run;
    const char16_t* path = document->GetPathName();
    const QString documentPath = path ? QString::fromUtf16(path) : QString();
    // The backup has to come before applying, and a failed one ends the run here with no mark
    // applied. Without a path no backup is attempted and the run goes on.
    if (choice.createBackup && !documentPath.isEmpty() && !WriteRedactionBackup(documentPath, &run.backupPath)) {
        prompts.tell(RedactionText(kBackupFailed), true);
        return run;
    }
    run.started = true;
    // Serves as both ends of the range below: index 4 gives 4 to 4, while all pages are passed as
    // -1 to -1.
    const int first = choice.currentPageOnly ? currentPage : -1;
    {
        // The window deletes itself when closed, which can happen while marks are still being
        // applied. The QPointer then turns null, and both the progress callback and the final
        // close skip it.
        QPointer<RedactionProgressDialog> progress = new RedactionProgressDialog(parent);
        progress->setAttribute(Qt::WA_DeleteOnClose);
        progress->show();
        run.result = ApplyRedactionMarks(document, appearance, fonts, first, first, [&progress](int percent) {
            if (progress)
                progress->SetProgress(percent);
        });
        if (progress)
            progress->close();
    }
    // A document that forbids changes, or whose marks could not be applied, keeps its
    // metadata, attachments and bookmarks as well.
    if (run.result.status == RedactApplyResult::kApplied || run.result.status == RedactApplyResult::kNoMarks) {
        if (choice.removeMetadata)
            RemoveDocumentMetadata(document);
        if (choice.removeAttachmentsAndBookmarks)
            RemoveHiddenContent(document);
    }
    if (prompts.pagesChanged)
        prompts.pagesChanged();
    const RedactApplyResult& result = run.result;
    if (result.status == RedactApplyResult::kApplied) {
        const RedactionReport report{result.marksApplied, result.pagesCovered, result.objectsRemoved, documentPath,
                                     QDateTime::currentDateTime()};
        prompts.showResult(report, engine, documentPath, run.backupPath);
    } else if (result.status == RedactApplyResult::kNotPermitted) {
        prompts.tell(RedactionText(kNotPermitted), true);
    } else if (result.status == RedactApplyResult::kNoMarks) {
        // An empty mark list already ended the run further up, so this status comes from the
        // applying itself, for the range that was chosen.
        prompts.tell(RedactionText(kNoMarks), true);
    } else if (result.status == RedactApplyResult::kPageNotErased) {
        // failedPage counts from zero: index 0 is shown as page 1.
        prompts.tell(RedactionText(kPageNotErased).arg(result.failedPage + 1), true);
    } else {
        // A status without a message of its own is shown as its number.
        prompts.tell(RedactionText(kApplyFailed).arg(result.status), true);
    }
    return run;
}
