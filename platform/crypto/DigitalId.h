// A digital ID: a certificate with its private key and the certificates that chain it, as
// one opened PKCS#12 file yields them. Owns its OpenSSL objects.
#pragma once

#include <string>

#include "platform/crypto/OpenSslHandles.h"

namespace platform::crypto {

struct DigitalId {
    KeyPtr key;
    CertificatePtr certificate;
    CertificateStackPtr chain;
};

// What a new self-signed ID says about its holder. Empty fields are left out.
struct NewIdHolder {
    std::string name;
    std::string organisation;
    std::string unit;
    std::string email;
    // Two-letter country code.
    std::string country;
};

// An ID with a new RSA-2048 key and a certificate signed with it (SHA-256), valid from now
// for validDays. Empty when OpenSSL fails or the holder has no name.
DigitalId CreateSelfSignedId(const NewIdHolder& holder, int validDays);

}  // namespace platform::crypto
