/*
 * Checks a picked folder in steps that build on each other: plugin.json is read and parsed, the
 * declared key is matched to its id, the signature is verified with that key, and then the files
 * are compared with the manifest. The first failing step sets the message and ends the check.
 */
#include "plugins/LocalImport.h"
#include "plugins/CheckHelpers.h"

#include "plugins/CanonicalJson.h"
#include "plugins/PackageCheck.h"
#include "plugins/PluginFiles.h"
#include "plugins/PublisherTrustStore.h"

namespace plugins {

bool CheckLocalImport(const std::filesystem::path& folder, PluginManifest& manifest, std::string& message) {
    manifest = PluginManifest();
    message.clear();
    std::string text;
    switch (ReadWholeFile(folder / "plugin.json", kManifestSizeLimit, text)) {
    case ReadResult::Unreadable: return Fail(message, "plugin.json cannot be read");
    case ReadResult::TooLarge: return Fail(message, "plugin.json is empty or too large");
    case ReadResult::Ok:
        // An empty file reads as Ok, so it needs its own test.
        if (text.empty())
            return Fail(message, "plugin.json is empty or too large");
        break;
    }
    Json::Value parsed;
    std::string error;
    if (!ParseSignedJson(text, parsed, error) || !parsed.isObject())
        return Fail(message, "plugin.json is not valid JSON");
    // The const cast selects the operator[] that inserts nothing; a missing publisher comes back
    // as null and fails isObject.
    const Json::Value& publisher = static_cast<const Json::Value&>(parsed)["publisher"];
    if (!publisher.isObject())
        return Fail(message, "publisher is missing");
    if (publisher.isMember("certificate"))
        return Fail(message,
                    "This package is signed by the platform; install it from the platform instead of importing it");
    if (!publisher["key_id"].isString() || !publisher["public_key"].isString())
        return Fail(message, "publisher.key_id or publisher.public_key is missing");
    const std::string keyId = publisher["key_id"].asString();
    PublicKey declared;
    if (!DecodeKeyText(publisher["public_key"].asString(), declared))
        return Fail(message, "publisher.public_key is not 32 bytes in base64url");
    // The id is recomputed from the key bytes, so a manifest cannot pair one publisher's id with
    // another key.
    if (PublisherKeyId(declared) != keyId)
        return Fail(message, "key_id does not match the public key");
    // The signature is checked against the key the manifest itself declares.
    const TrustLookupFn pinned = [&keyId, &declared](const std::string& asked, PublicKey& key) {
        // Any other id gets None, so this lookup vouches for the declared key alone.
        if (asked != keyId)
            return TrustSource::None;
        key = declared;
        return TrustSource::User;
    };
    if (!ManifestVerifier(folder, pinned, nullptr, manifest, message))
        return false;
    // These checks come after the signature because they rely on the file list in the manifest.
    return CheckPackageFiles(folder, manifest, message) && CheckPackageTree(folder, manifest, message);
}

}  // namespace plugins
