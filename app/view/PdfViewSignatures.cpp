// PdfView: the digital-signature commands: signing or certifying the saved document
// with a digital ID (visibly where the user drags the field, or hidden; the signed copy opens
// in a new tab), checking every signature with a summary, the digital IDs and the signature
// settings.
#include <QFileInfo>
#include <QFontMetrics>
#include <QTimer>
#include <QString>

#include <algorithm>
#include <vector>

#include "IPDF_Document.h"
#include "dialogs/PromptDialog.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentWindowPanels.h"
#include "document/PdfDocument.h"
#include "security/signatures/DigitalIdsDialog.h"
#include "security/signatures/DigitalSignatureDialog.h"
#include "security/signatures/SignatureSettingsDialog.h"
#include "security/signatures/DocumentSignatures.h"
#include "security/signatures/InstantSigning.h"
#include "security/signatures/SignatureResultText.h"
#include "security/signatures/SignatureSettings.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/UserDigitalIds.h"
#include "ui/kit/ToastTip.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/SignatureCommandIds.h"
#include "view/PdfViewSignatures.h"

namespace {

using namespace signature_texts;

// The tool that drags out a new signature field.
constexpr char kSignatureFieldTool[] = "Signature";
constexpr char kHandTool[] = "Hand";

// A hidden signature's field: a small blank box near the lower left corner.
QRectF HiddenField(float pageWidth, float pageHeight) {
    return QRectF(QPointF(40.0f, 40.0f),
                  QPointF(std::min(60.0f, pageWidth - 10.0f), std::min(50.0f, pageHeight - 10.0f)));
}

// Checks every signature and says how many are valid, intact with an unknown signer,
// invalid, expired or unchecked.
void ShowVerificationSummary(QWidget* window, IPDF_Document* engine) {
    PromptDialog::ShowNotice(SignatureText(kDigitalSignatureTitle),
                             VerificationSummary(CheckDocumentSignatures(engine, UserTrustSources())), window);
}

// Tells how to place the signature, near the bottom of the view, for a few seconds.
void ShowDragFieldTip(PdfView& view) {
    constexpr int kTipMs = 5000;
    constexpr int kTipHeight = 36;
    constexpr int kTipPadding = 40;
    constexpr int kTipBottomGap = 60;
    const QString text = SignatureText(kDragSignatureField);
    auto* tip = new ToastTip(text, &view);
    tip->setObjectName(QStringLiteral("DragSignatureFieldTip"));
    QFont font = tip->font();
    font.setPointSizeF(ToastTip::kTextPoints);
    const int width = std::min(QFontMetrics(font).horizontalAdvance(text) + kTipPadding, view.width() - 20);
    tip->setGeometry((view.width() - width) / 2, view.height() - kTipHeight - kTipBottomGap, width, kTipHeight);
    tip->ShowFor(kTipMs);
    QTimer::singleShot(kTipMs + 500, tip, &QObject::deleteLater);
}

bool MaySignSavedDocument(PdfView& view) {
    auto* document = dynamic_cast<PdfDocument*>(view.Document());
    if (!document)
        return false;
    // What is signed is the saved file: unsaved edits would not be in it.
    if (document->IsModified()) {
        PromptDialog::ShowNotice(SignatureText(kDigitalSignatureTitle), SignatureText(kSaveFirst), view.window());
        return false;
    }
    const char16_t* path = document->GetPathName();
    if (!path || !*path) {
        PromptDialog::ShowNotice(SignatureText(kDigitalSignatureTitle), SignatureText(kCannotOpenCopy), view.window());
        return false;
    }
    return true;
}

// The user drags where the signature goes; the drag opens the sign dialog.
void StartPlacingVisibleSignature(PdfView& view, SignatureFieldArgument argument) {
    // The signatures panel comes first, also when the document must be saved before signing.
    view.ShowRightPanel(true, right_panel::kSignatures);
    if (!MaySignSavedDocument(view))
        return;
    // Made current anew, so that the tool takes this command's way of signing.
    view.Host().SetCurrentToolByName(kHandTool, 1);
    view.Host().SetCurrentToolByName(kSignatureFieldTool, argument);
    ShowDragFieldTip(view);
}

}  // namespace

void PdfView::OnDigitalSignatureCommand(int id) {
    switch (id) {
    case view_commands::kDigitalIds: DigitalIdsDialog(window()).exec(); return;
    case view_commands::kSignatureSettings: SignatureSettingsDialog(window()).exec(); return;
    case view_commands::kVerifyAllSignatures:
        if (document_ && document_->GetPDFDocument()) {
            ShowVerificationSummary(window(), document_->GetPDFDocument());
            ShowRightPanel(true, right_panel::kSignatures);
        }
        return;
    default: break;
    }
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    if (!engine || currentPage_ < 0 || currentPage_ >= engine->GetPageCount())
        return;
    if (id != view_commands::kCertifyHidden) {
        StartPlacingVisibleSignature(*this,
                                     id == view_commands::kSignDocument ? kFieldSignInDialog : kFieldCertifyInDialog);
        return;
    }
    const int pageCount = engine->GetPageCount();
    std::vector<float> widths(static_cast<size_t>(pageCount)), heights(static_cast<size_t>(pageCount));
    engine->GetPageSizes(pageCount, widths.data(), heights.data());
    SignPageOnCopy(*this, currentPage_,
                   HiddenField(widths[static_cast<size_t>(currentPage_)], heights[static_cast<size_t>(currentPage_)]),
                   SigningKind::CertifyHidden);
}

void SignPageOnCopy(PdfView& view, int pageIndex, const QRectF& field, SigningKind kind, SigningStart start) {
    QWidget* window = view.window();
    if (!MaySignSavedDocument(view))
        return;
    auto* document = dynamic_cast<PdfDocument*>(view.Document());
    SignatureRequest request;
    request.sourcePath = QString::fromStdU16String(document->GetPathName());
    request.openPassword = document->CurrentPassword();
    request.pageIndex = pageIndex;
    request.rect = field.normalized();
    const QString source = request.sourcePath;
    const auto finish = [&view, &source](const QString& output) {
        const ReplacedFileReloader& reload = view.Host().GetReplacedFileReloader();
        if (QFileInfo(output).canonicalFilePath() == QFileInfo(source).canonicalFilePath() && reload)
            reload(source);
        else
            view.Host().OpenDocumentFile(output.toStdU16String().c_str());
    };
    if (start == SigningStart::DraggedField && kind == SigningKind::Sign && SignatureSettings::Load().instantSign) {
        switch (SignWithLastId(request, window)) {
        case InstantSigningResult::Signed: finish(request.outputPath); return;
        case InstantSigningResult::Cancelled: return;
        case InstantSigningResult::NeedsDialog: break;
        }
    }
    const auto mode = kind == SigningKind::Sign             ? DigitalSignatureDialog::Mode::Sign
                      : kind == SigningKind::CertifyVisible ? DigitalSignatureDialog::Mode::Certify
                                                            : DigitalSignatureDialog::Mode::CertifyHidden;
    DigitalSignatureDialog dialog(mode, std::move(request), window);
    if (dialog.exec() == QDialog::Accepted)
        finish(dialog.OutputPath());
}
