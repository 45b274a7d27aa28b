// What a save does to the file it replaces and to the folder it writes in: a read-only file
// is refused, a replaced file keeps its owner, group and permissions, the hidden files of saves
// that were killed are cleaned away by the next save into that folder, and a full or read-only
// disk is named as the reason a save failed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/save/saved_pdf.h"
#include "support/pdf_builder.h"
#include "support/small_disk.h"
#include "support/test_env.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

constexpr char kSmallDiskChild[] = "PELCARO_SMALL_DISK_CHILD";

bool InSmallDiskChild() { return std::getenv(kSmallDiskChild) != nullptr; }

struct stat StatOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

std::filesystem::path OnePage(const std::filesystem::path& path, const std::string& word) {
    return PdfBuilder().AddPage(WordPage(word)).WriteTo(path);
}

// A folder with source.pdf showing "New", open, and target.pdf showing "Old".
struct SourceAndTarget {
    std::filesystem::path folder;
    std::filesystem::path source;
    std::filesystem::path target;
    DocumentPtr document;
};

SourceAndTarget OpenBesideTarget(const std::string& hint) {
    SourceAndTarget files;
    files.folder = NewTempFolder(hint);
    files.source = OnePage(files.folder / "source.pdf", "New");
    files.target = OnePage(files.folder / "target.pdf", "Old");
    files.document = Open(files.source);
    return files;
}

}  // namespace

TEST(SaveTarget, ReadOnlyFileIsRefusedAndAnotherNameStillWorks) {
    auto [folder, source, target, document] = OpenBesideTarget("read-only");
    ASSERT_TRUE(document);
    const std::string before = ReadFile(target);
    chmod(target.c_str(), 0444);
    chmod(source.c_str(), 0444);

    int reason = 0;
    EXPECT_EQ(SaveSayingWhy(document.get(), target, &reason), kSaveFailed);
    EXPECT_EQ(reason, EACCES);
    EXPECT_EQ(ReadFile(target), before);
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0444u);
    // Its own file too, when the user made it read-only after opening it.
    EXPECT_EQ(Save(document.get(), source), kSaveFailed);
    EXPECT_EQ(PageWords(source), std::vector<std::string>{"New"});

    const auto other = folder / "other.pdf";
    ASSERT_EQ(Save(document.get(), other), kSaveDone);
    EXPECT_EQ(PageWords(other), std::vector<std::string>{"New"});
}

TEST(SaveTarget, ReplacedFileKeepsItsPermissionsOwnerAndGroup) {
    auto [folder, source, target, document] = OpenBesideTarget("keeps-mode");
    ASSERT_TRUE(document);
    const mode_t previousMask = umask(022);
    chmod(target.c_str(), 02662);
    // The superuser may keep any owner; another user only a group of its own.
    const bool superuser = geteuid() == 0;
    if (superuser) {
        ASSERT_EQ(chown(target.c_str(), 4321, 8765), 0);
    }

    const int result = Save(document.get(), target);
    umask(previousMask);
    ASSERT_EQ(result, kSaveDone);
    EXPECT_EQ(PageWords(target), std::vector<std::string>{"New"});
    const struct stat after = StatOf(target);
    EXPECT_EQ(after.st_mode & 07777, 0662u) << "the permissions, without set-group-ID";
    if (superuser) {
        EXPECT_EQ(after.st_uid, 4321u);
        EXPECT_EQ(after.st_gid, 8765u);
    }
}

TEST(SaveTarget, LeftoversOfKilledSavesGoAtTheNextSaveIntoTheFolder) {
    const auto folder = NewTempFolder("leftovers");
    const auto source = OnePage(folder / "doc.pdf", "Doc");
    DocumentPtr document = Open(source);
    ASSERT_TRUE(document);
    const std::vector<std::string> stale = {".doc.pdf.saving-abc123", ".other.pdf.saving-Q1w2E3"};
    const std::vector<std::string> kept = {"doc.pdf.saving-abc123", ".doc.pdf.saving-abc", ".doc.pdf.saving-ab.123",
                                           ".notes"};
    for (const auto& name : stale)
        WriteFile(folder / name, "partial");
    for (const auto& name : kept)
        WriteFile(folder / name, "someone else's");
    // A save still running, here or in another process, holds its file locked.
    const auto running = folder / ".doc.pdf.saving-run123";
    WriteFile(running, "being written");
    const int held = open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ASSERT_EQ(Save(document.get(), folder / "copy.pdf"), kSaveDone);
    for (const auto& name : stale)
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const auto& name : kept)
        EXPECT_EQ(ReadFile(folder / name), "someone else's") << name;
    EXPECT_TRUE(std::filesystem::exists(running));

    // Its process ends without renaming it: the next save takes it away.
    close(held);
    ASSERT_EQ(Save(document.get(), source), kSaveDone);
    EXPECT_FALSE(std::filesystem::exists(running));
}

TEST(SaveTarget, AFullOrReadOnlyDiskIsTheReasonGivenAndTheFileStaysWhole) {
    if (InSmallDiskChild())
        GTEST_SKIP() << "the child run itself";
    PELCARO_SKIP_WITHOUT_MOUNT_NAMESPACE();
    std::string output;
    EXPECT_EQ(RunInOwnMountNamespace(kSmallDiskChild, "SaveTargetOnSmallDisk.*", &output), 0) << output;
}

TEST(SaveTargetOnSmallDisk, FullThenReadOnly) {
    if (!InSmallDiskChild())
        GTEST_SKIP() << "runs only in the mount namespace of AFullOrReadOnlyDiskIsTheReasonGivenAndTheFileStaysWhole";
    const auto folder = NewTempFolder("small-disk") / "disk";
    ASSERT_TRUE(MountSmallDisk(folder, 64 * 1024));
    const auto target = OnePage(folder / "target.pdf", "Old");
    const std::string before = ReadFile(target);
    DocumentPtr document = Open(OnePage(NewTempFolder("source") / "source.pdf", "New"));
    ASSERT_TRUE(document);
    FillDisk(folder / "filler");

    int reason = 0;
    EXPECT_EQ(SaveSayingWhy(document.get(), target, &reason), kSaveFailed);
    EXPECT_EQ(reason, ENOSPC) << std::strerror(reason);
    EXPECT_EQ(ReadFile(target), before);

    std::filesystem::remove(folder / "filler");
    ASSERT_TRUE(MakeDiskReadOnly(folder));
    EXPECT_EQ(SaveSayingWhy(document.get(), target, &reason), kSaveFailed);
    EXPECT_EQ(reason, EROFS) << std::strerror(reason);
    EXPECT_EQ(SaveSayingWhy(document.get(), folder / "new.pdf", &reason), kSaveFailed);
    EXPECT_EQ(reason, EROFS) << std::strerror(reason);
    EXPECT_EQ(ReadFile(target), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "new.pdf"));
}
