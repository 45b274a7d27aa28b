// Where tests find their data and where they may write.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelcaro_test {

// Makes a temporary folder, points HOME and the XDG folders into it, points the session bus
// where no one listens, and removes it at the end.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;
};

// The run's private temporary folder (inside the fake HOME's parent).
std::filesystem::path TempDir();
// A fresh, empty folder inside TempDir().
std::filesystem::path NewTempFolder(const std::string& hint);
// The root of the source tree.
std::filesystem::path SourceDir();
// tests/data of the source tree.
std::filesystem::path TestDataDir();
// Where the shared corpus is looked for, beside the source tree.
std::filesystem::path CorpusLocation();
// The shared corpus; empty when it is absent.
std::filesystem::path CorpusDir();
// Every PDF of the shared corpus, in the order of their paths; none when it is absent.
std::vector<std::filesystem::path> CorpusPdfs();
// The corpus file whose page tree lay in bytes that were zeroed, with one of its four pages and
// the fonts and colour spaces of two others (relative to CorpusDir()). The engine opens it with
// the three pages it finds by their objects; MuPDF and mutool read no page of it.
inline constexpr const char* kCorpusLostPageTree = "017-unreadable-meta-data/unreadablemetadata.pdf";
// The corpus file that opens only with its password (relative to CorpusDir()).
inline constexpr const char* kCorpusPasswordProtected =
    "005-libreoffice-writer-password/libreoffice-writer-password.pdf";
std::filesystem::path BinaryDir();

std::string ReadFile(const std::filesystem::path& path);
// The permission bits (as 0777 masks them) of the file or folder; -1 when there is none.
int PermissionBits(const std::filesystem::path& path);
// The names of the folder's entries, sorted; none when there is no such folder.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);
// Writes the file, making its folder first; a write that fails throws, so no test goes on
// with a fixture that is not there.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// Copies a file the way a user's own copy is: writable by its owner, whatever the mode of the
// source (the shared corpus is read-only, and a read-only file is not saved over).
void CopyWritable(const std::filesystem::path& from, const std::filesystem::path& to);

// Runs this test program again under the command wrapper (its program and arguments; none:
// directly), with childVariable set and only the tests matching testFilter. Answers the
// child's exit status; output gets what it printed.
int RunTestsAgain(const std::vector<std::string>& wrapper, const std::string& childVariable,
                  const std::string& testFilter, std::string* output);

// Runs this test program again, with childVariable set, over a copy of the platform library
// (libPelcaroPlatform.so in platformFolder) alone in a folder of its own: the loader's search
// path comes before the program's own, so nothing the program keeps beside that library is
// there. Answers the child's exit status; output gets what it printed.
int RunWithPlatformLibraryAlone(const std::filesystem::path& platformFolder, const std::string& childVariable,
                                const std::string& testFilter, std::string* output);

// False where bubblewrap is installed but the kernel lets no process here make the namespaces
// of a sandbox (a chroot, or user namespaces switched off): the tests that start one are
// skipped there, saying why. A missing bubblewrap is no reason to skip.
bool SandboxCanStart();

}  // namespace pelcaro_test

#define PELCARO_SKIP_WITHOUT_SANDBOX()                                                            \
    if (!pelcaro_test::SandboxCanStart())                                                         \
    GTEST_SKIP() << "the kernel lets no process here make namespaces (a chroot?), so no sandbox " \
                    "can start"

// Skips the current test with a clear message when the shared corpus is absent.
#define PELCARO_REQUIRE_CORPUS()                                                                                     \
    do {                                                                                                             \
        if (pelcaro_test::CorpusDir().empty())                                                                       \
            GTEST_SKIP() << "shared corpus not found at " << pelcaro_test::CorpusLocation().string() << ": skipped"; \
    } while (0)
