/*
 * Runs known answers through the signature code and stops at the first one that comes out wrong. A
 * published Ed25519 vector tests the verifier alone; then a fixed manifest goes through parsing,
 * canonical form, key decoding and verification, the path signed JSON takes. Each half also checks
 * that altered input is rejected, since a verifier that accepts everything would pass the positive
 * checks.
 */
#include "plugins/SignatureSelfTest.h"
#include "plugins/CheckHelpers.h"

#include <algorithm>
#include <vector>

#include <json/value.h>

#include "plugins/CanonicalJson.h"
#include "plugins/Ed25519.h"
#include "plugins/Encoding.h"

namespace plugins {

namespace {

// RFC 8032 section 7.1, TEST 1: the empty message.
const char kRfcPublicKey[] = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
const char kRfcSignature[] =
    "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe2465"
    "5141438e7a100b";

// A class "A" manifest with its members out of order and non-ASCII names, its canonical
// form, and a signature of that form by a key kept for this check alone.
const char kManifest[] =
    R"({"version":"1.0.0","publisher":{"public_key":"BJrwViiFu0p06LYZXk3fjsbJyweuyagO_-pw8pw6Iyg",)"
    R"("key_id":"ed25519:cb271a6c78e5dc828e147c8918e060c7","name":"自检发布者","id":"selftest.publisher"},)"
    R"("files":[{"size":1,"sha256":"2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881",)"
    R"("path":"bin/selftest.so"}],"entry":{"dll":"bin/selftest.so"},"permissions":[],"min_host_version":"1.0.0",)"
    R"("min_os":"linux","build_signature":"gcc12|cxx11abi-x86_64|qt6.4|intl","abi":9,"class":"A",)"
    R"("name":"签名自检插件","id":"selftest.plugin","schema":1,"signature_alg":"ed25519","signature":""})";
// Must match the output of CanonicalSigningBytes byte for byte. Compared with kManifest, the
// members are sorted by name at every level, signature and signature_alg are gone, and the Chinese
// names stay as plain UTF-8 instead of escapes. Any change to kManifest needs a matching change
// here and a new kSelfTestSignature.
const char kCanonical[] =
    R"({"abi":9,"build_signature":"gcc12|cxx11abi-x86_64|qt6.4|intl","class":"A","entry":{"dll":"bin/selftest.so"},)"
    R"("files":[{"path":"bin/selftest.so","sha256":"2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881",)"
    R"("size":1}],"id":"selftest.plugin","min_host_version":"1.0.0","min_os":"linux","name":"签名自检插件",)"
    R"("permissions":[],"publisher":{"id":"selftest.publisher","key_id":"ed25519:cb271a6c78e5dc828e147c8918e060c7",)"
    R"("name":"自检发布者","public_key":"BJrwViiFu0p06LYZXk3fjsbJyweuyagO_-pw8pw6Iyg"},"schema":1,"version":"1.0.0"})";
// The same key text as publisher.public_key in kManifest; the test decodes this constant and does
// not read the key from the manifest.
const char kSelfTestPublicKey[] = "BJrwViiFu0p06LYZXk3fjsbJyweuyagO_-pw8pw6Iyg";
const char kSelfTestSignature[] =
    "6SPX9n9NimWjUYqPtGJOigogib9N12zWnP--L56n3kkTWzZtgTv-q7OkhP7zqWY7ipqgmdlb--ulLck78maWCw";

const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

}  // namespace

bool SignatureSelfTest(std::string& message) {
    message.clear();
    std::vector<uint8_t> rfcKey(32);
    std::vector<uint8_t> rfcSignature(64);
    if (!HexDecode(kRfcPublicKey, rfcKey) || !HexDecode(kRfcSignature, rfcSignature))
        return Fail(message, "The RFC 8032 test vector could not be decoded");
    PublicKey key;
    Signature signature;
    std::copy(rfcKey.begin(), rfcKey.end(), key.begin());
    std::copy(rfcSignature.begin(), rfcSignature.end(), signature.begin());
    // The vector signs the empty message, hence the null pointer with length 0.
    if (!Ed25519VerifyDetached(key, nullptr, 0, signature))
        return Fail(message, "The RFC 8032 test vector does not verify");
    // Flipping one bit turns the first byte from e5 into e4, which must be enough to make
    // verification fail. The altered signature is not used again: key and signature are both
    // overwritten before the manifest is verified.
    signature[0] ^= 1;
    if (Ed25519VerifyDetached(key, nullptr, 0, signature))
        return Fail(message, "A tampered RFC 8032 signature still verifies");

    Json::Value manifest;
    std::string error;
    if (!ParseSignedJson(kManifest, manifest, error))
        return Fail(message, "The self-test manifest is not valid JSON: " + error);
    std::string canonical;
    if (!CanonicalSigningBytes(manifest, canonical))
        return Fail(message, "The self-test manifest could not be made canonical");
    // Comparing the text before verifying separates the causes: a wrong canonical form is reported
    // as such here, so a failure further down points to the key, the signature or the verifier.
    if (canonical != kCanonical)
        return Fail(message, "The canonical form differs from the expected one");

    if (!DecodeKeyText(kSelfTestPublicKey, key))
        return Fail(message, "The self-test public key could not be decoded");
    if (!DecodeSignatureText(kSelfTestSignature, signature))
        return Fail(message, "The self-test signature could not be decoded");
    // The canonical length in the message helps to compare a failure report with the expected
    // text.
    if (!Ed25519VerifyDetached(key, Bytes(canonical), canonical.size(), signature))
        return Fail(message, "The self-test manifest signature does not verify (pub=32,sig=64,canon=" +
                                 std::to_string(canonical.size()) + ")");

    std::string tampered = canonical;
    // The text starts with {"abi", so index 5 is the closing quote of the first name, and the
    // flipped bit turns it into #. The index is within range because canonical has already been
    // found equal to kCanonical.
    tampered[5] = static_cast<char>(tampered[5] ^ 1);
    if (Ed25519VerifyDetached(key, Bytes(tampered), tampered.size(), signature))
        return Fail(message, "The tampered self-test manifest still verifies");
    return true;
}

}  // namespace plugins
