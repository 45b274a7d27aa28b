#include "plugins/PluginManifest.h"
#include "plugins/CheckHelpers.h"

#include <cstring>

#include <json/writer.h>

#include "plugins/CanonicalJson.h"
#include "plugins/PluginFiles.h"
#include "plugins/PluginFolders.h"

namespace plugins {

namespace {

const char kManifestName[] = "plugin.json";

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
    if (publisher.isObject()) {
        manifest.publisherId = StringOrEmpty(publisher, "id");
        manifest.publisherKeyId = StringOrEmpty(publisher, "key_id");
        manifest.publisherPublicKey = StringOrEmpty(publisher, "public_key");
    }
    const Json::Value& permissions = root["permissions"];
    if (permissions.isArray()) {
        for (const Json::Value& permission : permissions) {
            if (permission.isString())
                manifest.permissions.push_back(permission.asString());
        }
    }
}

bool ReadSettingsSchema(const Json::Value& root, PluginManifest& manifest, std::string& message) {
    if (!root.isMember("settings_schema") || root["settings_schema"].isNull())
        return true;
    if (!root["settings_schema"].isObject())
        return Fail(message, "settings_schema 不是对象");
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    manifest.settingsSchema = Json::writeString(writer, root["settings_schema"]);
    return true;
}

// Finds the publisher's trusted key: a valid platform certificate first, else the trust
// lookup. A certificate that verifies but names another key id is refused outright.
bool FindTrustedKey(const Json::Value& publisher, const std::string& keyId, const TrustLookupFn& trustLookup,
                    const CertificateVerifierFn& certificateVerifier, PublicKey& key, TrustSource& source,
                    std::string& message) {
    const Json::Value& certificate = publisher["certificate"];
    std::string certificateMessage;
    if (certificate.isObject()) {
        if (certificateVerifier && certificateVerifier(certificate, key, certificateMessage)) {
            if (StringOrEmpty(certificate, "key_id") != keyId || !certificate["key_id"].isString())
                return Fail(message, "publisher.key_id 与发布证书不一致");
            source = TrustSource::Platform;
            return true;
        }
        if (certificateMessage.empty())
            certificateMessage = "平台证书验不过";
    }
    source = trustLookup ? trustLookup(keyId, key) : TrustSource::None;
    if (source != TrustSource::None)
        return true;
    std::string text = "未信任的发布者（" + keyId + "）";
    if (!certificateMessage.empty())
        text += "；平台证书：" + certificateMessage;
    return Fail(message, text);
}

bool ReadManifestBytes(const std::filesystem::path& folder, std::string& text, std::string& message,
                       const char* unreadable, const char* empty) {
    switch (ReadWholeFile(folder / kManifestName, kManifestSizeLimit, text)) {
    case ReadResult::Unreadable:
        return Fail(message, unreadable);
    case ReadResult::TooLarge:
        return Fail(message, "plugin.json 太大");
    case ReadResult::Ok:
        break;
    }
    return text.empty() ? Fail(message, empty) : true;
}

bool ParseManifest(const std::string& text, Json::Value& root, std::string& message) {
    std::string error;
    if (!ParseSignedJson(text, root, error))
        return Fail(message, "plugin.json 不是合法 JSON：" + error);
    if (!root.isObject())
        return Fail(message, "plugin.json 顶层不是对象");
    return true;
}

}  // namespace

