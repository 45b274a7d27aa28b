/*
 * Puts the outcome of signature checks into words for the user, from one signature's status to a
 * summary of a whole document. Two separate facts are combined throughout: whether the signature
 * matches the bytes it signs, and whether its signer is trusted; trust is mentioned only where the
 * first holds. The functions keep no state and work on results already computed, mapping enum
 * values and change bits to text ids. Values without a case of their own get the cautious wording,
 * such as "could not verify" or "no changes permitted".
 */
#include "security/signatures/SignatureResultText.h"

#include <QDateTime>
#include <QLocale>

#include <cstdlib>

#include "base/lang/LanguageLayer.h"
#include "base/resources/CountText.h"
#include "base/resources/StringTable.h"
#include "base/values/PdfDateTime.h"
#include "pdsdk_types.h"
#include "security/signatures/SignatureTexts.h"

using namespace signature_texts;
using platform::crypto::FileCoverage;
using platform::crypto::SignatureStatus;

namespace {

// The switch has no default, so a compiler can warn when a status is added without a text; Unknown
// and values outside the enum share the text after it.
unsigned StatusTextId(SignatureStatus status) {
    switch (status) {
    case SignatureStatus::Valid: return kSignatureValid;
    case SignatureStatus::Invalid: return kSignatureInvalid;
    case SignatureStatus::Expired: return kCertificateExpired;
    case SignatureStatus::NotYetValid: return kNotYetValid;
    case SignatureStatus::NotVerified: return kNotVerified;
    case SignatureStatus::Unknown: break;
    }
    return kCouldNotVerify;
}

// The signature matches the bytes it signs (its certificate's dates aside).
bool HoldsOverSignedBytes(SignatureStatus status) {
    return status == SignatureStatus::Valid || status == SignatureStatus::Expired ||
           status == SignatureStatus::NotYetValid;
}

unsigned CoverageTextId(FileCoverage coverage) {
    switch (coverage) {
    case FileCoverage::WholeFile: return kWholeDocument;
    case FileCoverage::LaterFormFillOnly: return kLaterFormFill;
    case FileCoverage::ChangedAfterSigning: return kChangedAfterSigning;
    case FileCoverage::BadRange: return kBadRange;
    case FileCoverage::Unknown: break;
    }
    return signature_texts::kCoverageUnknown;
}

// A PDF date ("D:YYYYMMDDHHmmSS" and a zone) as "YYYY-MM-DD HH:mm:SS" and the zone; other
// texts as they are.
// A PDF date as the user's locale writes a date and time, moved from the signer's time zone
// into the user's; a text too short to hold a whole time is shown as it stands.
QString ReadableTime(const QString& pdfDate) {
    static constexpr int kDigits = 14;
    const QString digits = pdfDate.startsWith(QLatin1String("D:")) ? pdfDate.mid(2) : pdfDate;
    // Counts characters after the prefix without checking that they are digits: "D:2024" leaves 4
    // of the 14 and comes back unchanged.
    if (digits.size() < kDigits)
        return pdfDate;
    const PdfDateTime value(pdfDate.toLatin1().constData());
    // The sign is taken from the hours and applied to the whole sum, so the minutes extend the
    // offset in the same direction: -3 hours and 30 minutes give -(10800 + 1800) = -12600 seconds,
    // not -9000.
    const int zoneSeconds =
        (value.zoneHours < 0 ? -1 : 1) * (std::abs(value.zoneHours) * 3600 + value.zoneMinutes * 60);
    const QDateTime signedAt(QDate(value.year, value.month, value.day), QTime(value.hour, value.minute, value.second),
                             Qt::OffsetFromUTC, zoneSeconds);
    // A month or day outside the calendar ends here, and the raw text is shown instead of an empty
    // one.
    if (!signedAt.isValid())
        return pdfDate;
    return QLocale::system().toString(signedAt.toLocalTime(), QLocale::ShortFormat);
}

// The kinds a change bit names, in the order they are told.
constexpr struct {
    int bit;
    unsigned text;
} kChangeNames[] = {
    {kLaterChangeFormFields, kChangeFillForms},      {kLaterChangeSignatures, kChangeAddSignatures},
    {kLaterChangeAnnotations, kChangeAnnotations},   {kLaterChangePages, kChangePages},
    {kLaterChangeDocumentInfo, kChangeDocumentInfo}, {kLaterChangeOther, kChangeOther},
};

}  // namespace

// Names come in the table's order, not that of the bit values. The last is split off so that
// several read as "a, b" joined to "c" by the translated "and" pattern, while a single one stands
// alone. With no known bit set the result is empty, which SignatureResultLines takes as a cue to
// describe the coverage instead.
QString LaterChangesLine(int laterChanges) {
    QStringList names;
    for (const auto& kind : kChangeNames)
        if (laterChanges & kind.bit)
            names << SignatureText(kind.text);
    if (names.isEmpty())
        return QString();
    const QString last = names.takeLast();
    const QString list = names.isEmpty() ? last : SignatureText(kListAnd).arg(names.join(QStringLiteral(", ")), last);
    constexpr int kFormFillOnly = kLaterChangeFormFields | kLaterChangeSignatures;
    // Tests the whole value, not the names found: a bit missing from the table is not named, yet
    // it still selects the wording for real changes.
    return SignatureText((laterChanges & ~kFormFillOnly) == 0 ? kLaterUpdatesOnly : kLaterUpdatesChange).arg(list);
}

