// Whether a certificate's validity has ended, judged now, and the mark lists put after its end.
#pragma once

#include <QDateTime>
#include <QString>

#include "platform/crypto/CertificateDetails.h"

bool HasExpired(const platform::crypto::CertificateDetails& details, const QDateTime& now);

// " (expired)" for a certificate whose validity has ended, else nothing.
QString ExpiredMark(const platform::crypto::CertificateDetails& details);
