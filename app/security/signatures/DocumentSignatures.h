// The digital signatures of an open document and what checking them found.
#pragma once

#include <QString>
#include <vector>

#include "platform/crypto/SignatureVerifier.h"

class IPDF_Document;

struct DocumentSignature {
    QString fieldName;
    QString signingTime;
    QString reason;
    QString location;
    int pageIndex = -1;
    // What updates made after signing change (PDSDK_SignatureLaterChange bits); 0 when none
    // follow the signed revision.
    int laterChanges = 0;
    // What a certifying signature permits after it (PDSDK_CertificationPermission); 0 when it
    // certifies nothing.
    int certification = 0;
    platform::crypto::SignatureResult result;
};

// The strictest certification among the document's signatures (PDSDK_CertificationPermission);
// 0 when none certifies. Read without checking any signature.
int DocumentCertification(IPDF_Document* document);

// Reads every signed signature field of document and checks it against trust.
std::vector<DocumentSignature> CheckDocumentSignatures(IPDF_Document* document,
                                                       const platform::crypto::TrustSources& trust);
