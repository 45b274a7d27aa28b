// The home page's file lists in a private settings file: the recent and starred lists and
// the record of local copies of cloud files, checked through the store's own file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include "cloud/CloudFileList.h"
#include "home/StarredFileList.h"
#include "platform/settings/SettingsFile.h"
#include "document/RecentFileList.h"
#include "base/settings/ProfileStore.h"
#include "support/file_replacements.h"

namespace {

// Tests the static list classes RecentFileList, StarredFileList and CloudFileList by changing a
// list and then reading it back in two ways: through the class itself and, with Stored, from the
// INI file. Each entry is a numbered subsection counted from 1, while the classes count from 0, so
// GetEntry(0) is subsection 1. SetUp sets the organization and application names and removes their
// settings file, so each test starts with empty lists. Inside one test the lists carry over from
// step to step, and the expected values depend on the order of the calls.
class HomeStoresTest : public testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setOrganizationName(QStringLiteral("Pelcaro"));
        QCoreApplication::setApplicationName(QStringLiteral("Pelcaro"));
        QFile::remove(SettingsPath());
    }
    static QString SettingsPath() {
        return platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro"));
    }
    // "number:File" for every subsection of a list, as the file holds them.
    static QStringList Stored(const QString& section, const QString& value = QStringLiteral("File")) {
        // Reads the file directly instead of asking the list classes, so that gaps in the
        // numbering or values left behind become visible.
        QSettings file(SettingsPath(), QSettings::IniFormat);
        file.beginGroup(section);
        QStringList out;
        QStringList groups = file.childGroups();
        // Compared as numbers because as text "10" would come before "2", which would put the ten
        // entries of the long-list test in the wrong order.
        std::sort(groups.begin(), groups.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        for (const QString& group : groups)
            out << group + u':' + file.value(group + u'/' + value).toString();
        return out;
    }
    // The same list as the class reports it, top entry first, for comparison with what Stored
    // finds in the file.
    static QStringList RecentPaths() {
        QStringList out;
        for (const RecentFileList::Entry& entry : RecentFileList::Read())
            out << entry.file;
        return out;
    }
    static void AddRecent(const QStringList& paths) {
        for (const QString& path : paths)
            RecentFileList::Add(path, 0);
    }
};

