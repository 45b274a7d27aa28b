// The recent and starred lists as the user works them: rows of real corpus files, the star
// button, the item menu's commands (rename, remove, show in folder), clearing, batches, and
// the tile pictures of grid view, checked in the store and on screen.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <memory>

#include "cloud/CloudFileList.h"
#include "home/FileListItems.h"
#include "home/FileThumbnail.h"
#include "home/HomeLook.h"
#include "home/HomeFileListWindow.h"
#include "home/StarredFileList.h"
#include "home/StarredFilePane.h"
#include "home_fixture.h"
#include "document/RecentFileList.h"

namespace {

using home_test::HomeTest;

// A file whose first page takes a while to draw.
constexpr char kLongFile[] = "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";

// Drives the list windows with real mouse events and direct commands, then compares what the rows
// show with what the stores hold. A test fills the recent, starred or cloud store first and builds
// or reloads a list afterwards, since the rows are made from the store at that point. Questions,
// typed names and menu choices are answered from recorder_, which also notes what was asked, so an
// answer has to be set before the action that needs it. Files are made in folder_, and a few tests
// use rows or groups alone, without a window.
class FileListsTest : public HomeTest {
protected:
    // A shown list window of the recent files, painted once so its buttons have their places.
    std::unique_ptr<HomeFileListWindow> ShownRecentList() {
        auto list = std::make_unique<HomeFileListWindow>(home_test::ActionsFor(recorder_));
        list->resize(900, 500);
        list->show();
        list->grab();
        // The caller owns the window. Held in a local variable of the test, it is destroyed before
        // the fixture is.
        return list;
    }
    static void Click(QWidget& widget, const QPoint& point) {
        QTest::mousePress(&widget, Qt::LeftButton, {}, point);
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, point);
    }
    static void ClickStar(HomeFileListWindow& list, FileListRowItem* item) {
        // The star shows while the row is hot.
        QTest::mouseMove(&list, item->Rect().center());
        // Has to stand between the hover and the click: this paint takes in the hot row, and
        // StarRect is read only after it.
        list.grab();
        Click(list, item->StarRect().center());
    }
    static QStringList StarredFiles() {
        QStringList files;
        for (int i = 0; i < StarredFileList::GetCount(); ++i)
            files << StarredFileList::GetEntry(i).file;
        return files;
    }
};

TEST_F(FileListsTest, RecentFilesShowAsRowsWithTheirNamesSizesAndDates) {
    PELCARO_REQUIRE_CORPUS();
    const QString a = CorpusCopy(home_test::kTrivial, "a.pdf");
    const QString b = CorpusCopy(home_test::kFourPages, "annual.report.pdf");
    RecentFileList::Add(a, 0);
    RecentFileList::Add(b, 0);
    // Added last, so it would be the top row if it were shown. No file of this name is made, which
    // is why the newest file that exists, b, is expected at index 0.
    RecentFileList::Add(QString::fromStdString((folder_ / "gone.pdf").string()), 0);
    auto list = ShownRecentList();
    ASSERT_NE(list->Group(), nullptr);
    ASSERT_EQ(list->Group()->Count(), 2) << "a file that is gone is not shown, yet stays listed";
    EXPECT_EQ(RecentFileList::GetCount(), 3);
    const FileListRowItem* first = list->Group()->At(0);
    EXPECT_EQ(first->Path(), b);
    EXPECT_EQ(first->Name(), QStringLiteral("annual.report.pdf"));
    // Read from the copy on disk, because its time depends on when and how the corpus file was
    // copied.
    const QDateTime modified = QFileInfo(b).lastModified();
    EXPECT_EQ(first->DateText(), QLocale().toString(modified.date(), QLocale::ShortFormat));
    EXPECT_TRUE(first->SizeText().endsWith(QStringLiteral(" KB")));
    // QRect::bottom is top + height - 1, so rows that touch still pass: one from 0 with height 40
    // ends at 39 and the next starts at 40. An overlap of one pixel fails.
    EXPECT_LT(first->Rect().bottom(), list->Group()->At(1)->Rect().top());
}

