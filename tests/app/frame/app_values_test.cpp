/*
 * Checks values the application works out or stores without a window: the arguments of its command
 * line, the message that hands them to a running copy, the version string, the screen scale, and
 * the settings kept between runs. The command-line and scale tests are tables of input and
 * expected result. The settings tests work on one file on disk, which their fixture deletes first,
 * so a test finds only what it wrote itself. Where something is stored, it is read back through a
 * new object or a static call, not through the object that wrote it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "platform/settings/SettingsFile.h"
#include "qt_printers.h"
#include "base/values/AppVersion.h"
#include "frame/application/CommandLine.h"
#include "frame/application/ScreenScale.h"
#include "base/settings/ViewHistory.h"
#include "document/RecentFileList.h"
#include "base/settings/ProfileStore.h"
#include "support/file_replacements.h"
#include "support/test_env.h"

namespace {

class StoredSettingsTest : public testing::Test {
protected:
    // The same two names go to the application object and to the path being removed, and the tests
    // that count rewrites watch that path too. If the names drifted apart, the removal would miss
    // the file and entries from an earlier test would upset the counts. A file that does not exist
    // yet is fine, since the result of the removal is ignored.
    void SetUp() override {
        QCoreApplication::setOrganizationName(QStringLiteral("Pelcaro"));
        QCoreApplication::setApplicationName(QStringLiteral("Pelcaro"));
        QFile::remove(platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro")));
    }
};

TEST(CommandLine, JobsAreRecognisedAtTheStartOfTheLine) {
    using Kind = CommandLineJob::Kind;
    struct Case {
        QStringList arguments;
        Kind kind;
        QString argument;
    };
    // The job must come first and its letter case does not matter. Quotes and outer spaces are
    // stripped from a path, a plugin task may be glued to its switch ("-plugintaskfoo" gives
    // "foo"), and the words after an install switch are joined with spaces. Registering counts
    // only when it stands alone, so a file before or after it gives no job.
    const Case cases[] = {
        {{"-pluginpackverify", "\"/a b/c.zip\""}, Kind::PluginPackVerify, "/a b/c.zip"},
        {{"-PLUGINPACKVERIFY", "  /x.zip  "}, Kind::PluginPackVerify, "/x.zip"},
        {{"-plugintaskfoo"}, Kind::PluginTask, "foo"},
        {{"-plugintask", "\"/r.json\""}, Kind::PluginTask, "/r.json"},
        {{"-plugininstall", "4242", "alpha", "beta"}, Kind::PluginInstall, "4242 alpha beta"},
        {{"-register"}, Kind::Register, ""},
        {{"-REGISTER"}, Kind::Register, ""},
        {{"-register", "a.pdf"}, Kind::None, ""},
        {{"a.pdf", "-register"}, Kind::None, ""},
        {{"/restart"}, Kind::None, ""},
        {{}, Kind::None, ""},
    };
    for (const Case& c : cases) {
        const CommandLineJob job = ParseCommandLineJob(c.arguments);
        EXPECT_EQ(job.kind, c.kind) << c.arguments.join(u' ');
        EXPECT_EQ(job.argument, c.argument) << c.arguments.join(u' ');
    }
}

TEST(CommandLine, FilesAreMadeAbsoluteAndFlagsSkipped) {
    // Relative names are joined to the given directory and cleaned, so "../b c.pdf" from
    // /work/here becomes "/work/b c.pdf". "/restart" looks like an absolute path but must not end
    // up among the files. The register switch works here beside files and in last place, unlike in
    // the job parser.
    const ParsedCommandLine parsed = ParseCommandLine(
        {"a.pdf", "/restart", "-x", "../b c.pdf", "/abs/d.pdf", "-Regserver"}, QStringLiteral("/work/here"));
    EXPECT_EQ(parsed.files, (QStringList{"/work/here/a.pdf", "/work/b c.pdf", "/abs/d.pdf"}));
    EXPECT_TRUE(parsed.registerShell);
    EXPECT_FALSE(ParseCommandLine({"/restart"}, QStringLiteral("/w")).registerShell);
}

TEST(CommandLine, HandOverMessagesCarryAnyFileName) {
    const QString program = QStringLiteral("/usr/bin/Pelcaro");
    const QString a = QStringLiteral("/docs/a.pdf");
    const QString odd = QStringLiteral("/docs/a |b|.pdf");
    const QString lines = QStringLiteral("/docs/two\nlines \"q\" \\ ü.pdf");
    struct Case {
        QString message;
        QStringList files;
    };
    // File names must come through unchanged even with separators, quotes, backslashes and line
    // breaks in them. The parser is given no working directory, so a relative name is dropped,
    // while an absolute one is kept whether or not the file exists. A program path that contains
    // "|" must not turn into a file, text joined with "|" yields nothing, and array elements that
    // are not strings are passed over.
    const Case cases[] = {
        {BuildHandOverMessage(program, {a, odd, lines}), {a, odd, lines}},
        {BuildHandOverMessage(program, {}), {}},
        {BuildHandOverMessage(program, {QStringLiteral("-x"), QStringLiteral("/restart"), a}), {a}},
        {BuildHandOverMessage(program, {QStringLiteral("/nowhere/missing.pdf")}), {"/nowhere/missing.pdf"}},
        {BuildHandOverMessage(program, {QStringLiteral("relative.pdf")}), {}},
        {BuildHandOverMessage(QStringLiteral("/p|/docs/a.pdf|"), {}), {}},
        {program + u'|' + a + u'|', {}},
        {QStringLiteral("[1, {\"a\": 2}, \"/docs/a.pdf\"]"), {a}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseHandOverMessage(c.message).files, c.files) << c.message;
}

TEST(CommandLine, PrintSwitchesTakeTheFilesAndThePrinter) {
    struct Case {
        QStringList arguments;
        QStringList printed;
        QString printer;
        QString port;
        QStringList opened;
    };
    // "/p" prints every file on the line, wherever the switch stands, and leaves none to open.
    // "/pt" reads by position: file, printer, driver, port. The driver is ignored, a relative port
    // is made absolute ("port.pdf" becomes "/w/port.pdf"), and anything after the port is dropped.
    // Missing parts stay empty. Only the exact switch counts, so "/px" is opened as a file.
    const Case cases[] = {
        {{"/p", "b.pdf"}, {"/w/b.pdf"}, {}, {}, {}},
        {{"b.pdf", "-P", "/abs/c.pdf"}, {"/w/b.pdf", "/abs/c.pdf"}, {}, {}, {}},
        {{"/pt", "b.pdf", "Office Laser", "driver", "/out/x.pdf"}, {"/w/b.pdf"}, "Office Laser", "/out/x.pdf", {}},
        {{"-PT", "b.pdf", "Lab", "", "port.pdf", "c.pdf"}, {"/w/b.pdf"}, "Lab", "/w/port.pdf", {}},
        {{"/pt", "b.pdf"}, {"/w/b.pdf"}, {}, {}, {}},
        {{"/p"}, {}, {}, {}, {}},
        {{"/px", "b.pdf"}, {}, {}, {}, {"/px", "/w/b.pdf"}},
        {{"xp", "b.pdf"}, {}, {}, {}, {"/w/xp", "/w/b.pdf"}},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments, QStringLiteral("/w"));
        const QString what = c.arguments.join(u' ');
        EXPECT_EQ(parsed.print.files, c.printed) << what.toStdString();
        EXPECT_EQ(parsed.print.printer, c.printer) << what.toStdString();
        EXPECT_EQ(parsed.print.port, c.port) << what.toStdString();
        EXPECT_EQ(parsed.files, c.opened) << what.toStdString();
        // A running copy is asked for the same.
        const ParsedCommandLine handed =
            ParseHandOverMessage(BuildHandOverMessage(QStringLiteral("/bin/Pelcaro"), HandOverArguments(parsed)));
        // The second parse has no directory to work from, so files and port must already be
        // absolute when they are turned back into arguments.
        EXPECT_EQ(handed.print.files, c.printed) << what.toStdString();
        EXPECT_EQ(handed.print.printer, c.printer) << what.toStdString();
        EXPECT_EQ(handed.print.port, c.port) << what.toStdString();
        EXPECT_EQ(handed.files, c.opened) << what.toStdString();
    }
}

TEST(AppVersion, TheBuildNumberHasFourDigits) {
    const QString full = GetAppVersionString(true);
    const QString shortForm = GetAppVersionString(false);
    EXPECT_TRUE(full.startsWith(shortForm + u'.'));
    // The section runs from the fourth part to the end of the string, so a fifth part would be
    // counted as well and fail the size. For "1.2.3.0045" it is "0045".
    EXPECT_EQ(full.section(u'.', 3).size(), 4) << full;
    EXPECT_EQ(shortForm.count(u'.'), 2);
}

TEST(ScreenScale, OnlyScreensLargerThanFullHdScale) {
    struct Case {
        QSize screen;
        QSizeF scale;
    };
    // Width and height are scaled separately against 1920 by 1080 and never go below 1. A
    // 3840x1080 screen gives 2.0 across and 1.0 down; 1366x768 would come to about 0.71 each way
    // but stays at 1.0.
    const Case cases[] = {{{1920, 1080}, {1.0, 1.0}},
                          {{1366, 768}, {1.0, 1.0}},
                          {{2560, 1440}, {2560 / 1920.0, 1440 / 1080.0}},
                          {{3840, 1080}, {2.0, 1.0}}};
    for (const Case& c : cases) {
        const QSizeF scale = ScreenScaleFor(c.screen);
        EXPECT_DOUBLE_EQ(scale.width(), c.scale.width()) << c.screen.width();
        EXPECT_DOUBLE_EQ(scale.height(), c.scale.height()) << c.screen.height();
    }
}

// The fields not set here keep the defaults of the entry type. The path is read as Latin-1.
ViewHistoryEntry Entry(const char* path, int page = 0, float scale = 100) {
    ViewHistoryEntry entry;
    entry.filePath = QString::fromLatin1(path);
    entry.page = page;
    entry.scale = scale;
    return entry;
}

TEST_F(StoredSettingsTest, ViewHistoryKeepsTheMostRecentStateOfEachFile) {
    ViewHistory history;
    history.Update(Entry("/a.pdf", 1));
    history.Update(Entry("/A.pdf", 2));
    // Updating a known path replaces its entry and moves it to the front, so three updates leave
    // two entries and page 1 is gone.
    history.Update(Entry("/a.pdf", 3));
    ASSERT_EQ(history.Count(), 2) << "letter case makes two entries; the same file one";
    EXPECT_EQ(history.At(0).filePath, QStringLiteral("/a.pdf"));
    EXPECT_EQ(history.At(0).page, 3);
    EXPECT_EQ(history.Find(QStringLiteral("/A.pdf"))->page, 2);
    EXPECT_EQ(history.Find(QStringLiteral("/b.pdf")), nullptr);
}

TEST_F(StoredSettingsTest, TheTwentyMostRecentEntriesAreStoredAndRead) {
    ViewHistory history;
    // The newest update comes first, so of documents 0 to 24 the twenty stored are 24 down to 5.
    // The newest has scale 50.5 + 24 = 74.5, stored as text with six decimals under number 1.
    for (int i = 0; i < 25; ++i) {
        ViewHistoryEntry entry = Entry("", i, 50.5f + static_cast<float>(i));
        entry.filePath = QStringLiteral("/doc%1.pdf").arg(i);
        entry.posX = 1.25f;
        entry.posY = -3.5f;
        entry.showMode = 2;
        entry.facing = 2;
        history.Update(entry);
    }
    {
        // The fixture has just removed the file, so an unrelated value is written to have one on
        // disk before the watch begins. Saving twenty entries of several fields must then replace
        // the file once, not once per value.
        ASSERT_TRUE(ProfileStore().WriteProfileInt(QStringLiteral("S"), QStringLiteral("V"), 1));
        pelcaro_test::FileReplacements rewrites(
            platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro")).toStdString());
        ASSERT_TRUE(rewrites.Watching());
        history.Save();
        EXPECT_EQ(rewrites.Take(), 1);
    }
    EXPECT_EQ(ProfileStore().GetSubkeyCount(QStringLiteral("History")), 20);
    EXPECT_EQ(ProfileStore().GetProfileString(QStringLiteral("History\\1"), QStringLiteral("Scale")),
              QStringLiteral("74.500000"));

    ViewHistory loaded;
    loaded.Load();
    ASSERT_EQ(loaded.Count(), 20);
    EXPECT_EQ(loaded.At(0).filePath, QStringLiteral("/doc24.pdf"));
    EXPECT_EQ(loaded.At(19).filePath, QStringLiteral("/doc5.pdf"));
    EXPECT_FLOAT_EQ(loaded.At(0).scale, 74.5f);
    EXPECT_FLOAT_EQ(loaded.At(0).posY, -3.5f);
    EXPECT_EQ(loaded.At(0).showMode, 2);
    EXPECT_EQ(loaded.At(0).facing, 2);
}

TEST_F(StoredSettingsTest, StoredHistoryIsReadTolerantly) {
    ProfileStore store;
    store.WriteProfileString(QStringLiteral("History\\1"), QStringLiteral("FilePath"), QStringLiteral("/one.pdf"));
    store.WriteProfileString(QStringLiteral("History\\1"), QStringLiteral("Scale"), QStringLiteral("abc"));
    // This entry has a page but no path. It is skipped without ending the read, so number 3 still
    // loads and moves up to index 1.
    store.WriteProfileString(QStringLiteral("History\\2"), QStringLiteral("Page"), QStringLiteral("4"));
    store.WriteProfileString(QStringLiteral("History\\3"), QStringLiteral("FilePath"), QStringLiteral("/three.pdf"));
    ViewHistory history;
    history.Load();
    ASSERT_EQ(history.Count(), 2) << "an entry without a path is skipped";
    EXPECT_FLOAT_EQ(history.At(0).scale, 100.0f) << "a scale that is no number reads as the default";
    // A page that was not stored reads as -1, which keeps it apart from page 0.
    EXPECT_EQ(history.At(0).page, -1);
    EXPECT_EQ(history.At(0).facing, 1);
    EXPECT_EQ(history.At(1).filePath, QStringLiteral("/three.pdf"));
    EXPECT_FLOAT_EQ(history.At(1).scale, 100.0f);
}

TEST_F(StoredSettingsTest, EachStartIsCounted) {
    CountStartup();
    CountStartup();
    // The fallback of 0 makes a counter that was never written fail the test.
    EXPECT_EQ(ProfileStore().GetProfileInt(QStringLiteral("Startup\\Record"), QStringLiteral("StartupTimes"), 0), 2);
}

TEST_F(StoredSettingsTest, RecentFilesMoveToTheTopKeepingTheirStickFlag) {
    RecentFileList::Add(QStringLiteral("/a.pdf"), 1);
    RecentFileList::Add(QStringLiteral("/b.pdf"), 0);
    RecentFileList::Add(QStringLiteral("/c.pdf"), 0);
    // The list is now c, b, a. Adding a again with flag 0 moves it to the top but keeps the 1 it
    // was first given. "/B.pdf" then becomes an entry of its own, because letter case counts.
    RecentFileList::Add(QStringLiteral("/a.pdf"), 0);
    RecentFileList::Add(QStringLiteral("/B.pdf"), 0);
    const std::vector<RecentFileList::Entry> entries = RecentFileList::Read();
    QStringList files;
    for (const auto& entry : entries)
        files << entry.file;
    EXPECT_EQ(files, (QStringList{"/B.pdf", "/a.pdf", "/c.pdf", "/b.pdf"}));
    EXPECT_EQ(entries[1].stick, 1);
}

// Every sync of the settings file moves a new file into its place.
TEST_F(StoredSettingsTest, AddingToALongRecentListRewritesTheSettingsFileOnce) {
    // Counting down puts listed-0 on top and listed-11 at the bottom of twelve entries.
    for (int i = 11; i >= 0; --i)
        RecentFileList::Add(QStringLiteral("/listed-%1.pdf").arg(i), 0);
    // The watch starts after the list is filled, so only the two additions below are counted, one
    // replacement for each.
    pelcaro_test::FileReplacements rewrites(
        platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro")).toStdString());
    ASSERT_TRUE(rewrites.Watching());

    RecentFileList::Add(QStringLiteral("/new.pdf"), 0);
    RecentFileList::Add(QStringLiteral("/listed-7.pdf"), 0);

    EXPECT_EQ(rewrites.Take(), 2);
    const std::vector<RecentFileList::Entry> entries = RecentFileList::Read();
    // One addition is new and the other only moves an entry, so twelve become thirteen. Taking
    // listed-7 out of the middle leaves listed-11 last, at index 12.
    ASSERT_EQ(entries.size(), 13u);
    EXPECT_EQ(entries[0].file, QStringLiteral("/listed-7.pdf"));
    EXPECT_EQ(entries[1].file, QStringLiteral("/new.pdf"));
    EXPECT_EQ(entries[2].file, QStringLiteral("/listed-0.pdf"));
    EXPECT_EQ(entries[12].file, QStringLiteral("/listed-11.pdf"));
}

}  // namespace
