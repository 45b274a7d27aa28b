// The plugin folder on disk against its verified manifest: listed files hashed through the
// descriptor handed back, nothing unlisted, no links.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <json/writer.h>

#include "plugins/FileDigest.h"
#include "plugins/LocalImport.h"
#include "plugins/PackageCheck.h"
#include "plugins/PluginChecks.h"
#include "plugins/PublisherTrustStore.h"
#include "plugins/RunRequirements.h"
#include "support/test_env.h"
#include "test_signer.h"

namespace {

namespace fs = std::filesystem;
using plugins_test::TestKey;

const char kId[] = "sample-plugin";
// Has to equal what the signed package holds in bin/sample.so, because the descriptor test
// compares the bytes it reads with this.
const std::string kLibrary = "library bytes";
const std::string kReadme = "read me";

// Creates missing parent folders first, so a case can add a file at any depth of the package.
void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    pelcaro_test::WriteFile(path, bytes);
}

// A package in parent/folderName signed by publisher, who is trusted unless trust is false;
// edit changes the manifest before signing.
fs::path MakePackage(const fs::path& parent, const std::string& folderName, const TestKey& publisher = TestKey(2),
                     bool trust = true, const std::function<void(Json::Value&)>& edit = nullptr) {
    std::string message;
    // The key goes into the user trust store before the package exists. Each call adds it again,
    // and that has to succeed for a key already added by an earlier case.
    if (trust) {
        // EXPECT, because ASSERT does not compile in a function that returns a value.
        EXPECT_TRUE(plugins::AddUserPublisher(plugins::UserTrustStore(), publisher.KeyId(), publisher.PublicKeyText(),
                                              "", message))
            << message;
    }
    // Built for this program, so that what the checks say is about the package alone.
    return plugins_test::MakeSignedPackage(parent, folderName, publisher, [&edit](Json::Value& manifest) {
        // Set before edit runs, so a caller's edit has the last word on this member too.
        manifest["build_signature"] = plugins::kHostBuildSignature;
        if (edit)
            edit(manifest);
    });
}

// The program's own check of a plugin folder, as at start: the reason it refuses the plugin,
// empty when the plugin may be used.
std::string RefusalOf(const fs::path& folder, plugins::PluginManifest* manifest = nullptr) {
    plugins::PluginVerdict verdict = plugins::PluginChecks(plugins::PluginChecks::ProgramSetting()).Verify(folder);
    // Copied whatever the verdict, so a caller should look at the returned reason before using the
    // manifest.
    if (manifest)
        *manifest = verdict.manifest;
    return verdict.kind == plugins::PluginVerdict::Kind::Ready ? std::string() : verdict.message;
}

// Each case starts from a validly signed and trusted package in its own folder and then changes
// the disk, so the change is the only cause of a refusal. The prefix of the message shows which
// stage refused: the manifest or the package check.
TEST(PackageCheck, AnswersEachCase) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> change;
        std::string message;  // empty: valid
        // Last and with a default, so only the case about the folder name has to give it. That
        // case differs from the id in letter case alone, which is already enough to be refused.
        const char* folderName = kId;
    } const cases[] = {
        {"valid package", [](const fs::path&) {}, ""},
        {"one byte changed", [](const fs::path& f) { Put(f / "bin/sample.so", "library bytez"); },
         "package check failed: sha256 does not match: bin/sample.so"},
        {"a file added", [](const fs::path& f) { Put(f / "extra.txt", "x"); },
         "package check failed: Package holds a file that the manifest does not list: extra.txt"},
        {"a plugin.json below the top", [](const fs::path& f) { Put(f / "docs/plugin.json", "{}"); },
         "package check failed: Package holds a file that the manifest does not list: docs/plugin.json"},
        {"a link inside", [](const fs::path& f) { fs::create_symlink(f / "docs/readme.txt", f / "docs/link.txt"); },
         "package check failed: Links are not allowed in a package: docs/link.txt"},
        {"listed file is a link",
         [](const fs::path& f) {
             // The target sits beside the package and is a readable regular file, so the refusal
             // is due to the link itself and not to a dangling target.
             Put(f / "../outside.txt", kReadme);
             // The name has to be free first, as create_symlink fails on an existing path.
             fs::remove(f / "docs/readme.txt");
             fs::create_symlink(f / "../outside.txt", f / "docs/readme.txt");
         },
         "package check failed: Package file is missing or not a regular file: docs/readme.txt"},
        {"listed file missing", [](const fs::path& f) { fs::remove(f / "docs/readme.txt"); },
         "package check failed: Package file is missing or not a regular file: docs/readme.txt"},
        {"id differs from the folder", [](const fs::path&) {},
         "manifest check failed: The manifest id does not match the folder name", "Sample-Plugin"},
        {"empty subfolder", [](const fs::path& f) { fs::create_directories(f / "cache"); }, ""},
    };
    for (const Case& c : cases) {
        const fs::path folder = MakePackage(pelcaro_test::NewTempFolder("package"), c.folderName);
        c.change(folder);
        EXPECT_EQ(RefusalOf(folder), c.message) << c.name;
    }
}

