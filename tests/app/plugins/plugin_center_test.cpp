// The Plugin Center window over a loopback service: a failed list says why, switching lists
// and closing wait for a running fetch, the count is the list's, and the search filters rows
// and says when nothing matches; only entries with a package can be installed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <chrono>
#include <string>

#include "../ui/qt_app.h"
#include "plugins/ui/PluginCenterWnd.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

const char* const kPrivateList = R"({"plugins":[
    {"name":"word-count","version":"1.2","title":"Word Count","explain":"Counts the words","class":"B",
     "permissions":["read_input","write_output"],"install_kind":"portable",
     "package_files":[{"path":"plugin.json","url":"/files/plugin.json","sha256":"aa"}]},
    {"name":"stamper","version":"2.0","class":"A","explain":"Stamps pages"},
    {"name":"bare-portable","version":"0.1","install_kind":"portable"}]})";

TEST(PluginCenter, ListsLoadOnAWorkerAndTheWindowWaitsForThem) {
    EnsureQtApplication();
    pelcaro_test::LoopbackService service;
    service.Set("GET", "/api/v1/client/plugins", {503, "application/json", "{}"});
    pelcaro_test::Reply slow(200, "application/json", kPrivateList);
    slow.delay = std::chrono::milliseconds(400);
    service.Set("GET", "/api/v1/client/plugins/private", slow);
    const PluginCenterPlaces places{{}, {}, {QString::fromStdString(service.BaseUrl()), QStringLiteral("T0k"),
                                            QStringLiteral("1.0.0.0001"), QStringLiteral("linux"), 5000}};
    std::vector<QString> told;
    PluginCenterPrompts prompts;
    prompts.ask = [](const QString&) { return false; };
    prompts.tell = [&](const QString& message) { told.push_back(message); };
    prompts.prompt = [](PromptMode, const std::vector<MyPluginEntry>&) { return false; };
    prompts.closeProgram = [] {};
    PluginCenterWnd center(places, nullptr, prompts);
    EXPECT_EQ(center.Status()->text(), QStringLiteral("Loading plugin catalog..."));
    center.TabButton(PluginCenterWnd::kPrivate)->click();  // refused while loading
    EXPECT_EQ(center.CurrentTab(), PluginCenterWnd::kPublic);
    center.OnCloseRequest();  // deferred until the fetch is in
    EXPECT_FALSE(center.IsDone());
    EXPECT_EQ(center.RunModalLoop(), PluginPopupWnd::kClosed);
    EXPECT_TRUE(center.Status()->text().startsWith(QStringLiteral("Failed to load catalog: "))) << center.Status()->text().toStdString();

    // The close asked for stays asked: the next loop ends once the private list is in.
    center.ShowTab(PluginCenterWnd::kPrivate);
    EXPECT_TRUE(center.IsLoading());
    center.Refresh();  // refused while loading
    center.RunModalLoop();
    EXPECT_EQ(center.Status()->text(), QStringLiteral("Plugin Center: 3"));
    ASSERT_EQ(center.List()->topLevelItemCount(), 3);
    EXPECT_EQ(center.List()->topLevelItem(0)->text(PluginCenterWnd::kPluginColumn), QStringLiteral("Word Count"));
    EXPECT_EQ(center.List()->topLevelItem(0)->text(PluginCenterWnd::kPermissionsColumn),
              QStringLiteral("read_input, write_output"));
    EXPECT_EQ(center.List()->topLevelItem(1)->text(PluginCenterWnd::kPluginColumn), QStringLiteral("stamper"));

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
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral("Not installable yet (package not ready)")});

    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_EQ(requests[1].Header("Authorization"), "Bearer T0k");
}

}  // namespace