bool IsValidPluginId(const std::string& id) {
    if (id.empty() || id.size() > 64)
        return false;
    for (const char c : id) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

bool VerifyManifestText(const std::string& text, const std::string& folderName, const TrustLookupFn& trustLookup,
                        const CertificateVerifierFn& certificateVerifier, PluginManifest& manifest,
                        std::string& message, TrustSource* source) {
    manifest = PluginManifest();
    message.clear();
    if (source != nullptr)
        *source = TrustSource::None;
    if (text.empty())
        return Fail(message, "plugin.json 是空的");
    if (text.size() > kManifestSizeLimit)
        return Fail(message, "plugin.json 太大");
    Json::Value parsed;
    if (!ParseManifest(text, parsed, message))
        return false;
    // Read through a const reference only: a lookup must never add a member to what is signed.
    const Json::Value& root = parsed;
    if (!root["signature_alg"].isString() || root["signature_alg"].asString() != "ed25519")
        return Fail(message, "signature_alg 不是 ed25519（不认识就拒绝，不是当没签）");
    if (StringOrEmpty(root, "signature").empty())
        return Fail(message, "signature 为空");
    const Json::Value& publisher = root["publisher"];
    if (!publisher.isObject())
        return Fail(message, "publisher 缺失");
    const std::string keyId = StringOrEmpty(publisher, "key_id");
    if (keyId.empty())
        return Fail(message, "publisher.key_id 为空");

    PublicKey trusted{};
    TrustSource found = TrustSource::None;
    if (!FindTrustedKey(publisher, keyId, trustLookup, certificateVerifier, trusted, found, message))
        return false;
    if (publisher.isMember("public_key")) {
        PublicKey written;
        if (!publisher["public_key"].isString() || !DecodeKeyText(publisher["public_key"].asString(), written) ||
            written != trusted)
            return Fail(message, "publisher.public_key 与信任库不一致");
    }
    std::string canonical;
    if (!CanonicalSigningBytes(root, canonical))
        return Fail(message, "清单里有不支持的字段类型（v1 只支持整数数值）");
    Signature signature;
    if (!DecodeSignatureText(root["signature"].asString(), signature))
        return Fail(message, "signature 不是 64 字节的 base64url");
    if (!Ed25519VerifyDetached(trusted, reinterpret_cast<const uint8_t*>(canonical.data()), canonical.size(),
                               signature))
        return Fail(message, "签名不匹配");

    manifest.id = StringOrEmpty(root, "id");
    if (manifest.id.empty())
        return Fail(message, "id 为空");
    if (!IsValidPluginId(manifest.id))
        return Fail(message, "清单 id 不合法（只能是 1 到 64 个字母、数字、_ 或 -）");
    if (manifest.id != folderName)
        return Fail(message, "清单 id 与目录名不一致");

    ReadDescriptiveMembers(root, manifest);
    manifest.publisherKeyId = keyId;
    if (!ReadSettingsSchema(root, manifest, message))
        return false;
    if (manifest.pluginClass != "A" && manifest.pluginClass != "B")
        return Fail(message, "未知插件形态（class=" + manifest.pluginClass + "）");
    const Json::Value& entry = root["entry"];
    if (!entry.isObject())
        return Fail(message, "entry 缺失");
    const bool task = manifest.pluginClass == "B";
    const char* entryMember = task ? "exe" : "dll";
    const std::string entryName = std::string("entry.") + entryMember;
    if (!entry[entryMember].isString())
        return Fail(message, entryName + " 缺失");
    (task ? manifest.entryExe : manifest.entryDll) = entry[entryMember].asString();
    if (!IsSafeRelativePath(manifest.EntryPath()))
        return Fail(message, entryName + " 路径不合法");

    const Json::Value& files = root["files"];
    if (!files.isArray() || files.empty())
        return Fail(message, "files 为空");
    bool entryListed = false;
    for (const Json::Value& file : files) {
        if (!file.isObject() || !file["path"].isString() || !file["sha256"].isString())
            return Fail(message, "files 条目不合法");
        PluginPackageFile listed{file["path"].asString(), file["sha256"].asString(), SizeOf(file)};
        if (!IsSafeRelativePath(listed.path))
            return Fail(message, "files 路径不合法：" + listed.path);
        if (!IsLowerHexDigest(listed.sha256))
            return Fail(message, "sha256 不合法：" + listed.path);
        entryListed = entryListed || listed.path == manifest.EntryPath();
        manifest.files.push_back(std::move(listed));
    }
    if (!entryListed)
        return Fail(message, entryName + " 不在 files 里");
    if (source != nullptr)
        *source = found;
    return true;
}

bool ManifestVerifier(const std::filesystem::path& folder, const TrustLookupFn& trustLookup,
                      const CertificateVerifierFn& certificateVerifier, PluginManifest& manifest,
                      std::string& message, TrustSource* source) {
    manifest = PluginManifest();
    if (source != nullptr)
        *source = TrustSource::None;
    std::string text;
    if (!ReadManifestBytes(folder, text, message, "plugin.json 不存在或读不出来", "plugin.json 是空的"))
        return false;
    return VerifyManifestText(text, folder.filename().string(), trustLookup, certificateVerifier, manifest, message,
                              source);
}

bool ReadManifest(const std::filesystem::path& folder, PluginManifest& manifest, std::string& message) {
    manifest = PluginManifest();
    message.clear();
    std::string text;
    Json::Value parsed;
    if (!ReadManifestBytes(folder, text, message, "读不了 plugin.json", "读不了 plugin.json") ||
        !ParseManifest(text, parsed, message))
        return false;
    const Json::Value& root = parsed;
    manifest.id = StringOrEmpty(root, "id");
    ReadDescriptiveMembers(root, manifest);
    if (!ReadSettingsSchema(root, manifest, message))
        return false;
    if (manifest.pluginClass != "A" && manifest.pluginClass != "B")
        return Fail(message, "未知插件形态（class=" + manifest.pluginClass + "）");
    const Json::Value& entry = root["entry"];
    if (!entry.isObject())
        return Fail(message, "entry 缺失");
    const bool task = manifest.pluginClass == "B";
    (task ? manifest.entryExe : manifest.entryDll) = StringOrEmpty(entry, task ? "exe" : "dll");
    if (!IsSafeRelativePath(manifest.EntryPath()))
        return Fail(message, task ? "entry.exe 缺失或路径不合法" : "entry.dll 缺失或路径不合法");
    const Json::Value& files = root["files"];
    if (!files.isArray() || files.empty())
        return Fail(message, "files 为空");
    bool entryListed = false;
    for (const Json::Value& file : files) {
        if (!file.isObject() || !file["path"].isString())
            continue;
        PluginPackageFile listed{file["path"].asString(), StringOrEmpty(file, "sha256"), SizeOf(file)};
        if (!IsSafeRelativePath(listed.path))
            return Fail(message, "files 路径不合法：" + listed.path);
        entryListed = entryListed || listed.path == manifest.EntryPath();
        manifest.files.push_back(std::move(listed));
    }
    return entryListed ? true : Fail(message, "entry 不在 files 里");
}

}  // namespace plugins
