/*
 * Makes signed documents for the plugin tests: manifests, whole packages, catalogs, revocation
 * lists and certificates. Each builder fills a JSON value and signs it last with a TestKey, whose
 * key pair follows from a small seed and is therefore the same on every run. Sign covers the
 * canonical bytes of a document and puts the signature inside it, while a catalog has its exact
 * text signed and carried in an envelope. Files must be on disk before a manifest is made, because
 * their digests are read from there. A setup step that fails stops the process.
 */
#include "test_signer.h"

#include <sodium.h>

#include <cstdlib>
#include <utility>

#include <json/writer.h>

#include "plugins/CanonicalJson.h"
#include "plugins/CertificateTime.h"
#include "plugins/FileDigest.h"
#include "support/test_env.h"

namespace plugins_test {

// A fixed moment, so tests do not age. It lies one day after the issue time in CatalogBody and a
// day and half a second before its expiry.
int64_t Now() { return *plugins::ParseCertificateTime("2026-06-01T00:00:00.000Z"); }

std::string OneLineText(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    // An empty indentation makes the writer put everything on one line, without line breaks.
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

TestKey::TestKey(uint8_t seed) {
    // A negative value is the only failure; libsodium returns 1 when it was already initialised,
    // which happens from the second key on.
    if (sodium_init() < 0)
        std::abort();
    unsigned char seedBytes[crypto_sign_SEEDBYTES];
    // Seed 1 gives the bytes 1, 2, 3 and so on; the cast lets values above 255 wrap around.
    for (size_t i = 0; i < sizeof seedBytes; ++i)
        seedBytes[i] = static_cast<unsigned char>(seed + i);
    crypto_sign_seed_keypair(publicKey_.data(), secretKey_, seedBytes);
}

std::string TestKey::PublicKeyText() const { return Base64Url(publicKey_.data(), publicKey_.size()); }

std::string TestKey::KeyId() const { return plugins::PublisherKeyId(publicKey_); }

std::vector<plugins::RootKey> TestKey::AsRoots() const { return {{KeyId(), PublicKeyText()}}; }

std::string TestKey::SignBytes(const std::string& bytes) const {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         secretKey_);
    return Base64Url(signature, sizeof signature);
}

// The bytes are taken before the two signature members are added, so every other member must
// already be in place when this is called.
void TestKey::Sign(Json::Value& document) const {
    std::string canonical;
    if (!plugins::CanonicalSigningBytes(document, canonical))
        std::abort();
    document["signature_alg"] = "ed25519";
    document["signature"] = SignBytes(canonical);
}

std::string Base64Url(const uint8_t* bytes, size_t count) {
    // The length from libsodium includes the closing zero byte: 32 bytes need 43 characters, so 44
    // are reserved and the text is then cut at the zero.
    std::string text(sodium_base64_ENCODED_LEN(count, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, count, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    text.resize(text.find('\0'));
    return text;
}

// The manifest is taken by value, so the caller's copy stays unsigned. Paths are relative to the
// folder and are written in the same form.
void WriteSignedManifest(const std::filesystem::path& folder, const TestKey& publisher, Json::Value manifest,
                         const std::vector<std::string>& files) {
    manifest["publisher"]["key_id"] = publisher.KeyId();
    for (const std::string& path : files) {
        Json::Value file(Json::objectValue);
        file["path"] = path;
        file["sha256"] = plugins::FileSha256Hex(folder / path);
        manifest["files"].append(file);
    }
    publisher.Sign(manifest);
    pelcaro_test::WriteFile(folder / "plugin.json", Json::writeString(Json::StreamWriterBuilder(), manifest));
}

std::filesystem::path MakeSignedPackage(const std::filesystem::path& parent, const std::string& folderName,
                                        const TestKey& publisher, const std::function<void(Json::Value&)>& edit) {
    const std::filesystem::path folder = parent / folderName;
    for (const auto& [path, bytes] : {std::pair{"bin/sample.so", "library bytes"}, {"docs/readme.txt", "read me"}}) {
        std::filesystem::create_directories((folder / path).parent_path());
        pelcaro_test::WriteFile(folder / path, bytes);
    }
    Json::Value m(Json::objectValue);
    m["id"] = "sample-plugin";
    m["class"] = "A";
    m["publisher"]["key_id"] = publisher.KeyId();
    m["entry"]["dll"] = "bin/sample.so";
    for (const char* path : {"bin/sample.so", "docs/readme.txt"}) {
        Json::Value file(Json::objectValue);
        file["path"] = path;
        file["sha256"] = plugins::FileSha256Hex(folder / path);
        m["files"].append(file);
    }
    // The edit runs after the digests and before the signature, so a test can get a manifest with
    // wrong content whose signature is still valid.
    if (edit)
        edit(m);
    publisher.Sign(m);
    pelcaro_test::WriteFile(folder / "plugin.json", Json::writeString(Json::StreamWriterBuilder(), m));
    return folder;
}

plugins::PluginCheckSetting TrustingCheckSetting(const std::filesystem::path& stateFolder, const TestKey& root,
                                                 const TestKey& publisher) {
    plugins::PluginCheckSetting setting;
    setting.stateFolder = stateFolder;
    setting.roots = root.AsRoots();
    setting.hostVersion = "1.0.0.0001";
    // Nothing here creates this file, so the publisher's trust comes from the user's list alone,
    // to which it is added below.
    setting.machineTrust = plugins::TrustStoreFile{stateFolder / "no-machine-list.json"};
    setting.userTrust = plugins::TrustStoreFile{stateFolder / "trusted-publishers.json"};
    std::string message;
    if (!plugins::AddUserPublisher(setting.userTrust, publisher.KeyId(), publisher.PublicKeyText(), "", message))
        std::abort();
    return setting;
}

Json::Value CatalogBody(const Json::Value& plugins) {
    Json::Value body(Json::objectValue);
    body["kind"] = "plugin-catalog";
    body["version"] = 1;
    body["issued_at"] = "2026-05-31T00:00:00Z";
    body["expires_at"] = "2026-06-02T00:00:00.5Z";
    body["plugins"] = plugins;
    return body;
}

std::string SignedCatalog(const Json::Value& body, const TestKey& signer, const Json::Value& certificate) {
    const std::string bytes = OneLineText(body);
    Json::Value envelope(Json::objectValue);
    envelope["signature_alg"] = "ed25519";
    envelope["signature"] = signer.SignBytes(bytes);
    envelope["certificate"] = certificate;
    // The envelope carries the same bytes that were signed, so a reader can check them without
    // writing the JSON again and risking a different text.
    envelope["catalog_bytes"] = Base64Url(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return OneLineText(envelope);
}

std::string SignedRevocationList(const TestKey& root, const std::string& id) {
    Json::Value list(Json::objectValue);
    list["sequence"] = 1;
    Json::Value entry(Json::objectValue);
    entry["id"] = id;
    entry["reason"] = "leaks documents";
    list["revoked"].append(entry);
    root.Sign(list);
    return Json::writeString(Json::StreamWriterBuilder(), list);
}

// The root signs the publisher's key together with its validity period. The times are passed as
// text and not checked here, so a test can make an expired certificate.
Json::Value MakeCertificate(const TestKey& root, const TestKey& publisher, const std::string& notBefore,
                            const std::string& notAfter) {
    Json::Value certificate(Json::objectValue);
    certificate["scope"] = "plugin-manifest";
    certificate["serial"] = 1;
    certificate["not_before"] = notBefore;
    certificate["not_after"] = notAfter;
    certificate["key_id"] = publisher.KeyId();
    certificate["public_key"] = publisher.PublicKeyText();
    root.Sign(certificate);
    return certificate;
}

}  // namespace plugins_test
