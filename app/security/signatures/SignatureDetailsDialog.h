// The validation (which = Validation) and properties (which = Properties) dialogs of one
// signature: its status and whether its signer is trusted, who signed, when, where and why,
// its field and page, and whether the document changed after signing. A signature that could
// not be checked reads as unknown, never as unchanged or valid. "Signature Properties…" of
// the validation dialog opens the properties; "Show Certificate…" of the properties shows the
// signer's certificate.
#pragma once

#include "security/look/RedactionUiDialog.h"
#include "security/signatures/DocumentSignatures.h"

class SignatureDetailsDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    enum class Which { Validation, Properties };

    SignatureDetailsDialog(Which which, DocumentSignature signature, QWidget* parent);

    static QString DetailsText(Which which, const DocumentSignature& signature);
    const QString& Text() const { return text_; }

    void ShowCertificate();

private:
    DocumentSignature signature_;
    QString text_;
};
