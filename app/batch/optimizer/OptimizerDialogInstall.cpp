/*
 * Gives the host a callback that runs a modal compression dialog on a document's path and password
 * and has the host open the output. A missing document or an empty path does nothing.
 */
#include "batch/optimizer/OptimizerDialogInstall.h"

#include <QString>

#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "batch/optimizer/PdfOptimizeDialog.h"
#include "document/PdfDocument.h"

void InstallOptimizerDialog(AppHostCore& host) {
    // The callback keeps a reference to the host, so the host must outlive it.
    host.SetDocumentCompressOpener([&host](QWidget* parent, DocumentInterface* document) {
        if (!document || !document->GetPathName())
            return;
        const QString path = QString::fromUtf16(document->GetPathName());
        if (path.isEmpty())
            return;
        const auto* own = dynamic_cast<PdfDocument*>(document);
        // Documents of another class go in with an empty password.
        const QByteArray password = own ? own->CurrentPassword() : QByteArray();
        PdfOptimizeDialog dialog(
            path, password,
            [&host](const QString& output) {
                host.OpenDocumentFile(reinterpret_cast<const char16_t*>(output.utf16()));
            },
            parent);
        dialog.exec();
    });
}
