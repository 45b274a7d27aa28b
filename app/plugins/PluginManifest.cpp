/*
 * Turns a plugin folder's plugin.json into a PluginManifest, by a checked path and an unchecked
 * one that share the helpers below. On the checked path ManifestVerifier reads the file and
 * VerifyManifestText parses it, settles which publisher key to use, tests the signature with that
 * key, and then copies and checks the members. ReadManifest goes from the parsed text to the
 * members directly, without key, signature, id or digest checks, so its result proves nothing
 * about who wrote the file. Both paths reset the manifest first and may leave it partly filled on
 * failure, so callers must go by the returned bool, not by the members.
 */
#include "plugins/PluginManifest.h"
#include "plugins/CheckHelpers.h"

#include <cstring>

#include "plugins/CanonicalJson.h"
#include "plugins/PluginFiles.h"
#include "plugins/PluginFolders.h"
#include "plugins/WrittenOrderJson.h"

namespace plugins {

namespace {

const char kManifestName[] = "plugin.json";

// Answers 0 when the size is missing, not an integer or outside int64_t, so 0 does not prove an
// empty file. The callers check that file is an object first, since JsonCpp cannot look up a
// member by name in a string or a number.
int64_t SizeOf(const Json::Value& file) {
    const Json::Value& size = file["size"];
    return size.isInt64() ? size.asInt64() : 0;
}

// The members read alike by the check and by the unchecked reading.
void ReadDescriptiveMembers(const Json::Value& root, PluginManifest& manifest) {
    manifest.version = StringOrEmpty(root, "version");
    manifest.pluginClass = StringOrEmpty(root, "class");
    manifest.minOs = StringOrEmpty(root, "min_os");
    manifest.minHostVersion = StringOrEmpty(root, "min_host_version");
    manifest.buildSignature = StringOrEmpty(root, "build_signature");
    const Json::Value& publisher = root["publisher"];
    // Without this test a publisher written as a string would make the lookups below fail inside
    // JsonCpp. The unchecked reading gets here without any earlier check of the publisher, and
    // then leaves the three fields empty.
    if (publisher.isObject()) {
        manifest.publisherId = StringOrEmpty(publisher, "id");
        manifest.publisherKeyId = StringOrEmpty(publisher, "key_id");
        manifest.publisherPublicKey = StringOrEmpty(publisher, "public_key");
    }
    const Json::Value& permissions = root["permissions"];
    if (permissions.isArray()) {
        for (const Json::Value& permission : permissions) {
            // Elements of other types are dropped without failing the manifest: ["net", 5] gives
            // one permission, "net". The list is appended to, so it relies on the callers having
            // reset manifest.
            if (permission.isString())
                manifest.permissions.push_back(permission.asString());
        }
    }
}

// An absent or null schema is accepted and leaves settingsSchema empty; a value of another type
// than object fails the whole manifest on both reading paths.
bool ReadSettingsSchema(const Json::Value& root, PluginManifest& manifest, std::string& message) {
    if (!root.isMember("settings_schema") || root["settings_schema"].isNull())
        return true;
    if (!root["settings_schema"].isObject())
        return Fail(message, "settings_schema is not an object");
    // The form shows the fields in the order the plugin lists them.
    manifest.settingsSchema = CompactJsonInWrittenOrder(root["settings_schema"]);
    return true;
}

// Finds the publisher's trusted key: a valid platform certificate first, else the trust
// lookup. A certificate that verifies but names another key id is refused outright.
bool FindTrustedKey(const Json::Value& publisher, const std::string& keyId, const TrustLookupFn& trustLookup,
                    const CertificateVerifierFn& certificateVerifier, PublicKey& key, TrustSource& source,
                    std::string& message) {
    // A certificate that does not verify is not final: the trust lookup still gets its turn, and
    // the reason is kept in certificateMessage for the case that the lookup finds nothing either.
    const Json::Value& certificate = publisher["certificate"];
    std::string certificateMessage;
    if (certificate.isObject()) {
        // An empty std::function throws when called, so both callbacks are tested before use. With
        // a certificate but no verifier, the general text below stands in for the reason.
        if (certificateVerifier && certificateVerifier(certificate, key, certificateMessage)) {
            // The verifier has filled key by now. Accepting it under a different id would credit
            // the certified key to a publisher the certificate does not name.
            if (StringOrEmpty(certificate, "key_id") != keyId || !certificate["key_id"].isString())
                return Fail(message, "publisher.key_id does not match the publisher certificate");
            source = TrustSource::Platform;
            return true;
        }
        if (certificateMessage.empty())
            certificateMessage = "the platform certificate does not verify";
    }
    // Without a lookup function the source is None, so a manifest with neither a valid certificate
    // nor a lookup is refused.
    source = trustLookup ? trustLookup(keyId, key) : TrustSource::None;
    if (source != TrustSource::None)
        return true;
    std::string text = "Untrusted publisher (" + keyId + ")";
    if (!certificateMessage.empty())
        text += "; platform certificate: " + certificateMessage;
    return Fail(message, text);
}

// The caller supplies the texts for an unreadable and for an empty file, which lets
// ManifestVerifier tell them apart while ReadManifest reports both alike. An empty file is read
// successfully, hence the separate test at the end.
bool ReadManifestBytes(const std::filesystem::path& folder, std::string& text, std::string& message,
                       const char* unreadable, const char* empty) {
    switch (ReadWholeFile(folder / kManifestName, kManifestSizeLimit, text)) {
    case ReadResult::Unreadable: return Fail(message, unreadable);
    case ReadResult::TooLarge: return Fail(message, "plugin.json is too large");
    case ReadResult::Ok: break;
    }
    return text.empty() ? Fail(message, empty) : true;
}

bool ParseManifest(const std::string& text, Json::Value& root, std::string& message) {
    std::string error;
    if (!ParseSignedJson(text, root, error))
        return Fail(message, "plugin.json is not valid JSON: " + error);
    // A top-level array or string can be valid JSON too. Both callers look up members by name
    // right after this, which JsonCpp allows on an object but not on those.
    if (!root.isObject())
        return Fail(message, "plugin.json is not a JSON object");
    return true;
}

}  // namespace

// Works on bytes with explicit ASCII ranges, so the result does not depend on the locale and bytes
// of non-ASCII letters are refused. Dots and slashes are refused too, which keeps "..", "a.b" and
// "a/b" from becoming folder names. An id of 64 characters passes, one of 65 does not.
bool IsValidPluginId(const std::string& id) {
    if (id.empty() || id.size() > 64)
        return false;
    for (const char c : id) {
        const bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

// The order of the steps matters: the key is settled first, the signature is tested with it, and
// only then are members copied into manifest. A failure after that point, such as an unknown
// class, leaves the members read so far in place, while *source is still None.
bool VerifyManifestText(const std::string& text, const std::string& folderName, const TrustLookupFn& trustLookup,
                        const CertificateVerifierFn& certificateVerifier, PluginManifest& manifest,
                        std::string& message, TrustSource* source) {
    manifest = PluginManifest();
    message.clear();
    if (source != nullptr)
        *source = TrustSource::None;
    if (text.empty())
        return Fail(message, "plugin.json is empty");
    // The text need not come from ReadManifestBytes, so the limit is applied here as well: 1048576
    // bytes pass, one more is refused.
    if (text.size() > kManifestSizeLimit)
        return Fail(message, "plugin.json is too large");
    Json::Value parsed;
    if (!ParseManifest(text, parsed, message))
        return false;
    // Read through a const reference only: a lookup must never add a member to what is signed.
    const Json::Value& root = parsed;
    // The comparison is exact, so "Ed25519" with a capital letter is refused too.
    if (!root["signature_alg"].isString() || root["signature_alg"].asString() != "ed25519")
        return Fail(message,
                    "signature_alg is not ed25519 (an unknown algorithm is refused, never treated as unsigned)");
    if (StringOrEmpty(root, "signature").empty())
        return Fail(message, "signature is empty");
    const Json::Value& publisher = root["publisher"];
    if (!publisher.isObject())
        return Fail(message, "publisher is missing");
    const std::string keyId = StringOrEmpty(publisher, "key_id");
    if (keyId.empty())
        return Fail(message, "publisher.key_id is empty");

    PublicKey trusted{};
    TrustSource found = TrustSource::None;
    if (!FindTrustedKey(publisher, keyId, trustLookup, certificateVerifier, trusted, found, message))
        return false;
    // The member is optional, but once present it must be a string that decodes to the trusted
    // key; even null is refused. It never takes part in the signature test, which uses the trusted
    // key alone.
    if (publisher.isMember("public_key")) {
        PublicKey written;
        if (!publisher["public_key"].isString() || !DecodeKeyText(publisher["public_key"].asString(), written) ||
            written != trusted)
            return Fail(message, "publisher.public_key does not match the trust store");
    }
    // The signature is tested over the canonical bytes of the parsed value, not over the text of
    // the file, so a change to how those bytes are built changes which signatures match.
    std::string canonical;
    if (!CanonicalSigningBytes(root, canonical))
        return Fail(message,
                    "The manifest holds a value of an unsupported type (version 1 supports integer numbers only)");
    Signature signature;
    if (!DecodeSignatureText(root["signature"].asString(), signature))
        return Fail(message, "signature is not 64 bytes in base64url");
    // Up to here the manifest's own members have served only to choose the key and the algorithm.
    // What is copied below comes after a matching signature.
    if (!Ed25519VerifyDetached(trusted, reinterpret_cast<const uint8_t*>(canonical.data()), canonical.size(),
                               signature))
        return Fail(message, "The signature does not match");

    manifest.id = StringOrEmpty(root, "id");
    if (manifest.id.empty())
        return Fail(message, "id is empty");
    if (!IsValidPluginId(manifest.id))
        return Fail(message, "The manifest id is not valid (1 to 64 letters, digits, _ or -)");
    // Ties the signed manifest to its place: one signed for "alpha" is refused in a folder named
    // "beta", though its signature matches. Case counts, so "Alpha" is refused there as well.
    if (manifest.id != folderName)
        return Fail(message, "The manifest id does not match the folder name");

    ReadDescriptiveMembers(root, manifest);
    manifest.publisherKeyId = keyId;
    if (!ReadSettingsSchema(root, manifest, message))
        return false;
    // This must come before the entry is read, because EntryPath answers entryDll for every class
    // other than "B".
    if (manifest.pluginClass != "A" && manifest.pluginClass != "B")
        return Fail(message, "Unknown plugin class (class=" + manifest.pluginClass + ")");
    const Json::Value& entry = root["entry"];
    if (!entry.isObject())
        return Fail(message, "entry is missing");
    // Class "B" reads entry.exe into entryExe, class "A" reads entry.dll into entryDll. entryName
    // carries the same choice into the messages.
    const bool task = manifest.pluginClass == "B";
    const char* entryMember = task ? "exe" : "dll";
    const std::string entryName = std::string("entry.") + entryMember;
    if (!entry[entryMember].isString())
        return Fail(message, entryName + " is missing");
    (task ? manifest.entryExe : manifest.entryDll) = entry[entryMember].asString();
    if (!IsSafeRelativePath(manifest.EntryPath()))
        return Fail(message, entryName + " is not an allowed path");

    const Json::Value& files = root["files"];
    if (!files.isArray() || files.empty())
        return Fail(message, "files is empty");
    bool entryListed = false;
    for (const Json::Value& file : files) {
        if (!file.isObject() || !file["path"].isString() || !file["sha256"].isString())
            return Fail(message, "An entry of files is not valid");
        PluginPackageFile listed{file["path"].asString(), file["sha256"].asString(), SizeOf(file)};
        if (!IsSafeRelativePath(listed.path))
            return Fail(message, "Path in files is not allowed: " + listed.path);
        // Only the form of the digest is checked. Whether the file in the folder has that digest
        // is not tested by this function.
        if (!IsLowerHexDigest(listed.sha256))
            return Fail(message, "sha256 is not valid: " + listed.path);
        // The entry file has to be among the listed files, or the manifest would hold no digest
        // for the code that is started. The paths are compared as written: "bin/a.dll" does not
        // match "bin/A.dll".
        entryListed = entryListed || listed.path == manifest.EntryPath();
        manifest.files.push_back(std::move(listed));
    }
    if (!entryListed)
        return Fail(message, entryName + " is not listed in files");
    // Written last, so a caller that sees another value than None knows that the whole check
    // passed.
    if (source != nullptr)
        *source = found;
    return true;
}

bool ManifestVerifier(const std::filesystem::path& folder, const TrustLookupFn& trustLookup,
                      const CertificateVerifierFn& certificateVerifier, PluginManifest& manifest, std::string& message,
                      TrustSource* source) {
    // Reset here as well, since a file that cannot be read returns before VerifyManifestText would
    // clear the results of an earlier call.
    manifest = PluginManifest();
    if (source != nullptr)
        *source = TrustSource::None;
    std::string text;
    if (!ReadManifestBytes(folder, text, message, "plugin.json is missing or cannot be read", "plugin.json is empty"))
        return false;
    // The last component of the path is the id the manifest must carry. A path that ends in a
    // separator has an empty filename in std::filesystem and so can never match.
    return VerifyManifestText(text, folder.filename().string(), trustLookup, certificateVerifier, manifest, message,
                              source);
}

// Keeps the checks on class, entry and paths, so EntryPath and the listed paths have passed
// IsSafeRelativePath on success. The id is taken as found: it may be empty, malformed or different
// from the folder name.
bool ReadManifest(const std::filesystem::path& folder, PluginManifest& manifest, std::string& message) {
    manifest = PluginManifest();
    message.clear();
    std::string text;
    Json::Value parsed;
    if (!ReadManifestBytes(folder, text, message, "plugin.json cannot be read", "plugin.json cannot be read") ||
        !ParseManifest(text, parsed, message))
        return false;
    const Json::Value& root = parsed;
    manifest.id = StringOrEmpty(root, "id");
    ReadDescriptiveMembers(root, manifest);
    if (!ReadSettingsSchema(root, manifest, message))
        return false;
    if (manifest.pluginClass != "A" && manifest.pluginClass != "B")
        return Fail(message, "Unknown plugin class (class=" + manifest.pluginClass + ")");
    const Json::Value& entry = root["entry"];
    if (!entry.isObject())
        return Fail(message, "entry is missing");
    const bool task = manifest.pluginClass == "B";
    (task ? manifest.entryExe : manifest.entryDll) = StringOrEmpty(entry, task ? "exe" : "dll");
    if (!IsSafeRelativePath(manifest.EntryPath()))
        return Fail(message, task ? "entry.exe is missing or not an allowed path"
                                  : "entry.dll is missing or not an allowed path");
    const Json::Value& files = root["files"];
    if (!files.isArray() || files.empty())
        return Fail(message, "files is empty");
    bool entryListed = false;
    for (const Json::Value& file : files) {
        // More lenient than the check: an element without a path string is skipped and a malformed
        // sha256 is kept as it is. A path that is not allowed still fails the whole reading.
        if (!file.isObject() || !file["path"].isString())
            continue;
        PluginPackageFile listed{file["path"].asString(), StringOrEmpty(file, "sha256"), SizeOf(file)};
        if (!IsSafeRelativePath(listed.path))
            return Fail(message, "Path in files is not allowed: " + listed.path);
        entryListed = entryListed || listed.path == manifest.EntryPath();
        manifest.files.push_back(std::move(listed));
    }
    return entryListed ? true : Fail(message, "entry is not listed in files");
}

}  // namespace plugins
