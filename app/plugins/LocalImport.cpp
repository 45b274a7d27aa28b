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
    case ReadResult::Unreadable:
        return Fail(message, "读不了 plugin.json");
    case ReadResult::TooLarge:
        return Fail(message, "plugin.json 为空或过大");
    case ReadResult::Ok:
        if (text.empty())
            return Fail(message, "plugin.json 为空或过大");
        break;
    }
    Json::Value parsed;
    std::string error;
    if (!ParseSignedJson(text, parsed, error) || !parsed.isObject())
        return Fail(message, "plugin.json 不是合法 JSON");
    const Json::Value& publisher = static_cast<const Json::Value&>(parsed)["publisher"];
    if (!publisher.isObject())
        return Fail(message, "publisher 缺失");
    if (publisher.isMember("certificate"))
        return Fail(message, "这是平台签名的包 —— 请通过平台安装，不走本地导入");
    if (!publisher["key_id"].isString() || !publisher["public_key"].isString())
        return Fail(message, "publisher.key_id / public_key 缺失");
    const std::string keyId = publisher["key_id"].asString();
    PublicKey declared;
    if (!DecodeKeyText(publisher["public_key"].asString(), declared))
        return Fail(message, "publisher.public_key 不是 32 字节 base64url");
    if (PublisherKeyId(declared) != keyId)
        return Fail(message, "key_id 与公钥不一致");
    // The signature is checked against the key the manifest itself declares.
    const TrustLookupFn pinned = [&keyId, &declared](const std::string& asked, PublicKey& key) {
        if (asked != keyId)
            return TrustSource::None;
        key = declared;
        return TrustSource::User;
    };
    if (!ManifestVerifier(folder, pinned, nullptr, manifest, message))
        return false;
    return CheckPackageFiles(folder, manifest, message) && CheckPackageTree(folder, manifest, message);
}

}  // namespace plugins
