/*
 * Saves real PDF files through PdfDocument and checks what is left on disk, what the user was told
 * and what state the document is in afterwards. The fixture builds a three-page report.pdf in its
 * own folder, opens it through the loader and listens for save events. Tests turn a page as a
 * visible change, save, and read the rotations back from the written file. Saves that are refused,
 * cancelled or killed must leave the old bytes in place. The full-disk test runs in a child
 * process with its own mounts, which an environment variable tells apart from the normal run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "qt_printers.h"
#include "page_rotations.h"
#include "scripted_services.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "support/pdf_builder.h"
#include "support/small_disk.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "unwritable_folder.h"

namespace fs = std::filesystem;

namespace {

// Only whether this variable is set matters, not its value: set, the process is the child run
// inside the mount namespace.
constexpr char kSmallDiskChild[] = "PELCARO_SMALL_DISK_CHILD";

// Keeps the save events in the order they arrive, so a test can tell a finished save ("before",
// "after") from a failed one ("before" alone).
struct SaveEvents : DocumentFrameListener {
    QStringList events;
    void OnViewActivated(DocumentInterface*) override {}
    void OnDocDeactivated(DocumentInterface*) override {}
    void OnDocumentClosing(DocumentInterface*) override { events << QStringLiteral("closing"); }
    void OnBeforeSave(DocumentInterface*) override { events << QStringLiteral("before"); }
    void OnAfterSave(DocumentInterface*) override { events << QStringLiteral("after"); }
};

// Returns 0 when the path cannot be read, which differs from the number of an existing file.
ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so they are sorted before being
    // compared with a list.
    std::sort(names.begin(), names.end());
    return names;
}

class DocumentSaveTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }

    void SetUp() override {
        folder_ = pelcaro_test::NewTempFolder("save");
        path_ = pelcaro_test::PdfBuilder().AddPages(3).WriteTo(folder_ / "report.pdf");
        services_.host.AddDocFrameListener(&events_);
    }

    std::unique_ptr<PdfDocument> Open(const fs::path& path) {
        // A failed load is reported with EXPECT because ASSERT returns from the function without a
        // value, which does not compile in one that returns a pointer.
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path.string()), services_);
        EXPECT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded);
        auto document = std::make_unique<PdfDocument>(services_);
        document->SetEngineDocument(loaded.document, QString::fromStdString(path.string()));
        return document;
    }

    // Turns the first page to the given quarter turns and marks the document changed.
    static void Change(PdfDocument& document, int quarterTurns = 1) {
        // The turn is a position, not a step to add: a change to 1 followed by a change to 2 reads
        // back as 2, not 3. When this assertion fails it leaves only this helper, so the document
        // is not marked and the calling test goes on.
        ASSERT_EQ(document.RotatePage(0, quarterTurns), 1);
        document.SetModified(1);
    }

    fs::path folder_;
    fs::path path_;
    ScriptedServices services_;
    SaveEvents events_;
};

TEST_F(DocumentSaveTest, SavingReplacesTheFileWithACompleteNewOne) {
    auto document = Open(path_);
    Change(*document);
    // Taken before the save, because afterwards the same path may lead to a different file.
    const ino_t before = InodeOf(path_);

    EXPECT_EQ(document->Save(), 1);
    // Writing into the existing file would keep its inode number, while a new file renamed over
    // the path brings its own. That tells the two ways of saving apart even when the content is
    // right in both.
    EXPECT_NE(InodeOf(path_), before) << "written beside the file and renamed over it";
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"report.pdf"}) << "no file left behind";
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", path_.string()}), 0);
    EXPECT_EQ(Rotations(path_), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(document->IsModified(), 0);
    EXPECT_EQ(services_.tabs.last(), QStringLiteral("report.pdf"));
    EXPECT_EQ(events_.events, (QStringList{"before", "after"}));
    EXPECT_EQ(services_.savePathPrompts, 0);

    // The document goes on with the saved file.
    Change(*document, 2);
    EXPECT_EQ(document->Save(), 1);
    EXPECT_EQ(Rotations(path_), (std::vector<int>{2, 0, 0}));
}

TEST_F(DocumentSaveTest, TheModificationDateIsWrittenWithoutZone) {
    auto document = Open(path_);
    Change(*document);
    ASSERT_EQ(document->Save(), 1);
    // The date is read through a second engine document loaded from disk, so it is what the file
    // holds and not what the open document remembers.
    IPDF_Document* saved = PDSDK_NewDocument();
    const std::u16string wide = QString::fromStdString(path_.string()).toStdU16String();
    ASSERT_EQ(saved->LoadFromFileW(wide.c_str(), 0), kLoadSuccess);
    const std::string date = saved->GetModDate();
    PDSDK_ReleaseDocument(saved);
    // Sixteen characters are "D:" and fourteen digits: four for the year and two each for month,
    // day, hour, minute and second. A zone would make the string longer. Stopping here on a wrong
    // size also keeps the offset of two below within the string.
    ASSERT_EQ(date.size(), 16u) << date;
    EXPECT_EQ(date.substr(0, 2), "D:");
    EXPECT_TRUE(std::all_of(date.begin() + 2, date.end(), ::isdigit)) << date;
}

TEST_F(DocumentSaveTest, ASaveIntoAnUnwritableFolderKeepsTheOriginalAndSaysWhy) {
    auto document = Open(path_);
    Change(*document);
    // Read before the folder is locked, to have the bytes that the failed save must leave alone.
    const std::string original = pelcaro_test::ReadFile(path_);
    UnwritableFolder locked(folder_);
    if (!locked.ok())
        GTEST_SKIP() << "cannot make a folder unwritable here";

    // The file itself is still writable here. The save fails because its new file has to be
    // created in the folder, which now refuses it.
    EXPECT_EQ(document->Save(), 0);
    EXPECT_EQ(pelcaro_test::ReadFile(path_), original);
    EXPECT_EQ(document->IsModified(), 1) << "the changes are still unsaved";
    ASSERT_EQ(services_.messages.size(), 1);
    EXPECT_TRUE(services_.messages[0].contains(QString::fromStdString(folder_.string()))) << services_.messages[0];
    EXPECT_TRUE(services_.messages[0].contains(QStringLiteral("read-only"))) << services_.messages[0];
    EXPECT_EQ(services_.messagesUnderProgress, 0) << "the \"Saving...\" window is gone before the message shows";
    EXPECT_EQ(events_.events, (QStringList{"before"})) << "no after-save event";
}

TEST_F(DocumentSaveTest, AReadOnlyFileIsNotSavedOverAndSaveAsStillWorks) {
    auto document = Open(path_);
    Change(*document);
    const std::string original = pelcaro_test::ReadFile(path_);
    // The folder stays writable, and a rename needs write permission on the folder and not on the
    // file it replaces. The file system alone would therefore let the save through, so the refusal
    // has to come from looking at the file's own mode.
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);

    EXPECT_EQ(document->Save(), 0);
    EXPECT_EQ(pelcaro_test::ReadFile(path_), original);
    EXPECT_EQ(document->IsModified(), 1);
    ASSERT_EQ(services_.messages.size(), 1);
    EXPECT_TRUE(services_.messages[0].contains(QStringLiteral("read-only"))) << services_.messages[0];
    EXPECT_TRUE(services_.messages[0].contains(QString::fromStdString(path_.string()))) << services_.messages[0];

    // The refused save has kept the change in memory, so the same document can still be written
    // elsewhere with its first page turned.
    const fs::path copy = folder_ / "copy.pdf";
    services_.savePath = QString::fromStdString(copy.string());
    EXPECT_EQ(document->SaveCopy(), 1);
    EXPECT_EQ(Rotations(copy), (std::vector<int>{1, 0, 0}));
}

// A save that the disk cannot take says why, on a real full disk and a real read-only one
// (small file systems mounted in a namespace of the test's own); the file stays as it was.
TEST_F(DocumentSaveTest, AFullOrReadOnlyDiskIsNamedAndTheOriginalStays) {
    // In the child the variable is set, so this test does not start a further child.
    if (std::getenv(kSmallDiskChild))
        GTEST_SKIP() << "the child run itself";
    PELCARO_SKIP_WITHOUT_MOUNT_NAMESPACE();
    std::string output;
    // The child runs only the small-disk suite. Its output is added to the failure message, since
    // its own assertions are not recorded in this process.
    EXPECT_EQ(pelcaro_test::RunInOwnMountNamespace(kSmallDiskChild, "DocumentSaveOnSmallDisk.*", &output), 0) << output;
}

// A suite name of its own lets the child's filter pick out just this test, while the fixture's
// folder, services and helpers are inherited.
class DocumentSaveOnSmallDisk : public DocumentSaveTest {};

TEST_F(DocumentSaveOnSmallDisk, FullThenReadOnly) {
    if (!std::getenv(kSmallDiskChild))
        GTEST_SKIP() << "runs only in the namespace of AFullOrReadOnlyDiskIsNamedAndTheOriginalStays";
    const fs::path disk = pelcaro_test::NewTempFolder("small-disk") / "disk";
    ASSERT_TRUE(pelcaro_test::MountSmallDisk(disk, 64 * 1024));
    const fs::path path = disk / "report.pdf";
    // The copy is made while the disk still has room, and the document is opened and changed
    // before the filler is written. That way the save is the first step to meet a full disk.
    fs::copy_file(path_, path);
    auto document = Open(path);
    Change(*document);
    const std::string original = pelcaro_test::ReadFile(path);
    pelcaro_test::FillDisk(disk / "filler");

    EXPECT_EQ(document->Save(), 0);
    EXPECT_EQ(pelcaro_test::ReadFile(path), original);
    ASSERT_EQ(services_.messages.size(), 1);
    EXPECT_TRUE(services_.messages[0].contains(QStringLiteral("not enough space on the disk")))
        << services_.messages[0];

    // The filler goes before the disk turns read-only, since nothing can be deleted after that.
    // With room free again, the second failure can only be put down to the read-only disk.
    fs::remove(disk / "filler");
    ASSERT_TRUE(pelcaro_test::MakeDiskReadOnly(disk));
    EXPECT_EQ(document->Save(), 0);
    EXPECT_EQ(pelcaro_test::ReadFile(path), original);
    EXPECT_EQ(document->IsModified(), 1) << "the changes are still unsaved";
    // Messages add up over the test, so the new one is at index 1 and the message about the full
    // disk remains at index 0.
    ASSERT_EQ(services_.messages.size(), 2);
    EXPECT_TRUE(services_.messages[1].contains(QStringLiteral("read-only disk"))) << services_.messages[1];
}

TEST_F(DocumentSaveTest, CancellingTheSaveKeepsTheOriginal) {
    auto document = Open(path_);
    Change(*document);
    const std::string original = pelcaro_test::ReadFile(path_);
    // Let the first quiet 50 ms pass so the engine reports progress, then cancel.
    services_.onRange = [](int, int) { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
    // Returning true asks the engine to stop; the callback in the killed-save test returns false,
    // which lets the save continue.
    services_.onProgress = [](int) { return true; };

    EXPECT_EQ(document->Save(), 0);
    EXPECT_EQ(pelcaro_test::ReadFile(path_), original);
    // What had been written before the cancel must be gone as well, so report.pdf is the only
    // entry.
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"report.pdf"});
    EXPECT_EQ(document->IsModified(), 1);
    EXPECT_TRUE(services_.messages.isEmpty()) << "a cancel needs no explanation";
}

TEST_F(DocumentSaveTest, KillingTheProgramDuringTheSaveKeepsTheOriginal) {
    const fs::path big = pelcaro_test::PdfBuilder().AddPages(400).WriteTo(folder_ / "big.pdf");
    const std::string original = pelcaro_test::ReadFile(big);
    // The pipe tells the parent when the child is in the middle of its save: one byte means
    // progress was reported.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The child only writes, so it gives up its copy of the reading end.
        close(ready[0]);
        ScriptedServices services;
        services.onRange = [](int, int) { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
        services.onProgress = [&ready](int) {
            // Part of the file is written: tell the parent and wait to be killed.
            const char byte = 1;
            (void)!write(ready[1], &byte, 1);
            // Holds the save at this point until the signal arrives, so that it cannot finish and
            // replace the file before the parent acts.
            pause();
            return false;
        };
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(big.string()), services);
        PdfDocument document(services);
        document.SetEngineDocument(loaded.document, QString::fromStdString(big.string()));
        document.RotatePage(0, 1);
        document.Save();
        // Reached only if the save ends without being killed. _exit leaves at once, so the child
        // neither returns into the test runner nor goes on to run the parent's checks.
        _exit(3);
    }
    // The parent must drop its copy of the writing end. Otherwise, if the child ended without
    // sending its byte, the read below would never see the end of the pipe and would wait forever.
    close(ready[1]);
    char byte = 0;
    const bool reached = read(ready[0], &byte, 1) == 1;
    // This also works when the child has already ended by itself, because its process id stays
    // reserved until waitpid collects it.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    // Checked only after the child is collected and the pipe closed, so a failure here leaves
    // neither behind.
    ASSERT_TRUE(reached) << "the save never reported progress";
    // Tells a death by signal from the normal exit with code 3, which would mean that the save had
    // run to its end.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(pelcaro_test::ReadFile(big), original);
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", big.string()}), 0);
}

TEST_F(DocumentSaveTest, SaveAsMovesTheDocumentToTheNewFile) {
    auto document = Open(path_);
    Change(*document);
    const std::string original = pelcaro_test::ReadFile(path_);
    const fs::path copy = folder_ / "copy.pdf";
    services_.savePath = QString::fromStdString(copy.string());

    EXPECT_EQ(document->SaveCopy(), 1);
    // The change goes only to the copy: the file that was opened keeps its bytes, although the
    // document now goes by the new path, title and unmodified state.
    EXPECT_EQ(pelcaro_test::ReadFile(path_), original);
    EXPECT_EQ(Rotations(copy), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(document->PathName(), QString::fromStdString(copy.string()));
    EXPECT_EQ(document->Title(), QStringLiteral("copy.pdf"));
    EXPECT_EQ(document->IsModified(), 0);
    EXPECT_EQ(services_.recentFiles, QStringList{QString::fromStdString(copy.string())});

    // Later saves write the new file; the old one stays as it was.
    Change(*document, 2);
    EXPECT_EQ(document->Save(), 1);
    EXPECT_EQ(Rotations(copy), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(pelcaro_test::ReadFile(path_), original);

    // An empty path is how the scripted services answer for a dialog that was closed without a
    // choice.
    services_.savePath.clear();
    EXPECT_EQ(document->SaveCopy(), 0) << "cancelled file dialog";
}

TEST_F(DocumentSaveTest, ADocumentMadeInMemoryAsksForAPathOnce) {
    IPDF_Document* blank = PDSDK_NewDocument();
    ASSERT_TRUE(blank->CreateNew(595, 842, 2));
    PdfDocument document(services_);
    // The path given here does not count as a chosen file: the document still needs a name and
    // counts as changed before any edit.
    ASSERT_TRUE(document.AttachPDFDocument(blank, QString::fromStdString((folder_ / "Untitled.pdf").string()), 0));
    EXPECT_TRUE(document.NeedsFileName());
    EXPECT_EQ(document.IsModified(), 1);

    // No path is scripted yet, so the prompt is shown and counted but the save returns 0. The next
    // save has to ask again, which brings the count to 2.
    EXPECT_EQ(document.Save(), 0) << "no path chosen";
    EXPECT_EQ(services_.savePathPrompts, 1);

    const fs::path target = folder_ / "blank.pdf";
    services_.savePath = QString::fromStdString(target.string());
    EXPECT_EQ(document.Save(), 1);
    EXPECT_EQ(services_.savePathPrompts, 2);
    EXPECT_FALSE(document.NeedsFileName());
    EXPECT_EQ(document.PathName(), QString::fromStdString(target.string()));
    EXPECT_EQ(Rotations(target), (std::vector<int>{0, 0}));
    // After the first real save the engine document made in memory gives way to one read from the
    // target file, and this happens once.
    EXPECT_EQ(services_.replacedEngineDocuments, 1) << "the document reads the saved file";

    Change(document);
    EXPECT_EQ(document.Save(), 1);
    EXPECT_EQ(services_.savePathPrompts, 2) << "the second save asks nothing";
    EXPECT_EQ(Rotations(target), (std::vector<int>{1, 0}));
}

TEST_F(DocumentSaveTest, NewPasswordsStayOnTheFileAcrossLaterSaves) {
    auto document = Open(path_);
    DocumentSecurity security;
    security.action = DocumentSecurity::Apply;
    security.userPasswordGiven = true;
    security.ownerPasswordGiven = true;
    security.userPassword = "user-secret";
    security.ownerPassword = "owner-secret";
    security.cipher = 2;
    security.keyLength = 16;
    // As a 32-bit pattern -4 is 0xFFFFFFFC, which has all bits set but the lowest two.
    security.permissions = -4;
    document->SetSecurity(security);
    Change(*document);

    ASSERT_EQ(document->Save(), 1);
    EXPECT_TRUE(document->HasCurrentPassword());
    // With this option qpdf exits with 0 when the file needs a password that was not supplied and
    // with 2 when the file is not encrypted. The last check of this test therefore expects 2.
    const std::vector<std::string> check = {"qpdf", "--requires-password", path_.string()};
    EXPECT_EQ(pelcaro_test::RunTool(check), 0) << "a password opens it";
    EXPECT_EQ(Rotations(path_, "user-secret"), (std::vector<int>{1, 0, 0}));

    // No new security is set between the two saves, so the second has to carry the protection over
    // by itself. Reading this result with the owner password, after the user password above, shows
    // that both were kept.
    Change(*document, 2);
    ASSERT_EQ(document->Save(), 1);
    EXPECT_EQ(pelcaro_test::RunTool(check), 0) << "still protected after a plain save";
    EXPECT_EQ(Rotations(path_, "owner-secret"), (std::vector<int>{2, 0, 0}));

    DocumentSecurity removal;
    // Removal has to be asked for with its own action; a save without any request keeps the
    // passwords, as the step before shows.
    removal.action = DocumentSecurity::Remove;
    document->SetSecurity(removal);
    Change(*document, 3);
    ASSERT_EQ(document->Save(), 1);
    EXPECT_FALSE(document->HasCurrentPassword());
    EXPECT_EQ(pelcaro_test::RunTool(check), 2) << "not encrypted";
}

}  // namespace

namespace {

// A file cut short: the first 1500 bytes of a ten-page file, which the engine repairs to open
// with only the pages it finds.
fs::path CutShortFile(const fs::path& folder) {
    // Ten pages are built so that the cut loses some of them. The test relies on this when it
    // asserts that fewer than ten are found.
    const std::string whole = pelcaro_test::PdfBuilder().AddPages(10).Bytes();
    const fs::path path = folder / "cut.pdf";
    pelcaro_test::WriteFile(path, whole.substr(0, 1500));
    return path;
}

// The first save of a document whose file was repaired asks before it replaces the file:
// Cancel writes nothing, "Save As" writes another file and leaves the damaged one, "Replace"
// writes over it. Once answered, later saves ask nothing.
TEST_F(DocumentSaveTest, TheFirstSaveOfARepairedFileAsksBeforeReplacingIt) {
    // The two flags are never both true, and with both false nothing may be written at all.
    struct Case {
        const char* what;
        std::deque<RepairedFileSave> answers;
        bool replaced;
        bool copied;
    };
    const Case cases[] = {
        {"cancel", {RepairedFileSave::Cancel}, false, false},
        {"save as", {RepairedFileSave::SaveAs}, false, true},
        {"replace", {RepairedFileSave::Replace}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = pelcaro_test::NewTempFolder("repaired");
        const fs::path cut = CutShortFile(folder);
        const std::string original = pelcaro_test::ReadFile(cut);
        ScriptedServices services;
        services.repairedFileAnswers = c.answers;
        // The path is scripted in every case, so whether kept.pdf exists afterwards depends on the
        // answer alone.
        services.savePath = QString::fromStdString((folder / "kept.pdf").string());
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(cut.string()), services);
        ASSERT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded);
        PdfDocument document(services);
        document.SetEngineDocument(loaded.document, QString::fromStdString(cut.string()));
        ASSERT_TRUE(document.IsRepairedFile());
        const int pages = document.GetPageCount();
        // Pages really are missing at this point, which is why replacing the file without asking
        // would make the loss permanent.
        ASSERT_LT(pages, 10);

        // The condition covers both flags: 1 is expected if either file was written, and 0 after a
        // cancel.
        EXPECT_EQ(document.Save(), c.replaced || c.copied ? 1 : 0);
        EXPECT_EQ(services.repairedFileQuestions, QStringList{QStringLiteral("cut.pdf")});
        EXPECT_EQ(pelcaro_test::ReadFile(cut) == original, !c.replaced) << "the damaged file is kept unless replaced";
        EXPECT_EQ(fs::exists(folder / "kept.pdf"), c.copied);
        const fs::path written = c.copied ? folder / "kept.pdf" : cut;
        if (c.replaced || c.copied) {
            // The written file holds the pages that the repair found, not the ten of the whole
            // file.
            EXPECT_EQ(Rotations(written).size(), static_cast<size_t>(pages));
            EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", written.string()}), 0);
            EXPECT_FALSE(document.IsRepairedFile());
            Change(document);
            // The single scripted answer was used by the first save, and the list of questions
            // must stay at one entry. This holds for the copy too, since the document has moved to
            // it.
            EXPECT_EQ(document.Save(), 1);
            EXPECT_EQ(services.repairedFileQuestions.size(), 1) << "later saves ask nothing";
            EXPECT_EQ(Rotations(written)[0], 1);
        } else {
            EXPECT_TRUE(document.IsRepairedFile()) << "the next save asks again";
        }
    }
}

}  // namespace
