// The main window as the user meets it: the UI configuration from the service and its
// floating tool groups, commands that nothing runs shown disabled, and the window's place
// and size kept from one run to the next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>

#include <memory>

#include "cloud/SessionTokenFile.h"
#include "cloud/UiConfig.h"
#include "home/CVktEdt_HomePage.h"
#include "pdsdk.h"
#include "platform/settings/SettingsFile.h"
#include "scripted_services.h"
#include "shell/commands/MenuTable.h"
#include "shell/document/CNorvantaDoc.h"
#include "shell/document/DocumentLoader.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/MainFrameCommands.h"
#include "shell/settings/Settings.h"
#include "shell/settings/SettingsTable.h"
#include "support/loopback_service.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "toolbars/groups/FloatingGroupSet.h"
#include "toolbars/groups/FloatingToolGroup.h"
#include "toolbars/pane/CVktEdt_ToolPane.h"
#include "view/CVktEdt_PDFView.h"
#include "view/SelectTextModule.h"

namespace {

using namespace command_ids;

// Switches on the zoom group's float and nothing else, so the file group keeps its switch off. The
// toggle checks further down depend on that difference.
constexpr char kZoomFloats[] = R"({"config":{"layout":{"zoom_group_float":true,"home_hidden":["HOME_TAB_STARRED"]}}})";

// Each test begins without a settings file and without a cached UI configuration, so neither an
// earlier test nor an earlier run can decide what a new window looks like. The frame is built by
// the test itself, because some tests need the cache or their own commands in place first.
class FrameWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }
    void SetUp() override {
        QCoreApplication::setOrganizationName(QStringLiteral("Pelcaro"));
        QCoreApplication::setApplicationName(QStringLiteral("Pelcaro"));
        QFile::remove(platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro")));
        DeleteUiConfigCache();
        folder_ = pelcaro_test::NewTempFolder("frame-toolbars");
    }
    void TearDown() override {
        // The frame goes first, while the services it was built on still exist; only then is the
        // cache it may have filled deleted.
        frame_.reset();
        DeleteUiConfigCache();
    }
    void MakeFrame(CMainFrame::Commands commands = {}) {
        // The new frame is constructed before the assignment destroys the one held until then. A
        // test that needs the old window gone first has to reset frame_ itself.
        frame_ = std::make_unique<CMainFrame>(services_.host, std::move(commands));
    }
    // Needs MakeFrame to have run. Writes a three-page PDF, loads it and puts it in a child frame,
    // then waits until the window is exposed and drains pending events, so that geometry and
    // visibility read afterwards are settled. A failed exposure is recorded but does not stop the
    // test.
    CVktEdt_PDFView* ShowWithDocument() {
        const auto path = pelcaro_test::PdfBuilder().AddPages(3).WriteTo(folder_ / "a.pdf");
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path.string()), services_);
        auto document = std::make_unique<CNorvantaDoc>(services_);
        document->SetEngineDocument(loaded.document, QString::fromStdString(path.string()));
        frame_->AddChildFrame(new CChildFrame(std::move(document)));
        frame_->resize(1100, 700);
        frame_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
        QApplication::processEvents();
        return frame_->GetActivePDFView();
    }
    FloatingGroupSet& Groups() { return frame_->ToolPane()->FloatingGroups(); }

    std::filesystem::path folder_;
    ScriptedServices services_;
    SelectTextModule selectText_;  // registers its tool with the host when a test starts it
    std::unique_ptr<CMainFrame> frame_;
};