TEST(PackageCheck, VerifiedFileIsTheHashedFile) {
    const fs::path folder = MakePackage(pelcaro_test::NewTempFolder("package"), kId);
    plugins::PluginManifest manifest;
    ASSERT_EQ(RefusalOf(folder, &manifest), "");
    std::string message;
    plugins::VerifiedFile file;
    // The first listed file has to be bin/sample.so, since its bytes are compared with kLibrary
    // below.
    ASSERT_TRUE(plugins::OpenVerifiedPackageFile(folder, manifest.files[0], file, message)) << message;
    // the name now points at other bytes; the verified descriptor still reads the checked ones
    fs::remove(folder / "bin/sample.so");
    // Works only because the old file was removed first: this creates a new file under the name,
    // while the open descriptor keeps the old one. Writing in place would change the bytes the
    // descriptor reads.
    Put(folder / "bin/sample.so", "replaced after the check");
    std::string bytes(64, '\0');
    // Reads from the descriptor's current position, so the full 13 bytes arrive only if hashing
    // left it at the start of the file. The buffer of 64 is larger, so extra bytes would show as
    // well.
    bytes.resize(static_cast<size_t>(::read(file.Descriptor(), bytes.data(), bytes.size())));
    EXPECT_EQ(bytes, kLibrary);

    Put(folder / "empty.bin", "");
    plugins::VerifiedFile empty;
    // An empty file is answered as unreadable, before its digest is ever reported as different.
    EXPECT_FALSE(plugins::OpenVerifiedPackageFile(folder, {"empty.bin", std::string(64, 'a'), 0}, empty, message));
    EXPECT_EQ(message, "Cannot read the file: empty.bin");
    EXPECT_FALSE(plugins::OpenVerifiedPackageFile(folder, {"../x", std::string(64, 'a'), 0}, empty, message));
    // After both refusals the object must hold no descriptor, so a caller cannot read from a file
    // that failed the check.
    EXPECT_FALSE(empty.IsOpen());
}

TEST(LocalImport, AcceptsOnlySelfSignedCompletePackages) {
    const TestKey own(21);
    // Runs as the edit before signing, so the declared key is itself covered by the signature made
    // with that key.
    const auto declareKey = [&own](Json::Value& m) {
        m["publisher"]["key_id"] = own.KeyId();
        m["publisher"]["public_key"] = own.PublicKeyText();
    };
    struct Case {
        const char* name;
        std::function<void(Json::Value&)> edit;
        std::function<void(const fs::path&)> change;
        std::string message;
    } const cases[] = {
        {"self-signed package", declareKey, [](const fs::path&) {}, ""},
        {"no declared key", [](Json::Value&) {}, [](const fs::path&) {},
         "publisher.key_id or publisher.public_key is missing"},
        {"platform package",
         [&](Json::Value& m) {
             declareKey(m);
             // An empty object is enough: the presence of a certificate marks the package as the
             // platform's, whatever it contains.
             m["publisher"]["certificate"] = Json::objectValue;
         },
         [](const fs::path&) {},
         "This package is signed by the platform; install it from the platform instead of importing it"},
        {"key id of another key",
         [&](Json::Value& m) {
             declareKey(m);
             // public_key stays that of key 21, so the two fields contradict each other although
             // the signature covers both.
             m["publisher"]["key_id"] = TestKey(22).KeyId();
         },
         [](const fs::path&) {}, "key_id does not match the public key"},
        {"a file added", declareKey, [](const fs::path& f) { Put(f / "extra.txt", "x"); },
         "Package holds a file that the manifest does not list: extra.txt"},
        {"manifest changed after signing", declareKey,
         [](const fs::path& f) {
             std::string text = pelcaro_test::ReadFile(f / "plugin.json");
             // The pattern is 13 characters long and depends on the writer's spaces around the
             // colon. If plugin.json were formatted differently, find would return npos and
             // replace would throw, so the case cannot pass without its edit.
             text.replace(text.find("\"class\" : \"A\""), 13, "\"class\" : \"B\"");
             pelcaro_test::WriteFile(f / "plugin.json", text);
         },
         "The signature does not match"},
    };
    for (const Case& c : cases) {
        // Trust is false, so the publisher is not added to the store and the package has to stand
        // on the key it declares.
        const fs::path folder = MakePackage(pelcaro_test::NewTempFolder("import"), kId, own, false, c.edit);
        c.change(folder);
        plugins::PluginManifest manifest;
        // Success has to clear this text, as the accepted case expects an empty message.
        std::string message = "stale";
        EXPECT_EQ(plugins::CheckLocalImport(folder, manifest, message), c.message.empty()) << c.name << ": " << message;
        EXPECT_EQ(message, c.message) << c.name;
    }
}

}  // namespace
