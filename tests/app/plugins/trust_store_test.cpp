// The publisher trust lists: the machine list believed only from a file its owner alone may
// write, the user list, and adding a publisher to the user list.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <json/reader.h>

#include <sstream>

#include "plugins/PublisherTrustStore.h"
#include "support/test_env.h"
#include "test_signer.h"

namespace {

namespace fs = std::filesystem;
using plugins::TrustSource;
using plugins::TrustStoreFile;
using plugins_test::TestKey;

// Checks how publisher keys are looked up in the machine and user trust lists, and how a publisher
// is added to the user list. The tests write lists built by ListOf into a temporary folder, wrap
// the path in a TrustStoreFile and ask the lookup functions which source vouches for a key id.
// Owned makes a store that expects the current user as owner, so the machine list's rules can be
// tried without being root. The keys come from the fixed seeds 11 and 12, so their ids do not
// change between runs.
std::string ListOf(std::initializer_list<std::pair<std::string, std::string>> entries) {
    std::string text = R"({"publishers":[)";
    bool first = true;
    for (const auto& [keyId, key] : entries) {
        // Nothing is escaped here, so a key id or key must not hold a quote or backslash. The
        // std::string around the literal is needed because two character pointers cannot be added.
        text += (first ? "" : ",") + std::string(R"({"key_id":")") + keyId + R"(","public_key":")" + key + R"("})";
        first = false;
    }
    return text + "]}";
}

// Changes the mode of the file on disk, so the file must exist, and a later call for the same path
// also changes what an earlier store sees.
TrustStoreFile Owned(const fs::path& path, mode_t mode) {
    fs::permissions(path, static_cast<fs::perms>(mode));
    return {path, true, ::getuid()};
}

TEST(TrustStore, MachineListWinsAndIsBelievedOnlyFromAProtectedFile) {
    const TestKey a(11), b(12);
    const fs::path folder = pelcaro_test::NewTempFolder("trust");
    const fs::path machinePath = folder / "machine.json";
    const fs::path userPath = folder / "user.json";
    // the machine list holds a's key id with a's key; the user list holds it with b's key
    pelcaro_test::WriteFile(machinePath, ListOf({{a.KeyId(), a.PublicKeyText()}}));
    // The entry for a pairs its id with the wrong key, so falling back from the machine list to
    // this one must not make a trusted.
    pelcaro_test::WriteFile(userPath, ListOf({{a.KeyId(), b.PublicKeyText()}, {b.KeyId(), b.PublicKeyText()}}));
    const TrustStoreFile user{userPath, false, 0};

    plugins::PublicKey key{};
    EXPECT_EQ(plugins::LookupTrustedPublisher(Owned(machinePath, 0644), user, a.KeyId(), key), TrustSource::Machine);
    EXPECT_EQ(key, a.PublicKey());
    EXPECT_EQ(plugins::LookupTrustedPublisher(Owned(machinePath, 0644), user, b.KeyId(), key), TrustSource::User);
    EXPECT_STREQ(plugins::TrustSourceName(TrustSource::Machine), "machine");

    // writable by others, or owned by someone else: not believed; the user list's entry
    // for a does not match its key id, so a is not trusted at all
    for (const mode_t mode : {0666, 0664, 0646}) {
        // 0664 adds write permission for the group alone and 0646 for others alone, so either bit
        // by itself must be enough to lose belief.
        EXPECT_EQ(plugins::LookupTrustedPublisher(Owned(machinePath, mode), user, a.KeyId(), key), TrustSource::None)
            << std::oct << mode;
    }
    EXPECT_EQ(plugins::LookupTrustedPublisher({machinePath, true, ::getuid() + 1}, user, a.KeyId(), key),
              TrustSource::None);

    // a link to a protected file is not followed
    Owned(machinePath, 0644);
    // The mode went back to 0644 first because the loop left 0646; otherwise the refusal could
    // come from the mode and not from the link.
    fs::create_symlink(machinePath, folder / "link.json");
    EXPECT_EQ(plugins::LookupTrustedPublisher({folder / "link.json", true, ::getuid()}, {}, a.KeyId(), key),
              TrustSource::None);
    EXPECT_EQ(plugins::MachineTrustStore().owner, 0u);
    EXPECT_TRUE(plugins::MachineTrustStore().checkOwner);
}

TEST(TrustStore, FirstEntryForAKeyIdDecides) {
    const TestKey a(11);
    const fs::path path = pelcaro_test::NewTempFolder("trust") / "user.json";
    const TrustStoreFile user{path, false, 0};
    plugins::PublicKey key{};
    // The first key text is four base64url characters, which carry 3 bytes and not the 32 of a
    // key. The good entry after it must not be used instead.
    pelcaro_test::WriteFile(path, ListOf({{a.KeyId(), "AQID"}, {a.KeyId(), a.PublicKeyText()}}));
    EXPECT_FALSE(plugins::LookupInTrustFile(user, a.KeyId(), key));
    for (const char* bad : {"", "{}", R"({"publishers":{}})", "not json"}) {
        pelcaro_test::WriteFile(path, bad);
        EXPECT_FALSE(plugins::LookupInTrustFile(user, a.KeyId(), key)) << bad;
    }
    // Spaces after the closing brace leave the JSON valid, so it is the size, just over 1048576
    // bytes, that gets the list refused.
    pelcaro_test::WriteFile(path, ListOf({{a.KeyId(), a.PublicKeyText()}}) + std::string(1048576, ' '));
    EXPECT_FALSE(plugins::LookupInTrustFile(user, a.KeyId(), key));
}

TEST(TrustStore, AddUserPublisherWritesAndUpdates) {
    const TestKey a(11), b(12);
    // The folder "sub" does not exist yet; the first successful add has to create it.
    const fs::path path = pelcaro_test::NewTempFolder("trust") / "sub" / "trusted-publishers.json";
    const TrustStoreFile user{path, false, 0};
    std::string message;
    EXPECT_FALSE(plugins::AddUserPublisher(user, "", a.PublicKeyText(), "A", message));
    EXPECT_EQ(message, "key_id or public_key is empty");
    EXPECT_FALSE(plugins::AddUserPublisher(user, a.KeyId(), "AQID", "A", message));
    EXPECT_EQ(message, "The public key is not 32 bytes in base64url");
    EXPECT_FALSE(plugins::AddUserPublisher(user, b.KeyId(), a.PublicKeyText(), "A", message));
    EXPECT_EQ(message, "key_id does not match the public key");
    EXPECT_FALSE(plugins::AddUserPublisher({}, a.KeyId(), a.PublicKeyText(), "A", message));
    EXPECT_EQ(message, "Cannot find the trust store's path");
    EXPECT_FALSE(fs::exists(path));

    ASSERT_TRUE(plugins::AddUserPublisher(user, a.KeyId(), a.PublicKeyText(), "发布者 A", message)) << message;
    ASSERT_TRUE(plugins::AddUserPublisher(user, b.KeyId(), b.PublicKeyText(), "", message)) << message;
    // Adding a again with an empty name updates its entry: the list stays at two publishers, and
    // the name from the first add is kept.
    ASSERT_TRUE(plugins::AddUserPublisher(user, a.KeyId(), a.PublicKeyText(), "", message)) << message;
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));

    Json::Value root;
    std::istringstream(pelcaro_test::ReadFile(path)) >> root;
    ASSERT_EQ(root["publishers"].size(), 2u);
    EXPECT_EQ(root["publishers"][0]["name"].asString(), "发布者 A");
    EXPECT_FALSE(root["publishers"][1].isMember("name"));
    plugins::PublicKey key{};
    EXPECT_EQ(plugins::LookupTrustedPublisher({}, user, b.KeyId(), key), TrustSource::User);
    EXPECT_EQ(key, b.PublicKey());
}

TEST(TrustStore, UserListLiesInThePerUserDataFolder) {
    EXPECT_EQ(plugins::UserTrustStore().path.filename(), "trusted-publishers.json");
    EXPECT_FALSE(plugins::UserTrustStore().checkOwner);
}

}  // namespace
