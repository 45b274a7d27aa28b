#include "plugins/PublisherCertificate.h"
#include "plugins/CheckHelpers.h"

#include <optional>

#include "plugins/CanonicalJson.h"
#include "plugins/CertificateTime.h"

namespace plugins {

namespace {

bool IsString(const Json::Value& object, const char* name) {
    return object.isMember(name) && object[name].isString();
}

}  // namespace

bool VerifyPublisherCertificate(const Json::Value& certificate, const PublicKey& rootKey, int64_t now,
                                std::string& message, PublicKey& publisherKey) {
    message.clear();
    if (!certificate.isObject())
        return Fail(message, "证书不是对象");
    if (!IsString(certificate, "signature_alg") || certificate["signature_alg"].asString() != "ed25519")
        return Fail(message, "证书 signature_alg 不是 ed25519");
    if (!IsString(certificate, "scope") || certificate["scope"].asString() != "plugin-manifest")
        return Fail(message, "证书 scope 不是 plugin-manifest");
    const Json::Value& serial = certificate["serial"];
    if (!serial.isNumeric() || serial.asDouble() <= 0)
        return Fail(message, "证书 serial 不合法");
    if (!IsString(certificate, "not_before") || !IsString(certificate, "not_after"))
        return Fail(message, "证书时间字段缺失");
    const std::optional<int64_t> notBefore = ParseCertificateTime(certificate["not_before"].asString());
    const std::optional<int64_t> notAfter = ParseCertificateTime(certificate["not_after"].asString());
    if (!notBefore || !notAfter)
        return Fail(message, "证书时间格式不对（应为 YYYY-MM-DDTHH:MM:SS.mmmZ）");
    if (now < *notBefore)
        return Fail(message, "证书尚未生效");
    if (*notAfter < now)
        return Fail(message, "证书已过期");
    if (!IsString(certificate, "key_id") || !IsString(certificate, "public_key"))
        return Fail(message, "证书 key_id/public_key 缺失");
    PublicKey certified;
    if (!DecodeKeyText(certificate["public_key"].asString(), certified))
        return Fail(message, "证书公钥不是 32 字节 base64url");
    if (PublisherKeyId(certified) != certificate["key_id"].asString())
        return Fail(message, "证书 key_id 与 public_key 不符");
    std::string canonical;
    if (!CanonicalSigningBytes(certificate, canonical))
        return Fail(message, "证书里有不支持的字段类型");
    Signature signature;
    if (!IsString(certificate, "signature") || !DecodeSignatureText(certificate["signature"].asString(), signature))
        return Fail(message, "证书 signature 不是 64 字节 base64url");
    if (!Ed25519VerifyDetached(rootKey, reinterpret_cast<const uint8_t*>(canonical.data()), canonical.size(),
                               signature))
        return Fail(message, "证书签名与根公钥不匹配");
    publisherKey = certified;
    return true;
}

bool VerifyCertificateWithRoots(const Json::Value& certificate, const std::vector<RootKey>& roots, int64_t now,
                                PublicKey& publisherKey, std::string& message) {
    message.clear();
    for (const RootKey& root : roots) {
        PublicKey rootKey;
        if (!DecodeKeyText(root.publicKey, rootKey))
            continue;
        std::string ignored;
        if (VerifyPublisherCertificate(certificate, rootKey, now, ignored, publisherKey))
            return true;
    }
    return Fail(message, "没有可用的平台根公钥，或证书与所有根公钥都不匹配");
}

bool VerifySignatureWithRoots(const uint8_t* message, size_t length, const Signature& signature,
                              const std::vector<RootKey>& roots, std::string& error) {
    error.clear();
    if (message == nullptr && length > 0)
        return Fail(error, "没有可用的平台根公钥，或签名与所有根公钥都不匹配");
    for (const RootKey& root : roots) {
        PublicKey rootKey;
        if (DecodeKeyText(root.publicKey, rootKey) && Ed25519VerifyDetached(rootKey, message, length, signature))
            return true;
    }
    return Fail(error, "没有可用的平台根公钥，或签名与所有根公钥都不匹配");
}

}  // namespace plugins
