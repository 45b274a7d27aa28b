// CVktEdt_PDFView: the digital-signature commands: signing or certifying the saved document
// with a digital ID (visibly or hidden; the signed copy opens in a new tab), checking every
// signature with a summary, the digital IDs and the signature settings.
#include <QFileInfo>
#include <QMessageBox>
#include <QString>

#include <algorithm>
#include <vector>

#include "IPDF_Document.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentWindowPanels.h"
#include "document/CNorvantaDoc.h"
#include "security/signatures/CDigitalIdsDlg.h"
#include "security/signatures/CDigitalSignDlg.h"
#include "security/signatures/CSignatureSettingsDlg.h"
#include "security/signatures/DocumentSignatures.h"
#include "security/signatures/InstantSigning.h"
#include "security/signatures/SignatureSettings.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/UserDigitalIds.h"
#include "base/host/iVktEdt_Document.h"
#include "view/CVktEdt_PDFView.h"
#include "view/PageViewCommandIds.h"
#include "view/SignatureCommandIds.h"
#include "view/PDFViewSignatures.h"

namespace {

using namespace signature_texts;

// A visible signature goes in the lower right corner of the page: 320 x 110 points, 40 from
// the right edge and 50 from the bottom, kept 10 inside a smaller page.
QRectF VisibleField(float pageWidth, float pageHeight) {
    // On a 612 x 792 page the left edge is 612 - 360 = 252, and the field runs to 572 across and
    // from 50 to 160 upwards. On a 300 wide page 300 - 360 is negative, so the left edge stays at
    // 10 and the field narrows to 250 points.
    const float left = std::max(pageWidth - 360.0f, 10.0f);
    const float top = std::min(160.0f, pageHeight - 10.0f);
    // Page space grows upwards, so the QRectF's first corner holds the lower edge and its second
    // the upper one.
    return QRectF(QPointF(left, 50.0f), QPointF(pageWidth - 40.0f, top));
}

// A hidden signature's field: a small blank box near the lower left corner.
QRectF HiddenField(float pageWidth, float pageHeight) {
    // On an ordinary page this is 20 x 10 points, from (40, 40) to (60, 50); a page 55 wide pulls
    // the right edge in to 45.
    return QRectF(QPointF(40.0f, 40.0f), QPointF(std::min(60.0f, pageWidth - 10.0f), std::min(50.0f, pageHeight - 10.0f)));
}

// Checks every signature and says how many are valid, invalid, expired or unchecked.
void ShowVerificationSummary(QWidget* window, IPDF_Document* engine) {
    const std::vector<DocumentSignature> signatures = CheckDocumentSignatures(engine, UserTrustSources());
    int valid = 0, invalid = 0, expired = 0, other = 0;
    for (const DocumentSignature& signature : signatures) {
        switch (signature.result.status) {
        case platform::crypto::SignatureStatus::Valid: ++valid; break;
        case platform::crypto::SignatureStatus::Invalid: ++invalid; break;
        case platform::crypto::SignatureStatus::Expired: ++expired; break;
        // Any status without a case of its own is counted here, so the four counters add up to the
        // total shown first.
        default: ++other; break;
        }
    }
    // QString::arg fills the lowest-numbered place marker left, so the order of the calls must
    // match the text: total, valid, invalid, expired, other.
    QMessageBox::information(window, SignatureText(kDigitalSignatureTitle),
                             SignatureText(kVerifySummary)
                                 .arg(static_cast<int>(signatures.size()))
                                 .arg(valid)
                                 .arg(invalid)
                                 .arg(expired)
                                 .arg(other));
}

}  // namespace

