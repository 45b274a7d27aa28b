// What a certificate says about its holder, in plain text, for lists and result lines.
#pragma once

#include <string>

#include <openssl/x509.h>

namespace platform::crypto {

struct CertificateDetails {
    // Subject and issuer as one line of comma-separated fields, most specific first.
    std::string subject;
    std::string issuer;
    // The subject's common name, or the whole subject when it has none.
    std::string commonName;
    std::string email;
    // Validity as "YYYY-MM-DD HH:MM:SS UTC".
    std::string notBefore;
    std::string notAfter;
    // Upper-case hexadecimal SHA-256 of the DER encoding.
    std::string thumbprint;
    // Its key usages let it sign documents (MaySignDocuments): what it signs can be trusted.
    bool signsDocuments = false;
};

CertificateDetails DetailsOf(const X509* certificate);

}  // namespace platform::crypto
