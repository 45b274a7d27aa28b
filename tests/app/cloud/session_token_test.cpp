// The stored session token: readable by its owner only, never half written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "cloud/SessionTokenFile.h"
#include "support/test_env.h"

namespace {

using namespace cloud;

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(SessionToken, StoredWithOwnerOnlyAccess) {
    const auto folder = pelcaro_test::NewTempFolder("token");
    const QString path = QString::fromStdString((folder / "cfg" / "session-token").string());
    ::umask(022);
    ASSERT_TRUE(WriteSessionToken(QStringLiteral("secret-1"), path));
    EXPECT_EQ(ModeOf(path.toStdString()), 0600u);
    EXPECT_EQ(ReadSessionToken(path), QStringLiteral("secret-1"));
    ASSERT_TRUE(WriteSessionToken(QStringLiteral("secret-2"), path));
    EXPECT_EQ(ReadSessionToken(path), QStringLiteral("secret-2"));
    EXPECT_FALSE(std::filesystem::exists(path.toStdString() + ".tmp"));
}

TEST(SessionToken, ReadNarrowsAWideOpenFile) {
    const auto folder = pelcaro_test::NewTempFolder("token-open");
    const auto file = folder / "session-token";
    pelcaro_test::WriteFile(file, "abc\n");
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(ReadSessionToken(QString::fromStdString(file.string())), QStringLiteral("abc"));
    EXPECT_EQ(ModeOf(file), 0600u);
}

TEST(SessionToken, LineBreaksAndLinksAreRefused) {
    const auto folder = pelcaro_test::NewTempFolder("token-bad");
    const QString path = QString::fromStdString((folder / "session-token").string());
    ASSERT_TRUE(WriteSessionToken(QStringLiteral("good"), path));
    EXPECT_FALSE(WriteSessionToken(QStringLiteral("a\r\nX-Other: 1"), path));
    EXPECT_EQ(ReadSessionToken(path), QStringLiteral("good"));
    const auto link = folder / "linked";
    std::filesystem::create_symlink(path.toStdString(), link);
    EXPECT_TRUE(ReadSessionToken(QString::fromStdString(link.string())).isEmpty());
    ASSERT_TRUE(WriteSessionToken({}, path));
    EXPECT_FALSE(std::filesystem::exists(path.toStdString()));
}

}  // namespace
