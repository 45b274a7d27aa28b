// The Plugin Center window over a loopback service: a failed list says why, switching lists
// waits for a running fetch, the count is the list's, and the search filters rows and says
// when nothing matches; only entries with a package can be installed. With the service
// silent, closing the window and Cancel in a download end the exchange at once, and a window
// that goes while its list is fetched is reached by nothing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "../cloud/silent_service.h"
#include "../ui/qt_app.h"
#include "plugins/install/PackDownload.h"
#include "plugins/ui/PluginCenterWindow.h"
#include "plugins/ui/PluginWorkProgress.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kWaitMs = 10000;
// Far longer than any wait the tests allow: a window that waits for the exchange fails them.
constexpr int kRequestTimeoutMs = 60000;

PluginCenterPrompts SilentPrompts(std::vector<QString>* told = nullptr) {
    PluginCenterPrompts prompts;
    prompts.ask = [](const QString&) { return false; };
    prompts.tell = [told](const QString& message) {
        if (told)
            told->push_back(message);
    };
    prompts.prompt = [](PromptMode, const std::vector<MyPluginEntry>&) { return PromptAnswer::Later; };
    prompts.closeProgram = [] {};
    return prompts;
}

// Runs the window's loop until its fetch is in, then closes it as the user would.
int RunUntilLoaded(PluginCenterWindow& center) {
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &center, [&center] {
        if (!center.IsLoading())
            center.OnCloseRequest();
    });
    watch.start();
    return center.RunModalLoop();
}

// A Plugin Center whose list fetch the silent service has taken and holds; null when the
// fetch never reached it.
std::unique_ptr<PluginCenterWindow> CenterFetchingFrom(const pelcaro_test::SilentService& silent) {
    const PluginCenterPlaces places{{},
                                    {},
                                    {QString::fromStdString(silent.BaseUrl()), QStringLiteral("T0k"),
                                     QStringLiteral("1.0.0.0001"), QStringLiteral("linux"), kRequestTimeoutMs}};
    auto center = std::make_unique<PluginCenterWindow>(places, nullptr, SilentPrompts());
    if (!QTest::qWaitFor([&] { return silent.Accepted() == 1; }, kWaitMs))
        return nullptr;
    return center;
}

const char* const kPrivateList = R"({"plugins":[
    {"name":"word-count","version":"1.2","title":"Word Count","explain":"Counts the words","class":"B",
     "permissions":["read_input","write_output"],"install_kind":"portable",
     "package_files":[{"path":"plugin.json","url":"/files/plugin.json","sha256":"aa"}]},
    {"name":"stamper","version":"2.0","class":"A","explain":"Stamps pages"},
    {"name":"bare-portable","version":"0.1","install_kind":"portable"}]})";

