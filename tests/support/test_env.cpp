/*
 * Gives a test run a folder of its own and the helpers that work in it. Constructing the
 * environment object makes the folder, records it in one file-wide path and points the process's
 * environment variables into it; the scratch-folder helpers read that path afterwards. Other
 * helpers find source, build and corpus folders, read and write fixtures, or start this program
 * again as a child through RunTool, which hands the changed variables on. The object therefore has
 * to exist before code that reads those variables runs.
 */
#include "support/test_env.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/tool_run.h"

namespace pelcaro_test {
namespace {

// Empty until a TestEnvironment has made its folder; TempDir() tells from this whether there is
// one.
std::filesystem::path g_root;

}  // namespace

TestEnvironment::TestEnvironment() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset and gives /tmp/pelcaro-test-XXXXXX, while /var/tmp gives
    // /var/tmp/pelcaro-test-XXXXXX.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/pelcaro-test-XXXXXX";
    // mkdtemp overwrites the X's in place, so pattern holds the real folder name from here on.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    g_root = pattern;
    const auto home = g_root / "home";
    std::filesystem::create_directories(home / ".config");
    std::filesystem::create_directories(home / ".local/share");
    std::filesystem::create_directories(home / ".local/state");
    std::filesystem::create_directories(home / ".cache");
    std::filesystem::create_directories(g_root / "runtime");
    // XDG wants the runtime folder open to its owner only, whereas create_directories leaves the
    // mode to the umask.
    chmod((g_root / "runtime").c_str(), 0700);
    std::filesystem::create_directories(g_root / "tmp");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_root / "runtime").c_str(), 1);
    // Replaced only after the old value was read above. A test program started again as a child
    // reads this one, so its own folder lies inside this run's and goes with it.
    setenv("TMPDIR", (g_root / "tmp").c_str(), 1);
    // No test reaches the user's session bus (and their keyring there) nor the machine's system
    // bus (and its package service); a test that needs a bus starts one of its own.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (g_root / "no-session-bus").string()).c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (g_root / "no-system-bus").string()).c_str(), 1);
}

TestEnvironment::~TestEnvironment() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    std::filesystem::remove_all(g_root, ec);
}

std::filesystem::path TempDir() {
    // A program without the test environment (a benchmark) keeps its files under the build
    // folder, never in the checkout it was started from.
    return g_root.empty() ? std::filesystem::path(PELCARO_BINARY_DIR) / "scratch" : g_root / "tmp";
}

std::filesystem::path NewTempFolder(const std::string& hint) {
    // One counter serves all hints, and being atomic it gives threads different numbers: first
    // calls with "a" and "b" make a-0 and b-1.
    static std::atomic<int> counter{0};
    auto folder = TempDir() / (hint + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path SourceDir() { return PELCARO_SOURCE_DIR; }

std::filesystem::path TestDataDir() { return SourceDir() / "tests" / "data"; }

std::filesystem::path CorpusLocation() {
    // PELCARO_TEST_CORPUS points the tests at another corpus folder, or at none to check that
    // every test that needs it says it was skipped.
    const char* chosen = std::getenv("PELCARO_TEST_CORPUS");
    return chosen ? std::filesystem::path(chosen) : std::filesystem::path(PELCARO_CORPUS_DIR);
}

std::filesystem::path CorpusDir() {
    const std::filesystem::path dir = CorpusLocation();
    std::error_code ec;
    // files.json marks a real corpus: a folder without it counts as absent. With the error_code, a
    // path that cannot be examined also answers false instead of throwing.
    return std::filesystem::is_regular_file(dir / "files.json", ec) ? dir : std::filesystem::path();
}

std::vector<std::filesystem::path> CorpusPdfs() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path corpus = CorpusDir();
    if (corpus.empty())
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus))
        if (entry.path().extension() == ".pdf")
            files.push_back(entry.path());
    // Directory iteration has no set order; sorting keeps the list the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::filesystem::path BinaryDir() { return PELCARO_BINARY_DIR; }

int PermissionBits(const std::filesystem::path& path) {
    struct stat info {};
    // stat follows symbolic links, so the bits are the target's. The mask drops the file type:
    // mode 0100644 gives 0644.
    return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // On a missing folder the error_code overload yields the end iterator, so the loop body does
    // not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A file that could not be opened adds nothing here, so the answer is an empty string, the
    // same as for an empty file.
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only now; the stream is
    // checked after it for that reason.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write the test file " + path.string());
}

void CopyWritable(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without options copy_file throws when the target exists, so the target has to be a new path.
    std::filesystem::copy_file(from, to);
    // Adding leaves the other bits alone: a copy with mode 0444 ends up with 0644.
    std::filesystem::permissions(to, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

int RunTestsAgain(const std::vector<std::string>& wrapper, const std::string& childVariable,
                  const std::string& testFilter, std::string* output) {
    // The wrapper comes first, then env setting the variable, so this process's own environment
    // stays unchanged. The link /proc/self/exe is resolved here because in the child it would name
    // whichever program is running there, such as env.
    std::vector<std::string> command = wrapper;
    for (const std::string& argument :
         {std::string("env"), childVariable + "=1", std::filesystem::read_symlink("/proc/self/exe").string(),
          "--gtest_filter=" + testFilter})
        command.push_back(argument);
    std::string out;
    std::string err;
    const int status = RunTool(command, &out, &err);
    if (output)
        *output = out + err;
    return status;
}

int RunWithPlatformLibraryAlone(const std::filesystem::path& platformFolder, const std::string& childVariable,
                                const std::string& testFilter, std::string* output) {
    const std::filesystem::path alone = NewTempFolder("platform-alone");
    std::filesystem::copy_file(platformFolder / "libPelcaroPlatform.so", alone / "libPelcaroPlatform.so");
    return RunTestsAgain({"env", "LD_LIBRARY_PATH=" + alone.string()}, childVariable, testFilter, output);
}

bool SandboxCanStart() {
    // A static's initialiser runs once, so the trial sandbox starts at most once a process and
    // later calls reuse its answer.
    static const bool canStart = [] {
        if (!std::filesystem::exists("/usr/bin/bwrap"))
            return true;
        return RunTool({"/usr/bin/bwrap", "--unshare-all", "--ro-bind", "/", "/", "/bin/true"}) == 0;
    }();
    return canStart;
}

}  // namespace pelcaro_test
