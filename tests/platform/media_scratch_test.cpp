// The user's private media folder and the files taken out of documents into it: a hostile
// extension stays inside the folder, a planted file of the right name but other content is
// replaced, an unsafe folder is refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/media/MediaScratch.h"
#include "support/test_env.h"

namespace {

QString Base(const char* hint) { return QString::fromStdString(pelcaro_test::NewTempFolder(hint).string()); }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MediaScratch, TheFolderIsTheUsersAloneAndUnsafeOnesAreRefused) {
    const QString base = Base("scratch-folder");
    const std::optional<QString> folder = platform::PrivateMediaFolder(base);
    ASSERT_TRUE(folder);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(*folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Asked again, the same folder.
    EXPECT_EQ(platform::PrivateMediaFolder(base), folder);

    // Open to others, or a link planted where the folder goes: refused.
    ASSERT_EQ(chmod(QFile::encodeName(*folder).constData(), 0777), 0);
    EXPECT_FALSE(platform::PrivateMediaFolder(base));
    const QString linked = Base("scratch-link");
    const QString elsewhere = Base("scratch-elsewhere");
    const QString name = QStringLiteral("pelcaro-media-%1").arg(geteuid());
    ASSERT_EQ(
        symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(QDir(linked).filePath(name)).constData()),
        0);
    EXPECT_FALSE(platform::PrivateMediaFolder(linked));
    EXPECT_FALSE(platform::PrivateMediaFolder(QString()));
}

TEST(MediaScratch, ExtensionsKeepOnlyLettersAndDigits) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"mp4", "mp4"}, {"MOV", "mov"},  {"../../x", "bin"},     {"", "bin"},
                 {"a/b", "bin"}, {"mp4 ", "bin"}, {"verylongext", "bin"}, {"m\u00e4", "bin"}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::SafeMediaExtension(QString::fromUtf8(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// A hostile extension writes only inside the folder; the same content comes back under the
// same name; a planted file of that name with other content (even of the same size) is not
// used but replaced.
TEST(MediaScratch, StoredFilesStayInsideAndAreReusedOnlyByTheirContent) {
    const std::optional<QString> folder = platform::PrivateMediaFolder(Base("scratch-store"));
    ASSERT_TRUE(folder);
    const QByteArray clip("clip bytes: a small stand-in for a video");
    const std::optional<QString> stored = platform::StoreMediaFile(*folder, clip, QStringLiteral("../../x"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(QFileInfo(*stored).absolutePath(), QFileInfo(*folder).absoluteFilePath());
    EXPECT_TRUE(stored->endsWith(QStringLiteral(".bin")));
    EXPECT_EQ(ReadAll(*stored), clip);
    EXPECT_EQ(QDir(*folder).entryList(QDir::Files | QDir::Hidden).size(), 1);

    QByteArray planted = clip;
    planted[0] = 'X';
    {
        QFile file(*stored);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(planted);
    }
    EXPECT_EQ(platform::StoreMediaFile(*folder, clip, QStringLiteral("../../x")), stored);
    EXPECT_EQ(ReadAll(*stored), clip);
    // No half-written file is left behind.
    EXPECT_EQ(QDir(*folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

}  // namespace
