// The manifest check: trust through a certificate or the trust lookup, the signature over
// the canonical form, the id against the folder, and the package paths; and the unchecked
// reading used for lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <json/writer.h>

#include "plugins/CanonicalJson.h"
#include "plugins/PluginManifest.h"
#include "support/test_env.h"
#include "test_signer.h"

namespace {

using plugins::TrustSource;
using plugins_test::MakeCertificate;
using plugins_test::Now;
using plugins_test::TestKey;

// Builds manifests in memory, signs them with fixed test keys and compares the verdict, the
// message and the trust source with a table of cases. BaseManifest gives a valid but unsigned
// manifest; SignedText changes and signs it, and Text turns it into the JSON the verifier reads.
// Trust comes from two replaceable callbacks, one standing for the trust store and one for
// platform certificates. The last tests use real folders, for the size limit and for ReadManifest,
// which needs no signature.
const char kFolder[] = "sample-plugin";
// A well-formed digest of 64 lower-case hex digits that belongs to no file. The manifest check
// works on the text alone, so no such file has to exist.
const std::string kDigest(64, 'a');

// The three keys are made once, on first use, and then shared, so key ids and signatures agree
// wherever they are compared. This one signs certificates, Publisher signs the manifests, and
// Stranger is a key that the trust lookup does not know.
const TestKey& Root() {
    static const TestKey key(1);
    return key;
}
const TestKey& Publisher() {
    static const TestKey key(2);
    return key;
}
const TestKey& Stranger() {
    static const TestKey key(3);
    return key;
}

// Returns a fresh, unsigned manifest that passes every check once signed, so a case needs to
// change only the member it is about.
Json::Value BaseManifest() {
    Json::Value m(Json::objectValue);
    m["id"] = kFolder;
    m["version"] = "1.2.0";
    m["name"] = "示例插件";
    m["class"] = "A";
    m["min_os"] = "5.10";
    m["min_host_version"] = "1.0";
    m["publisher"]["id"] = "example";
    m["publisher"]["key_id"] = Publisher().KeyId();
    m["publisher"]["public_key"] = Publisher().PublicKeyText();
    m["permissions"].append("document.read");
    // A permission that is not a string: the reader drops it and does not refuse the manifest.
    m["permissions"].append(7);
    m["entry"]["dll"] = "bin/sample.so";
    Json::Value file(Json::objectValue);
    file["path"] = "bin/sample.so";
    file["sha256"] = kDigest;
    // The fraction case finds this number by searching the text, so a change here must be made
    // there too.
    file["size"] = 1234;
    m["files"].append(file);
    // The append above stored a copy, so the same object can be changed and added again as a
    // second file with the same digest and size.
    file["path"] = "docs/readme.txt";
    m["files"].append(file);
    m["build_signature"] = "gcc12|cxx11abi-x86_64|qt6.4|intl";
    return m;
}

// Writes UTF-8 characters as they are instead of as escapes. The layout is free, since the
// signature is over the canonical form and not over this text.
std::string Text(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["emitUTF8"] = true;
    return Json::writeString(writer, value);
}

// Signs after the change, so the signature is valid and a refusal must come from the rule the
// change breaks. Cases about the signature itself edit the finished text instead.
std::string SignedText(const std::function<void(Json::Value&)>& change) {
    Json::Value m = BaseManifest();
    change(m);
    Publisher().Sign(m);
    return Text(m);
}

// Stands for a trust store that knows the publisher and nobody else. The key is set only on a
// match.
TrustSource TrustPublisher(const std::string& keyId, plugins::PublicKey& key) {
    if (keyId != Publisher().KeyId())
        return TrustSource::None;
    key = Publisher().PublicKey();
    return TrustSource::User;
}

// Checks certificates against the test root alone and at the test clock's time. That time must lie
// between the two end times used below, so that one certificate has expired and the other is still
// valid.
bool Certificates(const Json::Value& certificate, plugins::PublicKey& key, std::string& message) {
    return plugins::VerifyCertificateWithRoots(certificate, Root().AsRoots(), Now(), key, message);
}

void AddCertificate(Json::Value& m, const char* notAfter) {
    m["publisher"]["certificate"] = MakeCertificate(Root(), Publisher(), "2026-01-01T00:00:00.000Z", notAfter);
}

// Each case names its text, whether the trust store may answer, and the expected outcome. An
// expired certificate does no harm when the store knows the key, but a certificate made out to
// another key is refused even then.
TEST(ManifestVerifier, AnswersEachCase) {
    const auto none = [](Json::Value&) {};
    const std::string valid = SignedText(none);
    struct Case {
        const char* name;
        std::string text;
        bool trustStore;
        std::string message;  // empty: valid
        TrustSource source;
    } const cases[] = {
        {"trusted by the store", valid, true, "", TrustSource::User},
        {"vouched for by a certificate",
         SignedText([](Json::Value& m) { AddCertificate(m, "2027-01-01T00:00:00.000Z"); }), false, "",
         TrustSource::Platform},
        {"expired certificate, key in the store",
         SignedText([](Json::Value& m) { AddCertificate(m, "2026-02-01T00:00:00.000Z"); }), true, "",
         TrustSource::User},
        {"expired certificate alone", SignedText([](Json::Value& m) { AddCertificate(m, "2026-02-01T00:00:00.000Z"); }),
         false,
         "Untrusted publisher (" + Publisher().KeyId() +
             "); platform certificate: No platform root key is available, or the certificate matches none of the root "
             "keys",
         TrustSource::None},
        {"certificate for another key id", SignedText([](Json::Value& m) {
             AddCertificate(m, "2027-01-01T00:00:00.000Z");
             // Replaces the certificate just added with one for Stranger, signed by the same root.
             // The certificate is good in itself, but key_id still names Publisher, so the two
             // disagree.
             m["publisher"]["certificate"] =
                 MakeCertificate(Root(), Stranger(), "2026-01-01T00:00:00.000Z", "2027-01-01T00:00:00.000Z");
         }),
         true, "publisher.key_id does not match the publisher certificate", TrustSource::None},
        {"wrong publisher", SignedText([](Json::Value& m) {
             m["publisher"]["key_id"] = Stranger().KeyId();
             // Taken out so that the unknown key_id is what gets refused, not a public key that
             // belongs to someone else.
             m["publisher"].removeMember("public_key");
         }),
         true, "Untrusted publisher (" + Stranger().KeyId() + ")", TrustSource::None},
        {"public key of another publisher",
         SignedText([](Json::Value& m) { m["publisher"]["public_key"] = Stranger().PublicKeyText(); }), true,
         "publisher.public_key does not match the trust store", TrustSource::None},
        {"algorithm in other letter case",
         [&] {
             // Signing is what adds signature_alg, so the signed text is read back and changed; a
             // change made before signing would not last.
             Json::Value m;
             std::string e;
             plugins::ParseSignedJson(valid, m, e);
             m["signature_alg"] = "Ed25519";
             return Text(m);
         }(),
         true, "signature_alg is not ed25519 (an unknown algorithm is refused, never treated as unsigned)",
         TrustSource::None},
        {"unsigned", Text(BaseManifest()), true,
         "signature_alg is not ed25519 (an unknown algorithm is refused, never treated as unsigned)",
         TrustSource::None},
        {"member added after signing",
         [&] {
             Json::Value m;
             std::string e;
             plugins::ParseSignedJson(valid, m, e);
             // The signature covers members the reader has no use for, so nothing can be added
             // unnoticed.
             m["comment"] = "added";
             return Text(m);
         }(),
         true, "The signature does not match", TrustSource::None},
        {"one byte changed",
         [&] {
             std::string t = valid;
             t.replace(t.find("1.2.0"), 5, "1.2.1");
             return t;
         }(),
         true, "The signature does not match", TrustSource::None},
        {"JSON comment and white space added", "/* signed elsewhere */\n" + valid + "\n// end\n", true, "",
         TrustSource::User},
        {"member given twice",
         [&] {
             // Inserted as text, because a Json::Value cannot hold the same member twice. The
             // reader must refuse this and not pick one of the two ids.
             std::string t = valid;
             t.insert(t.find('{') + 1, "\"id\":\"other\",");
             return t;
         }(),
         true, "plugin.json is not valid JSON: ", TrustSource::None},
        {"a fraction",
         [&] {
             std::string t = valid;
             t.replace(t.find("1234"), 4, "1234.5");
             return t;
         }(),
         true, "The manifest holds a value of an unsupported type (version 1 supports integer numbers only)",
         TrustSource::None},
        {"id differs from the folder", SignedText([](Json::Value& m) { m["id"] = "Sample-Plugin"; }), true,
         "The manifest id does not match the folder name", TrustSource::None},
        {"id breaks the name rule", SignedText([](Json::Value& m) { m["id"] = "sample plugin"; }), true,
         "The manifest id is not valid (1 to 64 letters, digits, _ or -)", TrustSource::None},
        {"entry outside the folder", SignedText([](Json::Value& m) { m["entry"]["dll"] = "../sample.so"; }), true,
         "entry.dll is not an allowed path", TrustSource::None},
        {"upper-case digest", SignedText([](Json::Value& m) { m["files"][1]["sha256"] = std::string(64, 'A'); }), true,
         "sha256 is not valid: docs/readme.txt", TrustSource::None},
        {"task program not listed", SignedText([](Json::Value& m) {
             // The class decides which entry counts: for "B" it is entry.exe, and bin/task is not
             // among the two listed files.
             m["class"] = "B";
             m["entry"]["exe"] = "bin/task";
         }),
         true, "entry.exe is not listed in files", TrustSource::None},
        {"unknown class", SignedText([](Json::Value& m) { m["class"] = "C"; }), true, "Unknown plugin class (class=C)",
         TrustSource::None},
        {"no files", SignedText([](Json::Value& m) { m["files"] = Json::Value(Json::arrayValue); }), true,
         "files is empty", TrustSource::None},
        {"settings schema not an object", SignedText([](Json::Value& m) { m["settings_schema"] = 3; }), true,
         "settings_schema is not an object", TrustSource::None},
        {"empty", "", true, "plugin.json is empty", TrustSource::None},
        {"not an object", "[]", true, "plugin.json is not a JSON object", TrustSource::None},
    };
    for (const Case& c : cases) {
        plugins::PluginManifest manifest;
        std::string message = "stale";
        // The outputs start with wrong values, so the verifier has to overwrite them in every
        // case, failures included.
        TrustSource source = TrustSource::Machine;
        // Without a lookup only the certificate can vouch for the publisher.
        const plugins::TrustLookupFn lookup = c.trustStore ? plugins::TrustLookupFn(TrustPublisher) : nullptr;
        const bool ok = plugins::VerifyManifestText(c.text, kFolder, lookup, Certificates, manifest, message, &source);
        EXPECT_EQ(ok, c.message.empty()) << c.name << ": " << message;
        // Only the start is compared, because some messages go on with details, such as the JSON
        // parser's own text.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.name;
        // A refused manifest must report no source, even when its key was found in the trust
        // store.
        EXPECT_EQ(source, c.source) << c.name;
    }
}

TEST(ManifestVerifier, PackagePathsMustStayInTheFolder) {
    // Covers parent steps, an absolute path, an empty part, a trailing slash, a drive letter, a
    // backslash and a leading dot. The second file is the one changed, so the entry path stays
    // valid and cannot be the cause of the refusal.
    for (const char* path : {"a/../b", "/a", "a//b", "a/", "C:x", "a\\b", "..", "./a"}) {
        const std::string text = SignedText([path](Json::Value& m) { m["files"][1]["path"] = path; });
        plugins::PluginManifest manifest;
        std::string message;
        EXPECT_FALSE(plugins::VerifyManifestText(text, kFolder, TrustPublisher, nullptr, manifest, message)) << path;
        EXPECT_EQ(message, std::string("Path in files is not allowed: ") + path);
    }
}

TEST(ManifestVerifier, FillsTheRecordFromAValidManifest) {
    const std::string text = SignedText([](Json::Value& m) { m["settings_schema"]["fields"] = Json::arrayValue; });
    plugins::PluginManifest manifest;
    std::string message;
    ASSERT_TRUE(plugins::VerifyManifestText(text, kFolder, TrustPublisher, nullptr, manifest, message)) << message;
    EXPECT_EQ(manifest.id, kFolder);
    EXPECT_EQ(manifest.version, "1.2.0");
    EXPECT_EQ(manifest.pluginClass, "A");
    EXPECT_EQ(manifest.publisherKeyId, Publisher().KeyId());
    EXPECT_EQ(manifest.buildSignature, "gcc12|cxx11abi-x86_64|qt6.4|intl");
    // The number 7 from BaseManifest has been left out.
    EXPECT_EQ(manifest.permissions, std::vector<std::string>{"document.read"});
    // The schema is kept as compact JSON text, not as a parsed value.
    EXPECT_EQ(manifest.settingsSchema, R"({"fields":[]})");
    EXPECT_EQ(manifest.EntryPath(), "bin/sample.so");
    ASSERT_EQ(manifest.files.size(), 2u);
    EXPECT_EQ(manifest.files[0].size, 1234);
    EXPECT_EQ(manifest.files[1].path, "docs/readme.txt");
}

TEST(ManifestVerifier, ReadsFromTheFolderUnderTheSizeLimit) {
    // The folder must carry the manifest's id as its name, or the id check would refuse it.
    const auto folder = pelcaro_test::NewTempFolder("manifest") / kFolder;
    std::filesystem::create_directories(folder);
    plugins::PluginManifest manifest;
    std::string message;
    EXPECT_FALSE(plugins::ManifestVerifier(folder, TrustPublisher, nullptr, manifest, message));
    EXPECT_EQ(message, "plugin.json is missing or cannot be read");

    std::string text = SignedText([](Json::Value&) {});
    // Spaces after the JSON bring the file to exactly the limit without touching the signed
    // content. That size still passes, and one more byte is too large.
    text.append(plugins::kManifestSizeLimit - text.size(), ' ');
    pelcaro_test::WriteFile(folder / "plugin.json", text);
    EXPECT_TRUE(plugins::ManifestVerifier(folder, TrustPublisher, nullptr, manifest, message)) << message;
    pelcaro_test::WriteFile(folder / "plugin.json", text + " ");
    EXPECT_FALSE(plugins::ManifestVerifier(folder, TrustPublisher, nullptr, manifest, message));
    EXPECT_EQ(message, "plugin.json is too large");
}

TEST(ReadManifest, ReadsUncheckedManifests) {
    // The name differs from the id on purpose: ReadManifest does not compare them, and it accepts
    // a manifest without a signature.
    const auto folder = pelcaro_test::NewTempFolder("read") / "OtherName";
    std::filesystem::create_directories(folder);
    Json::Value m = BaseManifest();
    // The verifier refuses an upper-case digest, but the unchecked reading lets it through.
    m["files"][1]["sha256"] = std::string(64, 'A');
    pelcaro_test::WriteFile(folder / "plugin.json", Text(m));
    plugins::PluginManifest manifest;
    std::string message;
    EXPECT_TRUE(plugins::ReadManifest(folder, manifest, message)) << message;
    EXPECT_EQ(manifest.id, kFolder);
    EXPECT_EQ(manifest.files.size(), 2u);

    // Paths are checked even in this lenient reading, so a listed path cannot lead out of the
    // folder.
    m["files"][0]["path"] = "a/../b";
    pelcaro_test::WriteFile(folder / "plugin.json", Text(m));
    EXPECT_FALSE(plugins::ReadManifest(folder, manifest, message));
    EXPECT_EQ(message, "Path in files is not allowed: a/../b");
    m = BaseManifest();
    // This path is well formed but is not in the file list, which is refused here too.
    m["entry"]["dll"] = "bin/other.so";
    pelcaro_test::WriteFile(folder / "plugin.json", Text(m));
    EXPECT_FALSE(plugins::ReadManifest(folder, manifest, message));
    EXPECT_EQ(message, "entry is not listed in files");
}

// The settings form lists its fields in the order the plugin wrote them, so the schema keeps
// the written order of every object in it, whatever the reader sorts by.
TEST(ReadManifest, KeepsTheSettingsSchemaInItsWrittenOrder) {
    struct Case {
        const char* written;
        const char* kept;
    };
    // White space and comments are dropped while members and array items keep their places: "zeta"
    // stays before "alpha" and "Mid", where sorting would move it.
    const Case cases[] = {
        {R"({ "properties": { "zeta": {"type": "int"}, "alpha": {}, "Mid": {"title": "M"} } })",
         R"({"properties":{"zeta":{"type":"int"},"alpha":{},"Mid":{"title":"M"}}})"},
        {R"({"z": [ {"b": 1, "a": "é"}, true, null ], "a": {"y": {}, /* note */ "x": -2}})",
         R"({"z":[{"b":1,"a":"é"},true,null],"a":{"y":{},"x":-2}})"},
    };
    const auto folder = pelcaro_test::NewTempFolder("schema-order") / kFolder;
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        Json::Value m = BaseManifest();
        // Json::Value sorts its members, so the schema cannot go through it. A marker string is
        // written first, and its 8 characters, quotes included, are then replaced with the raw
        // text.
        m["settings_schema"] = "SCHEMA";
        std::string text = Text(m);
        text.replace(text.find("\"SCHEMA\""), 8, c.written);
        pelcaro_test::WriteFile(folder / "plugin.json", text);
        plugins::PluginManifest manifest;
        std::string message;
        ASSERT_TRUE(plugins::ReadManifest(folder, manifest, message)) << message;
        EXPECT_EQ(manifest.settingsSchema, c.kept);
    }
}

}  // namespace
