// Whether a certificate's validity has ended, judged now, and the marks lists put after its
// end: that it has ended, that it is not meant for signing documents.
#pragma once

#include <QDateTime>
#include <QString>

#include "platform/crypto/CertificateDetails.h"

bool HasExpired(const platform::crypto::CertificateDetails& details, const QDateTime& now);

// " (expired)" for a certificate whose validity has ended, else nothing.
QString ExpiredMark(const platform::crypto::CertificateDetails& details);
// " (not for document signing)" for a certificate whose key usages do not let it sign
// documents, else nothing.
QString UsageMark(const platform::crypto::CertificateDetails& details);