TEST_F(HomeStoresTest, RecentAddsAppendAfterTheLastEntryAndClimbToTheTop) {
    struct Case {
        const char* name;
        QStringList before;  // added in this order (so the last is at the top)
        QString added;
        QStringList after;  // top first
    };
    // In the case of index 3 the adds leave /a, /b, /c, /d from the top. Adding /d again takes it
    // from the end to the front and moves the other three down by one, with no second entry for
    // it. Paths are compared with their case, so /docs/A.pdf and /Docs/a.pdf both stay.
    const Case cases[] = {
        {"new path on an empty list", {}, "/a.pdf", {"/a.pdf"}},
        {"new path after five entries", {"/1", "/2", "/3", "/4", "/5"}, "/n", {"/n", "/5", "/4", "/3", "/2", "/1"}},
        {"path already on top", {"/b", "/a"}, "/a", {"/a", "/b"}},
        {"path at index 3", {"/d", "/c", "/b", "/a"}, "/d", {"/d", "/a", "/b", "/c"}},
        {"different case is another file", {"/Docs/a.pdf"}, "/docs/A.pdf", {"/docs/A.pdf", "/Docs/a.pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not for each case, so the entries of the previous
        // case are removed here.
        RecentFileList::Clear();
        AddRecent(c.before);
        RecentFileList::Add(c.added, 0);
        EXPECT_EQ(RecentPaths(), c.after);
        // Every entry has its own numbered subsection, 1..count without gaps.
        EXPECT_EQ(Stored(QStringLiteral("RecentFiles")).size(), c.after.size());
        // The subsections are sorted by number, so the last one bears the highest. With six
        // entries it must read "6:/1"; a gap would push its number above the count.
        EXPECT_EQ(Stored(QStringLiteral("RecentFiles")).last(),
                  QString::number(c.after.size()) + u':' + c.after.last());
    }
}

TEST_F(HomeStoresTest, RecentEntriesKeepTheirStickFlagAndLeaveByPath) {
    RecentFileList::Add(QStringLiteral("/old.pdf"), 1);
    AddRecent({"/x.pdf", "/y.pdf"});
    // Adding a listed path again brings it to the top but leaves its flag alone: the 0 given here
    // does not replace the 1 from the first add.
    RecentFileList::Add(QStringLiteral("/old.pdf"), 0);
    EXPECT_EQ(RecentFileList::GetEntry(0).stick, 1);
    // With -1 as the flag the entry keeps the one it has, and it also keeps its place at the top.
    RecentFileList::ReplacePath(QStringLiteral("/old.pdf"), QStringLiteral("/new.pdf"), -1);
    EXPECT_EQ(RecentFileList::GetEntry(0).file, QStringLiteral("/new.pdf"));
    EXPECT_EQ(RecentFileList::GetEntry(0).stick, 1);

    RecentFileList::RemoveByPath(QStringLiteral("/not-listed.pdf"));
    EXPECT_EQ(RecentFileList::GetCount(), 3);
    RecentFileList::RemoveByPath(QStringLiteral("/y.pdf"));
    EXPECT_EQ(RecentPaths(), (QStringList{"/new.pdf", "/x.pdf"}));
    // /y.pdf stood between the two, so /x.pdf has to move from subsection 3 to 2 to close the gap.
    EXPECT_EQ(Stored(QStringLiteral("RecentFiles")), (QStringList{"1:/new.pdf", "2:/x.pdf"}));

    RecentFileList::Clear();
    EXPECT_EQ(RecentFileList::GetCount(), 0);
    RecentFileList::Add(QStringLiteral("/z.pdf"), 0);
    EXPECT_EQ(Stored(QStringLiteral("RecentFiles")), (QStringList{"1:/z.pdf"}));
    // The default flag is 1, so reading a 1 does not by itself show that an entry exists.
    EXPECT_EQ(RecentFileList::GetEntry(5).stick, 1) << "an index past the end reads as the defaults";
}

TEST_F(HomeStoresTest, StarredEntriesAreFoundByKeyForCloudFilesAndByPathForLocalOnes) {
    StarredFileList::Add({QStringLiteral("/local/report.pdf"), {}, QStringLiteral("03/05"), QStringLiteral("1 KB")});
    // A cloud file of the same name as the local one, and two cloud files of one name.
    StarredFileList::Add({QStringLiteral("/local/report.pdf"), QStringLiteral("k1"), {}, QStringLiteral("2.00 MB")});
    StarredFileList::Add({QStringLiteral("notes.pdf"), QStringLiteral("k2"), {}, {}});
    StarredFileList::Add({QStringLiteral("notes.pdf"), QStringLiteral("k3"), {}, {}});
    // Newest first, the list is now k3, k2, k1 and the local report. The second add shares its
    // path with the first but has a key, so it makes an entry of its own instead of replacing the
    // local one.
    ASSERT_EQ(StarredFileList::GetCount(), 4);
    EXPECT_EQ(StarredFileList::GetEntry(0).key, QStringLiteral("k3"));

    // Unstarring the local file leaves the cloud entry of the same text.
    StarredFileList::RemoveItem(QStringLiteral("/local/report.pdf"), {});
    EXPECT_TRUE(StarredFileList::ContainsKey(QStringLiteral("k1")));
    EXPECT_EQ(StarredFileList::GetCount(), 3);
    // Unstarring one of two cloud files of one name removes that one only.
    StarredFileList::RemoveItem(QStringLiteral("notes.pdf"), QStringLiteral("k2"));
    EXPECT_TRUE(StarredFileList::ContainsKey(QStringLiteral("k3")));
    EXPECT_FALSE(StarredFileList::ContainsKey(QStringLiteral("k2")));
    // Read through the FID value because the two remaining entries are told apart by key: k3 moved
    // up to 1 and k1 to 2.
    EXPECT_EQ(Stored(QStringLiteral("StarFile"), QStringLiteral("FID")), (QStringList{"1:k3", "2:k1"}));

    // A removed entry's place is taken by the next one in full: its absent values stay absent.
    StarredFileList::Add({QStringLiteral("/z.pdf"), {}, QStringLiteral("01/01"), {}});
    StarredFileList::RemoveAt(0);
    QSettings file(SettingsPath(), QSettings::IniFormat);
    // The add made the order /z.pdf, k3, k1, and the removal moved k3 into subsection 1. k3 has no
    // date, so the 01/01 of /z.pdf must be deleted there, not merely left unwritten, and
    // subsection 3 must vanish altogether.
    EXPECT_FALSE(file.contains(QStringLiteral("StarFile/1/modDate")));
    EXPECT_FALSE(file.contains(QStringLiteral("StarFile/3/File")));
}

TEST_F(HomeStoresTest, StarredUpdateMatchesByKeyWhenBothHaveOneElseByFile) {
    StarredFileList::Add({QStringLiteral("cloud.pdf"), QStringLiteral("k9"), QStringLiteral("02/02"), {}});
    StarredFileList::Add({QStringLiteral("/a/local.pdf"), {}, QStringLiteral("04/04"), QStringLiteral("5 KB")});
    // The old name given matches no entry, so only the key k9 can find this one. Its file changes,
    // while its date and its place at index 1 stay.
    StarredFileList::UpdateEntry(QStringLiteral("other-name.pdf"), QStringLiteral("/dl/cloud.pdf"),
                                 QStringLiteral("k9"));
    EXPECT_EQ(StarredFileList::GetEntry(1).file, QStringLiteral("/dl/cloud.pdf"));
    EXPECT_EQ(StarredFileList::GetEntry(1).date, QStringLiteral("02/02"));
    // Without a key the entry is found by its old path, and its size survives the change.
    StarredFileList::UpdateEntry(QStringLiteral("/a/local.pdf"), QStringLiteral("/a/moved.pdf"), {});
    EXPECT_EQ(StarredFileList::GetEntry(0).file, QStringLiteral("/a/moved.pdf"));
    EXPECT_EQ(StarredFileList::GetEntry(0).size, QStringLiteral("5 KB"));
    StarredFileList::Clear();
    EXPECT_EQ(StarredFileList::GetCount(), 0);
}

// Each change of the list rewrites the settings file once, however many entries it moves.
TEST_F(HomeStoresTest, StarringOrUnstarringInALongListRewritesTheSettingsFileOnce) {
    // SetEntry writes to a given index, so /s0.pdf ends at the top and /s9.pdf at the bottom, the
    // reverse of what ten calls of Add would give.
    for (int i = 0; i < 10; ++i)
        StarredFileList::SetEntry(i, {QStringLiteral("/s%1.pdf").arg(i), {}, QStringLiteral("01/01"), {}});
    // Created after the ten entries are in place, so that writing them is not counted. Each Take
    // below then answers for the one change before it.
    pelcaro_test::FileReplacements rewrites(SettingsPath().toStdString());
    ASSERT_TRUE(rewrites.Watching());

    StarredFileList::Add({QStringLiteral("/new.pdf"), QStringLiteral("k"), {}, QStringLiteral("2 KB")});
    EXPECT_EQ(rewrites.Take(), 1);
    // After the add, index 0 is /new.pdf and index 6 is /s5.pdf, which goes to the top. Index 3 is
    // then /s1.pdf, the one removed next, and so it is missing from the list below.
    StarredFileList::MoveToTop(6);
    EXPECT_EQ(rewrites.Take(), 1);
    StarredFileList::RemoveAt(3);
    EXPECT_EQ(rewrites.Take(), 1);
    StarredFileList::ReplaceFile(QStringLiteral("/s9.pdf"), QStringLiteral("/t9.pdf"));
    EXPECT_EQ(rewrites.Take(), 1);

    EXPECT_EQ(Stored(QStringLiteral("StarFile")),
              (QStringList{"1:/s5.pdf", "2:/new.pdf", "3:/s0.pdf", "4:/s2.pdf", "5:/s3.pdf", "6:/s4.pdf", "7:/s6.pdf",
                           "8:/s7.pdf", "9:/s8.pdf", "10:/t9.pdf"}));
    // The key and size must travel with /new.pdf as it moves to index 1, and its neighbour /s0.pdf
    // must not pick up the key.
    EXPECT_EQ(StarredFileList::GetEntry(1).key, QStringLiteral("k"));
    EXPECT_EQ(StarredFileList::GetEntry(1).size, QStringLiteral("2 KB"));
    EXPECT_TRUE(StarredFileList::GetEntry(2).key.isEmpty());
}

TEST_F(HomeStoresTest, LocalCopiesKeepTheirPlaceWhenRecordedAgain) {
    CloudFileList::AddLocalCopy(QStringLiteral("/p1"), QStringLiteral("k1"));
    CloudFileList::AddLocalCopy(QStringLiteral("/p2"), QStringLiteral("k2"));
    CloudFileList::AddLocalCopy(QStringLiteral("/p3"), QStringLiteral("k3"));
    // k2 is already recorded, so its path is replaced in subsection 2. Unlike a recent file it
    // does not climb to the top, and new keys go to the end.
    CloudFileList::AddLocalCopy(QStringLiteral("/p2-new"), QStringLiteral("k2"));
    EXPECT_EQ(Stored(QStringLiteral("CloudFile")), (QStringList{"1:/p1", "2:/p2-new", "3:/p3"}));
    CloudFileList::RemoveLocalCopy(QStringLiteral("k1"));
    EXPECT_EQ(Stored(QStringLiteral("CloudFile")), (QStringList{"1:/p2-new", "2:/p3"}));
    // The path and the key of an entry have to move together when the numbers close up; checking
    // only the paths would miss a key left at its old number.
    EXPECT_EQ(Stored(QStringLiteral("CloudFile"), QStringLiteral("FID")), (QStringList{"1:k2", "2:k3"}));
    EXPECT_TRUE(CloudFileList::IsLocalCopyPath(QStringLiteral("/p3")));
    // Found by path but looked up by key afterwards, which shows that the new path is still tied
    // to k3.
    CloudFileList::ReplaceLocalCopyPath(QStringLiteral("/p3"), QStringLiteral("/q3"));
    EXPECT_EQ(CloudFileList::FindLocalPath(QStringLiteral("k3")), QStringLiteral("/q3"));
}

}  // namespace
