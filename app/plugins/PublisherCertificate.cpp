/*
 * Establishes that a platform root key stands behind a publisher's certificate, and hands out the
 * publisher key it certifies. VerifyPublisherCertificate judges one certificate against one root,
 * and VerifyCertificateWithRoots repeats that for a list until one root fits.
 * VerifySignatureWithRoots makes the same round for a signature over plain bytes. The caller
 * supplies the time, so the outcome does not depend on a clock read here.
 */
#include "plugins/PublisherCertificate.h"
#include "plugins/CheckHelpers.h"

#include <optional>

#include "plugins/CanonicalJson.h"
#include "plugins/CertificateTime.h"

namespace plugins {

namespace {

bool IsString(const Json::Value& object, const char* name) { return object.isMember(name) && object[name].isString(); }

}  // namespace

// Form, validity period and key id are checked before the signature, so an early message describes
// a certificate whose origin is still unproven. publisherKey is untouched on failure.
bool VerifyPublisherCertificate(const Json::Value& certificate, const PublicKey& rootKey, int64_t now,
                                std::string& message, PublicKey& publisherKey) {
    message.clear();
    if (!certificate.isObject())
        return Fail(message, "The certificate is not an object");
    if (!IsString(certificate, "signature_alg") || certificate["signature_alg"].asString() != "ed25519")
        return Fail(message, "The certificate's signature_alg is not ed25519");
    if (!IsString(certificate, "scope") || certificate["scope"].asString() != kCertificateScope)
        return Fail(message, std::string("The certificate's scope is not ") + kCertificateScope);
    const Json::Value& serial = certificate["serial"];
    // Only a number above zero is required: 0, -1 and the text "7" are refused. The serial is not
    // compared with any list here.
    if (!serial.isNumeric() || serial.asDouble() <= 0)
        return Fail(message, "The certificate's serial is not valid");
    if (!IsString(certificate, "not_before") || !IsString(certificate, "not_after"))
        return Fail(message, "The certificate's validity times are missing");
    const std::optional<int64_t> notBefore = ParseCertificateTime(certificate["not_before"].asString());
    const std::optional<int64_t> notAfter = ParseCertificateTime(certificate["not_after"].asString());
    if (!notBefore || !notAfter)
        return Fail(message, "The certificate's time format is wrong (expected YYYY-MM-DDTHH:MM:SS.mmmZ)");
    // Both ends of the period are included: with a period from 100 to 200, the times 100 and 200
    // pass while 99 and 201 are refused.
    if (now < *notBefore)
        return Fail(message, "The certificate is not valid yet");
    if (*notAfter < now)
        return Fail(message, "The certificate has expired");
    if (!IsString(certificate, "key_id") || !IsString(certificate, "public_key"))
        return Fail(message, "The certificate's key_id or public_key is missing");
    PublicKey certified;
    if (!DecodeKeyText(certificate["public_key"].asString(), certified))
        return Fail(message, "The certificate's public key is not 32 bytes in base64url");
    // The id is computed from the key, so a certificate cannot pair a key with another key's id.
    // Callers that compare only key_id with the publisher's rely on this.
    if (PublisherKeyId(certified) != certificate["key_id"].asString())
        return Fail(message, "The certificate's key_id does not match its public_key");
    std::string canonical;
    if (!CanonicalSigningBytes(certificate, canonical))
        return Fail(message, "The certificate holds a value of an unsupported type");
    Signature signature;
    if (!IsString(certificate, "signature") || !DecodeSignatureText(certificate["signature"].asString(), signature))
        return Fail(message, "The certificate's signature is not 64 bytes in base64url");
    if (!Ed25519VerifyDetached(rootKey, reinterpret_cast<const uint8_t*>(canonical.data()), canonical.size(),
                               signature))
        return Fail(message, "The certificate's signature does not match the root key");
    // Written only after the signature has matched, which lets VerifyCertificateWithRoots pass the
    // same variable to each attempt.
    publisherKey = certified;
    return true;
}

bool VerifyCertificateWithRoots(const Json::Value& certificate, const std::vector<RootKey>& roots, int64_t now,
                                PublicKey& publisherKey, std::string& message) {
    message.clear();
    for (const RootKey& root : roots) {
        PublicKey rootKey;
        // A root that does not decode is skipped, so one bad entry does not disable the others.
        if (!DecodeKeyText(root.publicKey, rootKey))
            continue;
        // The reason of a single attempt is dropped, since failing under one root says nothing
        // about the next. An expired certificate therefore ends in the same general message as an
        // unknown root.
        std::string ignored;
        if (VerifyPublisherCertificate(certificate, rootKey, now, ignored, publisherKey))
            return true;
    }
    return Fail(message, "No platform root key is available, or the certificate matches none of the root keys");
}

bool VerifySignatureWithRoots(const uint8_t* message, size_t length, const Signature& signature,
                              const std::vector<RootKey>& roots, std::string& error) {
    error.clear();
    // A null pointer is accepted only with length 0, as the empty message; with a length it would
    // be read from.
    if (message == nullptr && length > 0)
        return Fail(error, "No platform root key is available, or the signature matches none of the root keys");
    for (const RootKey& root : roots) {
        PublicKey rootKey;
        // The && matters: rootKey holds a key only after a successful decode. An empty list of
        // roots falls through to the failure below.
        if (DecodeKeyText(root.publicKey, rootKey) && Ed25519VerifyDetached(rootKey, message, length, signature))
            return true;
    }
    return Fail(error, "No platform root key is available, or the signature matches none of the root keys");
}

}  // namespace plugins
