/*
 * Decides whether an installer pack's bytes are the ones a certified publisher signed for.
 * RunPluginPackVerifyJob supplies the root keys and the time, ReadPackRequest turns a JSON request
 * file into a PackRequest and a pack path, and VerifyPluginPack judges the two. The proof is a
 * chain: a root key signs the certificate, the certified key signs the descriptor, and the
 * descriptor names the SHA-256 of the pack file. Each link must hold before true is returned, and
 * the pack is hashed here but not run.
 */
#include "plugins/PluginPack.h"
#include "plugins/CheckHelpers.h"

#include <cstdio>
#include <cstring>

#include <json/writer.h>

#include "plugins/CanonicalJson.h"
#include "plugins/CertificateTime.h"
#include "plugins/FileDigest.h"
#include "plugins/PluginFiles.h"
#include "plugins/PluginLog.h"
#include "plugins/PluginManifest.h"

namespace plugins {

namespace {

// In bytes, and for the request file alone; the pack is not measured against it.
constexpr size_t kRequestLimit = 1048576;

}  // namespace

// The descriptor is compared with the request and the file before its signature is tested, so a
// mismatch is reported as such even when the signature is bad too. No result may be drawn from the
// descriptor until the last step has passed.
bool VerifyPluginPack(const PackRequest& request, const std::filesystem::path& pack, const std::vector<RootKey>& roots,
                      int64_t now, std::string& message) {
    message.clear();
    // Case is ignored here, so "Ed25519" and "NONE" are understood, unlike in the manifest check,
    // which compares exactly.
    const std::string alg = AsciiLower(request.signatureAlg);
    if (alg.empty() || alg == "none")
        return Fail(message, "The installer pack has no publisher signature (release builds refuse to run it)");
    if (alg != "ed25519" || request.signature.empty() || request.descriptor.empty())
        return Fail(message, "The installer pack's signature fields are incomplete");
    // The name becomes a folder name when the pack is installed.
    if (!IsValidPluginId(request.name))
        return Fail(message, "The installer pack's name is not a valid plugin id");
    // An empty digest can only mean a failed read, since even a file of zero bytes has a SHA-256.
    const std::string digest = FileSha256Hex(pack);
    if (digest.empty())
        return Fail(message, "Cannot read the installer pack");
    Json::Value parsed;
    std::string error;
    if (!ParseSignedJson(request.descriptor, parsed, error) || !parsed.isObject())
        return Fail(message, "The installer pack descriptor is not valid JSON");
    const Json::Value& descriptor = parsed;
    const std::string described = AsciiLower(StringOrEmpty(descriptor, "pack_sha256"));
    // Three digests must agree: the one computed from the file, the descriptor's and the
    // request's. Names and written digests ignore ASCII case, but the version is compared as text,
    // so "1.2" does not match "1.2.0".
    if (AsciiLower(StringOrEmpty(descriptor, "name")) != AsciiLower(request.name) ||
        StringOrEmpty(descriptor, "version") != request.version || described != digest ||
        described != AsciiLower(request.packSha256))
        return Fail(message, "The installer pack descriptor does not match the catalog entry or the pack's bytes");
    const Json::Value& publisher = descriptor["publisher"];
    // The null value stands in when publisher is not an object, because JsonCpp cannot look up a
    // member in a string or a number. It then fails the test below, so the later
    // publisher["key_id"] is reached only with an object.
    const Json::Value& certificate = publisher.isObject() ? publisher["certificate"] : Json::Value::nullSingleton();
    if (!certificate.isObject())
        return Fail(message, "The installer pack descriptor has no publisher certificate");
    const std::string keyId = StringOrEmpty(certificate, "key_id");
    if (keyId.empty() || !publisher["key_id"].isString() || publisher["key_id"].asString() != keyId)
        return Fail(message, "The key_id of the installer pack descriptor does not match the certificate");
    PublicKey publisherKey;
    std::string certificateMessage;
    // The certificate travels inside the descriptor it is meant to support, so it counts for
    // nothing until one of the roots confirms it. Only then does publisherKey hold a usable key.
    if (!VerifyCertificateWithRoots(certificate, roots, now, publisherKey, certificateMessage))
        return Fail(message, "The installer pack's publisher certificate does not verify: " + certificateMessage);
    std::string canonical;
    // Works on the parsed value, so the descriptor may be written anew with other spacing, as
    // ReadPackRequest does, without spoiling the signature. The signature itself comes from the
    // request, not from the descriptor.
    if (!CanonicalSigningBytes(descriptor, canonical))
        return Fail(message, "The installer pack descriptor holds a value of an unsupported type");
    Signature signature;
    if (!DecodeSignatureText(request.signature, signature))
        return Fail(message, "The installer pack signature is not 64 bytes in base64url");
    // The descriptor's pack_sha256 already equals the digest of the file, so a match here extends
    // the publisher's signature to the pack's bytes.
    if (!Ed25519VerifyDetached(publisherKey, reinterpret_cast<const uint8_t*>(canonical.data()), canonical.size(),
                               signature))
        return Fail(message, "The installer pack signature does not match");
    PluginLog("[plugin] installer pack signature verified: " + request.name);
    return true;
}

// Reads the id without testing signature or certificate, so the answer is a claim and not a proof.
// The lookups go through a non-const value and may add a null member, which does no harm to this
// local copy but would matter to one about to be signed or verified.
std::string PackPublisherKeyId(const std::string& descriptorText) {
    Json::Value descriptor;
    std::string error;
    if (!ParseSignedJson(descriptorText, descriptor, error) || !descriptor.isObject() ||
        !descriptor["publisher"].isObject())
        return {};
    return StringOrEmpty(descriptor["publisher"], "key_id");
}

bool ReadPackRequest(const std::filesystem::path& requestFile, PackRequest& request, std::filesystem::path& pack,
                     std::string& message) {
    message.clear();
    std::string text;
    switch (ReadWholeFile(requestFile, kRequestLimit, text)) {
    case ReadResult::Unreadable: return Fail(message, "Cannot read the request file");
    case ReadResult::TooLarge: return Fail(message, "The request file is empty or too large");
    case ReadResult::Ok:
        if (text.empty())
            return Fail(message, "The request file is empty or too large");
        break;
    }
    Json::Value parsed;
    std::string error;
    if (!ParseSignedJson(text, parsed, error) || !parsed.isObject())
        return Fail(message, "The request is not valid JSON");
    const Json::Value& root = parsed;
    // The fields are filled by position, so this list must follow the order of declaration in
    // PackRequest. The trailing {} is the descriptor, set further down.
    request =
        PackRequest{StringOrEmpty(root, "name"), StringOrEmpty(root, "version"),   StringOrEmpty(root, "pack_sha256"),
                    StringOrEmpty(root, "alg"),  StringOrEmpty(root, "signature"), {}};
    const Json::Value& descriptor = root["descriptor"];
    if (!descriptor.isObject())
        return Fail(message, "The request has no descriptor");
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    request.descriptor = Json::writeString(writer, descriptor);
    // With the digest taken from the descriptor, the request's comparison in VerifyPluginPack
    // holds by itself, and the check rests on the descriptor against the file.
    if (request.packSha256.empty())
        request.packSha256 = StringOrEmpty(descriptor, "pack_sha256");
    // A relative path is resolved against the current directory of the process, not against the
    // folder of the request file.
    pack = StringOrEmpty(root, "pack");
    if (pack.empty())
        return Fail(message, "The request has no pack");
    return true;
}

bool RunPluginPackVerify(const std::filesystem::path& requestFile, const std::vector<RootKey>& roots, int64_t now,
                         std::string& message) {
    PackRequest request;
    std::filesystem::path pack;
    // The && keeps VerifyPluginPack from running on a half-filled request; message then still
    // holds the reason from the reading.
    return ReadPackRequest(requestFile, request, pack, message) && VerifyPluginPack(request, pack, roots, now, message);
}

int RunPluginPackVerifyJob(const std::filesystem::path& requestFile) {
    std::string message;
    const bool verified = RunPluginPackVerify(requestFile, PlatformRootKeys(), CurrentCertificateTime(), message);
    // On success message is empty, so the line for req.json reads "[plugin] packverify OK /
    // [req.json]" with two spaces after the slash. A program that parses the line must allow for
    // that.
    const std::string line = std::string("[plugin] packverify ") + (verified ? "OK" : "FAIL") + " / " + message + " [" +
                             requestFile.string() + "]";
    PluginLog(line);
    std::printf("%s\n", line.c_str());
    // Output to a pipe or a file is buffered in blocks; the flush hands the line over now and not
    // at exit.
    std::fflush(stdout);
    return verified ? 0 : 1;
}

}  // namespace plugins
