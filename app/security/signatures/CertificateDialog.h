// CertificateDialog: a certificate's subject, issuer, validity, e-mail and SHA-256 thumbprint,
// read-only, with Close.
#pragma once

#include "platform/crypto/CertificateDetails.h"
#include "security/look/RedactionUiDialog.h"

class CertificateDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    CertificateDialog(const platform::crypto::CertificateDetails& details, QWidget* parent);

    // The lines the dialog shows; "expired" marks a certificate whose validity has ended.
    static QString CertificateText(const platform::crypto::CertificateDetails& details);
};
