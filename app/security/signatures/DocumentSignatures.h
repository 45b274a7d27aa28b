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
    platform::crypto::SignatureResult result;
};

// Reads every signed signature field of document and checks it against trust.
std::vector<DocumentSignature> CheckDocumentSignatures(IPDF_Document* document,
                                                       const platform::crypto::TrustSources& trust);
