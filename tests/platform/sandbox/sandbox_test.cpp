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
    LoopbackListener() {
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
    platform::SandboxOutcome Run(std::vector<std::string> arguments, uint32_t timeoutMs = 20000) {
        request.program = work / "pkg/task";
        request.arguments = std::move(arguments);
        request.workFolder = work;
        request.readOnlyFolder = work / "pkg";
        request.outputFolder = work / "out";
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
    EXPECT_NE(status.find("Uid:\t65534"), std::string::npos) << status;
}

TEST_F(Sandbox, SeesOnlyTheEnvironmentItWasGiven) {
    setenv("PELCARO_SECRET_TOKEN", "do-not-pass", 1);
    ASSERT_TRUE(Run({"env"}).ranToEnd);
    unsetenv("PELCARO_SECRET_TOKEN");
    const std::string environment = Stdout();
    EXPECT_NE(environment.find("HOME=" + (work / "temp").string()), std::string::npos) << environment;
    EXPECT_EQ(environment.find("PELCARO_SECRET_TOKEN"), std::string::npos) << environment;
}

// Each attempt is refused inside the sandbox: the program runs to its end and reports so.
TEST_F(Sandbox, WhatATaskMayNotDoIsRefused) {
    const fs::path secret = root / "secret.txt";
    pelcaro_test::WriteFile(secret, "private");
    LoopbackListener server;
    ASSERT_NE(server.Port(), 0);
    struct Case {
        std::vector<std::string> arguments;
        const char* stdoutHas;
    };
    const Case cases[] = {
        {{"read", secret.string()}, "open "},
        {{"read", "/etc/passwd"}, "open /etc/passwd"},
        {{"write", "/usr/planted"}, "write /usr/planted: "},
        {{"write", (work / "pkg/planted").string()}, "Read-only file system"},
        {{"connect", std::to_string(server.Port())}, "connect: "},
        {{"fork"}, "fork: Operation not permitted"},
    };
    for (const Case& c : cases) {
        const platform::SandboxOutcome outcome = Run(c.arguments);
        ASSERT_TRUE(outcome.ranToEnd) << c.arguments[0] << ": " << outcome.message;
        EXPECT_EQ(outcome.exitCode, 3) << c.arguments[0] << ": " << Stdout();
        EXPECT_NE(Stdout().find(c.stdoutHas), std::string::npos) << c.arguments[0] << ": " << Stdout();
    }
    EXPECT_FALSE(server.SawConnection());
    EXPECT_FALSE(fs::exists(work / "pkg/planted"));
}

TEST_F(Sandbox, AShellItStartsCannotStartCommands) {
    const platform::SandboxOutcome outcome = Run({"shell"});
    ASSERT_TRUE(outcome.ranToEnd) << outcome.message;
    EXPECT_EQ(Stdout().find("uid="), std::string::npos) << Stdout();
    EXPECT_NE(outcome.exitCode, 0);
}

TEST_F(Sandbox, LogOutputIsLimitedToFourMebibytes) {
    const platform::SandboxOutcome exact = Run({"flood", std::to_string(0x400000), "2"});
    EXPECT_TRUE(exact.ranToEnd) << exact.message;
    EXPECT_EQ(exact.exitCode, 0);
    const platform::SandboxOutcome over = Run({"flood", std::to_string(0x400001), "60"});
    EXPECT_FALSE(over.ranToEnd);
    EXPECT_EQ(over.stop, SandboxStop::LimitExceeded);
    EXPECT_EQ(over.exitCode, 4);
    EXPECT_EQ(over.message, "the plugin wrote more than 4 MiB of log output and was stopped");
}

TEST_F(Sandbox, AFolderNineLevelsDeepCountsAsOverTheLimit) {
    const platform::SandboxOutcome outcome = Run({"deep", (work / "out").string()});
    EXPECT_EQ(outcome.stop, SandboxStop::LimitExceeded);
    EXPECT_EQ(outcome.exitCode, 4);
    EXPECT_EQ(outcome.message, "the plugin's output passed its limit (2 GiB) and it was stopped");
}

TEST_F(Sandbox, AProgramThatOutlivesItsTimeIsStopped) {
    const platform::SandboxOutcome outcome = Run({"sleep"}, 1000);
    EXPECT_EQ(outcome.stop, SandboxStop::TimedOut);
    EXPECT_EQ(outcome.exitCode, 1);
}

TEST_F(Sandbox, TheCancelFlagStopsTheProgram) {
    std::atomic<bool> cancel{false};
    request.cancel = &cancel;
    request.onWatch = [&cancel] { cancel = true; };
    const platform::SandboxOutcome outcome = Run({"sleep"});
    EXPECT_EQ(outcome.stop, SandboxStop::Cancelled);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.message, "the task was cancelled");
}

TEST(FolderSize, AnUnlistableFolderCountsAsOverTheLimit) {
    const fs::path folder = pelcaro_test::NewTempFolder("measure");
    pelcaro_test::WriteFile(folder / "a.bin", std::string(100, 'a'));
    fs::create_directories(folder / "sub");
    pelcaro_test::WriteFile(folder / "sub/b.bin", std::string(50, 'b'));
    EXPECT_EQ(platform::MeasureFolder(folder, 1000), 150u);
    EXPECT_EQ(platform::MeasureFolder(folder, 149), 150u);  // limit + 1
    EXPECT_EQ(platform::MeasureFolder(folder / "missing", 1000), 1001u);
}

}  // namespace
