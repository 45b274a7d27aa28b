/*
 * Hands the host a callback that runs the recognition dialog modally on a document's file, then
 * passes that file to the batch runner if the user chose it. An output reported by the dialog is
 * opened through the host, which is captured by reference and so must outlive the callback.
 */
#include "scan-ocr/TextRecognitionDialogs.h"

#include <QString>

#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "document/PdfDocument.h"
#include "scan-ocr/OcrDialog.h"
#include "scan-ocr/RecognitionSource.h"

void InstallTextRecognitionDialogs(AppHostCore& host, DoubleLayerBatchRunner batchRunner) {
    host.SetTextRecognitionOpener([&host, batchRunner = std::move(batchRunner)](
                                      QWidget* parent, DocumentInterface* document, TextRecognitionKind kind) {
        if (!document)
            return;
        // A scan or a new document has no file yet: the dialog reads a private copy of it.
        const RecognitionSource source(*document);
        const QString path = source.Path();
        if (path.isEmpty())
            return;
        // Other kinds of document have no password to pass on, so the dialog gets an empty one.
        const auto* own = dynamic_cast<PdfDocument*>(document);
        const QString password = own ? QString::fromUtf8(own->CurrentPassword()) : QString();
        OcrDialog dialog(
            kind == TextRecognitionKind::RecognizeText ? OcrDialog::Kind::Recognize : OcrDialog::Kind::DoubleLayer,
            path, password,
            [&host](const QString& output) {
                host.OpenDocumentFile(reinterpret_cast<const char16_t*>(output.utf16()));
            },
            parent);
        dialog.exec();
        // The runner is empty by default, and calling an empty std::function throws.
        if (dialog.BatchChosen() && batchRunner)
            batchRunner(parent, path);
    });
}
