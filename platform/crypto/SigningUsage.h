// Whether a certificate's key may sign documents: its key usage, when it has one, allows
// signatures or non-repudiation, and its extended key usage, when it has one, names e-mail
// protection, any purpose or one of the document-signing usages. A web server's certificate
// (server authentication only) does not.
#pragma once

#include <openssl/x509.h>

namespace platform::crypto {

bool KeyUsageAllowsSigning(const X509* certificate);
bool ExtendedUsageAllowsSigning(const X509* certificate);
// Both of the above.
bool MaySignDocuments(const X509* certificate);

}  // namespace platform::crypto
