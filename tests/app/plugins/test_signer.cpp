#include "test_signer.h"

#include <sodium.h>

#include <cstdlib>

#include "plugins/CanonicalJson.h"

namespace plugins_test {

TestKey::TestKey(uint8_t seed) {
    if (sodium_init() < 0)
        std::abort();
    unsigned char seedBytes[crypto_sign_SEEDBYTES];
    for (size_t i = 0; i < sizeof seedBytes; ++i)
        seedBytes[i] = static_cast<unsigned char>(seed + i);
    crypto_sign_seed_keypair(publicKey_.data(), secretKey_, seedBytes);
}

std::string TestKey::PublicKeyText() const {
    return Base64Url(publicKey_.data(), publicKey_.size());
}

std::string TestKey::KeyId() const {
    return plugins::PublisherKeyId(publicKey_);
}

std::vector<plugins::RootKey> TestKey::AsRoots() const {
    return {{KeyId(), PublicKeyText()}};
}

std::string TestKey::SignBytes(const std::string& bytes) const {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         secretKey_);
    return Base64Url(signature, sizeof signature);
}

void TestKey::Sign(Json::Value& document) const {
    std::string canonical;
    if (!plugins::CanonicalSigningBytes(document, canonical))
        std::abort();
    document["signature_alg"] = "ed25519";
    document["signature"] = SignBytes(canonical);
}

std::string Base64Url(const uint8_t* bytes, size_t count) {
    std::string text(sodium_base64_ENCODED_LEN(count, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, count, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    text.resize(text.find('\0'));
    return text;
}

Json::Value MakeCertificate(const TestKey& root, const TestKey& publisher, const std::string& notBefore,
                            const std::string& notAfter) {
    Json::Value certificate(Json::objectValue);
    certificate["scope"] = "plugin-manifest";
    certificate["serial"] = 1;
    certificate["not_before"] = notBefore;
    certificate["not_after"] = notAfter;
    certificate["key_id"] = publisher.KeyId();
    certificate["public_key"] = publisher.PublicKeyText();
    root.Sign(certificate);
    return certificate;
}

}  // namespace plugins_test
