#include "security/signatures/CertificateDialog.h"

#include <QLabel>

#include "security/signatures/DialogRows.h"
#include "security/signatures/IdValidity.h"
#include "security/signatures/SignatureTexts.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 540;
constexpr int kHeight = 300;

}  // namespace

QString CertificateDialog::CertificateText(const platform::crypto::CertificateDetails& details) {
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    return SignatureText(kCertificateText)
        .arg(text(details.subject), text(details.issuer), text(details.notBefore), text(details.notAfter),
             ExpiredMark(details), text(details.email), text(details.thumbprint));
}

CertificateDialog::CertificateDialog(const platform::crypto::CertificateDetails& details, QWidget* parent)
    : RedactionUiDialog(SignatureText(kCertificateTitle), QSize(kWidth, kHeight), parent) {
    auto* body = new QLabel(CertificateText(details), this);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const int buttonsTop = height() - kFrameWidth - kDialogButtonHeight - 16;
    body->setGeometry(BodyLeft(), BodyTop(), BodyWidth(), buttonsTop - BodyTop() - 10);
    auto* close = new PushButton(SignatureText(kClose), this);
    close->setGeometry(width() - kMargin - kDialogButtonWidth, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
    close->setFocus();
}
