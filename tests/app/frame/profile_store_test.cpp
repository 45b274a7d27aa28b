/*
 * Checks that ProfileStore keeps named values, grouped in sections, in the INI file of the
 * application, and what it answers when a value, the names or write access is missing. Each test
 * begins without a settings file. Many write through one store and read through a newly made one,
 * so that the answer does not come from the writing object's own state. The failure tests first
 * write a value, then lock the folder, and check that the earlier values survive.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "platform/settings/SettingsFile.h"
#include "qt_printers.h"
#include "base/settings/ProfileStore.h"
#include "support/test_env.h"
#include "unwritable_folder.h"

namespace {

// Gives each test the same application names and no settings file. The names are process-wide and
// one test clears the organization name, so they have to be set again before each test, and before
// FilePath() is used for the removal.
class ProfileStoreTest : public testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setOrganizationName(QStringLiteral("Pelcaro"));
        QCoreApplication::setApplicationName(QStringLiteral("Pelcaro"));
        QFile::remove(FilePath());
    }
    static QString FilePath() {
        return platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro"));
    }
};

TEST_F(ProfileStoreTest, FileLivesInTheUsersConfigFolderUnderTheProductNames) {
    // The expected path is built from XDG_CONFIG_HOME itself, so the test process must run with
    // that variable set.
    EXPECT_EQ(FilePath(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Pelcaro/Pelcaro.conf"));
}

TEST_F(ProfileStoreTest, ValuesComeBackAsWritten) {
    // A null text selects the integer calls and number; otherwise text is written and number is
    // not used.
    struct Case {
        const char* section;
        const char* name;
        int number;
        const char* text;
    };
    // In Qt's INI format a comma separates list items and a leading @ marks an encoded value, so
    // such texts come back whole only if they are escaped on writing. "@125.000000" must also stay
    // text and keep its zeros.
    const Case cases[] = {
        {"ViewHistory", "AlwaysShowFloatBar", 1, nullptr}, {"Startup\\Record", "StartupTimes", 42, nullptr},
        {"CmnSettings\\Lan", "lang_id", 0, "15d"},         {"History\\1", "FilePath", 0, "/home/user/a, b & c.pdf"},
        {"History\\1", "Scale", 0, "@125.000000"},
    };
    for (const Case& c : cases) {
        ProfileStore store;
        if (c.text) {
            ASSERT_TRUE(store.WriteProfileString(c.section, c.name, QString::fromUtf8(c.text))) << c.name;
            EXPECT_EQ(ProfileStore().GetProfileString(c.section, c.name), QString::fromUtf8(c.text)) << c.name;
        } else {
            ASSERT_TRUE(store.WriteProfileInt(c.section, c.name, c.number)) << c.name;
            // The default -7 is none of the numbers written, so a value that never reached the
            // store cannot pass for one that did.
            EXPECT_EQ(ProfileStore().GetProfileInt(c.section, c.name, -7), c.number) << c.name;
        }
    }
}

TEST_F(ProfileStoreTest, SectionsWithBackslashesAreGroupsOfTheIniFile) {
    ASSERT_TRUE(ProfileStore().WriteProfileString(QStringLiteral("CmnSettings\\Lan"), QStringLiteral("lang_id"),
                                                  QStringLiteral("15d")));
    ASSERT_TRUE(ProfileStore().WriteProfileInt(QStringLiteral("ViewHistory"), QStringLiteral("AlwaysShowFloatBar"), 1));
    // The raw text is examined, since a read through the store would not show how the section was
    // split: "CmnSettings" becomes the group, and the rest of the path goes into the key, as
    // "Lan\lang_id".
    const std::string ini = pelcaro_test::ReadFile(FilePath().toStdString());
    EXPECT_NE(ini.find("[CmnSettings]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Lan\\lang_id=15d"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[ViewHistory]\nAlwaysShowFloatBar=1"), std::string::npos) << ini;
}

TEST_F(ProfileStoreTest, ReadsOfMissingValuesAnswerTheDefaultAndCreateNothing) {
    ProfileStore store;
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Nowhere"), QStringLiteral("Value"), 17), 17);
    EXPECT_EQ(store.GetProfileString(QStringLiteral("Nowhere"), QStringLiteral("Value"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(store.GetSubkeyCount(QString()), 0);
    // Holds only while nothing above writes: neither the reads nor the count may leave an empty
    // file behind.
    EXPECT_FALSE(QFile::exists(FilePath()));
}

TEST_F(ProfileStoreTest, ANumberThatCannotBeReadAnswersTheDefault) {
    ProfileStore store;
    ASSERT_TRUE(store.WriteProfileString(QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("15d")));
    // The whole text has to be a number: "15d" answers the default 3, not the 15 it begins with.
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("S"), QStringLiteral("V"), 3), 3);
}

TEST_F(ProfileStoreTest, NullTextDeletesTheValue) {
    ProfileStore store;
    ASSERT_TRUE(store.WriteProfileString(QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("x")));
    // QString() is a null string, which here means deletion rather than an empty value; the later
    // read therefore answers its default.
    EXPECT_TRUE(store.WriteProfileString(QStringLiteral("S"), QStringLiteral("V"), QString()));
    EXPECT_EQ(store.GetProfileString(QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    // Deleting a value that was never there also succeeds, and it must not leave an empty entry
    // that GetValueCount would count.
    ASSERT_TRUE(store.WriteProfileString(QStringLiteral("S"), QStringLiteral("W"), QString()));
    EXPECT_EQ(store.GetValueCount(QStringLiteral("S")), 0);
}

TEST_F(ProfileStoreTest, DeletingASectionRemovesItsNestedSections) {
    ProfileStore store;
    store.WriteProfileString(QStringLiteral("History\\1"), QStringLiteral("FilePath"), QStringLiteral("a"));
    store.WriteProfileString(QStringLiteral("History\\2"), QStringLiteral("FilePath"), QStringLiteral("b"));
    store.WriteProfileInt(QStringLiteral("History"), QStringLiteral("Own"), 1);
    store.WriteProfileInt(QStringLiteral("Other"), QStringLiteral("Kept"), 5);
    // The two counts do not mix: the sections "1" and "2" are the subkeys, while "Own" is the one
    // value directly in "History".
    EXPECT_EQ(store.GetSubkeyCount(QStringLiteral("History")), 2);
    EXPECT_EQ(store.GetValueCount(QStringLiteral("History")), 1);

    store.DeleteProfileSection(QStringLiteral("History"));
    EXPECT_EQ(store.GetSubkeyCount(QStringLiteral("History")), 0);
    EXPECT_EQ(store.GetProfileString(QStringLiteral("History\\1"), QStringLiteral("FilePath")), QString());
    // The neighbouring section is read through a new store, to show that the deletion left it
    // alone in the file too.
    EXPECT_EQ(ProfileStore().GetProfileInt(QStringLiteral("Other"), QStringLiteral("Kept"), 0), 5);
}

TEST_F(ProfileStoreTest, EnumeratingPastTheLastValueAnswersTheLastName) {
    ProfileStore store;
    EXPECT_EQ(store.EnumValueName(QStringLiteral("S"), 0), QString());
    store.WriteProfileInt(QStringLiteral("S"), QStringLiteral("A"), 1);
    store.WriteProfileInt(QStringLiteral("S"), QStringLiteral("B"), 2);
    EXPECT_EQ(store.EnumValueName(QStringLiteral("S"), 0), QStringLiteral("A"));
    EXPECT_EQ(store.EnumValueName(QStringLiteral("S"), 1), QStringLiteral("B"));
    // An index past the end is held to the last value, so 9 answers "B" when there are two. A loop
    // over the names must therefore stop at GetValueCount; waiting for an empty name would never
    // end. Only a negative index or a section without values answers an empty name.
    EXPECT_EQ(store.EnumValueName(QStringLiteral("S"), 9), QStringLiteral("B"));
    EXPECT_EQ(store.EnumValueName(QStringLiteral("S"), -1), QString());
}

TEST_F(ProfileStoreTest, WithoutApplicationNamesNothingIsReadOrWritten) {
    QCoreApplication::setOrganizationName(QString());
    ProfileStore store;
    // One empty name is enough: the application name is still set here, yet the write reports
    // failure and the read answers its default.
    EXPECT_FALSE(store.WriteProfileInt(QStringLiteral("S"), QStringLiteral("V"), 1));
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("S"), QStringLiteral("V"), 9), 9);
    // Names set after the store was made are taken on its next use.
    QCoreApplication::setOrganizationName(QStringLiteral("Pelcaro"));
    EXPECT_TRUE(store.WriteProfileInt(QStringLiteral("S"), QStringLiteral("V"), 1));
}

// Each write replaces the file and syncs it to disk; a value the file holds already is not
// written again (the program sets its language at every start).
TEST_F(ProfileStoreTest, OnlyAChangedValueRewritesTheFile) {
    // Answers the inode number of the settings file, or 0 when it cannot be examined. A replaced
    // file shows as a new number, which neither its size nor a coarse time stamp would show
    // reliably.
    const auto fileIdentity = [] {
        struct stat info {};
        return stat(FilePath().toLocal8Bit().constData(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    ASSERT_TRUE(ProfileStore().WriteProfileString(QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("15d")));
    const ino_t written = fileIdentity();
    ASSERT_NE(written, ino_t{0});
    // A write that is skipped because the value is the same still reports success.
    EXPECT_TRUE(ProfileStore().WriteProfileString(QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("15d")));
    EXPECT_EQ(fileIdentity(), written);
    EXPECT_TRUE(ProfileStore().WriteProfileString(QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("16d")));
    // This relies on the new file being made while the old one still exists, as two files present
    // together on one file system cannot share an inode number.
    EXPECT_NE(fileIdentity(), written);
    EXPECT_EQ(ProfileStore().GetProfileString(QStringLiteral("S"), QStringLiteral("V")), QStringLiteral("16d"));
}

TEST_F(ProfileStoreTest, AWriteToAnUnwritableFileReportsFailure) {
    // The value has to be written before the folder is locked, so that there is a file whose
    // content the failed write could damage.
    ASSERT_TRUE(ProfileStore().WriteProfileInt(QStringLiteral("S"), QStringLiteral("V"), 1));
    // The folder is locked rather than the file, because a write replaces the file and so needs
    // the right to change the folder.
    UnwritableFolder locked(QFileInfo(FilePath()).absolutePath().toStdString());
    if (!locked.ok())
        GTEST_SKIP() << "cannot make a folder unwritable here";
    EXPECT_FALSE(ProfileStore().WriteProfileInt(QStringLiteral("S"), QStringLiteral("V"), 2));
    EXPECT_EQ(ProfileStore().GetProfileInt(QStringLiteral("S"), QStringLiteral("V"), 0), 1);
}

TEST_F(ProfileStoreTest, ABatchReachesTheFileWhenItEndsAndAFailedOneLeavesEveryValue) {
    // Creates the file, which the raw read inside the batch has to open.
    ASSERT_TRUE(ProfileStore().WriteProfileInt(QStringLiteral("S"), QStringLiteral("A"), 1));
    {
        ProfileStore store;
        store.BeginBatch();
        EXPECT_TRUE(store.WriteProfileInt(QStringLiteral("S"), QStringLiteral("A"), 2));
        EXPECT_TRUE(store.WriteProfileString(QStringLiteral("T\\1"), QStringLiteral("B"), QStringLiteral("b")));
        // The store that holds the batch already answers its own pending value, although the file
        // does not have it yet.
        EXPECT_EQ(store.GetProfileInt(QStringLiteral("S"), QStringLiteral("A"), 0), 2);
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file is read directly here, while the batch is still open: the new value may not be
        // in it before EndBatch.
        EXPECT_FALSE(file.readAll().contains("B=b"));
        EXPECT_TRUE(store.EndBatch());
    }
    EXPECT_EQ(ProfileStore().GetProfileInt(QStringLiteral("S"), QStringLiteral("A"), 0), 2);
    EXPECT_EQ(ProfileStore().GetProfileString(QStringLiteral("T\\1"), QStringLiteral("B")), QStringLiteral("b"));

    // From here the file holds A = 2 and B = "b", the state to which the failed batch must return.
    UnwritableFolder locked(QFileInfo(FilePath()).absolutePath().toStdString());
    if (!locked.ok())
        GTEST_SKIP() << "cannot make a folder unwritable here";
    ProfileStore store;
    store.BeginBatch();
    // Writes in a batch succeed even in a locked folder, since the file is not touched until the
    // end. The four cover a value changed twice, one deleted and one added; after two changes to
    // A, undoing only the last would leave 3 instead of 2.
    EXPECT_TRUE(store.WriteProfileInt(QStringLiteral("S"), QStringLiteral("A"), 3));
    EXPECT_TRUE(store.WriteProfileInt(QStringLiteral("S"), QStringLiteral("A"), 4));
    EXPECT_TRUE(store.WriteProfileString(QStringLiteral("T\\1"), QStringLiteral("B"), QString()));
    EXPECT_TRUE(store.WriteProfileString(QStringLiteral("T\\1"), QStringLiteral("C"), QStringLiteral("c")));
    // The failure shows only here, so a caller that batches its writes has to check this result
    // and not those of the single writes.
    EXPECT_FALSE(store.EndBatch());
    // The same store is asked first, as it must drop its pending values as well: A is 2 again, B
    // is back and C is gone. The new store after it shows that the file kept its old value.
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("S"), QStringLiteral("A"), 0), 2);
    EXPECT_EQ(store.GetProfileString(QStringLiteral("T\\1"), QStringLiteral("B")), QStringLiteral("b"));
    EXPECT_EQ(store.GetProfileString(QStringLiteral("T\\1"), QStringLiteral("C"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_EQ(ProfileStore().GetProfileInt(QStringLiteral("S"), QStringLiteral("A"), 0), 2);
}

}  // namespace
