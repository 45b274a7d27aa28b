// What a signature check found, as the lines the signatures panel shows: the status, whether
// the signer is trusted, who signed (the certificate's subject; the signature's own /Name only
// as the name given), what a certification permits, whether the document changed after
// signing and how, and what was not checked; what editing does to them.
#pragma once

#include <QStringList>

#include <vector>

#include "security/signatures/DocumentSignatures.h"

// What checking found, first line: a signature that holds over the signed bytes reads as valid
// only when its signer is trusted, else as intact with an unknown signer.
QString SignatureStatusText(const platform::crypto::SignatureResult& result);
// The same with whether the signer is trusted, on one line for a summary.
QString SignatureStateText(const platform::crypto::SignatureResult& result);
QStringList SignatureResultLines(const DocumentSignature& signature);
// How many signatures there are and how many of them are valid (their signer trusted), intact
// with an unknown signer, invalid, expired and unchecked.
QString VerificationSummary(const std::vector<DocumentSignature>& signatures);

// What updates after signing change (PDSDK_SignatureLaterChange bits), named; empty for none.
QString LaterChangesLine(int laterChanges);
// What a certification permits (PDSDK_CertificationPermission); empty for none.
QString CertificationLine(int certification);
// What saving changes does to the signatures of a document certified at certification (the
// strictest among its signatures): an update after the signed content keeps plain signatures
// valid, a certification only the changes it permits.
QString EditingNote(int certification);
// The question before the first edit of such a document, worded by the same note.
QString EditSignedDocumentQuestion(int certification);