// Each signature is counted once, so the five counts add up to the total. Three valid signatures,
// one of them by an untrusted signer, and an expired one give 4 in total, then 2, 1, 0, 1 and 0.
// Not yet valid, not verified and unknown all fall under the last count. Each arg call fills the
// lowest-numbered place left, so the order of the calls must match the numbering in the text.
QString VerificationSummary(const std::vector<DocumentSignature>& signatures) {
    int valid = 0, unknownSigner = 0, invalid = 0, expired = 0, other = 0;
    for (const DocumentSignature& signature : signatures) {
        switch (signature.result.status) {
        case platform::crypto::SignatureStatus::Valid:
            ++(signature.result.signerTrusted ? valid : unknownSigner);
            break;
        case platform::crypto::SignatureStatus::Invalid: ++invalid; break;
        case platform::crypto::SignatureStatus::Expired: ++expired; break;
        default: ++other; break;
        }
    }
    return SignatureText(kVerifySummary)
        .arg(CountText(static_cast<qint64>(signatures.size()), SignatureText(kSignatureOne),
                       SignatureText(kSignatureMany)))
        .arg(valid)
        .arg(unknownSigner)
        .arg(invalid)
        .arg(expired)
        .arg(other);
}

// A value without a case of its own reads as the strictest certification, so an unexpected one
// never promises the user more than is permitted.
QString CertificationLine(int certification) {
    switch (certification) {
    case kCertificationNone: return QString();
    case kCertificationFormFill: return SignatureText(kCertifiedFormFill);
    case kCertificationAnnotateAndFormFill: return SignatureText(kCertifiedAnnotate);
    default: return SignatureText(kCertifiedNoChanges);
    }
}

QString EditingNote(int certification) {
    switch (certification) {
    case kCertificationNone: return SignatureText(kChangesKeepSignatures);
    case kCertificationFormFill: return SignatureText(kCertifiedKeepsFormFill);
    case kCertificationAnnotateAndFormFill: return SignatureText(kCertifiedKeepsAnnotate);
    default: return LoadLangString(strings::kSignedDocumentEditWarning);
    }
}

// For a certified document the note from EditingNote becomes part of the question, so both places
// describe the consequences alike.
QString EditSignedDocumentQuestion(int certification) {
    if (certification == kCertificationNone)
        return LoadLangString(strings::kEditSignedDocument);
    return SignatureText(kEditCertifiedDocument).arg(EditingNote(certification));
}

QString SignatureStatusText(const platform::crypto::SignatureResult& result) {
    // "Valid" alone would suggest that the signer is known, so an untrusted one gets a text of its
    // own.
    if (result.status == SignatureStatus::Valid && !result.signerTrusted)
        return SignatureText(kIntactSignerUnknown);
    return SignatureText(StatusTextId(result.status));
}

QString SignatureStateText(const platform::crypto::SignatureResult& result) {
    const QString status = SignatureStatusText(result);
    // When the signature does not match or was not checked, its signer's trust proves nothing and
    // is left out. An expired signature by an unknown signer gets both parts, joined by a comma.
    if (!HoldsOverSignedBytes(result.status))
        return status;
    if (result.signerTrusted)
        return status + QStringLiteral(", ") + SignatureText(kSignerTrusted);
    // A valid signature's own text already says the signer is unknown.
    if (result.status == SignatureStatus::Valid)
        return status;
    return status + QStringLiteral(", ") + SignatureText(kSignerUnknown);
}

// The order of these lines is the order shown, and SignatureDetailsDialog appends its own after
// them. The status, one line on coverage or later changes, and the note on revocation are present
// for each signature; the others depend on what the result holds.
QStringList SignatureResultLines(const DocumentSignature& signature) {
    const platform::crypto::SignatureResult& result = signature.result;
    QStringList lines{SignatureStatusText(result)};
    if (HoldsOverSignedBytes(result.status))
        lines << SignatureText(result.signerTrusted ? kSignerTrusted : kSignerNotTrusted);
    if (!result.signerSubject.empty())
        lines << SignatureText(kSignedBy).arg(QString::fromStdString(result.signerCommonName));
    const QString nameGiven = QString::fromStdString(result.nameGiven);
    // The name given is the signature's own claim, so it is shown apart from the certificate's
    // name, and dropped when the two are equal.
    if (!nameGiven.isEmpty() && nameGiven.toStdString() != result.signerCommonName)
        lines << SignatureText(kNameGiven).arg(nameGiven);
    if (!signature.signingTime.isEmpty())
        lines << SignatureText(kSignedAt).arg(ReadableTime(signature.signingTime));
    if (signature.certification != kCertificationNone)
        lines << CertificationLine(signature.certification);
    // The change bits are consulted only for these two coverages; for a bad range or an unknown
    // one the coverage text stands, whatever the bits say.
    const bool updatedLater =
        result.coverage == FileCoverage::LaterFormFillOnly || result.coverage == FileCoverage::ChangedAfterSigning;
    const QString changes = updatedLater ? LaterChangesLine(signature.laterChanges) : QString();
    lines << (changes.isEmpty() ? SignatureText(CoverageTextId(result.coverage)) : changes);
    lines << SignatureText(kRevocationNotChecked);
    if (result.status == SignatureStatus::Expired)
        lines << SignatureText(kNoTimeStamp);
    return lines;
}
