/*
 * Compares a certificate's end with a given moment in UTC and turns the answer, like the signing
 * usage flag, into a mark that is empty when there is nothing to say.
 */
#include "security/signatures/IdValidity.h"

#include <QTimeZone>

#include "security/signatures/SignatureTexts.h"

bool HasExpired(const platform::crypto::CertificateDetails& details, const QDateTime& now) {
    // The details give the end as "YYYY-MM-DD HH:MM:SS UTC".
    QDateTime end =
        QDateTime::fromString(QString::fromStdString(details.notAfter).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // An end that cannot be read counts as not expired, so no mark appears.
    if (!end.isValid())
        return false;
    // The text was parsed as local time; this keeps the clock reading and only declares it UTC, so
    // 12:00:00 stays 12:00:00.
    end.setTimeZone(QTimeZone::utc());
    return end < now;
}

QString ExpiredMark(const platform::crypto::CertificateDetails& details) {
    using namespace signature_texts;
    return HasExpired(details, QDateTime::currentDateTimeUtc()) ? SignatureText(kExpiredMark) : QString();
}

QString UsageMark(const platform::crypto::CertificateDetails& details) {
    return details.signsDocuments ? QString() : signature_texts::SignatureText(signature_texts::kNotForSigningMark);
}
