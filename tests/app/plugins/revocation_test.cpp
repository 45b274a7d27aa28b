// The revocation list fails closed: only verified lists are stored, an older list never
// replaces a newer one, and a damaged stored list is an error rather than an empty list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <json/writer.h>

#include "plugins/RevocationList.h"
#include "support/test_env.h"
#include "test_signer.h"

namespace {

namespace fs = std::filesystem;
using plugins::RevocationStatus;
using plugins_test::TestKey;

// A SHA-256 digest is written as 64 hex digits. They must be lower case; the refusal test uses
// capital B for that reason.
const std::string kDigest(64, 'b');

// The key is made once, on first use. The same key signs the lists and, through AsRoots(), is the
// root they are verified against.
const TestKey& Root() {
    static const TestKey key(1);
    return key;
}

// A field that is not given is left out of the JSON altogether. An entry without version applies
// to every version, and one without sha256 does not look at file hashes.
Json::Value Entry(const char* id, const char* version = nullptr, const std::string& sha256 = "",
                  const char* reason = nullptr) {
    Json::Value entry(Json::objectValue);
    entry["id"] = id;
    if (version != nullptr)
        entry["version"] = version;
    if (!sha256.empty())
        entry["sha256"] = sha256;
    if (reason != nullptr)
        entry["reason"] = reason;
    return entry;
}

// A list with the given sequence and entries, signed by signer.
std::string List(int sequence, std::initializer_list<Json::Value> entries, const TestKey& signer = Root()) {
    // Both fields have to be in place before Sign, because the signature covers them; a later
    // change makes the list fail to verify.
    Json::Value list(Json::objectValue);
    list["sequence"] = sequence;
    list["revoked"] = Json::Value(Json::arrayValue);
    for (const Json::Value& entry : entries)
        list["revoked"].append(entry);
    signer.Sign(list);
    Json::StreamWriterBuilder writer;
    return Json::writeString(writer, list);
}

// The two entry files get different hashes, "b" repeated for the library and "c" repeated for the
// program. The class decides which file counts, so an entry with kDigest matches class A and not
// class B.
plugins::PluginManifest Manifest(const char* id, const char* version, const char* pluginClass) {
    plugins::PluginManifest manifest;
    manifest.id = id;
    manifest.version = version;
    manifest.pluginClass = pluginClass;
    manifest.entryDll = "bin/a.so";
    manifest.entryExe = "bin/task";
    manifest.files = {{"bin/a.so", kDigest, 1}, {"bin/task", std::string(64, 'c'), 1}};
    return manifest;
}

TEST(RevocationList, MatchesEntriesByIdVersionAndEntryHash) {
    plugins::RevocationList list;
    std::string error;
    // One entry of each sort: by id alone, by id and version with its own reason, and by id and
    // hash.
    ASSERT_TRUE(plugins::VerifyRevocationList(
        List(4,
             {Entry("every-version"), Entry("one-version", "1.0", "", "密钥泄露"), Entry("by-hash", nullptr, kDigest)}),
        Root().AsRoots(), list, error))
        << error;
    EXPECT_EQ(list.sequence, 4);
    // Ids are compared without regard to case, while versions are compared as text: "1.0" does not
    // match "1.0.0". An entry with no reason yields the standard wording.
    struct Case {
        plugins::PluginManifest manifest;
        bool revoked;
        const char* reason;
    } const cases[] = {
        {Manifest("every-version", "9.9", "A"), true, "revoked by the platform"},
        {Manifest("EVERY-Version", "1", "B"), true, "revoked by the platform"},
        {Manifest("one-version", "1.0", "A"), true, "密钥泄露"},
        {Manifest("one-version", "1.0.0", "A"), false, ""},
        {Manifest("by-hash", "1", "A"), true, "revoked by the platform"},
        {Manifest("by-hash", "1", "B"), false, ""},  // a task program is matched by its exe's hash
        {Manifest("other", "1.0", "A"), false, ""},
    };
    for (const Case& c : cases) {
        // When nothing matches, the reason must come back empty, so it starts with text that would
        // show.
        std::string reason = "stale";
        EXPECT_EQ(plugins::IsRevoked(list, c.manifest, reason), c.revoked)
            << c.manifest.id << " " << c.manifest.version;
        EXPECT_EQ(reason, c.reason) << c.manifest.id;
    }
    // Removing the first file takes away the record of bin/a.so. There is then no hash to hold
    // against the entry, and the entry does not match.
    plugins::PluginManifest unlisted = Manifest("by-hash", "1", "A");
    unlisted.files.erase(unlisted.files.begin());
    std::string reason;
    EXPECT_FALSE(plugins::IsRevoked(list, unlisted, reason));
}

TEST(RevocationList, RefusesListsThatDoNotVerify) {
    const std::string valid = List(1, {Entry("a")});
    // Alters the text after signing, so the signature no longer fits the content. A search text
    // that is not found fails the test, as the case would otherwise not test its edit.
    const auto edit = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The error is only the beginning of the expected message, so that the JSON parser's own words
    // after "Not valid JSON: " do not matter.
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    } const cases[] = {
        {"unsigned",
         [] {
             // Put together by hand because List() always signs.
             Json::Value list(Json::objectValue);
             list["sequence"] = 1;
             list["revoked"] = Json::arrayValue;
             return Json::writeString(Json::StreamWriterBuilder(), list);
         }(),
         "signature_alg is not ed25519"},
        {"algorithm in capitals", edit("\"ed25519\"", "\"ED25519\""), "signature_alg is not ed25519"},
        {"signed by another key", List(1, {Entry("a")}, TestKey(7)),
         "The signature does not verify: No platform root key is available, or the signature matches none of the root "
         "keys"},
        {"changed after signing", edit("\"a\"", "\"b\""),
         "The signature does not verify: No platform root key is available, or the signature matches none of the root "
         "keys"},
        {"upper-case hash", List(1, {Entry("a"), Entry("b", nullptr, std::string(64, 'B'))}),
         "revoked.sha256 is not valid"},
        {"third entry without id", List(1, {Entry("a"), Entry("b"), Json::Value(Json::objectValue)}),
         "An entry of revoked has no id"},
        {"no sequence",
         [] {
             // Signed properly, so the missing sequence is the only reason left for refusing it.
             Json::Value list(Json::objectValue);
             list["revoked"] = Json::arrayValue;
             Root().Sign(list);
             return Json::writeString(Json::StreamWriterBuilder(), list);
         }(),
         "sequence is not a positive integer"},
        {"not JSON", valid.substr(1), "Not valid JSON: "},
        {"empty", "", "plugin-revocations.json is empty or too large"},
    };
    for (const Case& c : cases) {
        plugins::RevocationList list;
        // An entry left from before must be gone after a failure, so that a caller never goes on
        // with old content.
        list.entries.push_back({"left", "", "", ""});
        std::string error;
        EXPECT_FALSE(plugins::VerifyRevocationList(c.text, Root().AsRoots(), list, error)) << c.name;
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.name << ": " << error;
        EXPECT_TRUE(list.entries.empty()) << c.name;
    }
}

