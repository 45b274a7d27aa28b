// Signing keys for tests, made from fixed seeds, that sign documents the way the platform's
// signing service does: over the canonical form without the signature members.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "plugins/Ed25519.h"
#include "plugins/PluginChecks.h"
#include "plugins/PublisherCertificate.h"

namespace plugins_test {

// The tests' fixed "now", 2026-06-01, inside the validity of every test certificate.
int64_t Now();
// The value as JSON on one line.
std::string OneLineText(const Json::Value& value);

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

// A class "A" package in parent/folderName with the files bin/sample.so and
// docs/readme.txt, the id "sample-plugin" and the entry bin/sample.so, signed by publisher;
// edit changes the manifest before it is signed.
std::filesystem::path MakeSignedPackage(const std::filesystem::path& parent, const std::string& folderName,
                                        const TestKey& publisher,
                                        const std::function<void(Json::Value&)>& edit = nullptr);

// Writes folder/plugin.json: manifest with the publisher's key id and the package paths of
// files (already in the folder) with their digests, signed by publisher.
void WriteSignedManifest(const std::filesystem::path& folder, const TestKey& publisher, Json::Value manifest,
                         const std::vector<std::string>& files);

// Check settings for a test: the state folder, root as the only platform root, host
// version 1.0.0.0001, and a user trust store (in the state folder) that trusts publisher.
plugins::PluginCheckSetting TrustingCheckSetting(const std::filesystem::path& stateFolder, const TestKey& root,
                                                 const TestKey& publisher);

// A plugin catalog body, kind and version as the platform writes them, issued the day before
// Now() and expiring the day after, listing plugins (an array).
Json::Value CatalogBody(const Json::Value& plugins);
// The catalog envelope of body signed by signer, carrying signer's certificate.
std::string SignedCatalog(const Json::Value& body, const TestKey& signer, const Json::Value& certificate);

// A revocation list with sequence 1 that withdraws the plugin id, signed by root.
std::string SignedRevocationList(const TestKey& root, const std::string& id);

// A publisher certificate for publisher, valid from notBefore to notAfter, signed by root,
// with exactly the members the platform's certificates have.
Json::Value MakeCertificate(const TestKey& root, const TestKey& publisher, const std::string& notBefore,
                            const std::string& notAfter);

}  // namespace plugins_test
