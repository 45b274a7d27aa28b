// CVktEdt_PDFView: converting the document's file through the cloud service.
#include "base/host/AppHostCore.h"
#include "cloud/convert/CVktEdt_OCRProgressDlg.h"
#include "document/CNorvantaDoc.h"
#include "view/CVktEdt_PDFView.h"

void CVktEdt_PDFView::OnCloudConversion(int kind) {
    auto* document = dynamic_cast<CNorvantaDoc*>(document_);
    // Conversion works from a file path, so a document of another type or without a path ends here
    // and no dialog appears.
    if (!document || document->PathName().isEmpty())
        return;
    CVktEdt_OCRProgressDlg dialog(host_.GetConvertService(), kind, document->PathName(),
                                  QString::fromUtf8(document->CurrentPassword()), window());
    // The call blocks until the dialog closes, so the dialog can live on the stack.
    dialog.exec();
}