// Two recent files of one name in different folders are told apart by their folders; a name
// that shows once stays bare.
TEST_F(FileListsTest, RecentFilesOfOneNameShowTheirFolders) {
    PELCARO_REQUIRE_CORPUS();
    const QString first = CorpusCopy(home_test::kFourPages, "fourpages.pdf");
    const std::filesystem::path other = folder_ / "other";
    std::filesystem::create_directories(other);
    const QString second = QString::fromStdString((other / "fourpages.pdf").string());
    // The copy must exist, as a missing file gets no row and the clash of names would vanish.
    ASSERT_TRUE(QFile::copy(first, second));
    const QString alone = CorpusCopy(home_test::kTrivial, "a.pdf");
    for (const QString& path : {first, second, alone})
        RecentFileList::Add(path, 0);
    auto list = ShownRecentList();
    ASSERT_EQ(list->Group()->Count(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << list->Group()->At(i)->Name();
    // Builds the expected name from the path itself: file name, a spaced em dash, then the folder
    // with the platform's separators. The folder is made for the test, so its path can't be
    // written as a literal.
    const auto named = [](const QString& path) {
        const QFileInfo file(path);
        return file.fileName() + QString::fromUtf8(" \u2014 ") + QDir::toNativeSeparators(file.absolutePath());
    };
    // The newest entry comes first, so the rows run opposite to the order of adding: alone,
    // second, first.
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.pdf"), named(second), named(first)}));
}

// Cloud files and local files show their dates one way, the short date of the user's locale;
// a text the service sends that is no date is shown as it came.
TEST_F(FileListsTest, CloudDatesTakeTheLocalesShortDateLikeLocalFiles) {
    struct Case {
        const char* locale;
        const char* updateTime;
        const char* shown;
    };
    // One timestamp under two locales shows that the order and the separators come from the
    // locale: 2 January is 1/2/26 in en_US and 02.01.26 in de_DE. A date without a time is read as
    // well, and text that can't be read as a date passes through unchanged.
    const Case cases[] = {
        {"en_US", "2026-01-02 03:04:05", "1/2/26"},
        {"de_DE", "2026-01-02 03:04:05", "02.01.26"},
        {"de_DE", "2026-12-31", "31.12.26"},
        {"en_US", "yesterday", "yesterday"},
        {"en_US", "", ""},
    };
    for (const Case& c : cases) {
        // Passed explicitly so that the expected texts don't depend on the settings of the
        // machine.
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(CloudDateText(QString::fromLatin1(c.updateTime), locale), QString::fromUtf8(c.shown))
            << c.locale << " " << c.updateTime;
    }
    // Without a locale argument the result depends on the machine, so it is compared with the text
    // for a local file of the same day instead of a literal.
    EXPECT_EQ(CloudDateText(QStringLiteral("2026-01-02 03:04:05")), FileDateText(QDate(2026, 1, 2)));
}

// A row's picture says what kind of file it lists: a spreadsheet in the cloud list is no PDF.
TEST_F(FileListsTest, RowsShowThePictureOfTheirFilesType) {
    // No such files are created, so the picture has to come from the name alone. Upper case counts
    // the same as lower case, and a name without an extension falls to the general picture.
    const std::pair<const char*, int> cases[] = {
        {"report.pdf", home_icon::kFile},
        {"REPORT.PDF", home_icon::kFile},
        {"budget.xlsx", home_icon::kSpreadsheetFile},
        {"data.csv", home_icon::kSpreadsheetFile},
        {"letter.docx", home_icon::kWordFile},
        {"deck.pptx", home_icon::kSlidesFile},
        {"notes.txt", home_icon::kOtherFile},
        {"no-extension", home_icon::kOtherFile},
    };
    for (const auto& [name, icon] : cases)
        EXPECT_EQ(FileTypeIcon(QString::fromLatin1(name)), icon) << name;
}

// A recent entry that names a folder shows a folder's picture, as large as a file's, and no
// size.
TEST_F(FileListsTest, ARowOfAFolderShowsAFolderPictureAndNoSize) {
    FileListRowItem row;
    row.Init(QString::fromStdString(folder_.string()));
    EXPECT_EQ(row.TypeIcon(), home_icon::kFolder);
    EXPECT_TRUE(row.SizeText().isEmpty()) << row.SizeText().toStdString();
    EXPECT_FALSE(row.DateText().isEmpty());
    const QImage* folder = home_look::HomeIcon(home_icon::kFolder);
    const QImage* file = home_look::HomeIcon(home_icon::kFile);
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(file, nullptr);
    // The device independent size is the pixel size divided by the image's pixel ratio, so 64
    // pixels at ratio 2 count as 32. This compares how large the pictures appear, not how many
    // pixels they store.
    EXPECT_EQ(folder->deviceIndependentSize(), file->deviceIndependentSize());
}

// Files of one name in two folders are told apart by their folder after the name; the rows
// keep the picture of their file type.
TEST_F(FileListsTest, RowsNamedWithTheirFolderKeepTheirFilesPicture) {
    FileListGroup group;
    for (const char* folder : {"/tmp/first", "/tmp/second"}) {
        auto row = std::make_unique<FileListRowItem>();
        row->Init(QString::fromLatin1(folder) + QStringLiteral("/report.pdf"));
        group.Add(std::move(row));
    }
    // Runs after both rows are in, since a clash can only be seen across the group.
    group.NameSameFilesByFolder();
    for (int i = 0; i < group.Count(); ++i) {
        const FileListRowItem* row = group.At(i);
        EXPECT_TRUE(row->Name().contains(QStringLiteral(" — "))) << row->Name().toStdString();
        // The shown name now ends in a folder such as /tmp/first and no longer in .pdf. A picture
        // chosen from the shown name would therefore be the wrong one.
        EXPECT_EQ(row->TypeIcon(), home_icon::kFile) << row->Name().toStdString();
    }
}

TEST_F(FileListsTest, ALongListShowsItsFirstItemsAtOnceAndTheRestInBatches) {
    PELCARO_REQUIRE_CORPUS();
    const QString file = CorpusCopy(home_test::kTrivial, "0.pdf");
    RecentFileList::Add(file, 0);
    // Starts at 1 because 0.pdf is already listed, which makes 60 entries with 60 different paths.
    for (int i = 1; i < 60; ++i) {
        const QString copy = QString::fromStdString((folder_ / (std::to_string(i) + ".pdf")).string());
        QFile::copy(file, copy);
        RecentFileList::Add(copy, 0);
    }
    // Not built by ShownRecentList, so that the state right after Reload can be checked before the
    // test waits and lets events run.
    auto list = std::make_unique<HomeFileListWindow>(home_test::ActionsFor(recorder_));
    list->resize(900, 500);
    list->Reload(true);
    // Needs kFirstBatch to be below 60; otherwise nothing would be left to load and the next check
    // would fail.
    EXPECT_EQ(list->Group()->Count(), HomeFileListWindow::kFirstBatch);
    EXPECT_TRUE(list->IsLoadingMore());
    // Waiting here keeps the event loop running, which lets the later batches arrive. The wait
    // fails the test if loading does not end in time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->IsLoadingMore(); }));
    EXPECT_EQ(list->Group()->Count(), 60);
    EXPECT_EQ(list->LoadedCount(), 60);
}

TEST_F(FileListsTest, TheStarButtonStarsAndUnstarsByPathAndKeepsCloudEntriesOfTheSameName) {
    PELCARO_REQUIRE_CORPUS();
    const QString a = CorpusCopy(home_test::kTrivial, "a.pdf");
    RecentFileList::Add(a, 0);
    // A starred cloud file whose name is this file's path text: unstarring the local file
    // must leave it.
    StarredFileList::Add({a, QStringLiteral("cloud-key"), {}, {}});
    auto list = ShownRecentList();
    FileListRowItem* item = list->Group()->At(0);
    // The cloud entry holds the very same text as its file, yet the row is not starred: an entry
    // with a key does not count for a local path.
    ASSERT_FALSE(item->IsStarred());

    ClickStar(*list, item);
    EXPECT_TRUE(item->IsStarred());
    ASSERT_EQ(StarredFileList::GetCount(), 2);
    // The new star is at index 0, in front of the cloud entry that was added earlier.
    const StarredFileList::Entry entry = StarredFileList::GetEntry(0);
    EXPECT_EQ(entry.file, a);
    EXPECT_TRUE(entry.key.isEmpty());
    // The entry carries the date and size as the row's finished texts, so they are compared with
    // the row and not with the file.
    EXPECT_EQ(entry.date, item->DateText());
    EXPECT_EQ(entry.size, item->SizeText());

    ClickStar(*list, item);
    EXPECT_FALSE(item->IsStarred());
    ASSERT_EQ(StarredFileList::GetCount(), 1);
    // One entry is left either way, so the count alone would not tell which of the two was
    // removed. The key does.
    EXPECT_EQ(StarredFileList::GetEntry(0).key, QStringLiteral("cloud-key"));
}

TEST_F(FileListsTest, TheItemMenuOffersTheRecentCommandsAndShowsTheFileInItsFolder) {
    PELCARO_REQUIRE_CORPUS();
    const QString a = CorpusCopy(home_test::kTrivial, "a.pdf");
    RecentFileList::Add(a, 0);
    auto list = ShownRecentList();
    FileListRowItem* item = list->Group()->At(0);
    // Set before the click, because the menu takes its answer from the recorder while the click is
    // being handled.
    recorder_.menuChoice = HomeFileListWindow::kOpenFileDirectory;
    QTest::mouseMove(list.get(), item->Rect().center());
    Click(*list, item->MoreButtonRect().center());
    // Compares the order of the commands as well as their presence.
    EXPECT_EQ(recorder_.menuCommands, (QList<int>{HomeFileListWindow::kOpen, HomeFileListWindow::kUploadToCloud,
                                                  HomeFileListWindow::kOpenFileDirectory, HomeFileListWindow::kRename,
                                                  HomeFileListWindow::kRemoveRecord}));
    EXPECT_EQ(recorder_.shownInFolder, QStringList{a});

    // A right click on an item opens the same menu for that item.
    const QString b = CorpusCopy(home_test::kImage, "b.pdf");
    RecentFileList::Add(b, 0);
    list->Reload(true);
    // Fetched again after the reload, which puts b in front. The item from before the reload must
    // not be used from here on.
    FileListRowItem* first = list->Group()->At(0);
    ASSERT_EQ(first->Path(), b);
    // Cleared so that the count of 5 below belongs to the second menu alone. The shown folders are
    // not cleared, which is why a and b are both expected there.
    recorder_.menuCommands.clear();
    QTest::mouseClick(list.get(), Qt::RightButton, {}, first->Rect().center());
    EXPECT_EQ(recorder_.menuCommands.size(), 5);
    EXPECT_EQ(recorder_.shownInFolder, (QStringList{a, b}));
    // The right click also makes this row the pressed one, the row that menu commands act on.
    EXPECT_EQ(list->PressedItem(), first);
}

TEST_F(FileListsTest, RemoveRecordTakesTheEntryAndItsStarOutButLeavesTheFile) {
    PELCARO_REQUIRE_CORPUS();
    const QString a = CorpusCopy(home_test::kTrivial, "a.pdf");
    const QString b = CorpusCopy(home_test::kImage, "b.pdf");
    RecentFileList::Add(a, 0);
    RecentFileList::Add(b, 0);
    StarredFileList::Add({a, {}, {}, {}});
    auto list = ShownRecentList();
    // OnCommand takes no item; it works on the pressed one, so this has to be set first.
    list->SetPressedItem(list->Group()->Find(a));
    list->OnCommand(HomeFileListWindow::kRemoveRecord);
    EXPECT_EQ(list->Group()->Count(), 1);
    EXPECT_EQ(RecentFileList::GetCount(), 1);
    EXPECT_EQ(RecentFileList::GetEntry(0).file, b);
    EXPECT_EQ(StarredFileList::GetCount(), 0);
    // Removing touches the records only: the recent entry and the star are gone while the file
    // stays on disk.
    EXPECT_TRUE(QFileInfo::exists(a));
}

TEST_F(FileListsTest, RenameKeepsTheTypedExtensionRefusesSeparatorsAndMovesTheRecords) {
    PELCARO_REQUIRE_CORPUS();
    struct Case {
        const char* typed;
        const char* expectedName;  // empty: refused, nothing changes
    };
    const Case cases[] = {
        {"final", "final.pdf"},      // no extension typed: the file keeps its own
        {"final.PDF", "final.PDF"},  // the typed extension stays as typed
        {"notes.txt", "notes.txt"},  // ... whatever it is
        {"../escape", ""},           // a path separator is refused
        {"sub\\dir", ""},            // so is a backslash
        {"", ""},                    // cancelled
    };
    // Each round starts from fresh files and records, since a successful rename in the round
    // before moved both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        RecentFileList::Clear();
        StarredFileList::Clear();
        const QString old = CorpusCopy(home_test::kTrivial, "annual.report.pdf");
        const QString other = CorpusCopy(home_test::kImage, "other.pdf");
        // Added first and with stick 1, so the later entry for other.pdf sits in front and this
        // one has index 1. After the rename it must still be there, with its stick value.
        RecentFileList::Add(old, 1);
        RecentFileList::Add(other, 0);
        // The date and size are made up and don't match the file. Finding "01/02" later proves
        // that the entry was moved with its contents and not built anew from the file.
        StarredFileList::Add({old, {}, QStringLiteral("01/02"), QStringLiteral("1 KB")});
        CloudFileList::AddLocalCopy(old, QStringLiteral("k"));
        auto list = ShownRecentList();
        list->SetPressedItem(list->Group()->Find(old));
        recorder_.typedName = QString::fromLatin1(c.typed);
        recorder_.told.clear();
        list->OnCommand(HomeFileListWindow::kRename);

        // A refused or cancelled name expects the old path, so the same checks below prove that a
        // rename took place or that nothing moved.
        const QString expected = *c.expectedName ? QString::fromStdString((folder_ / c.expectedName).string()) : old;
        EXPECT_TRUE(QFileInfo::exists(expected));
        EXPECT_EQ(RecentFileList::GetEntry(1).file, expected) << "the entry keeps its place";
        EXPECT_EQ(RecentFileList::GetEntry(1).stick, 1);
        EXPECT_EQ(StarredFileList::GetEntry(0).file, expected);
        EXPECT_EQ(StarredFileList::GetEntry(0).date, QStringLiteral("01/02"));
        EXPECT_EQ(CloudFileList::FindLocalPath(QStringLiteral("k")), expected);
        ASSERT_NE(list->Group()->Find(expected), nullptr);
        // Cancelling is left out: an empty typed name changes nothing, and the user needs no
        // explanation for it.
        if (!*c.expectedName && *c.typed) {
            EXPECT_EQ(recorder_.told.size(), 1) << "a refused name is explained";
        }
        if (expected != old)
            QFile::remove(expected);
        QFile::remove(old);
        QFile::remove(other);
        // The local copy is taken out by hand because the start of the loop clears the recent and
        // starred lists but not this one.
        CloudFileList::RemoveLocalCopy(QStringLiteral("k"));
    }
}

TEST_F(FileListsTest, ClearOnTheRecentListAsksFirstAndEmptiesOnlyThatList) {
    PELCARO_REQUIRE_CORPUS();
    const QString a = CorpusCopy(home_test::kTrivial, "a.pdf");
    RecentFileList::Add(a, 0);
    StarredFileList::Add({a, {}, {}, {}});
    auto list = ShownRecentList();
    // Refusing comes first: Clear returns false, the entry stays, and the one recorded question
    // proves that the user was asked.
    recorder_.agree = false;
    EXPECT_FALSE(list->Clear());
    EXPECT_EQ(RecentFileList::GetCount(), 1);
    EXPECT_EQ(recorder_.questions.size(), 1);
    recorder_.agree = true;
    EXPECT_TRUE(list->Clear());
    EXPECT_EQ(RecentFileList::GetCount(), 0);
    EXPECT_EQ(StarredFileList::GetCount(), 1);
    EXPECT_TRUE(list->EmptyStateShown());
}

TEST_F(FileListsTest, TheStarredListClearsItselfOnlyAndUnstarsAtOnceFromItsStar) {
    PELCARO_REQUIRE_CORPUS();
    const QString a = CorpusCopy(home_test::kTrivial, "a.pdf");
    const QString b = CorpusCopy(home_test::kImage, "b.pdf");
    RecentFileList::Add(a, 0);
    StarredFileList::Add({a, {}, {}, {}});
    StarredFileList::Add({b, {}, {}, {}});
    StarredFileList::Add({QStringLiteral("cloud.pdf"), QStringLiteral("k1"), {}, QStringLiteral("2.00 KB")});
    // Never created, so the pane shows 3 rows while the store holds 4 entries. The cloud entry
    // needs no file on disk to be shown.
    StarredFileList::Add({QStringLiteral("/gone/local.pdf"), {}, {}, {}});
    StarredFilePane pane(home_test::ActionsFor(recorder_));
    pane.resize(900, 500);
    pane.show();
    pane.grab();
    ASSERT_NE(pane.Group(), nullptr);
    ASSERT_EQ(pane.Group()->Count(), 3) << "a local file that is gone is left out";
    // A cloud row is found by its key, not by its file name.
    FileListRowItem* cloud = pane.Group()->Find(QStringLiteral("k1"));
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->Name(), QStringLiteral("cloud.pdf"));

    // The star of a starred row unstars it at once, by its key.
    QTest::mouseMove(&pane, cloud->Rect().center());
    pane.grab();
    Click(pane, cloud->StarRect().center());
    EXPECT_EQ(pane.Group()->Count(), 2);
    EXPECT_FALSE(StarredFileList::ContainsKey(QStringLiteral("k1")));

    recorder_.agree = false;
    EXPECT_FALSE(pane.Clear());
    // Unstarring the cloud file took the store from 4 to 3: a, b and the local file that is gone.
    // The pane shows only 2 of them, so the store is what has to be counted here.
    EXPECT_EQ(StarredFileList::GetCount(), 3);
    recorder_.agree = true;
    EXPECT_TRUE(pane.Clear());
    EXPECT_EQ(StarredFileList::GetCount(), 0);
    EXPECT_EQ(RecentFileList::GetCount(), 1) << "the recent list is untouched";
    EXPECT_TRUE(pane.EmptyStateShown());
    EXPECT_EQ(pane.EmptyHeading(), QStringLiteral("No Starred files"));
}