TEST(PluginCenter, ListsLoadOnAWorkerAndSwitchingWaitsForThem) {
    EnsureQtApplication();
    pelcaro_test::LoopbackService service;
    service.Set("GET", "/api/v1/client/plugins", {503, "application/json", "{}"});
    pelcaro_test::Reply slow(200, "application/json", kPrivateList);
    slow.delay = std::chrono::milliseconds(400);
    service.Set("GET", "/api/v1/client/plugins/private", slow);
    const PluginCenterPlaces places{{},
                                    {},
                                    {QString::fromStdString(service.BaseUrl()), QStringLiteral("T0k"),
                                     QStringLiteral("1.0.0.0001"), QStringLiteral("linux"), 5000}};
    std::vector<QString> told;
    PluginCenterWindow center(places, nullptr, SilentPrompts(&told));
    EXPECT_EQ(center.Status()->text(), QStringLiteral("Loading plugin catalog..."));
    center.TabButton(PluginCenterWindow::kPrivate)->click();  // refused while loading
    EXPECT_EQ(center.CurrentTab(), PluginCenterWindow::kPublic);
    EXPECT_EQ(RunUntilLoaded(center), PluginPopupWindow::kClosed);
    EXPECT_TRUE(center.Status()->text().startsWith(QStringLiteral("Failed to load catalog: ")))
        << center.Status()->text().toStdString();

    center.ShowTab(PluginCenterWindow::kPrivate);
    EXPECT_TRUE(center.IsLoading());
    center.Refresh();  // refused while loading
    RunUntilLoaded(center);
    EXPECT_EQ(center.Status()->text(), QStringLiteral("Plugin Center: 3"));
    ASSERT_EQ(center.List()->topLevelItemCount(), 3);
    EXPECT_EQ(center.List()->topLevelItem(0)->text(PluginCenterWindow::kPluginColumn), QStringLiteral("Word Count"));
    EXPECT_EQ(center.List()->topLevelItem(0)->text(PluginCenterWindow::kPermissionsColumn),
              QStringLiteral("read_input, write_output"));
    EXPECT_EQ(center.List()->topLevelItem(1)->text(PluginCenterWindow::kPluginColumn), QStringLiteral("stamper"));

    center.Search()->setText(QStringLiteral("  STAMPS "));
    EXPECT_EQ(center.List()->topLevelItemCount(), 1);
    center.Search()->setText(QStringLiteral("nothing like it"));
    EXPECT_EQ(center.List()->topLevelItemCount(), 0);
    EXPECT_EQ(center.Status()->text(), QStringLiteral("No plugins in the catalog yet."));
    center.Search()->clear();
    EXPECT_EQ(center.List()->topLevelItemCount(), 3);
    EXPECT_EQ(center.Status()->text(), QStringLiteral("No plugins in the catalog yet."));

    const bool installable[] = {true, false, false};
    for (int row = 0; row < 3; ++row) {
        center.List()->setCurrentItem(center.List()->topLevelItem(row));
        EXPECT_EQ(center.InstallButton()->isEnabled(), installable[row]) << row;
    }
    center.InstallSelected();
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral(
                        "\u201Cbare-portable\u201D cannot be installed yet: its package is not ready.")});

    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_EQ(requests[1].Header("Authorization"), "Bearer T0k");
}

// Closing while the service holds the catalog request open without a word abandons the
// fetch: the window closes at once and its end does not wait for the service either.
TEST(PluginCenter, ClosingWhileTheServiceIsSilentDoesNotWait) {
    EnsureQtApplication();
    pelcaro_test::SilentService silent;
    std::unique_ptr<PluginCenterWindow> center = CenterFetchingFrom(silent);
    ASSERT_TRUE(center);
    const auto start = std::chrono::steady_clock::now();
    QTimer::singleShot(200, center.get(), [&center] { center->close(); });
    EXPECT_EQ(center->RunModalLoop(), PluginPopupWindow::kClosed);
    center.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "closing waited for the service";
}

// The window goes (its caller closing) while its list is being fetched: the fetch ends with
// it, and nothing of the fetch reaches the gone window afterwards.
TEST(PluginCenter, AWindowThatGoesWhileItsListIsFetchedIsReachedByNothing) {
    EnsureQtApplication();
    pelcaro_test::SilentService silent;
    std::unique_ptr<PluginCenterWindow> center = CenterFetchingFrom(silent);
    ASSERT_TRUE(center);
    center.reset();
    // Whatever the fetch handed on before its thread ended is handed out now: a call that
    // reached the gone window would be a use after free, which the sanitizer reports.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Cancel in the progress of a download from a silent service ends it at once and leaves no
// file behind.
TEST(PluginCenter, CancelEndsADownloadFromASilentService) {
    EnsureQtApplication();
    pelcaro_test::SilentService silent;
    const std::filesystem::path target = pelcaro_test::NewTempFolder("center-download") / "pack.zip";
    std::chrono::steady_clock::time_point cancelled;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!progress || silent.Accepted() < 1)
            return;
        watch.stop();
        cancelled = std::chrono::steady_clock::now();
        progress->findChild<QPushButton*>()->click();
    });
    watch.start();
    std::string error;
    const bool done = RunPluginWorkWithProgress(
        nullptr, QStringLiteral("Downloading"),
        [&](const plugins::DownloadControl& control, std::string& message) {
            return plugins::DownloadToFile(silent.BaseUrl() + "/packs/stamper.zip", target, 1 << 20, control,
                                           message) == plugins::DownloadOutcome::Done;
        },
        error);
    EXPECT_FALSE(done);
    ASSERT_NE(cancelled, std::chrono::steady_clock::time_point{}) << "the progress never showed";
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(5)) << "Cancel waited for the service";
    EXPECT_TRUE(std::filesystem::is_empty(target.parent_path()));
}

}  // namespace
