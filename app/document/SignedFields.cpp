#include "document/SignedFields.h"

#include "IPDF_Document.h"
#include "pdsdk_types.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "security/signatures/DocumentSignatures.h"
#include "security/signatures/SignatureResultText.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/UserDigitalIds.h"

std::vector<SignedField> ReadSignedFields(IPDF_Document* document) {
    std::vector<SignedField> fields;
    const int count = document ? document->CountSignatureFields() : 0;
    for (int i = 0; i < count; ++i) {
        PDSDK_SignatureInfo info;
        // The engine supplies information only for a field that holds a signature.
        if (document->GetSignatureInfo(i, &info) != 0)
            continue;
        SignedField field;
        field.signer = QString::fromUtf16(info.SignatureName);
        field.field = QString::fromUtf16(info.SignatureFieldName);
        field.page = info.SignaturePageIndex;
        fields.push_back(std::move(field));
    }
    return fields;
}

std::vector<SignedField> CheckSignedFields(IPDF_Document* document) {
    std::vector<SignedField> fields = ReadSignedFields(document);
    const std::vector<DocumentSignature> checked = CheckDocumentSignatures(document, UserTrustSources());
    for (SignedField& field : fields) {
        for (const DocumentSignature& signature : checked) {
            if (signature.fieldName != field.field || signature.pageIndex != field.page)
                continue;
            using platform::crypto::SignatureStatus;
            const SignatureStatus status = signature.result.status;
            field.state = SignatureStatusText(signature.result);
            // Whether the signer is trusted is said of signatures that hold.
            const QStringList lines = SignatureResultLines(signature);
            if ((status == SignatureStatus::Valid || status == SignatureStatus::Expired ||
                 status == SignatureStatus::NotYetValid) &&
                lines.size() > 1)
                field.state += QStringLiteral(", ") + lines[1];
            field.icon = StatusIconOf(status);
            const QString certification = CertificationLine(signature.certification);
            if (!certification.isEmpty())
                field.notes << certification;
            const QString changes = LaterChangesLine(signature.laterChanges);
            if (!changes.isEmpty())
                field.notes << changes;
            if (field.icon != StatusIcon::Invalid && (signature.laterChanges & ~kLaterChangeSignatures) != 0)
                field.icon = StatusIcon::ChangedAfterSigning;
            // The signer is the one the certificate names; the signature's own name is only given.
            if (!signature.result.signerCommonName.empty())
                field.signer = QString::fromStdString(signature.result.signerCommonName);
            break;
        }
    }
    return fields;
}

SignatureSummary SummarizeSignatures(const std::vector<SignedField>& fields) {
    const QString lineBreak = QStringLiteral("\r\n");
    QString text = LoadLangString(strings::kSignedDocumentSummary).arg(fields.size()) + lineBreak + lineBreak;
    const QString noteIndent = QStringLiteral("   ");
    int invalid = 0;
    int changed = 0;
    std::vector<StatusIcon> icons;
    for (const SignedField& field : fields) {
        const QString state = field.state.isEmpty() ? LoadLangString(strings::kSignatureNotVerified) : field.state;
        text += LoadLangString(strings::kSignedDocumentEntry)
                    .arg(field.signer, state, field.field, QString::number(field.page + 1)) +
                lineBreak;
        for (const QString& note : field.notes)
            text += noteIndent + note + lineBreak;
        invalid += field.icon == StatusIcon::Invalid ? 1 : 0;
        changed += field.icon == StatusIcon::ChangedAfterSigning ? 1 : 0;
        icons.push_back(field.icon);
    }
    text += lineBreak + LoadLangString(strings::kSignedDocumentEditWarning);
    if (invalid > 0)
        text += lineBreak + lineBreak + signature_texts::SignatureText(signature_texts::kSummaryInvalid).arg(invalid);
    if (changed > 0)
        text += lineBreak + lineBreak + signature_texts::SignatureText(signature_texts::kSummaryChanged).arg(changed);
    return SignatureSummary{text, SummaryStatusIcon(icons)};
}