TEST_F(FileListsTest, PicturesOfFilesWithoutAPageToShowAreStandIns) {
    PELCARO_REQUIRE_CORPUS();
    struct Case {
        QString path;
        FileThumbnail::Kind kind;
    };
    // Separates a file that needs a password, which gets its own kind, from files that yield no
    // page: no pages, no PDF content, empty or missing. The last kind of trouble is tested without
    // creating the file.
    const Case cases[] = {
        {CorpusCopy(home_test::kImage, "image.pdf"), FileThumbnail::Kind::Page},
        {CorpusCopy(home_test::kPassword, "locked.pdf"), FileThumbnail::Kind::Locked},
        {WriteFile("no-pages.pdf", home_test::kNoPages), FileThumbnail::Kind::Placeholder},
        {WriteFile("garbage.pdf", "this is no PDF at all"), FileThumbnail::Kind::Placeholder},
        {WriteFile("empty.pdf", ""), FileThumbnail::Kind::Placeholder},
        {QString::fromStdString((folder_ / "missing.pdf").string()), FileThumbnail::Kind::Placeholder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileThumbnail thumbnail = RenderFileThumbnail(c.path, 140, 187);
        EXPECT_EQ(thumbnail.kind, c.kind);
        // An image comes with the Page kind alone; for the other kinds it is null, so a caller has
        // to look at the kind before drawing.
        EXPECT_EQ(thumbnail.image.isNull(), c.kind != FileThumbnail::Kind::Page);
    }
    // The rendered page is the page: not blank.
    const QImage page = RenderFileThumbnail(cases[0].path, 140, 187).image;
    // Asserted before the pixels are read, as the scan takes its limits from this image.
    ASSERT_EQ(page.size(), QSize(140, 187));
    // Looks for one pixel darker than middle grey, on a scale where 0 is black and 255 is white.
    // Both loops stop at the first hit, and a plain white page leaves the flag false.
    bool inked = false;
    for (int y = 0; y < page.height() && !inked; ++y)
        for (int x = 0; x < page.width() && !inked; ++x)
            inked = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
}

TEST_F(FileListsTest, GridTilesGetTheirPicturesByPathAndAListThatGoesLeavesNoneBehind) {
    PELCARO_REQUIRE_CORPUS();
    // Three of the four files have no page to show, yet their tiles must get a picture too.
    RecentFileList::Add(WriteFile("no-pages.pdf", home_test::kNoPages), 0);
    RecentFileList::Add(WriteFile("garbage.pdf", "%PDF-1.7 broken"), 0);
    RecentFileList::Add(CorpusCopy(home_test::kPassword, "locked.pdf"), 0);
    RecentFileList::Add(CorpusCopy(home_test::kFourPages, "four.pdf"), 0);
    auto list = ShownRecentList();
    list->SetGridMode();
    ASSERT_EQ(list->Group()->Count(), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->IsLoadingPictures(); }, 20000));
    // Runs events that are still queued once the loading flag has dropped, before the tiles are
    // inspected.
    QCoreApplication::processEvents();
    for (int i = 0; i < list->Group()->Count(); ++i) {
        // The cast also checks that switching to grid mode replaced the rows with tiles.
        auto* tile = dynamic_cast<FileListTileItem*>(list->Group()->At(i));
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->HasThumbnail()) << tile->Path().toStdString();
    }
    const QSize page =
        dynamic_cast<FileListTileItem*>(list->Group()->Find(QString::fromStdString((folder_ / "four.pdf").string())))
            ->Thumbnail()
            .size();
    EXPECT_EQ(page, QSize(FileListTileItem::kThumbnailWidth, FileListTileItem::kThumbnailHeight));

    // A list that goes while its pictures are made, two long files still to draw once the first
    // picture is in: the job stops and nothing reaches the list. The list waits for its job as
    // it goes, so what the job handed on before is all there is.
    for (const char* name : {"long-1.pdf", "long-2.pdf", "long-3.pdf"})
        RecentFileList::Add(CorpusCopy(kLongFile, name), 0);
    // A new window, so its items include the three long files. The newest entry comes first, so
    // index 0 is long-3.pdf.
    auto second = ShownRecentList();
    second->SetGridMode();
    auto* first = dynamic_cast<FileListTileItem*>(second->Group()->At(0));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->HasThumbnail(); }, 20000));
    // Destroys the list while pictures are still due. The pointer first dangles from here on and
    // is not used again.
    second.reset();
    // Delivers what is still posted, so that an event aimed at the destroyed list would show up
    // inside this test and not in a later one.
    QCoreApplication::sendPostedEvents();
}

