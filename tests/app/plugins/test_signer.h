// Signing keys for tests, made from fixed seeds, that sign documents the way the platform's
// signing service does: over the canonical form without the signature members.
#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

#include "plugins/Ed25519.h"
#include "plugins/PublisherCertificate.h"

namespace plugins_test {

class TestKey {
public:
    explicit TestKey(uint8_t seed);

    const plugins::PublicKey& PublicKey() const { return publicKey_; }
    std::string PublicKeyText() const;
    std::string KeyId() const;
    // This key as the only root key.
    std::vector<plugins::RootKey> AsRoots() const;

    // A signature of the bytes as unpadded base64url.
    std::string SignBytes(const std::string& bytes) const;
    // Sets "signature_alg" and "signature" of the object to this key's signature.
    void Sign(Json::Value& document) const;

private:
    plugins::PublicKey publicKey_{};
    uint8_t secretKey_[64]{};
};

std::string Base64Url(const uint8_t* bytes, size_t count);

// A publisher certificate for publisher, valid from notBefore to notAfter, signed by root.
Json::Value MakeCertificate(const TestKey& root, const TestKey& publisher, const std::string& notBefore,
                            const std::string& notAfter);

}  // namespace plugins_test