TEST(RevocationList, StoresOnlyVerifiedListsThatAreNotOlder) {
    // The test does not create the "state" folder itself, yet the first store below has to
    // succeed.
    const fs::path path = pelcaro_test::NewTempFolder("revocation") / "state" / "plugin-revocations.json";
    const auto roots = Root().AsRoots();
    plugins::RevocationList list;
    std::string error;
    // A file that does not exist is reported as NoList, which is kept apart from Invalid for one
    // that cannot be used.
    EXPECT_EQ(plugins::LoadRevocationList(path, roots, list, error), RevocationStatus::NoList);

    const std::string second = List(2, {Entry("withdrawn")});
    ASSERT_TRUE(plugins::StoreRevocationList(path, second, roots, error)) << error;
    // No temporary file may remain beside the list after a successful store.
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));

    // an unsigned list, a list by another key and an older list are refused; the stored list stays
    const std::string refused[] = {R"({"sequence":3,"revoked":[]})", List(3, {}, TestKey(7)), List(1, {})};
    // The first two have sequence 3, higher than the stored 2, so only their signatures stand in
    // the way. The last is signed properly but has sequence 1.
    for (const std::string& bytes : refused) {
        EXPECT_FALSE(plugins::StoreRevocationList(path, bytes, roots, error)) << bytes;
        EXPECT_FALSE(error.empty());
        // Compared byte for byte, so a refused list may not even cause the stored one to be
        // written anew.
        EXPECT_EQ(pelcaro_test::ReadFile(path), second);
    }
    // An equal sequence is not older: a second list numbered 2 with other entries is accepted. Nor
    // must numbers follow one another, as the step from 2 to 5 shows.
    EXPECT_TRUE(plugins::StoreRevocationList(path, List(2, {Entry("withdrawn"), Entry("also")}), roots, error))
        << error;
    ASSERT_TRUE(plugins::StoreRevocationList(path, List(5, {}), roots, error)) << error;
    EXPECT_EQ(plugins::LoadRevocationList(path, roots, list, error), RevocationStatus::Loaded) << error;
    EXPECT_EQ(list.sequence, 5);
}

TEST(RevocationList, DamagedStoredListIsAnError) {
    const fs::path path = pelcaro_test::NewTempFolder("revocation") / "plugin-revocations.json";
    const auto roots = Root().AsRoots();
    plugins::RevocationList list;
    std::string error;
    // In turn an empty file, JSON cut off after 40 characters, a list signed by another key, and
    // 1048577 blanks, which is one byte more than 1 MiB.
    for (const std::string& bytes :
         {std::string(), List(2, {Entry("x")}).substr(0, 40), List(2, {}, TestKey(7)), std::string(1048577, ' ')}) {
        // Written straight to the path, since StoreRevocationList would refuse these bytes.
        pelcaro_test::WriteFile(path, bytes);
        EXPECT_EQ(plugins::LoadRevocationList(path, roots, list, error), RevocationStatus::Invalid) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
    // a verified list replaces the damaged one
    EXPECT_TRUE(plugins::StoreRevocationList(path, List(1, {Entry("x")}), roots, error)) << error;
    // Sequence 1 is enough here, because the damaged file offers no verified sequence that the new
    // list could be older than.
    EXPECT_EQ(plugins::LoadRevocationList(path, roots, list, error), RevocationStatus::Loaded);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(plugins::RevocationListPath().filename(), "plugin-revocations.json");
}

}  // namespace