TEST_F(FrameWindowTest, AFloatingZoomGroupShowsOverTheDocumentInPlaceOfThePanesZoomBox) {
    MakeFrame();
    CVktEdt_PDFView* view = ShowWithDocument();
    ASSERT_NE(view, nullptr);
    CVktEdt_ToolPane* pane = frame_->ToolPane();
    // grab() makes the pane paint itself off screen, so ZoomBoxRect() is read after a paint in the
    // current state. The same is done again once the configuration has changed.
    pane->grab();
    EXPECT_FALSE(pane->ZoomBoxRect().isEmpty()) << "the pane's own zoom box at first";

    frame_->ApplyUiConfig(kZoomFloats);
    QApplication::processEvents();
    ASSERT_TRUE(Groups().IsShown(FloatingGroupSet::kZoomGroup));
    // This pointer is used again after the home page has come to the front, so the group's window
    // has to be hidden then and not destroyed.
    FloatingToolGroup* zoom = Groups().GroupWindow(FloatingGroupSet::kZoomGroup);
    EXPECT_EQ(zoom->parentWidget(), view);
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_TRUE(view->rect().contains(zoom->geometry()));
    pane->grab();
    EXPECT_TRUE(pane->ZoomBoxRect().isEmpty()) << "the pane leaves its zoom box out";

    // The home page in front: nothing floats, and the pane has its zoom box again.
    frame_->ShowHomePage(true);
    EXPECT_FALSE(Groups().IsShown(FloatingGroupSet::kZoomGroup));
    EXPECT_TRUE(zoom->isHidden());
    frame_->ShowHomePage(false);
    EXPECT_TRUE(Groups().IsShown(FloatingGroupSet::kZoomGroup));

    // The settings menu's entry closes it and brings it back.
    EXPECT_TRUE(frame_->Router().StateOf(FloatingGroupSet::kToggleZoomCommand).checked);
    // The entry was checked just before, so this dispatch closes the group. The two checks after
    // it show that the window and the check mark change together.
    EXPECT_TRUE(frame_->Dispatch(FloatingGroupSet::kToggleZoomCommand));
    EXPECT_FALSE(Groups().IsShown(FloatingGroupSet::kZoomGroup));
    EXPECT_FALSE(frame_->Router().StateOf(FloatingGroupSet::kToggleZoomCommand).checked);
    EXPECT_FALSE(frame_->Router().StateOf(FloatingGroupSet::kToggleFileCommand).enabled)
        << "a group whose switch is off is not offered";

    // A configuration without the switch takes the group away.
    frame_->ApplyUiConfig(R"({"config":{"layout":{}}})");
    // The text parses but lacks the switch, which counts as off. Text that does not parse is
    // different and leaves the earlier configuration in force.
    EXPECT_FALSE(Groups().IsShown(FloatingGroupSet::kZoomGroup));
}

TEST_F(FrameWindowTest, TheServicesConfigurationIsKeptAndApplied) {
    pelcaro_test::LoopbackService service;
    service.Set("GET", "/api/v1/client/ui-config", {200, "application/json", kZoomFloats});
    CMainFrame::Commands commands;
    // The context is supplied as a function, so the frame asks for the address and token when it
    // needs them. The service is captured by reference and must be alive at each such call.
    commands.serviceContext = [&service] {
        return cloud::RequestContext{QString::fromStdString(service.BaseUrl()), QStringLiteral("T0k"),
                                     QStringLiteral("1.0.0.0001"), QStringLiteral("linux")};
    };
    MakeFrame(std::move(commands));
    // The answer arrives through the event loop, which qWaitFor keeps running, for at most ten
    // seconds. The cache is read only after the switch has reached the pane.
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame_->ToolPane()->Configuration().Floating().zoom; }, 10000));
    std::string cached;
    ASSERT_TRUE(LoadUiConfigCache(cached));
    EXPECT_EQ(cached, kZoomFloats);
    EXPECT_EQ(service.RequestsTo("/api/v1/client/ui-config").size(), 1u);

    // The next window starts from the kept copy before the service answers.
    frame_.reset();
    // This frame gets no service context, so the switch can only come from the cached copy. It is
    // checked without any waiting, which means the constructor has to apply the cache itself.
    MakeFrame();
    EXPECT_TRUE(frame_->ToolPane()->Configuration().Floating().zoom);
}

// Another user signing in gets their own configuration from the service.
TEST_F(FrameWindowTest, AnotherUserSigningInFetchesTheConfigurationAgain) {
    pelcaro_test::LoopbackService service;
    service.Set("GET", "/api/v1/client/ui-config", {200, "application/json", kZoomFloats});
    CMainFrame::Commands commands;
    commands.serviceContext = [&service] {
        // The token is read anew at each call, so a request made after a sign-in carries the new
        // user's token.
        return cloud::RequestContext{QString::fromStdString(service.BaseUrl()), cloud::ReadSessionToken(),
                                     QStringLiteral("1.0.0.0001"), QStringLiteral("linux")};
    };
    ASSERT_TRUE(cloud::WriteSessionToken(QStringLiteral("first-user")));
    MakeFrame(std::move(commands));
    // The first request must have arrived before the token changes, or the second count could not
    // be put down to the new user.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.RequestsTo("/api/v1/client/ui-config").size() == 1; }, 10000));
    ASSERT_TRUE(cloud::WriteSessionToken(QStringLiteral("another-user")));
    // Nothing here tells the frame about the sign-in: writing the token has to be enough to cause
    // the second request.
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.RequestsTo("/api/v1/client/ui-config").size() == 2; }, 10000));
    // SetUp does not touch the token, so it is replaced here to keep this user out of later tests.
    cloud::WriteSessionToken(QString());
}

