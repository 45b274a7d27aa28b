/*
 * Shows one signature as read-only text, in a shorter validation form and a longer properties
 * form. The text is composed once, in the constructor, from the dialog's own copy of the
 * signature, and does not follow later changes to the document. The two forms differ in title, in
 * the extra lines of the properties and in the lower left button: validation opens a properties
 * dialog on top of itself, and properties leads to the certificate.
 */
#include "security/signatures/SignatureDetailsDialog.h"

#include <QMessageBox>

#include "security/signatures/CertificateDialog.h"
#include "security/signatures/DialogRows.h"
#include "security/signatures/SignatureResultText.h"
#include "security/signatures/SignatureTexts.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace signature_texts;
using platform::crypto::FileCoverage;
using platform::crypto::SignatureStatus;

constexpr int kWidth = 520;
constexpr int kHeight = 360;
constexpr int kPropertiesButtonWidth = 170;

// Whether the document is as it was signed: only a signature that was checked can say.
unsigned IntegrityTextId(const platform::crypto::SignatureResult& result) {
    // Signs of a change are tested first, so a signature whose status is Valid but whose coverage
    // is ChangedAfterSigning reads as changed.
    if (result.status == SignatureStatus::Invalid || result.coverage == FileCoverage::ChangedAfterSigning ||
        result.coverage == FileCoverage::BadRange)
        return kIntegrityChanged;
    // An expired or not yet valid certificate says nothing against the signed bytes, so these
    // count as intact too, as does a file with later form filling only.
    if (result.status == SignatureStatus::Valid || result.status == SignatureStatus::Expired ||
        result.status == SignatureStatus::NotYetValid)
        return kIntegrityIntact;
    return kIntegrityUnknown;
}

}  // namespace

// Static, so the constructor can call it while members are still being initialised. The page index
// counts from 0 and is shown from 1. Empty texts leave out their line in the properties.
QString SignatureDetailsDialog::DetailsText(Which which, const DocumentSignature& signature) {
    QStringList lines = SignatureResultLines(signature);
    lines << SignatureText(kFieldOnPage).arg(signature.fieldName).arg(signature.pageIndex + 1);
    lines << SignatureText(kDocumentIntegrity).arg(SignatureText(IntegrityTextId(signature.result)));
    if (which == Which::Properties) {
        if (!signature.reason.isEmpty())
            lines << SignatureText(kReasonLine).arg(signature.reason);
        if (!signature.location.isEmpty())
            lines << SignatureText(kLocationLine).arg(signature.location);
        if (!signature.result.signerSubject.empty())
            lines << SignatureText(kSubjectLine).arg(QString::fromStdString(signature.result.signerSubject));
        if (!signature.result.certificateNotAfter.empty())
            lines << SignatureText(kValidUntilLine).arg(QString::fromStdString(signature.result.certificateNotAfter));
    }
    return lines.join(QLatin1Char('\n'));
}

// The text is built from signature_, not from the parameter, which has been moved from by then.
// This relies on signature_ being declared before text_ in the class, since members are
// initialised in that order.
SignatureDetailsDialog::SignatureDetailsDialog(Which which, DocumentSignature signature, QWidget* parent)
    : RedactionUiDialog(SignatureText(which == Which::Validation ? kValidationTitle : kPropertiesTitle),
                        QSize(kWidth, kHeight), parent),
      signature_(std::move(signature)), text_(DetailsText(which, signature_)) {
    AddReadOnlyText(*this, text_, SignatureText(kClose));
    const int buttonsTop = DialogButtonsTop(*this);
    if (which == Which::Properties) {
        auto* certificate = new PushButton(SignatureText(kShowCertificate), this);
        certificate->SetLook(PushButton::Look::kSecondary);
        certificate->setGeometry(BodyLeft(), buttonsTop, kPropertiesButtonWidth, kDialogButtonHeight);
        connect(certificate, &QAbstractButton::clicked, this, &SignatureDetailsDialog::ShowCertificate);
    }
    if (which == Which::Validation) {
        auto* properties = new PushButton(SignatureText(kPropertiesButton), this);
        properties->SetLook(PushButton::Look::kSecondary);
        properties->setGeometry(BodyLeft(), buttonsTop, kPropertiesButtonWidth, kDialogButtonHeight);
        // The temporary dialog lives until exec returns, and it gets a copy of signature_, so this
        // dialog keeps its own.
        connect(properties, &QAbstractButton::clicked, this,
                [this] { SignatureDetailsDialog(Which::Properties, signature_, this).exec(); });
    }
}

void SignatureDetailsDialog::ShowCertificate() {
    const platform::crypto::CertificateDetails& certificate = signature_.result.signerCertificate;
    // An empty thumbprint stands for a result without a signer's certificate; the message then
    // replaces a dialog with nothing to show.
    if (certificate.thumbprint.empty()) {
        QMessageBox::information(this, windowTitle(), SignatureText(kNoCertificate));
        return;
    }
    CertificateDialog(certificate, this).exec();
}