TEST_F(FileListsTest, GridTilesWrapAndANarrowGridPutsEachTileOnItsOwnLine) {
    FileListGroup group;
    group.SetViewMode(FileListGroup::kGridMode);
    group.SetTileSize(200, 300);
    group.SetSpacing(20);
    for (int i = 0; i < 5; ++i)
        group.Add(std::make_unique<FileListTileItem>());
    // Tiles start at 4 and repeat every 200 + 20 = 220, giving 4, 224 and 444; the third ends at
    // 644. A fourth would start at 664 and reach 864, past the width of 700, so it moves to the
    // next line at 4 + 300 + 20 = 324.
    group.SetRect(QRect(0, 0, 700, 100));
    group.Layout();
    EXPECT_EQ(group.At(0)->Rect().topLeft(), QPoint(4, 4));
    EXPECT_EQ(group.At(2)->Rect().topLeft(), QPoint(444, 4));
    EXPECT_EQ(group.At(3)->Rect().topLeft(), QPoint(4, 324)) << "the fourth tile would pass the edge";
    // The layout fits the group's height to its content: it was set to 100 but now ends with the
    // last tile, at 324 + 300 - 1 = 623.
    EXPECT_EQ(group.Rect().bottom(), group.At(4)->Rect().bottom());
    // Narrower than one tile of 200, so no tile fits by width. The layout still has to place one
    // on each line, 320 apart, at 4, 324, 644, 964 and 1284.
    group.SetRect(QRect(0, 0, 100, 100));
    group.Layout();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(group.At(i)->Rect().topLeft(), QPoint(4, 4 + i * 320)) << i;
}

}  // namespace
