#include "document/SignedFields.h"

#include "IPDF_Document.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

std::vector<SignedField> ReadSignedFields(IPDF_Document* document) {
    std::vector<SignedField> fields;
    const int count = document ? document->CountSignatureFields() : 0;
    for (int i = 0; i < count; ++i) {
        PDSDK_SignatureInfo info;
        // The engine supplies information only for a field that holds a signature.
        if (document->GetSignatureInfo(i, &info) != 0)
            continue;
        fields.push_back({QString::fromUtf16(info.SignatureName), QString::fromUtf16(info.SignatureFieldName),
                          info.SignaturePageIndex});
    }
    return fields;
}

QString SignatureSummaryText(const std::vector<SignedField>& fields) {
    const QString lineBreak = QStringLiteral("\r\n");
    QString text = LoadLangString(strings::kSignedDocumentSummary).arg(fields.size()) + lineBreak;
    const QString state = LoadLangString(strings::kSignatureNotVerified);
    for (const SignedField& field : fields) {
        text += LoadLangString(strings::kSignedDocumentEntry)
                    .arg(field.signer, state, field.field, QString::number(field.page + 1)) +
                lineBreak;
    }
    return text + LoadLangString(strings::kSignedDocumentEditWarning);
}
