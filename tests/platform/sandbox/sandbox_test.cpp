// The task sandbox against a hostile task program built beside this test: what it may
// not reach, the process it may not start, and the limits that stop it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/sandbox/FolderSize.h"
#include "platform/sandbox/SandboxedProcess.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using platform::SandboxStop;

// A listening socket on loopback that is never accepted from.
class LoopbackListener {
public:
    // Binding to port 0 lets the kernel pick a free port, and getsockname reads back which one. If
    // bind, listen or getsockname fails, port_ stays 0, which the test checks before it uses the
    // listener.
    LoopbackListener() {
        // Non-blocking, so that accept in SawConnection returns -1 at once when nobody has
        // connected instead of hanging the test.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() { ::close(fd_); }
    int Port() const { return port_; }
    // The kernel completes connections to a listening socket by itself and queues them, so one
    // made earlier during a run is still found here afterwards. A call takes one connection off
    // the queue.
    bool SawConnection() const {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client >= 0)
            ::close(client);
        return client >= 0;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The constructor lays out a new work folder for each test, with the hostile program in pkg. The
// request is a member so that a test can set limits, cancel or onWatch before it calls Run; those
// settings then hold for every later Run of the same test.
class Sandbox : public testing::Test {
protected:
    void SetUp() override { PELCARO_SKIP_WITHOUT_SANDBOX(); }
    Sandbox() {
        root = pelcaro_test::NewTempFolder("sandbox");
        work = root / "work";
        for (const char* folder : {"pkg", "out", "temp"})
            fs::create_directories(work / folder);
        fs::copy_file(HOSTILE_TASK, work / "pkg/task");
        fs::permissions(work / "pkg/task", fs::perms::owner_all);
    }
    // Fills in the program, folders, environment and time limit anew on each call and leaves the
    // other request fields as the test set them. HOME and TMPDIR both point into the work folder.
    platform::SandboxOutcome Run(std::vector<std::string> arguments, uint32_t timeoutMs = 20000) {
        request.program = work / "pkg/task";
        request.arguments = std::move(arguments);
        request.workFolder = work;
        request.readOnlyFolder = work / "pkg";
        request.environment = {{"HOME", (work / "temp").string()}, {"TMPDIR", (work / "temp").string()}};
        request.timeoutMs = timeoutMs;
        return platform::RunSandboxedProcess(request);
    }
    std::string Stdout() const { return pelcaro_test::ReadFile(work / "stdout.txt"); }

    fs::path root, work;
    platform::SandboxRequest request;
};

TEST_F(Sandbox, RunsAsNobodyWithoutCapabilitiesOrNewPrivileges) {
    const platform::SandboxOutcome outcome = Run({"status"});
    ASSERT_TRUE(outcome.ranToEnd) << outcome.message << pelcaro_test::ReadFile(work / "stderr.txt");
    EXPECT_EQ(outcome.exitCode, 0);
    const std::string status = Stdout();
    EXPECT_NE(status.find("CapEff:\t0000000000000000"), std::string::npos) << status;
    EXPECT_NE(status.find("NoNewPrivs:\t1"), std::string::npos) << status;
    // In the layout of /proc status the first number after Uid is the real user id, and 65534 is
    // the usual id of nobody.
    EXPECT_NE(status.find("Uid:\t65534"), std::string::npos) << status;
}

TEST_F(Sandbox, SeesOnlyTheEnvironmentItWasGiven) {
    // Set in this process, the parent of the run, so that an inherited environment would show it.
    // It is unset again so that later tests do not carry it.
    setenv("PELCARO_SECRET_TOKEN", "do-not-pass", 1);
    ASSERT_TRUE(Run({"env"}).ranToEnd);
    unsetenv("PELCARO_SECRET_TOKEN");
    const std::string environment = Stdout();
    EXPECT_NE(environment.find("HOME=" + (work / "temp").string()), std::string::npos) << environment;
    EXPECT_EQ(environment.find("PELCARO_SECRET_TOKEN"), std::string::npos) << environment;
}

// Each attempt is refused inside the sandbox: the program runs to its end and reports so.
TEST_F(Sandbox, WhatATaskMayNotDoIsRefused) {
    // The secret lies beside the work folder, not in it, so nothing in the request names a path
    // that holds it.
    const fs::path secret = root / "secret.txt";
    pelcaro_test::WriteFile(secret, "private");
    LoopbackListener server;
    ASSERT_NE(server.Port(), 0);
    struct Case {
        std::vector<std::string> arguments;
        const char* stdoutHas;
    };
    // Each case pairs the program's arguments with a piece of text its standard output must hold.
    // The connect case aims at a port where something does listen, so a failure cannot come from a
    // closed port.
    const Case cases[] = {
        {{"read", secret.string()}, "open "},
        {{"read", "/etc/passwd"}, "open /etc/passwd"},
        {{"write", "/usr/planted"}, "write /usr/planted: "},
        {{"write", (work / "pkg/planted").string()}, "Read-only file system"},
        {{"write", (work / "stdout.txt").string()}, "Read-only file system"},
        {{"connect", std::to_string(server.Port())}, "connect: "},
        {{"fork"}, "fork: Operation not permitted"},
        // Behind the network namespace, no socket of a network family can even be made.
        {{"socket", "inet"}, "socket inet: Address family not supported by protocol"},
        {{"socket", "inet6"}, "socket inet6: Address family not supported by protocol"},
        {{"socket", "netlink"}, "socket netlink: Address family not supported by protocol"},
        {{"socket", "packet"}, "socket packet: Address family not supported by protocol"},
    };
    for (const Case& c : cases) {
        const platform::SandboxOutcome outcome = Run(c.arguments);
        // Running to the end with exit code 3 tells a refused attempt apart from a program the
        // runner stopped, which ends with 1, 2 or 4 in the tests below.
        ASSERT_TRUE(outcome.ranToEnd) << c.arguments[0] << ": " << outcome.message;
        EXPECT_EQ(outcome.exitCode, 3) << c.arguments[0] << ": " << Stdout();
        EXPECT_NE(Stdout().find(c.stdoutHas), std::string::npos) << c.arguments[0] << ": " << Stdout();
    }
    // These two checks look from outside the sandbox, apart from what the program itself printed.
    EXPECT_FALSE(server.SawConnection());
    EXPECT_FALSE(fs::exists(work / "pkg/planted"));
}

// The counterpart of the refused socket cases: the same command with a local family exits with 0,
// so the filter goes by family and does not refuse sockets altogether.
TEST_F(Sandbox, ALocalSocketMayBeMade) {
    const platform::SandboxOutcome outcome = Run({"socket", "unix"});
    ASSERT_TRUE(outcome.ranToEnd) << outcome.message;
    EXPECT_EQ(outcome.exitCode, 0) << Stdout();
}

TEST_F(Sandbox, AShellItStartsCannotStartCommands) {
    const platform::SandboxOutcome outcome = Run({"shell"});
    ASSERT_TRUE(outcome.ranToEnd) << outcome.message;
    // The id command prints text beginning with uid=, so its absence together with a non-zero exit
    // code shows that no such command ran.
    EXPECT_EQ(Stdout().find("uid="), std::string::npos) << Stdout();
    EXPECT_NE(outcome.exitCode, 0);
}

// The log keeps at most 4 MiB of each stream, and a program that wrote more is stopped by
// the limit even when it ended before anyone looked.
TEST_F(Sandbox, LogOutputIsLimitedToFourMebibytes) {
    // 0x400000 is 4,194,304 bytes, exactly 4 MiB. Reaching the limit is allowed; the first case
    // below writes 0x400001, a single byte more, and is stopped.
    const platform::SandboxOutcome exact = Run({"flood", std::to_string(0x400000), "0"});
    EXPECT_TRUE(exact.ranToEnd) << exact.message;
    EXPECT_EQ(exact.exitCode, 0);
    EXPECT_EQ(fs::file_size(work / "stdout.txt"), 0x400000u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* linger;
    };
    // The first program is still running when it crosses the limit. The second may be gone before
    // the watch loop looks, so its excess has to be noticed after its exit too.
    const Case cases[] = {
        {"one byte over, then running on", std::to_string(0x400001), "60"},
        {"64 MiB, then ending at once", std::to_string(64 << 20), "0"},
    };
    for (const Case& c : cases) {
        const platform::SandboxOutcome over = Run({"flood", c.bytes, c.linger});
        EXPECT_FALSE(over.ranToEnd) << c.name;
        EXPECT_EQ(over.stop, SandboxStop::LimitExceeded) << c.name;
        // The exit codes keep the reasons apart: 1 for time, 2 for cancelling and 4 for a limit.
        EXPECT_EQ(over.exitCode, 4) << c.name;
        EXPECT_EQ(over.message, "the plugin wrote more than 4 MiB of log output and was stopped") << c.name;
        EXPECT_LE(fs::file_size(work / "stdout.txt"), 0x400000u) << c.name;
    }
}

// What a program may add to its work folder is its disk budget, however it spends it and
// however soon it ends; what was there before it started does not count.
TEST_F(Sandbox, TheWorkFolderMayGrowOnlyByTheDiskBudget) {
    request.limits.diskBytes = 1 << 20;
    // Two MiB of input is already twice the budget, so if it were counted even the half-sized run
    // below would be stopped.
    pelcaro_test::WriteFile(work / "in.bin", std::string(2 << 20, 'i'));
    const std::string out = (work / "out").string();
    const platform::SandboxOutcome within = Run({"fill", out + "/half.bin", std::to_string(512 << 10)});
    EXPECT_TRUE(within.ranToEnd) << within.message;
    EXPECT_EQ(within.exitCode, 0);
    // Removed so that the cases below start with an empty output folder.
    fs::remove(work / "out/half.bin");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    // Empty files hold no data but still use up the budget. Counted as the FolderSize test below
    // counts, 1000 of them make 1000 * 4096 = 4,096,000 bytes, well over 1,048,576.
    const Case cases[] = {
        {"one file past the budget", {"fill", out + "/big.bin", std::to_string(64 << 20)}},
        {"many empty files", {"files", out, "1000"}},
        {"a folder nine levels deep", {"deep", out}},
    };
    for (const Case& c : cases) {
        const platform::SandboxOutcome outcome = Run(c.arguments);
        EXPECT_FALSE(outcome.ranToEnd) << c.name;
        EXPECT_EQ(outcome.stop, SandboxStop::LimitExceeded) << c.name;
        EXPECT_EQ(outcome.exitCode, 4) << c.name;
        EXPECT_EQ(outcome.message, "the plugin wrote more than its disk budget of 1 MiB and was stopped") << c.name;
        const fs::path big = work / "out/big.bin";
        // Only the first case makes big.bin, hence the 0 when it is absent. The file may pass the
        // budget by one byte, up to 1,048,577, which is enough to show that the limit was crossed.
        EXPECT_LE(fs::exists(big) ? fs::file_size(big) : 0, (1u << 20) + 1) << c.name;
        // Without this, big.bin from the first case would be measured again in the later ones; the
        // folder is made anew because the programs write into it.
        fs::remove_all(work / "out");
        fs::create_directories(work / "out");
    }
}

TEST_F(Sandbox, AProgramThatOutlivesItsTimeIsStopped) {
    const platform::SandboxOutcome outcome = Run({"sleep"}, 1000);
    EXPECT_EQ(outcome.stop, SandboxStop::TimedOut);
    EXPECT_EQ(outcome.exitCode, 1);
}

TEST_F(Sandbox, TheCancelFlagStopsTheProgram) {
    std::atomic<bool> cancel{false};
    request.cancel = &cancel;
    // The callback raises the flag during the run, so the program is started with the flag still
    // false and is then stopped. The flag is a local, which is enough because Run returns only
    // after the outcome is known.
    request.onWatch = [&cancel] { cancel = true; };
    const platform::SandboxOutcome outcome = Run({"sleep"});
    EXPECT_EQ(outcome.stop, SandboxStop::Cancelled);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.message, "the task was cancelled");
}

TEST(FolderSize, EveryEntryCountsAtLeastOneBlockAndAnUnlistableFolderIsOverTheLimit) {
    const fs::path folder = pelcaro_test::NewTempFolder("measure");
    pelcaro_test::WriteFile(folder / "a.bin", std::string(100, 'a'));
    fs::create_directories(folder / "sub");
    pelcaro_test::WriteFile(folder / "sub/b.bin", std::string(10000, 'b'));
    // 100 bytes take one block of 4096, the folder sub takes one, and 10000 bytes take three,
    // since two hold only 8192: 20480 in all. The measured folder itself is not counted.
    const uint64_t expected = 4096 + 4096 + 12288;  // a.bin, sub, b.bin in whole blocks
    EXPECT_EQ(platform::MeasureFolder(folder, 100000), expected);
    EXPECT_EQ(platform::MeasureFolder(folder, expected - 1), expected);  // limit + 1
    // A folder that cannot be listed gives limit + 1, here 1001, rather than 0, so a caller
    // comparing with its limit sees it as over.
    EXPECT_EQ(platform::MeasureFolder(folder / "missing", 1000), 1001u);
}

}  // namespace
