// Started where no session bus runs, the program starts none: neither Qt's D-Bus nor the
// secret store's runs dbus-launch (a stand-in here records being run), and the secret store
// does not answer.
#include <gtest/gtest.h>

#include <QDBusConnection>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "platform/secrets/SecretService.h"
#include "platform/shell/SessionBus.h"
#include "support/test_env.h"

namespace {

constexpr char kChildVariable[] = "PELCARO_NO_SESSION_BUS_CHILD";

bool InChildRun() { return std::getenv(kChildVariable) != nullptr; }

// A dbus-launch that leaves a mark beside itself and fails.
std::filesystem::path StandInBusLauncher() {
    const auto folder = pelcaro_test::NewTempFolder("bus-launcher");
    const auto launcher = folder / "dbus-launch";
    pelcaro_test::WriteFile(launcher, "#!/bin/sh\ntouch \"$(dirname \"$0\")/launched\"\nexit 1\n");
    chmod(launcher.c_str(), 0755);
    return folder;
}

TEST(SessionBus, WithoutOneNothingStartsABus) {
    if (InChildRun())
        GTEST_SKIP() << "the child run itself";
    std::string output;
    EXPECT_EQ(pelcaro_test::RunTestsAgain({}, kChildVariable, "SessionBusMissing.*", &output), 0) << output;
}

TEST(SessionBus, AnAddressOrTheUsersSocketIsABus) {
    if (InChildRun())
        GTEST_SKIP() << "the child run itself";
    EXPECT_TRUE(platform::SessionBusExists()) << "the test environment's address";
    platform::PreventSessionBusAutolaunch();
    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_NE(address, "disabled:") << "an address that is set stays";
}

TEST(SessionBusMissing, TheSecretStoreDoesNotAnswerAndNoBusIsLaunched) {
    if (!InChildRun())
        GTEST_SKIP() << "runs only as the child of WithoutOneNothingStartsABus";
    const std::filesystem::path launcher = StandInBusLauncher();
    setenv("PATH", (launcher.string() + ":" + std::getenv("PATH")).c_str(), 1);
    // An X display is what lets the libraries launch a bus.
    setenv("DISPLAY", ":99", 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_FALSE(platform::SessionBusExists());

    platform::PreventSessionBusAutolaunch();
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
    EXPECT_FALSE(platform::secrets::SecretServiceAnswers());
    platform::crypto::SecretText secret;
    EXPECT_EQ(platform::secrets::LookupSecret({"org.pelcaro.Test", {{"item", "any"}}}, secret),
              platform::secrets::SecretOutcome::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(launcher / "launched")) << "a session bus was launched";
}

}  // namespace