// Runs in two stages: the first switch finishes the commands that place no field, and whatever
// falls through is taken as a signing command for the current page.
void CVktEdt_PDFView::OnDigitalSignatureCommand(int id) {
    switch (id) {
    case view_commands::kDigitalIds: CDigitalIdsDlg(window()).exec(); return;
    case view_commands::kSignatureSettings: CSignatureSettingsDlg(window()).exec(); return;
    case view_commands::kVerifyAllSignatures:
        if (document_ && document_->GetPDFDocument()) {
            // The message box is modal, so the signatures panel is shown only after the summary
            // has been dismissed.
            ShowVerificationSummary(window(), document_->GetPDFDocument());
            ShowRightPanel(true, right_panel::kSignatures);
        }
        return;
    default: break;
    }
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    // The check also protects the indexing below, where currentPage_ picks an element out of
    // arrays of pageCount entries.
    if (!engine || currentPage_ < 0 || currentPage_ >= engine->GetPageCount())
        return;
    if (id != view_commands::kCertifyHidden)
        ShowRightPanel(true, right_panel::kSignatures);
    const int pageCount = engine->GetPageCount();
    // The sizes are asked for the whole document at once, so both buffers need room for every page
    // although only the current page's entry is read.
    std::vector<float> widths(static_cast<size_t>(pageCount)), heights(static_cast<size_t>(pageCount));
    engine->GetPageSizes(pageCount, widths.data(), heights.data());
    const float width = widths[static_cast<size_t>(currentPage_)];
    const float height = heights[static_cast<size_t>(currentPage_)];
    const QRectF field = id == view_commands::kCertifyHidden ? HiddenField(width, height) : VisibleField(width, height);
    const SigningKind kind = id == view_commands::kSignDocument     ? SigningKind::Sign
                             : id == view_commands::kCertifyVisible ? SigningKind::CertifyVisible
                                                                    : SigningKind::CertifyHidden;
    // The start argument is left at its default, Dialog, so a menu command never takes the
    // instant-signing path.
    SignPageOnCopy(*this, currentPage_, field, kind);
}

// Works from the file on disk rather than the open document, so it first makes sure that the two
// agree and that a path exists. The request is then signed either at once or through the dialog,
// and both ways end in the same finish step.
void SignPageOnCopy(CVktEdt_PDFView& view, int pageIndex, const QRectF& field, SigningKind kind, SigningStart start) {
    QWidget* window = view.window();
    // A null document, or one of another class, gives null here and the call ends without a
    // message.
    auto* document = dynamic_cast<CNorvantaDoc*>(view.Document());
    const char16_t* path = document ? document->GetPathName() : nullptr;
    if (!document)
        return;
    // What is signed is the saved file: unsaved edits would not be in it.
    if (document->IsModified()) {
        QMessageBox::information(window, SignatureText(kDigitalSignatureTitle), SignatureText(kSaveFirst));
        return;
    }
    if (!path || !*path) {
        QMessageBox::warning(window, SignatureText(kDigitalSignatureTitle), SignatureText(kCannotOpenCopy));
        return;
    }
    SignatureRequest request;
    request.sourcePath = QString::fromStdU16String(path);
    // The request names the file by its path, so the password the open document uses has to travel
    // with it.
    request.openPassword = document->CurrentPassword();
    request.pageIndex = pageIndex;
    // A field dragged up or to the left has a negative width or height. From (200, 300) to (100,
    // 250) it measures -100 x -50, and normalized() turns that into a 100 x 50 field at (100,
    // 250).
    request.rect = field.normalized();
    // A copy of its own, because the request is moved into the dialog before finish compares the
    // paths.
    const QString source = request.sourcePath;
    const auto finish = [&view, &source](const QString& output) {
        const ReplacedFileReloader& reload = view.Host().GetReplacedFileReloader();
        // Canonical paths resolve links and relative parts, so two spellings of one file count as
        // the same. Without a reloader even a replaced source is opened through the host.
        if (QFileInfo(output).canonicalFilePath() == QFileInfo(source).canonicalFilePath() && reload)
            reload(source);
        else
            view.Host().OpenDocumentFile(output.toStdU16String().c_str());
    };
    // The settings are loaded only for a plain signature on a dragged field; certifying goes
    // through the dialog whatever they say.
    if (start == SigningStart::DraggedField && kind == SigningKind::Sign && SignatureSettings::Load().instantSign) {
        switch (SignWithLastId(request, window)) {
        case InstantSigningResult::Signed: finish(request.outputPath); return;
        case InstantSigningResult::Cancelled: return;
        // Leaves only the switch: the dialog below then takes over with the same request.
        case InstantSigningResult::NeedsDialog: break;
        }
    }
    const auto mode = kind == SigningKind::Sign             ? CDigitalSignDlg::Mode::Sign
                      : kind == SigningKind::CertifyVisible ? CDigitalSignDlg::Mode::Certify
                                                            : CDigitalSignDlg::Mode::CertifyHidden;
    // The request is moved from here on and must not be read again; the output path comes from the
    // dialog instead.
    CDigitalSignDlg dialog(mode, std::move(request), window);
    if (dialog.exec() == QDialog::Accepted)
        finish(dialog.OutputPath());
}