TEST_F(FrameWindowTest, TextThatDoesNotParseChangesNothing) {
    MakeFrame();
    frame_->ApplyUiConfig(kZoomFloats);
    // The zoom switch was on before this call and must still be on after it; a parse failure that
    // reset the configuration to defaults would turn it off.
    frame_->ApplyUiConfig("not json");
    EXPECT_TRUE(frame_->ToolPane()->Configuration().Floating().zoom);
}

TEST_F(FrameWindowTest, AMenuCommandNothingRunsIsDisabled) {
    MakeFrame();
    // Without a document window the document window's commands have no handler.
    for (const int id : {command_ids::kZoomFitWidth, kRotateLeft, kEditCopy, kNavigationPanel})
        EXPECT_FALSE(frame_->Router().StateOf(id).enabled) << id << " without a document";
    ShowWithDocument();
    struct Case {
        int id;
        bool enabled;
    };
    const Case cases[] = {
        {kFileOpen, true},        {command_ids::kZoomFitWidth, true},  {kRotateLeft, true}, {kNavigationPanel, true},
        {kEditCopy, true},        {kHomeButton, true},
        {kEditReplace, false},  // nothing runs it yet
        {kSelectTextTool, false},  // the program has no such tool until its module is loaded
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame_->Router().StateOf(c.id).enabled, c.enabled) << c.id;
    // The host is set before Init(), which registers the tool with it. From then on the command
    // that was disabled in the table above is enabled.
    selectText_.SetHost(&services_.host);
    selectText_.Init();
    EXPECT_TRUE(frame_->Router().StateOf(kSelectTextTool).enabled);
    // Every item of the menus: what nothing would run is greyed.
    for (const MenuDefinition& menu : MainWindowMenus()) {
        for (const MenuRow& row : menu.rows) {
            // Rows with command 0 have nothing to run and are skipped. The check goes one way
            // only: a command with a handler may still be disabled by the state of the document.
            // The row's origin is passed along because the router's answer can depend on it.
            if (row.command != 0 && !frame_->Router().IsTaken(row.command, row.origin))
                EXPECT_FALSE(frame_->Router().StateOf(row.command, row.origin).enabled) << row.command;
        }
    }
}

TEST_F(FrameWindowTest, TheWindowComesBackAsItWasLeft) {
    MakeFrame();
    frame_->ShowAsLastTime();
    EXPECT_FALSE(frame_->isMaximized()) << "nothing stored: a window of the default size";
    frame_->resize(720, 530);
    QApplication::processEvents();
    // Closing the window is what stores its place and size, so the settings are read only after
    // close() has succeeded.
    ASSERT_TRUE(frame_->close());
    EXPECT_EQ(Settings().Read(setting::kMainWindowWidth), 720);
    EXPECT_EQ(Settings().Read(setting::kMainWindowHeight), 530);
    EXPECT_EQ(Settings().Read(setting::kMainWindowMaximized), 0);

    MakeFrame();
    frame_->ShowAsLastTime();
    EXPECT_EQ(frame_->size(), QSize(720, 530));
    frame_->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(frame_->close());
    EXPECT_EQ(Settings().Read(setting::kMainWindowMaximized), 1);
    // The window was maximized when it closed, yet the stored width is still 720. Storing the
    // maximized size would leave the next run with no normal size to go back to.
    EXPECT_EQ(Settings().Read(setting::kMainWindowWidth), 720) << "the size it has when restored";

    MakeFrame();
    frame_->ShowAsLastTime();
    EXPECT_TRUE(frame_->isMaximized());
}

}  // namespace
