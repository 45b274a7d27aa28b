/*
 * Starts a command as a child process, collects its two output streams under a time limit and
 * answers its exit status. RunTool drives this: it opens a pipe for each stream, spawns the child,
 * closes its own write ends, reads both pipes together and then reaps the child, while small owner
 * classes release the descriptors on every way out. Most functions after it only shape that result
 * into text or a page count; the digest is computed in this process with OpenSSL. A tool that
 * cannot be started or overruns its time is recorded as a failure of the running test.
 */
#include "support/tool_run.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/test_env.h"

// Handed to the spawn below, so a tool sees the HOME, XDG and TMPDIR values TestEnvironment has
// set.
extern char** environ;

namespace pelcaro_test {
namespace {

// One end of a pipe, closed when it goes out of scope.
class PipeEnd {
public:
    PipeEnd() = default;
    ~PipeEnd() { Close(); }
    // A copy would close the same descriptor twice, and by the second time the number could belong
    // to another file.
    PipeEnd(const PipeEnd&) = delete;
    PipeEnd& operator=(const PipeEnd&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    void Close() {
        if (fd_ >= 0)
            close(fd_);
        // With -1 a second Close() does nothing, and ReadUntilClosed takes it to mean that the
        // stream has ended.
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// A pipe closed on exec, so that no other child started meanwhile keeps its ends open.
struct Pipe {
    PipeEnd read;
    PipeEnd write;

    bool Open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read.Reset(fds[0]);
        write.Reset(fds[1]);
        return true;
    }
};

// The spawn's file actions, destroyed when they go out of scope.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// Reads both pipes until the tool has closed them or the time limit passes; answers false at
// the time limit.
bool ReadUntilClosed(PipeEnd& fromOut, PipeEnd& fromErr, std::string& out, std::string& err) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole run, on a clock that changes to the system time do not move.
    const auto deadline = Clock::now() + std::chrono::seconds(kToolTimeLimitSeconds);
    std::array<char, 65536> buffer{};
    while (fromOut.Get() >= 0 || fromErr.Get() >= 0) {
        // Worked out anew each turn, so a tool that keeps writing gains no extra time. At most 300
        // seconds, or 300000 ms, are left, which fits poll's int.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        // Both streams are waited on together: draining one first could leave the tool blocked on
        // the other's full pipe. poll ignores an entry whose descriptor is -1, so a stream that
        // has ended does not disturb the wait.
        std::array<pollfd, 2> polled{pollfd{fromOut.Get(), POLLIN, 0}, pollfd{fromErr.Get(), POLLIN, 0}};
        if (poll(polled.data(), polled.size(), static_cast<int>(left)) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (size_t i = 0; i < polled.size(); ++i) {
            PipeEnd& from = i == 0 ? fromOut : fromErr;
            // Any event leads to a read, not just POLLIN: the closing of the last write end can
            // arrive as POLLHUP alone, and the read then returns 0 and closes this end.
            if (from.Get() < 0 || polled[i].revents == 0)
                continue;
            const ssize_t n = read(from.Get(), buffer.data(), buffer.size());
            if (n > 0)
                (i == 0 ? out : err).append(buffer.data(), static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR)
                from.Close();
        }
    }
    return true;
}

}  // namespace

int RunTool(const std::vector<std::string>& arguments, std::string* out, std::string* err) {
    if (arguments.empty()) {
        ADD_FAILURE() << "no tool to run";
        return -1;
    }
    const std::string& tool = arguments.front();
    Pipe outPipe;
    Pipe errPipe;
    if (!outPipe.Open() || !errPipe.Open()) {
        ADD_FAILURE() << "no pipes to run " << tool;
        return -1;
    }
    FileActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The duplicates do not carry the close-on-exec flag, so the tool keeps descriptors 1 and 2
    // while the pipes' original ends close at exec.
    posix_spawn_file_actions_adddup2(actions.Get(), outPipe.write.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.Get(), errPipe.write.Get(), STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The null pointer marks the end of the argument list for the spawn.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, tool.c_str(), actions.Get(), nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << tool << " could not be started";
        return -1;
    }
    // Has to come before reading: while this process holds a write end, the pipe never reports its
    // end and the read would last until the time limit.
    outPipe.write.Close();
    errPipe.write.Close();
    std::string outText;
    std::string errText;
    const bool ended = ReadUntilClosed(outPipe.read, errPipe.read, outText, errText);
    // Killed before the wait below, which has no time limit of its own and would hang on a tool
    // that does not end.
    if (!ended)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Filled before the time limit is reported, so the caller of a killed tool still gets what was
    // read until then.
    if (out)
        *out = std::move(outText);
    if (err)
        *err = std::move(errText);
    if (!ended) {
        ADD_FAILURE() << tool << " did not end within " << kToolTimeLimitSeconds << " seconds and was killed";
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ToolOutput(const std::vector<std::string>& arguments) {
    std::string out;
    RunTool(arguments, &out);
    return out;
}

std::string CheckedToolOutput(const std::vector<std::string>& arguments) {
    std::string out;
    std::string err;
    // EXPECT_EQ does not leave the function, so the output read is returned even after a failure.
    EXPECT_EQ(RunTool(arguments, &out, &err), 0) << arguments.front() << " failed: " << err;
    return out;
}

std::string ToolOutputWithErrors(const std::vector<std::string>& arguments) {
    std::string out;
    std::string err;
    RunTool(arguments, &out, &err);
    return out + err;
}

int PageCount(const std::filesystem::path& pdf) {
    std::string output;
    if (RunTool({"qpdf", "--show-npages", pdf.string()}, &output) != 0)
        return -1;
    // atoi stops at the first character that is no digit, so "12" and a newline give 12.
    return std::atoi(output.c_str());
}

std::string PageText(const std::filesystem::path& pdf, int page, TextLayout layout) {
    const std::string number = std::to_string(page);
    std::vector<std::string> arguments{"pdftotext", "-f", number, "-l", number, pdf.string(), "-"};
    // Placed right after the program name, ahead of the file: page 3 becomes pdftotext -layout -f
    // 3 -l 3 file -, where the last dash sends the text to standard output.
    if (layout == TextLayout::kAsOnThePage)
        arguments.insert(arguments.begin() + 1, "-layout");
    return CheckedToolOutput(arguments);
}

std::string FileSha256(const std::filesystem::path& file) {
    const std::string bytes = ReadFile(file);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // Room for two digits and the terminating zero. Padding keeps each byte two characters
        // wide (10 gives "0a"), so the 32 bytes of a SHA-256 make 64 characters.
        std::array<char, 3> pair{};
        std::snprintf(pair.data(), pair.size(), "%02x", digest[i]);
        hex += pair.data();
    }
    return hex;
}

}  // namespace pelcaro_test
