// CVktEdt_PDFView: signing or certifying the saved document with a digital ID (the signed copy
// opens in a new tab) and the digital IDs dialog.
#include <QString>

#include <algorithm>
#include <vector>

#include "IPDF_Document.h"
#include "base/host/AppHostCore.h"
#include "document/CNorvantaDoc.h"
#include "security/signatures/CDigitalIdsDlg.h"
#include "security/signatures/CDigitalSignDlg.h"
#include "view/CVktEdt_PDFView.h"
#include "view/PageViewCommandIds.h"

namespace {

// A visible signature goes in the lower right corner of the current page, this far from the
// edges and this big, in points.
constexpr float kFieldMargin = 36.0f;
constexpr float kFieldWidth = 200.0f;
constexpr float kFieldHeight = 60.0f;

}  // namespace

void CVktEdt_PDFView::OnDigitalSignatureCommand(int id) {
    if (id == view_commands::kDigitalIds) {
        CDigitalIdsDlg(window()).exec();
        return;
    }
    auto* document = dynamic_cast<CNorvantaDoc*>(document_);
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    const char16_t* path = document ? document->GetPathName() : nullptr;
    if (!engine || !path || !*path || currentPage_ < 0)
        return;
    float pageWidth = 0;
    SignatureRequest request;
    request.sourcePath = QString::fromStdU16String(path);
    request.openPassword = document->CurrentPassword();
    request.pageIndex = currentPage_;
    const int pageCount = engine->GetPageCount();
    if (currentPage_ < pageCount) {
        std::vector<float> allWidths(static_cast<size_t>(pageCount)), allHeights(static_cast<size_t>(pageCount));
        engine->GetPageSizes(pageCount, allWidths.data(), allHeights.data());
        pageWidth = allWidths[static_cast<size_t>(currentPage_)];
    }
    const float right = std::max(pageWidth - kFieldMargin, kFieldWidth);
    request.rect = QRectF(right - kFieldWidth, kFieldMargin, kFieldWidth, kFieldHeight);
    const auto mode = id == view_commands::kCertifyVisible ? CDigitalSignDlg::Mode::Certify : CDigitalSignDlg::Mode::Sign;
    CDigitalSignDlg dialog(mode, std::move(request), window());
    if (dialog.exec() == QDialog::Accepted)
        host_.OpenDocumentFile(dialog.OutputPath().toStdU16String().c_str());
}
