// plugin.json: the signed manifest of one plugin, its check and its unchecked reading.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "plugins/Ed25519.h"

namespace plugins {

// A manifest larger than this is refused.
constexpr size_t kManifestSizeLimit = 1048576;

struct PluginPackageFile {
    std::string path;    // package path as written, "/"-separated
    std::string sha256;  // 64 lowercase hex digits once verified
    int64_t size = 0;
};

// The parsed plugin.json; every text is UTF-8 as found in the JSON.
struct PluginManifest {
    std::string id;
    std::string version;
    std::string pluginClass;  // "A" in-process, "B" task program
    std::string minOs;
    std::string minHostVersion;
    std::string publisherId;
    std::string publisherKeyId;
    std::string publisherPublicKey;
    std::string buildSignature;  // the build an in-process plugin was made for
    std::vector<std::string> permissions;
    std::string settingsSchema;  // compact JSON in the manifest's member order, empty when absent
    std::string entryDll;
    std::string entryExe;
    std::vector<PluginPackageFile> files;

    // The package path of the entry file of the manifest's class.
    const std::string& EntryPath() const { return pluginClass == "B" ? entryExe : entryDll; }
};

// Where a trusted publisher key was found.
enum class TrustSource { None, Platform, Machine, User };

// Answers the trusted key of a key id, with where it was found; None when it is not trusted.
using TrustLookupFn = std::function<TrustSource(const std::string& keyId, PublicKey& key)>;
// Answers whether a certificate object is valid under a platform root; fills the certified
// key, or a message when it is not valid.
using CertificateVerifierFn = std::function<bool(const Json::Value& certificate, PublicKey& key, std::string& message)>;

// A plugin id: 1 to 64 ASCII letters, digits, "_" or "-".
bool IsValidPluginId(const std::string& id);

// Checks the manifest text of the plugin in the folder named folderName: its form, its
// publisher's trust (a certificate, else the trust lookup) and its signature, and that its
// id is a valid plugin id equal to the folder name. Fills manifest as the checks pass.
bool VerifyManifestText(const std::string& text, const std::string& folderName, const TrustLookupFn& trustLookup,
                        const CertificateVerifierFn& certificateVerifier, PluginManifest& manifest,
                        std::string& message, TrustSource* source = nullptr);

// VerifyManifestText of <folder>/plugin.json.
bool ManifestVerifier(const std::filesystem::path& folder, const TrustLookupFn& trustLookup,
                      const CertificateVerifierFn& certificateVerifier, PluginManifest& manifest, std::string& message,
                      TrustSource* source = nullptr);

// Reads <folder>/plugin.json for lists and displays: its form only, no signature, trust,
// id or digest check.
bool ReadManifest(const std::filesystem::path& folder, PluginManifest& manifest, std::string& message);

}  // namespace plugins
