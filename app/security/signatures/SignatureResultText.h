// What a signature check found, as the lines the signatures panel shows: the status, whether
// the signer is trusted, who signed (the certificate's subject; the signature's own /Name only
// as the name given), what a certification permits, whether the document changed after
// signing and how, and what was not checked.
#pragma once

#include <QStringList>

#include "security/signatures/DocumentSignatures.h"

QString SignatureStatusText(const platform::crypto::SignatureResult& result);
QStringList SignatureResultLines(const DocumentSignature& signature);

// What updates after signing change (PDSDK_SignatureLaterChange bits), named; empty for none.
QString LaterChangesLine(int laterChanges);
// What a certification permits (PDSDK_CertificationPermission); empty for none.
QString CertificationLine(int certification);
