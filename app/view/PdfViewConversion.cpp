// PdfView: converting the document's file through the cloud service.
#include "base/host/AppHostCore.h"
#include "cloud/convert/OcrProgressDialog.h"
#include "document/PdfDocument.h"
#include "view/PdfView.h"

// Runs a modal dialog that converts the open file from its path with the current password; a
// document without a path, or that is no PdfDocument, is ignored.
void PdfView::OnCloudConversion(int kind) {
    auto* document = dynamic_cast<PdfDocument*>(document_);
    if (!document || document->PathName().isEmpty())
        return;
    OcrProgressDialog dialog(host_.GetConvertService(), kind, document->PathName(),
                             QString::fromUtf8(document->CurrentPassword()), window());
    dialog.exec();
}
