// Installer pack verification from a request file: each way a pack, its descriptor or the
// request can be wrong gives its own answer, and the command-line job logs it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <json/writer.h>

#include "plugins/FileDigest.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginPack.h"
#include "support/test_env.h"
#include "test_signer.h"

namespace {

namespace fs = std::filesystem;
using plugins_test::MakeCertificate;
using plugins_test::Now;
using plugins_test::TestKey;

// Default bytes of each case's pack and the source of the reference digest. The "one byte changed"
// case spells out this text with a capital G, so an edit here has to be repeated there or that
// case stops being a one-byte change.
const std::string kPackBytes = "#!/bin/sh\necho installing\n";

// Default writer settings put the opening brace first and spread the object over several lines.
// The "request not JSON" case relies on that first character when it cuts it off.
std::string Text(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["emitUTF8"] = true;
    return Json::writeString(writer, value);
}

// A request for a pack whose descriptor is signed by publisher under a certificate from
// root; beforeSigning edits the descriptor, afterSigning the finished request, asText the
// request file's text.
struct PackCase {
    const char* name;
    // An edit made here is covered by the signature, so a refusal comes from the content and not
    // from a broken signature.
    std::function<void(Json::Value& descriptor)> beforeSigning = nullptr;
    // The signature already exists when this runs. An edit of the descriptor inside the request
    // therefore leaves the signature standing for the older content.
    std::function<void(Json::Value& request)> afterSigning = nullptr;
    std::function<std::string(const std::string& requestText)> asText = nullptr;
    // Only the file on disk follows this field. The digests in descriptor and request stay those
    // of kPackBytes, so other bytes here produce a mismatch.
    std::string packBytes = kPackBytes;
    // Null lets publisher sign. Another key changes the signature alone, while key_id and
    // certificate still name publisher.
    const TestKey* signer = nullptr;
    // End of the certificate that starts on 2026-01-01. The table holds only while Now() lies
    // after 2026-05-01, where the expired case ends, and before this default.
    const char* notAfter = "2027-01-01T00:00:00.000Z";
    std::string message = "";  // empty: verified
};

// Builds a correct descriptor and request afresh for each case and applies that case's edits at
// their fixed points, so no edit leaks into the next case. The verifier then has to return both
// the expected result and the exact message.
TEST(PluginPack, AnswersEachCase) {
    // root issues the certificates and is the one root handed to the verifier. stranger has to be
    // a different key from publisher, or the wrong-signer and wrong-certificate cases would
    // verify.
    const TestKey root(1), publisher(2), stranger(3);
    const fs::path folder = pelcaro_test::NewTempFolder("pack");
    const std::string digest = [&] {
        pelcaro_test::WriteFile(folder / "reference.run", kPackBytes);
        return plugins::FileSha256Hex(folder / "reference.run");
    }();
    // SHA-256 gives 32 bytes, hence 64 hex digits. Stopping here keeps a failed hash from going
    // into each descriptor and making the cases fail for an unrelated reason.
    ASSERT_EQ(digest.size(), 64u);
    // One answer serves both a catalog difference and a byte difference, so the case name is what
    // tells them apart in a failure.
    const std::string mismatch = "The installer pack descriptor does not match the catalog entry or the pack's bytes";

    // An empty {} for a function field means no edit, and trailing fields left out take their
    // defaults, so a case without a message must verify. Note the asymmetry the table pins down: a
    // name may differ in letter case, a version may not.
    PackCase cases[] = {
        {"valid pack"},
        {"one byte changed", {}, {}, {}, "#!/bin/sh\necho installinG\n", nullptr, "2027-01-01T00:00:00.000Z", mismatch},
        {"one byte longer", {}, {}, {}, kPackBytes + "\n", nullptr, "2027-01-01T00:00:00.000Z", mismatch},
        {"member added to the descriptor",
         {},
         [](Json::Value& r) { r["descriptor"]["channel"] = "beta"; },
         {},
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         "The installer pack signature does not match"},
        {"signature's last character carries set unused bits",
         {},
         [](Json::Value& r) {
             // 64 bytes take 86 characters; the last one's low four bits are padding.
             std::string signature = r["signature"].asString();
             // ASSERT leaves only this lambda, which has to return void for it to compile. The
             // loop goes on with the unedited signature.
             ASSERT_EQ(signature.size(), 86u);
             const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
             // 85 characters carry 510 of the 512 bits, so the last one holds two real bits. With
             // zero padding it is A, Q, g or w; Q has index 16, and 16 | 15 = 31 gives f. The
             // decoded bytes stay equal, so the case expects success.
             signature.back() = alphabet[alphabet.find(signature.back()) | 0x0F];
             r["signature"] = signature;
         }},
        {"JSON comment in the request",
         {},
         {},
         [](const std::string& t) { return "// offered by the service\n" + t + "/* end */"; }},
        {"wrong publisher signs",
         {},
         {},
         {},
         kPackBytes,
         &stranger,
         "2027-01-01T00:00:00.000Z",
         "The installer pack signature does not match"},
        {"certificate of another key id",
         [&](Json::Value& d) {
             // The certificate is properly issued by root, but for stranger's key, while key_id
             // remains publisher's. Only the link between the two is broken.
             d["publisher"]["certificate"] =
                 MakeCertificate(root, stranger, "2026-01-01T00:00:00.000Z", "2027-01-01T00:00:00.000Z");
         },
         {},
         {},
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         "The key_id of the installer pack descriptor does not match the certificate"},
        {"name climbing out of the plugins folder",
         [](Json::Value& d) { d["name"] = "../sample-plugin"; },
         [](Json::Value& r) { r["name"] = "../sample-plugin"; },
         {},
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         "The installer pack's name is not a valid plugin id"},
        {"expired certificate",
         {},
         {},
         {},
         kPackBytes,
         nullptr,
         "2026-05-01T00:00:00.000Z",
         "The installer pack's publisher certificate does not verify: No platform root key is available, or the "
         "certificate matches none of the root keys"},
        {"unsigned",
         {},
         [](Json::Value& r) { r["alg"] = "none"; },
         {},
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         "The installer pack has no publisher signature (release builds refuse to run it)"},
        {"algorithm in capitals", {}, [](Json::Value& r) { r["alg"] = "ED25519"; }},
        {"other algorithm",
         {},
         [](Json::Value& r) { r["alg"] = "rsa"; },
         {},
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         "The installer pack's signature fields are incomplete"},
        {"name in other letter case", {}, [](Json::Value& r) { r["name"] = "Sample-Plugin"; }},
        {"version in other letter case",
         [](Json::Value& d) { d["version"] = "1.0.0-RC"; },
         [](Json::Value& r) { r["version"] = "1.0.0-rc"; },
         {},
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         mismatch},
        {"digest taken from the descriptor", {}, [](Json::Value& r) { r.removeMember("pack_sha256"); }},
        {"request digest differs",
         {},
         [](Json::Value& r) { r["pack_sha256"] = std::string(64, '0'); },
         {},
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         mismatch},
        {"no descriptor",
         {},
         [](Json::Value& r) { r.removeMember("descriptor"); },
         {},
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         "The request has no descriptor"},
        {"no pack",
         {},
         [](Json::Value& r) { r.removeMember("pack"); },
         {},
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         "The request has no pack"},
        {"a fraction in the descriptor",
         [](Json::Value& d) { d["size"] = 1; },
         [](Json::Value& r) { r["descriptor"]["size"] = 1.5; },
         {},
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         "The installer pack descriptor holds a value of an unsupported type"},
        {"empty request",
         {},
         {},
         [](const std::string&) { return std::string(); },
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         "The request file is empty or too large"},
        {"request not JSON",
         {},
         {},
         [](const std::string& t) { return t.substr(1); },
         kPackBytes,
         nullptr,
         "2027-01-01T00:00:00.000Z",
         "The request is not valid JSON"},
    };
    int number = 0;
    for (const PackCase& c : cases) {
        // The increment happens here and the request file reuses the number, so pack3.run belongs
        // to request3.json and no case overwrites another's files.
        const fs::path pack = folder / ("pack" + std::to_string(++number) + ".run");
        pelcaro_test::WriteFile(pack, c.packBytes);
        Json::Value descriptor(Json::objectValue);
        descriptor["name"] = "sample-plugin";
        descriptor["version"] = "1.0.0";
        descriptor["pack_sha256"] = digest;
        descriptor["publisher"]["key_id"] = publisher.KeyId();
        descriptor["publisher"]["certificate"] =
            MakeCertificate(root, publisher, "2026-01-01T00:00:00.000Z", c.notAfter);
        // Has to run before the version is copied into the request and before signing, as both
        // take the edited descriptor.
        if (c.beforeSigning)
            c.beforeSigning(descriptor);
        Json::Value request(Json::objectValue);
        request["name"] = "sample-plugin";
        // Copied, so a version edited in the descriptor reaches the request too; the "version in
        // other letter case" case must then set its own. The name is a literal, which is why the
        // climbing name is edited on both sides.
        request["version"] = descriptor["version"];
        request["alg"] = "ed25519";
        // Sign adds its signature member to the object it is given. Signing a copy keeps the
        // descriptor in the request free of it, and the signature travels beside the descriptor.
        Json::Value signedCopy = descriptor;
        (c.signer != nullptr ? *c.signer : publisher).Sign(signedCopy);
        request["signature"] = signedCopy["signature"];
        request["pack_sha256"] = digest;
        request["descriptor"] = descriptor;
        request["pack"] = pack.string();
        if (c.afterSigning)
            c.afterSigning(request);
        const fs::path requestFile = folder / ("request" + std::to_string(number) + ".json");
        pelcaro_test::WriteFile(requestFile, c.asText ? c.asText(Text(request)) : Text(request));

        // A verified pack must leave an empty message, so starting with text shows that success
        // clears it.
        std::string message = "stale";
        const bool verified = plugins::RunPluginPackVerify(requestFile, root.AsRoots(), Now(), message);
        // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
        EXPECT_EQ(verified, c.message.empty()) << c.name << ": " << message;
        EXPECT_EQ(message, c.message) << c.name;
    }
}

TEST(PluginPack, RequestFilesAreReadUnderALimit) {
    const fs::path folder = pelcaro_test::NewTempFolder("pack");
    std::string message;
    EXPECT_FALSE(plugins::RunPluginPackVerify(folder / "absent.json", {}, Now(), message));
    EXPECT_EQ(message, "Cannot read the request file");
    // Two braces and 1048576 spaces make 1048578 bytes, just over 1 MiB. The text is still valid
    // JSON, so the size alone can be the reason for the refusal.
    pelcaro_test::WriteFile(folder / "large.json", "{}" + std::string(1048576, ' '));
    EXPECT_FALSE(plugins::RunPluginPackVerify(folder / "large.json", {}, Now(), message));
    EXPECT_EQ(message, "The request file is empty or too large");
}

TEST(PluginPack, JobLogsItsAnswerAndExitCode) {
    const fs::path folder = pelcaro_test::NewTempFolder("pack");
    // Name, version and signature are absent as well, yet the answer expected below is the one for
    // alg "none". That check therefore has to come before the ones for incomplete fields.
    pelcaro_test::WriteFile(folder / "request.json", R"({"alg":"none","descriptor":{},"pack":"x"})");
    EXPECT_EQ(plugins::RunPluginPackVerifyJob(folder / "request.json"), 1);
    const std::string log = pelcaro_test::ReadFile(plugins::GetPluginLogPath());
    const std::string line =
        "[plugin] packverify FAIL / The installer pack has no publisher signature (release builds refuse to run it) [" +
        (folder / "request.json").string() + "]\n";
    // Searches instead of comparing the whole file, since the log may hold other text around this
    // line. The closing newline in the expected text also checks that nothing follows the path.
    EXPECT_NE(log.find(line), std::string::npos) << log;
}

}  // namespace
