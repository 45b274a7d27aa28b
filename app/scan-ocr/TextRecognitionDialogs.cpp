#include "scan-ocr/TextRecognitionDialogs.h"

#include <QString>

#include "base/host/AppHostCore.h"
#include "base/host/iVktEdt_Document.h"
#include "document/CNorvantaDoc.h"
#include "scan-ocr/OcrDialog.h"

namespace {

// The document window's double-layer command, which the multi-file task dialog also answers.
constexpr int kDoubleLayerCommand = 12891;

}  // namespace

void InstallTextRecognitionDialogs(AppHostCore& host) {
    host.SetTextRecognitionOpener([&host](QWidget* parent, iVktEdt_Document* document, TextRecognitionKind kind) {
        if (!document || !document->GetPathName())
            return;
        const QString path = QString::fromUtf16(document->GetPathName());
        if (path.isEmpty())
            return;
        const auto* own = dynamic_cast<CNorvantaDoc*>(document);
        const QString password = own ? QString::fromUtf8(own->CurrentPassword()) : QString();
        OcrDialog dialog(kind == TextRecognitionKind::RecognizeText ? OcrDialog::Kind::Recognize
                                                                     : OcrDialog::Kind::DoubleLayer,
                         path, password,
                         [&host](const QString& output) {
                             host.OpenDocumentFile(reinterpret_cast<const char16_t*>(output.utf16()));
                         },
                         parent);
        dialog.exec();
        if (dialog.BatchChosen() && host.GetBatchDialogOpener()) {
            BatchDialogRequest request;
            request.parent = parent;
            request.command = kDoubleLayerCommand;
            request.currentFile = path;
            host.GetBatchDialogOpener()(request);
        }
    });
}
