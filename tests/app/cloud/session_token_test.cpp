// The kept session token: in the desktop's secret store (a real keyring on a private bus),
// moved there from the clear-text file of earlier versions; where no store answers, kept for
// this run only, or in a file only the user can read when they agreed to one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "../../platform/private_keyring.h"
#include "cloud/SessionTokenFile.h"
#include "cloud/SessionTokenStore.h"
#include "support/test_env.h"

namespace {

using namespace cloud;
using pelcaro_test::PermissionBits;

std::filesystem::path PathOf(const QString& path) { return path.toStdString(); }

// Places in a fresh folder: the old file where earlier versions put it, the private file in
// a folder of its own.
SessionTokenPlaces FreshPlaces(const std::string& hint) {
    // Neither file is made here, and neither is the "private" folder: the code under test has to
    // create that folder itself when it first writes there.
    const auto folder = pelcaro_test::NewTempFolder(hint);
    return {QString::fromStdString((folder / "session-token").string()),
            QString::fromStdString((folder / "private" / "session-token").string())};
}

// True when some file under the folder holds the text as it is.
bool AnyFileHolds(const std::filesystem::path& folder, const std::string& text) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // The walk also yields folders, which cannot be read as a file.
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep the compiler from reading this line
        // as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // This finds the text only as plain bytes. A token stored encrypted or encoded does not
        // match, which is what the secret store test relies on.
        if (bytes.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST(SessionTokenFile, OwnerOnlyFileInAnOwnerOnlyFolder) {
    const auto folder = pelcaro_test::NewTempFolder("token");
    const QString path = QString::fromStdString((folder / "private" / "session-token").string());
    ::umask(022);
    ASSERT_TRUE(WriteSessionTokenFile(QStringLiteral("secret-1"), path));
    // Under umask 022 a file created the ordinary way would get 0644 and a folder 0755, so 0600
    // and 0700 show that the writer sets the narrower modes itself.
    EXPECT_EQ(PermissionBits(PathOf(path)), 0600);
    EXPECT_EQ(PermissionBits(folder / "private"), 0700);
    EXPECT_EQ(ReadSessionTokenFile(path), QStringLiteral("secret-1"));
    ::chmod((folder / "private").c_str(), 0755);
    // The second write meets a folder and a file that already exist, the folder just widened to
    // 0755. It must narrow the folder and replace the token, not only get new ones right.
    ASSERT_TRUE(WriteSessionTokenFile(QStringLiteral("secret-2"), path));
    EXPECT_EQ(PermissionBits(folder / "private"), 0700) << "a folder others could enter is narrowed";
    EXPECT_EQ(ReadSessionTokenFile(path), QStringLiteral("secret-2"));
    // A leftover ".tmp" file beside the token would be a second copy of the secret, one that
    // RemoveSessionTokenFile is not asked to delete by name.
    EXPECT_FALSE(std::filesystem::exists(path.toStdString() + ".tmp"));
    EXPECT_TRUE(RemoveSessionTokenFile(path));
    EXPECT_FALSE(std::filesystem::exists(PathOf(path)));
    // Removing a file that is already gone counts as success, so a caller need not check for it
    // first.
    EXPECT_TRUE(RemoveSessionTokenFile(path));
}

TEST(SessionTokenFile, ReadNarrowsAWideOpenFile) {
    const auto folder = pelcaro_test::NewTempFolder("token-open");
    const auto file = folder / "session-token";
    pelcaro_test::WriteFile(file, "abc\n");
    ::chmod(file.c_str(), 0644);
    // The line break at the end of the file is not part of the token: "abc\n" reads as "abc".
    EXPECT_EQ(ReadSessionTokenFile(QString::fromStdString(file.string())), QStringLiteral("abc"));
    // Reading changes the mode as a side effect: the file goes from 0644 to 0600 and its token is
    // still returned.
    EXPECT_EQ(PermissionBits(file), 0600);
}

TEST(SessionTokenFile, LineBreaksAndLinksAreRefused) {
    const auto folder = pelcaro_test::NewTempFolder("token-bad");
    const QString path = QString::fromStdString((folder / "session-token").string());
    ASSERT_TRUE(WriteSessionTokenFile(QStringLiteral("good"), path));
    // The token travels in an Authorization header, where a line break would end that header and
    // turn "X-Other: 1" into one of its own. The refused write must also leave the earlier token
    // in place.
    EXPECT_FALSE(WriteSessionTokenFile(QStringLiteral("a\r\nX-Other: 1"), path));
    EXPECT_EQ(ReadSessionTokenFile(path), QStringLiteral("good"));
    const auto link = folder / "linked";
    std::filesystem::create_symlink(path.toStdString(), link);
    // The link leads to a file with a valid token, so an empty answer can only mean that the link
    // itself was refused.
    EXPECT_TRUE(ReadSessionTokenFile(QString::fromStdString(link.string())).isEmpty());
}

TEST(SessionTokenStore, KeptInTheSecretStoreAndNowhereOnDisk) {
    const pelcaro_test::PrivateKeyring keyring;
    // Without a running keyring each later check would fail for want of a store, so the test stops
    // here with the reason.
    ASSERT_TRUE(keyring.Problem().isEmpty()) << keyring.Problem().toStdString();
    const SessionTokenPlaces places = FreshPlaces("store");
    EXPECT_TRUE(SecretStoreAnswers());
    // The second argument says that the user allows a file. A store that answers still comes
    // first, and the permission goes unused.
    EXPECT_EQ(KeepSessionToken(QStringLiteral("tok-in-store-5150"), true, places), SessionKeeping::SecretStore);
    EXPECT_FALSE(std::filesystem::exists(PathOf(places.privateFile))) << "with a store, no file even when allowed";
    // The search starts one level above the test's temporary folder, so it covers more than the
    // two places. The unusual token text keeps unrelated files from matching.
    EXPECT_FALSE(AnyFileHolds(pelcaro_test::TempDir().parent_path(), "tok-in-store-5150"))
        << "the keyring keeps it encrypted";
    EXPECT_EQ(LoadSessionToken(places), QStringLiteral("tok-in-store-5150"));

    EXPECT_TRUE(ForgetSessionToken(places));
    EXPECT_TRUE(LoadSessionToken(places).isEmpty());
}

TEST(SessionTokenStore, TheOldClearTextFileMovesIntoTheStoreAndGoes) {
    const pelcaro_test::PrivateKeyring keyring;
    ASSERT_TRUE(keyring.Problem().isEmpty()) << keyring.Problem().toStdString();
    const SessionTokenPlaces places = FreshPlaces("legacy");
    pelcaro_test::WriteFile(PathOf(places.legacyFile), "old-clear-token\n");
    ::chmod(PathOf(places.legacyFile).c_str(), 0600);

    // Loading is what does the move: this one call returns the token, puts it in the store and
    // deletes the file.
    EXPECT_EQ(LoadSessionToken(places), QStringLiteral("old-clear-token"));
    EXPECT_FALSE(std::filesystem::exists(PathOf(places.legacyFile)));
    EXPECT_EQ(LoadSessionToken(places), QStringLiteral("old-clear-token")) << "the next start finds it in the store";
}

TEST(SessionTokenStore, WithoutAStoreTheSessionLastsThisRunUnlessTheUserAgreedToAFile) {
    pelcaro_test::UseSessionBusWithNoOneOnIt();
    const SessionTokenPlaces places = FreshPlaces("no-store");
    EXPECT_FALSE(SecretStoreAnswers());
    EXPECT_EQ(KeepSessionToken(QStringLiteral("run-only"), false, places), SessionKeeping::ThisRunOnly);
    EXPECT_FALSE(std::filesystem::exists(PathOf(places.privateFile)));
    // A token kept for this run only is not handed back by LoadSessionToken, so the caller has to
    // hold on to it.
    EXPECT_TRUE(LoadSessionToken(places).isEmpty());

    ::umask(022);
    // The same call with permission and no store falls back to the file, creating its folder on
    // the way.
    EXPECT_EQ(KeepSessionToken(QStringLiteral("in-file"), true, places), SessionKeeping::PrivateFile);
    EXPECT_EQ(PermissionBits(PathOf(places.privateFile)), 0600);
    EXPECT_EQ(PermissionBits(PathOf(places.privateFile).parent_path()), 0700);
    EXPECT_EQ(LoadSessionToken(places), QStringLiteral("in-file"));

    // The file from the step before still holds "in-file". If it stayed, a later load would bring
    // back a token that has since been replaced.
    EXPECT_EQ(KeepSessionToken(QStringLiteral("run-only-again"), false, places), SessionKeeping::ThisRunOnly);
    EXPECT_FALSE(std::filesystem::exists(PathOf(places.privateFile))) << "a file the user no longer wants goes";

    // The clear-text file of earlier versions goes even so; its token lasts this run.
    pelcaro_test::WriteFile(PathOf(places.legacyFile), "old-clear-token");
    EXPECT_EQ(LoadSessionToken(places), QStringLiteral("old-clear-token"));
    EXPECT_FALSE(std::filesystem::exists(PathOf(places.legacyFile)));
    // With no store to move into and the file deleted, the load above was the only chance to get
    // this token. A caller that drops its result loses the session.
    EXPECT_TRUE(LoadSessionToken(places).isEmpty());
}

TEST(SessionTokenStore, AFileTokenMovesIntoTheStoreOnceOneAnswers) {
    const SessionTokenPlaces places = FreshPlaces("later-store");
    // The order matters: with nobody on the bus the token must land in the file, and only then
    // does a keyring start. A store that did not answer earlier in the same process has to be
    // found now, so the first answer may not be remembered for good.
    pelcaro_test::UseSessionBusWithNoOneOnIt();
    ASSERT_EQ(KeepSessionToken(QStringLiteral("from-file"), true, places), SessionKeeping::PrivateFile);
    const pelcaro_test::PrivateKeyring keyring;
    ASSERT_TRUE(keyring.Problem().isEmpty()) << keyring.Problem().toStdString();
    EXPECT_EQ(LoadSessionToken(places), QStringLiteral("from-file"));
    EXPECT_FALSE(std::filesystem::exists(PathOf(places.privateFile)));
    // The file is gone by now, so this second load can only be served by the store.
    EXPECT_EQ(LoadSessionToken(places), QStringLiteral("from-file"));
}

}  // namespace
