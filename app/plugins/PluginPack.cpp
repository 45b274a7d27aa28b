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

namespace plugins {

namespace {

constexpr size_t kRequestLimit = 1048576;

}  // namespace

bool VerifyPluginPack(const PackRequest& request, const std::filesystem::path& pack, const std::vector<RootKey>& roots,
                      int64_t now, std::string& message) {
    message.clear();
    const std::string alg = AsciiLower(request.signatureAlg);
    if (alg.empty() || alg == "none")
        return Fail(message, "安装包没有发布者签名（正式构建拒绝执行）");
    if (alg != "ed25519" || request.signature.empty() || request.descriptor.empty())
        return Fail(message, "安装包签名字段不完整");
    const std::string digest = FileSha256Hex(pack);
    if (digest.empty())
        return Fail(message, "读不了安装包");
    Json::Value parsed;
    std::string error;
    if (!ParseSignedJson(request.descriptor, parsed, error) || !parsed.isObject())
        return Fail(message, "安装包描述符不是合法 JSON");
    const Json::Value& descriptor = parsed;
    const std::string described = AsciiLower(StringOrEmpty(descriptor, "pack_sha256"));
    if (AsciiLower(StringOrEmpty(descriptor, "name")) != AsciiLower(request.name) ||
        StringOrEmpty(descriptor, "version") != request.version || described != digest ||
        described != AsciiLower(request.packSha256))
        return Fail(message, "安装包描述符与目录/实际字节不一致");
    const Json::Value& publisher = descriptor["publisher"];
    const Json::Value& certificate = publisher.isObject() ? publisher["certificate"] : Json::Value::nullSingleton();
    if (!certificate.isObject())
        return Fail(message, "安装包描述符没有发布证书");
    const std::string keyId = StringOrEmpty(certificate, "key_id");
    if (keyId.empty() || !publisher["key_id"].isString() || publisher["key_id"].asString() != keyId)
        return Fail(message, "安装包描述符的 key_id 与证书不一致");
    PublicKey publisherKey;
    std::string certificateMessage;
    if (!VerifyCertificateWithRoots(certificate, roots, now, publisherKey, certificateMessage))
        return Fail(message, "安装包发布证书验不过：" + certificateMessage);
    std::string canonical;
    if (!CanonicalSigningBytes(descriptor, canonical))
        return Fail(message, "安装包描述符里有不支持的字段类型");
    Signature signature;
    if (!DecodeSignatureText(request.signature, signature))
        return Fail(message, "安装包签名不是 64 字节 base64url");
    if (!Ed25519VerifyDetached(publisherKey, reinterpret_cast<const uint8_t*>(canonical.data()), canonical.size(),
                               signature))
        return Fail(message, "安装包签名不匹配");
    PluginLog("[plugin] 安装包签名校验通过：" + request.name);
    return true;
}

bool RunPluginPackVerify(const std::filesystem::path& requestFile, const std::vector<RootKey>& roots, int64_t now,
                         std::string& message) {
    message.clear();
    std::string text;
    switch (ReadWholeFile(requestFile, kRequestLimit, text)) {
    case ReadResult::Unreadable:
        return Fail(message, "读不了请求文件");
    case ReadResult::TooLarge:
        return Fail(message, "请求文件为空或过大");
    case ReadResult::Ok:
        if (text.empty())
            return Fail(message, "请求文件为空或过大");
        break;
    }
    Json::Value parsed;
    std::string error;
    if (!ParseSignedJson(text, parsed, error) || !parsed.isObject())
        return Fail(message, "请求不是合法 JSON");
    const Json::Value& root = parsed;
    PackRequest request{StringOrEmpty(root, "name"),      StringOrEmpty(root, "version"),
                        StringOrEmpty(root, "pack_sha256"), StringOrEmpty(root, "alg"),
                        StringOrEmpty(root, "signature"),   {}};
    const Json::Value& descriptor = root["descriptor"];
    if (!descriptor.isObject())
        return Fail(message, "请求缺少 descriptor");
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    request.descriptor = Json::writeString(writer, descriptor);
    if (request.packSha256.empty())
        request.packSha256 = StringOrEmpty(descriptor, "pack_sha256");
    const std::string pack = StringOrEmpty(root, "pack");
    if (pack.empty())
        return Fail(message, "请求缺少 pack");
    return VerifyPluginPack(request, pack, roots, now, message);
}

int RunPluginPackVerifyJob(const std::filesystem::path& requestFile) {
    std::string message;
    const bool verified = RunPluginPackVerify(requestFile, PlatformRootKeys(), CurrentCertificateTime(), message);
    const std::string line = std::string("[plugin] packverify ") + (verified ? "OK" : "FAIL") + " / " + message +
                             " [" + requestFile.string() + "]";
    PluginLog(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return verified ? 0 : 1;
}

}  // namespace plugins
