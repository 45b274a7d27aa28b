/*
 * Verifies detached Ed25519 signatures through libsodium, decodes key and signature texts into
 * fixed-size arrays and derives a publisher's key id from its key bytes.
 */
#include "plugins/Ed25519.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

#include "pdsdk.h"
#include "plugins/Encoding.h"

namespace plugins {

namespace {

bool SodiumReady() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure. The static keeps the first answer for later calls.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

template <size_t N>
bool DecodeExact(const std::string& text, std::array<uint8_t, N>& out) {
    std::vector<uint8_t> bytes;
    // The size test must precede the copy, which would otherwise overrun out; on failure out keeps
    // its old content.
    if (!Base64UrlDecode(text, bytes) || bytes.size() != N)
        return false;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return true;
}

}  // namespace

bool DecodeKeyText(const std::string& text, PublicKey& key) { return DecodeExact(text, key); }

bool DecodeSignatureText(const std::string& text, Signature& signature) { return DecodeExact(text, signature); }

bool Ed25519VerifyDetached(const PublicKey& key, const uint8_t* message, size_t length, const Signature& signature) {
    if (message == nullptr && length > 0)
        return false;
    if (!SodiumReady())
        return false;
    // An empty message may arrive as null, so a real address stands in for it; with length 0
    // nothing is read from it.
    static const uint8_t kEmpty = 0;
    return crypto_sign_verify_detached(signature.data(), message != nullptr ? message : &kEmpty, length, key.data()) ==
           0;
}

std::string PublisherKeyId(const PublicKey& key) {
    uint8_t digest[32];
    PDSDK_SHA256(key.data(), static_cast<uint32_t>(key.size()), digest);
    return "ed25519:" + HexEncode(digest, 16);
}

}  // namespace plugins
