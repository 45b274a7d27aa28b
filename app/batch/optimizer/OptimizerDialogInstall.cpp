#include "batch/optimizer/OptimizerDialogInstall.h"

#include <QString>

#include "base/host/AppHostCore.h"
#include "base/host/iVktEdt_Document.h"
#include "batch/optimizer/CPDFOptimizeDlg.h"
#include "document/CNorvantaDoc.h"

void InstallOptimizerDialog(AppHostCore& host) {
    host.SetDocumentCompressOpener([&host](QWidget* parent, iVktEdt_Document* document) {
        if (!document || !document->GetPathName())
            return;
        const QString path = QString::fromUtf16(document->GetPathName());
        if (path.isEmpty())
            return;
        const auto* own = dynamic_cast<CNorvantaDoc*>(document);
        const QByteArray password = own ? own->CurrentPassword() : QByteArray();
        CPDFOptimizeDlg dialog(
            path, password,
            [&host](const QString& output) {
                host.OpenDocumentFile(reinterpret_cast<const char16_t*>(output.utf16()));
            },
            parent);
        dialog.exec();
    });
}
