// Publisher certificates: a platform root key vouches, for a period of time, for the
// Ed25519 key a publisher signs its plugins with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "plugins/Ed25519.h"

namespace plugins {

// One platform root key: its key id and its public key as unpadded base64url.
struct RootKey {
    std::string keyId;
    std::string publicKey;
};

// The one scope a publisher certificate has: its key signs plugin manifests, pack
// descriptors and the plugin catalog.
inline constexpr char kCertificateScope[] = "plugin-manifest";

// The root keys built into the program. Tests hand their own roots to the checks below.
const std::vector<RootKey>& PlatformRootKeys();

// The key id of the platform's catalog key: a plugin catalog is read only when this key signed
// it. A root certifies many publishers; only the platform itself may say which plugins its
// catalog offers and who publishes them.
const std::string& PlatformCatalogKeyId();

// True when the certificate is valid under rootKey at the time now (milliseconds since
// 1970 UTC, see CertificateTime.h); the certified key is then copied to publisherKey.
// Otherwise false with the reason in message.
bool VerifyPublisherCertificate(const Json::Value& certificate, const PublicKey& rootKey, int64_t now,
                                std::string& message, PublicKey& publisherKey);

// True when the certificate is valid now under any of roots; the reason of a failure under
// each single root is not passed on.
bool VerifyCertificateWithRoots(const Json::Value& certificate, const std::vector<RootKey>& roots, int64_t now,
                                PublicKey& publisherKey, std::string& message);

// True when signature is a valid signature of the message by any of roots.
bool VerifySignatureWithRoots(const uint8_t* message, size_t length, const Signature& signature,
                              const std::vector<RootKey>& roots, std::string& error);

}  // namespace plugins
