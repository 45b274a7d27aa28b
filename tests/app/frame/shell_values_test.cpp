/*
 * Checks small helpers of the program that need no window: sorting dropped addresses, building a
 * site address, choosing the command that opens a folder, and keeping values in the settings file.
 * The first three are plain functions whose results are compared with fixed expectations. The last
 * test works on a real settings file, which its fixture removes first, and reads it back through
 * fresh ProfileStore objects.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include "platform/settings/SettingsFile.h"
#include "platform/shell/FileManager.h"
#include "qt_printers.h"
#include "frame/application/DroppedFiles.h"
#include "base/lang/SiteUrl.h"
#include "base/settings/ProfileStore.h"

namespace {

TEST(DroppedFiles, PicturesAreSortedFromDocumentsByTheirExtension) {
    // The extension is compared without regard to case, so photo.JPG is a picture. Only the last
    // extension counts, which makes archive.png.zip a document. The web address is no local file
    // and lands in neither list.
    const QList<QUrl> urls = {QUrl::fromLocalFile(QStringLiteral("/d/report.pdf")),
                              QUrl::fromLocalFile(QStringLiteral("/d/photo.JPG")),
                              QUrl::fromLocalFile(QStringLiteral("/d/scan.tiff")),
                              QUrl::fromLocalFile(QStringLiteral("/d/.png")),
                              QUrl::fromLocalFile(QStringLiteral("/d/archive.png.zip")),
                              QUrl::fromLocalFile(QStringLiteral("/d/picture.jpeg")),
                              QUrl(QStringLiteral("https://example.com/a.png"))};
    const DroppedFiles dropped = SortDroppedFiles(urls);
    EXPECT_EQ(dropped.images, (QStringList{"/d/photo.JPG", "/d/scan.tiff"}));
    EXPECT_EQ(dropped.documents, (QStringList{"/d/report.pdf", "/d/.png", "/d/archive.png.zip", "/d/picture.jpeg"}))
        << "a name that is only an extension, and extensions the list lacks, are documents";
}

// Slashes at the end of the base are dropped, and a base with nothing else falls back to the
// default site. A language adds its segment before the path, as 13 adds /fr, while 0 and 6 add
// none.
TEST(SiteUrl, TheBaseGetsTheLanguageThePathAndTheQuery) {
    struct Case {
        const char* base;
        int language;
        const char* path;
        // A bare query gets a question mark in front; one that already starts with "?" or "#" is
        // appended as it is.
        const char* query;
        const char* url;
    };
    const Case cases[] = {
        {"https://site.example//", 13, "/help", "a=1", "https://site.example/fr/help?a=1"},
        {"https://site.example", 38, "/docs", "", "https://site.example/es/docs"},
        {"https://site.example/", 6, "/contact", "#top", "https://site.example/contact#top"},
        {"https://site.example", 7, "/ai/builder", "?tab=custom", "https://site.example/zh-TW/ai/builder?tab=custom"},
        {"", 0, "/docs", "", "https://www.pelcaro.com/docs"},
        {"///", 15, "", "", "https://www.pelcaro.com/de"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildSiteUrl(QString::fromLatin1(c.base), c.language, QString::fromLatin1(c.path),
                               QString::fromLatin1(c.query)),
                  QString::fromLatin1(c.url))
            << c.url;
}

TEST(FileManager, TheFallbackOpensTheFoldersPathAsOneArgument) {
    // The folder's name holds a space, a semicolon and $(x), which a shell would interpret. The
    // call keeps program and arguments apart, and the file name "b c.pdf" is cut off. Nothing is
    // started here.
    const platform::ProgramCall call = platform::FolderOpenerCall(QStringLiteral("/tmp/a; rm -rf ~/$(x)/b c.pdf"));
    EXPECT_EQ(call.program, QStringLiteral("xdg-open"));
    EXPECT_EQ(call.arguments, QStringList{QStringLiteral("/tmp/a; rm -rf ~/$(x)")});
}

class KeyStoreTest : public testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setOrganizationName(QStringLiteral("Pelcaro"));
        QCoreApplication::setApplicationName(QStringLiteral("Pelcaro"));
        // Without this, values from an earlier run could satisfy the reads or change the count of
        // values.
        QFile::remove(platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro")));
    }
};

TEST_F(KeyStoreTest, KeysTakeNumbersBytesAndTextsAndANullKeyTakesNothing) {
    const QString key = QStringLiteral("Workspace\\Placement");
    // The length is given because the first byte is zero; without it the array would end up empty.
    // The line break, "=" and ";" are characters that a text settings file may treat specially.
    const QByteArray bytes("\x00\x01\xFF\n=;", 6);
    ProfileStore store;
    EXPECT_TRUE(store.WriteKeyDword(key, QStringLiteral("Count"), -5));
    EXPECT_TRUE(store.WriteKeyBinary(key, QStringLiteral("Bytes"), bytes));
    EXPECT_TRUE(store.WriteKeyString(key, QStringLiteral("Text"), QStringLiteral("a=b; c")));

    // A second store reads the values, so they must have left the first object.
    ProfileStore other;
    EXPECT_EQ(other.GetProfileInt(key, QStringLiteral("Count"), 0), -5);
    EXPECT_EQ(other.ReadKeyString(key, QStringLiteral("Text")), QStringLiteral("a=b; c"));
    EXPECT_EQ(other.ReadKeyString(key, QStringLiteral("Missing"), QStringLiteral("none")), QStringLiteral("none"));
    // QString() is null and not merely empty, and that is what deletes the value.
    EXPECT_TRUE(other.WriteKeyString(key, QStringLiteral("Text"), QString()));
    EXPECT_EQ(ProfileStore().ReadKeyString(key, QStringLiteral("Text"), QStringLiteral("gone")), QStringLiteral("gone"))
        << "a null text deletes the value";
    // Three values were written and Text was deleted, so Count and Bytes remain. Reading Missing
    // with a default did not create it.
    EXPECT_EQ(ProfileStore().GetValueCount(key), 2);

    // With a null key each write reports failure, and a read gives the caller's default.
    EXPECT_FALSE(store.WriteKeyDword(QString(), QStringLiteral("Count"), 1));
    EXPECT_FALSE(store.WriteKeyBinary(QString(), QStringLiteral("Bytes"), bytes));
    EXPECT_FALSE(store.WriteKeyString(QString(), QStringLiteral("Text"), QStringLiteral("x")));
    EXPECT_EQ(store.ReadKeyString(QString(), QStringLiteral("Text"), QStringLiteral("default")),
              QStringLiteral("default"));
}

}  // namespace
