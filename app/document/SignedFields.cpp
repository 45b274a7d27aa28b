/*
 * Lists a document's signatures and turns what checking them finds into text for the user.
 * ReadSignedFields takes the bare facts from the engine; CheckSignedFields starts from that list
 * and fills in state, mark and notes from a separate check of the same document.
 * SummarizeSignatures only formats the fields it is given and checks nothing itself, so it takes
 * the result of either function.
 */
#include "document/SignedFields.h"

#include "IPDF_Document.h"
#include "pdsdk_types.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/CountText.h"
#include "base/resources/StringTable.h"
#include "security/signatures/DocumentSignatures.h"
#include "security/signatures/SignatureMarks.h"
#include "security/signatures/SignatureResultText.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/UserDigitalIds.h"

std::vector<SignedField> ReadSignedFields(IPDF_Document* document) {
    std::vector<SignedField> fields;
    // A null document counts as having no fields, which also lets CheckSignedFields start from an
    // empty list.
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
    // The marks are read below with the index of checked, so both lists must have the same length
    // and order.
    const std::vector<StatusIcon> marks = SignatureMarks(checked);
    // A field that matches no checked signature keeps the engine's signer, an empty state and the
    // Unknown icon.
    for (SignedField& field : fields) {
        for (size_t i = 0; i < checked.size(); ++i) {
            const DocumentSignature& signature = checked[i];
            // The two lists may differ in length and order, so entries are paired by field name
            // and page, not by index.
            if (signature.fieldName != field.field || signature.pageIndex != field.page)
                continue;
            field.state = SignatureStateText(signature.result);
            field.icon = marks[i];
            field.certification = signature.certification;
            const QString certification = CertificationLine(signature.certification);
            if (!certification.isEmpty())
                field.notes << certification;
            const QString changes = LaterChangesLine(signature.laterChanges);
            if (!changes.isEmpty())
                field.notes << changes;
            // The signer is the one the certificate names; the signature's own name is only given.
            if (!signature.result.signerCommonName.empty())
                field.signer = QString::fromStdString(signature.result.signerCommonName);
            // The first match wins, so a field never collects the notes of two signatures.
            break;
        }
    }
    return fields;
}

SignatureSummary SummarizeSignatures(const std::vector<SignedField>& fields) {
    const QString lineBreak = QStringLiteral("\r\n");
    QString text = CountText(qint64(fields.size()), LoadLangString(strings::kSignedDocumentSummaryOne),
                             LoadLangString(strings::kSignedDocumentSummary)) +
                   lineBreak + lineBreak;
    const QString noteIndent = QStringLiteral("   ");
    int invalid = 0;
    int changed = 0;
    // The strictest certification among the signatures decides which changes keep them valid.
    int certification = kCertificationNone;
    std::vector<StatusIcon> icons;
    for (const SignedField& field : fields) {
        // An empty state means the field was never matched to a check, and the text says so
        // instead of leaving a gap.
        const QString state = field.state.isEmpty() ? LoadLangString(strings::kSignatureNotVerified) : field.state;
        // All four values go into one arg call, which replaces them in a single pass: a "%2"
        // inside a signer's name stays as it is. Pages count from 0, so page 0 is shown as 1.
        text += LoadLangString(strings::kSignedDocumentEntry)
                    .arg(field.signer, state, field.field, QString::number(field.page + 1)) +
                lineBreak;
        for (const QString& note : field.notes)
            text += noteIndent + note + lineBreak;
        // A field has one icon, so it adds to at most one of the two counts.
        invalid += field.icon == StatusIcon::Invalid ? 1 : 0;
        changed += field.icon == StatusIcon::ChangedAfterSigning ? 1 : 0;
        // A lower value is stricter, but "none" is no level and must not win the comparison:
        // fields with 3, none and 2 give 2.
        if (field.certification != kCertificationNone &&
            (certification == kCertificationNone || field.certification < certification))
            certification = field.certification;
        icons.push_back(field.icon);
    }
    // Saving appends changes after the signed content, so editing breaks no signature unless a
    // certification forbids the change.
    using signature_texts::SignatureText;
    // Added even when nothing is certified; the two counts below appear only when they are above
    // zero.
    text += lineBreak + EditingNote(certification);
    if (invalid > 0)
        text += lineBreak + lineBreak +
                CountText(invalid, SignatureText(signature_texts::kSummaryInvalidOne),
                          SignatureText(signature_texts::kSummaryInvalid));
    if (changed > 0)
        text += lineBreak + lineBreak +
                CountText(changed, SignatureText(signature_texts::kSummaryChangedOne),
                          SignatureText(signature_texts::kSummaryChanged));
    // The overall mark comes from the icons of all the fields, including the Unknown ones of
    // unverified signatures.
    return SignatureSummary{text, SummaryStatusIcon(icons)};
}
