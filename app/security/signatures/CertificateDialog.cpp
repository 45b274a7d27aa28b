/*
 * Formats a certificate's details into one text and shows it in a fixed-size dialog that
 * AddReadOnlyText() fills.
 */
#include "security/signatures/CertificateDialog.h"

#include "security/signatures/DialogRows.h"
#include "security/signatures/IdValidity.h"
#include "security/signatures/SignatureTexts.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 540;
constexpr int kHeight = 300;

}  // namespace

QString CertificateDialog::CertificateText(const platform::crypto::CertificateDetails& details) {
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    // One arg() call with all seven values puts them in together, so a subject that contains "%1"
    // is not itself expanded. Their order must match the place markers in kCertificateText.
    return SignatureText(kCertificateText)
        .arg(text(details.subject), text(details.issuer), text(details.notBefore), text(details.notAfter),
             ExpiredMark(details), text(details.email), text(details.thumbprint));
}

CertificateDialog::CertificateDialog(const platform::crypto::CertificateDetails& details, QWidget* parent)
    : RedactionUiDialog(SignatureText(kCertificateTitle), QSize(kWidth, kHeight), parent) {
    AddReadOnlyText(*this, CertificateText(details), SignatureText(kClose));
}
