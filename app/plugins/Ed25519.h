// Detached Ed25519 signature checks and the key id of a publisher key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace plugins {

using PublicKey = std::array<uint8_t, 32>;
using Signature = std::array<uint8_t, 64>;

// True when signature is a valid Ed25519 signature of the message under key. A null
// message is allowed only with length 0.
bool Ed25519VerifyDetached(const PublicKey& key, const uint8_t* message, size_t length, const Signature& signature);

// Unpadded base64url texts of exactly 32 and 64 bytes.
bool DecodeKeyText(const std::string& text, PublicKey& key);
bool DecodeSignatureText(const std::string& text, Signature& signature);

// "ed25519:" + lowercase hex of the first 16 bytes of the SHA-256 of the key: 40 characters.
std::string PublisherKeyId(const PublicKey& key);

}  // namespace plugins
