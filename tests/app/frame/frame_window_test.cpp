// The main window as the user meets it: the UI configuration from the service and its
// floating tool groups, commands that nothing runs shown disabled, and the window's place
// and size kept from one run to the next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QFileDialog>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../cloud/fake_cloud_files.h"
#include "../cloud/silent_service.h"
#include "cloud/ApiClient.h"
#include "cloud/SignInDialog.h"
#include "cloud/CloudFileClient.h"
#include "cloud/CloudFileList.h"
#include "cloud/CloudSession.h"
#include "cloud/UiConfig.h"
#include "caption/CaptionBar.h"
#include "home/HomePageWidget.h"
#include "pdsdk.h"
#include "platform/settings/SettingsFile.h"
#include "scripted_services.h"
#include "commands/MenuTable.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"
#include "frame/DocumentView.h"
#include "frame/DocumentTemplate.h"
#include "frame/ReadingPane.h"
#include "panels/navpanel/NavigationPanel.h"
#include "toolbars/framework/ToolbarButtonItem.h"
#include "commands/MainWindowCommands.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "support/loopback_service.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "toolbars/groups/FloatingGroupSet.h"
#include "toolbars/groups/FloatingToolGroup.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarButtonItem.h"
#include "toolbars/pane/MainToolPane.h"
#include "ui/kit/ItemFocus.h"
#include "view/PdfView.h"
#include "view/SelectTextModule.h"
#include "ui/kit/ProgressLabel.h"
#include "ui/kit/ProgressWindow.h"
#include "ui/kit/ToastTip.h"
#include "ui/ThemeManager.h"
#include "ui/icons/IconArtwork.h"
#include "ui/icons/IconPainter.h"

namespace {

using namespace command_ids;

constexpr char kZoomFloats[] = R"({"config":{"layout":{"zoom_group_float":true,"home_hidden":["HOME_TAB_STARRED"]}}})";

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
        frame_.reset();
        DeleteUiConfigCache();
    }
    void MakeFrame(MainWindow::Commands commands = {}) {
        frame_ = std::make_unique<MainWindow>(services_.host, std::move(commands));
    }
    PdfView* ShowWithDocument() {
        const auto path = pelcaro_test::PdfBuilder().AddPages(3).WriteTo(folder_ / "a.pdf");
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path.string()), services_);
        auto document = std::make_unique<PdfDocument>(services_);
        document->SetEngineDocument(loaded.document, QString::fromStdString(path.string()));
        frame_->AddChildFrame(new DocumentWindow(std::move(document)));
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
    std::unique_ptr<MainWindow> frame_;
};

// The pane's zoom box shows the zoom of the page in front: none on the home page, before a
// document is opened, while the home page is in front of one or while the page organiser
// stands in place of the reading view.
TEST_F(FrameWindowTest, TheZoomBoxShowsOnlyWithAPageInFront) {
    MakeFrame();
    frame_->resize(1100, 700);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    MainToolPane* pane = frame_->ToolPane();
    pane->grab();
    EXPECT_TRUE(pane->ZoomBoxRect().isEmpty()) << "no document yet";
    ASSERT_NE(ShowWithDocument(), nullptr);
    pane->grab();
    EXPECT_FALSE(pane->ZoomBoxRect().isEmpty());
    auto* view = frame_->findChild<DocumentView*>();
    ASSERT_NE(view, nullptr);
    view->ShowPageOrganizerMode();
    pane->grab();
    EXPECT_TRUE(pane->ZoomBoxRect().isEmpty()) << "the organiser in front";
    view->ShowDocumentMode();
    pane->grab();
    EXPECT_FALSE(pane->ZoomBoxRect().isEmpty()) << "the reading view back";
    frame_->ShowHomePage(true);
    pane->grab();
    EXPECT_TRUE(pane->ZoomBoxRect().isEmpty()) << "the home page in front";
}

// The home page's "Edit PDF" opens the chosen file on the Edit tab; cancelling the file
// dialog leaves the home page as it was.
TEST_F(FrameWindowTest, EditPdfOnTheHomePageOpensTheFileOnTheEditTab) {
    const auto path = pelcaro_test::PdfBuilder().AddPages(2).WriteTo(folder_ / "edit.pdf");
    MainWindow::Commands commands;
    commands.open = [this](const QString& file) {
        const LoadedDocument loaded = LoadDocumentFile(file, services_);
        auto document = std::make_unique<PdfDocument>(services_);
        document->SetEngineDocument(loaded.document, file);
        frame_->AddChildFrame(new DocumentWindow(std::move(document)));
    };
    MakeFrame(std::move(commands));
    frame_->resize(1100, 700);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    ASSERT_TRUE(frame_->EnsureHomePage());
    MainToolPane* pane = frame_->ToolPane();
    const auto answerFileDialog = [](const QString& file) {
        QTimer::singleShot(0, [file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };

    answerFileDialog(QString());
    frame_->HomePage()->ClickEntry(HomePageWidget::kEditTool);
    EXPECT_TRUE(frame_->IsHomePageShown());
    EXPECT_EQ(pane->CurrentTabIndex(), 0);

    answerFileDialog(QString::fromStdString(path.string()));
    frame_->HomePage()->ClickEntry(HomePageWidget::kEditTool);
    QApplication::processEvents();
    EXPECT_FALSE(frame_->IsHomePageShown());
    ASSERT_NE(frame_->GetActivePDFView(), nullptr);
    EXPECT_EQ(pane->CurrentTabIndex(), 1) << "the Edit tab";
    EXPECT_TRUE(pane->TabGroup()->FindItem(33038)->IsChecked());
}

// Started with a file, the window shows the file's pages without building the home page;
// the home page is built when the user asks for it.
TEST_F(FrameWindowTest, StartingWithAFileBuildsTheHomePageOnlyWhenShown) {
    MainWindow::Commands commands;
    commands.showHomePage = false;
    MakeFrame(std::move(commands));
    EXPECT_EQ(frame_->HomePage(), nullptr);
    ASSERT_NE(ShowWithDocument(), nullptr);
    EXPECT_EQ(frame_->HomePage(), nullptr);
    EXPECT_TRUE(frame_->IsDocumentAreaShown());

    frame_->ShowHomePage(true);
    ASSERT_NE(frame_->HomePage(), nullptr);
    EXPECT_TRUE(frame_->IsHomePageShown());
}

// Started with no file, the window draws the icons it shows and no others: the icons of the
// tabs, panels and popups not on screen are drawn when they are first shown.
TEST_F(FrameWindowTest, StartingWithNoFileDrawsOnlyTheIconsTheWindowShows) {
    using namespace icon_resource;
    ThemeManager::DestroyInstance();
    ThemeManager* theme = ThemeManager::GetInstance();
    theme->InitMetricsAndFonts();
    MakeFrame();
    frame_->resize(1100, 700);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    QApplication::processEvents();
    ASSERT_TRUE(frame_->IsHomePageShown());

    EXPECT_GT(theme->DrawnIconCount(kHomePage), 0);
    for (const int shown : {kCaption, kQuickActions})
        EXPECT_LT(0, theme->DrawnIconCount(shown)) << shown;
    EXPECT_LT(theme->DrawnIconCount(kCaption), IconPageCount(FindIconResource(kCaption)))
        << "the caption's other buttons are drawn when they show";
    for (const int hidden : {kViewTools, kViewToolsActive, kEditTools, kAnnotationTools, kConvertTools, kPageTools,
                             kProtectTools, kDocumentTools, kNavPanelTabs, kThumbnailPanel, kPageNavigationBar,
                             kAnnotationToolsForPanels, kCommentList, kBookmarkTree, kAnnotationProperties})
        EXPECT_EQ(theme->DrawnIconCount(hidden), 0) << hidden;

    ASSERT_NE(ShowWithDocument(), nullptr);
    EXPECT_GT(theme->DrawnIconCount(kViewTools), 0) << "the Read tab's tools show with a page";
    frame_.reset();
    ThemeManager::DestroyInstance();
}

TEST_F(FrameWindowTest, AFloatingZoomGroupShowsOverTheDocumentInPlaceOfThePanesZoomBox) {
    MakeFrame();
    PdfView* view = ShowWithDocument();
    ASSERT_NE(view, nullptr);
    MainToolPane* pane = frame_->ToolPane();
    pane->grab();
    EXPECT_FALSE(pane->ZoomBoxRect().isEmpty()) << "the pane's own zoom box at first";

    frame_->ApplyUiConfig(kZoomFloats);
    QApplication::processEvents();
    ASSERT_TRUE(Groups().IsShown(FloatingGroupSet::kZoomGroup));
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
    EXPECT_TRUE(frame_->Dispatch(FloatingGroupSet::kToggleZoomCommand));
    EXPECT_FALSE(Groups().IsShown(FloatingGroupSet::kZoomGroup));
    EXPECT_FALSE(frame_->Router().StateOf(FloatingGroupSet::kToggleZoomCommand).checked);
    EXPECT_FALSE(frame_->Router().StateOf(FloatingGroupSet::kToggleFileCommand).enabled)
        << "a group whose switch is off is not offered";

    // A configuration without the switch takes the group away.
    frame_->ApplyUiConfig(R"({"config":{"layout":{}}})");
    EXPECT_FALSE(Groups().IsShown(FloatingGroupSet::kZoomGroup));
}

// The navigation panels follow the configuration: those of the windows open when it comes,
// and those of windows opened afterwards.
TEST_F(FrameWindowTest, TheConfigurationReachesTheNavigationPanels) {
    constexpr int kThumbnails = 33094;
    constexpr int kSearch = 33102;
    MakeFrame();
    ASSERT_NE(ShowWithDocument(), nullptr);
    const auto navPanel = [this] { return frame_->GetCurrentView()->ReadingView()->NavPanel(); };
    EXPECT_TRUE(navPanel()->Column().FindItem(kThumbnails)->IsVisible());

    frame_->ApplyUiConfig(
        R"({"config":{"layout":{"sidebar_hidden":["ID_NAVBTN_PAGES"],"sidebar_default_open":["ID_NAVBTN_SEARCH"]}}})");
    EXPECT_FALSE(navPanel()->Column().FindItem(kThumbnails)->IsVisible());
    EXPECT_EQ(navPanel()->CurrentButton(), kSearch);

    DocumentTemplate documents(*frame_, services_);
    const auto second = pelcaro_test::PdfBuilder().AddPages(1).WriteTo(folder_ / "b.pdf");
    ASSERT_NE(documents.OpenDocumentFile(QString::fromStdString(second.string())), nullptr);
    QApplication::processEvents();
    NavigationPanel* opened = navPanel();
    EXPECT_NE(frame_->GetCurrentView()->GetDocument()->PathName().indexOf(QStringLiteral("b.pdf")), -1);
    EXPECT_FALSE(opened->Column().FindItem(kThumbnails)->IsVisible());
    EXPECT_EQ(opened->CurrentButton(), kSearch);
}

TEST_F(FrameWindowTest, TheServicesConfigurationIsKeptAndApplied) {
    pelcaro_test::LoopbackService service;
    service.Set("GET", "/api/v1/client/ui-config", {200, "application/json", kZoomFloats});
    MainWindow::Commands commands;
    commands.serviceContext = [&service] {
        return cloud::RequestContext{QString::fromStdString(service.BaseUrl()), QStringLiteral("T0k"),
                                     QStringLiteral("1.0.0.0001"), QStringLiteral("linux")};
    };
    MakeFrame(std::move(commands));
    frame_->StartServiceFetches();
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame_->ToolPane()->Configuration().Floating().zoom; }, 10000));
    std::string cached;
    ASSERT_TRUE(LoadUiConfigCache(cached));
    EXPECT_EQ(cached, kZoomFloats);
    EXPECT_EQ(service.RequestsTo("/api/v1/client/ui-config").size(), 1u);

    // The next window starts from the kept copy before the service answers.
    frame_.reset();
    MakeFrame();
    EXPECT_TRUE(frame_->ToolPane()->Configuration().Floating().zoom);
}

// Another user signing in gets their own configuration from the service, asked for with
// their own token.
TEST_F(FrameWindowTest, AnotherUserSigningInFetchesTheConfigurationAgain) {
    pelcaro_test::LoopbackService service;
    service.Set("GET", "/api/v1/client/ui-config", {200, "application/json", kZoomFloats});
    cloud::ApiClient& client = cloud::ApiClient::Instance();
    ASSERT_TRUE(client.SetBaseUrl(QString::fromStdString(service.BaseUrl())));
    cloud::AdoptSession(QStringLiteral("first-user"));
    MainWindow::Commands commands;
    commands.serviceContext = [&client] { return client.Context(); };
    MakeFrame(std::move(commands));
    frame_->StartServiceFetches();
    const auto fetches = [&] { return service.RequestsTo("/api/v1/client/ui-config"); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetches().size() == 1; }, 10000));
    EXPECT_EQ(fetches().at(0).Header("Authorization"), "Bearer first-user");
    cloud::AdoptSession(QStringLiteral("another-user"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetches().size() == 2; }, 10000));
    EXPECT_EQ(fetches().at(1).Header("Authorization"), "Bearer another-user");
    cloud::EndSession();
}

// File > Save To Cloud puts the shown document's file in the user's cloud storage, saving
// the changes first, and records it as the file's cloud copy.
TEST_F(FrameWindowTest, SaveToCloudUploadsTheShownDocumentWithItsChanges) {
    pelcaro_test::LoopbackService service;
    pelcaro_test::LoopbackService storage;
    pelcaro_test::FakeCloudFiles fake(service, storage, "T");
    QString token = QStringLiteral("T");
    CloudFileClient client([&] {
        return CloudFileEndpoint{
            QString::fromStdString(service.BaseUrl()), token, {QStringLiteral("127.0.0.1:%1").arg(storage.Port())}};
    });
    MainWindow::Commands commands;
    commands.cloudFiles = [&client] { return static_cast<ICloudFileService*>(&client); };
    MakeFrame(std::move(commands));
    EXPECT_FALSE(frame_->Router().StateOf(kSaveToCloud).enabled) << "nothing to save on the home page";
    ShowWithDocument();
    ASSERT_TRUE(frame_->Router().StateOf(kSaveToCloud).enabled);
    PdfDocument* document = frame_->ActiveFrame()->GetActiveDocument();
    document->SetModified(1);

    EXPECT_TRUE(frame_->Dispatch(kSaveToCloud));
    EXPECT_FALSE(document->IsModified()) << "the changes were saved before the upload";
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->Router().StateOf(kSaveToCloud).enabled; }, 10000))
        << "the upload ended";
    const auto files = fake.Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->second.name, "a.pdf");
    EXPECT_EQ(files.begin()->second.bytes, pelcaro_test::ReadFile(document->PathName().toStdString()));
    EXPECT_EQ(CloudFileList::FindLocalPath(QString::fromStdString(files.begin()->first)), document->PathName());
    bool told = false;
    for (const ToastTip* toast : frame_->findChildren<ToastTip*>())
        told = told || (toast->isVisible() && toast->Text() == QStringLiteral("\"a.pdf\" is saved in Document Cloud."));
    EXPECT_TRUE(told);

    // Nobody signed in: the sign-in comes first, and when it is cancelled nothing goes up.
    token.clear();
    bool askedToSignIn = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* signIn = qobject_cast<SignInDialog*>(window); signIn && signIn->isVisible()) {
                askedToSignIn = true;
                signIn->reject();
            }
        }
    });
    EXPECT_TRUE(frame_->Dispatch(kSaveToCloud));
    EXPECT_TRUE(askedToSignIn);
    EXPECT_EQ(fake.Files().size(), 1u);
    CloudFileList::RemoveLocalCopy(QString::fromStdString(files.begin()->first));
}

// Save To Cloud waiting on a silent service leaves the window free: the command returns at
// once with no modal window up, a second upload waits for the first, and closing the window
// ends the upload without waiting for the service.
TEST_F(FrameWindowTest, SaveToCloudWaitingOnASilentServiceLeavesTheWindowFreeToClose) {
    pelcaro_test::SilentService silent;
    CloudFileClient client([&] {
        return CloudFileEndpoint{QString::fromStdString(silent.BaseUrl()), QStringLiteral("T"), {}};
    });
    MainWindow::Commands commands;
    commands.cloudFiles = [&client] { return static_cast<ICloudFileService*>(&client); };
    MakeFrame(std::move(commands));
    ShowWithDocument();
    // Only a window that waits for the service is still waiting when the service gives up;
    // what such a window says then is dismissed, so that the test goes on to its checks.
    QObject guard;
    bool hungUp = false;
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QTimer::singleShot(20000, &guard, [&] {
        hungUp = true;
        silent.HangUp();
        dismiss.start(100);
    });

    EXPECT_TRUE(frame_->Dispatch(kSaveToCloud));
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.Accepted() > 0; }, 10000));
    EXPECT_FALSE(hungUp) << "Save To Cloud held the window until the service gave up";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(frame_->Router().StateOf(kSaveToCloud).enabled) << "one upload at a time";
    const QList<ProgressWindow*> shown = frame_->findChildren<ProgressWindow*>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->Label()->Text(), QStringLiteral("Uploading “a.pdf”...")) << "the window says what it does";

    EXPECT_TRUE(frame_->close());
    const auto start = std::chrono::steady_clock::now();
    frame_.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "closing waited for the service";
    EXPECT_FALSE(hungUp);
}

// The main menu's sign-in entry reads what it does: it signs in, or out when somebody is,
// also while a document is in front.
TEST_F(FrameWindowTest, TheSignInEntrySignsOutWhenSignedIn) {
    MakeFrame();
    cloud::EndSession();
    EXPECT_EQ(frame_->Router().StateOf(kSignIn).label, QStringLiteral("Sign In..."));
    ShowWithDocument();
    cloud::AdoptSession(QStringLiteral("someone"));
    EXPECT_TRUE(frame_->Router().StateOf(kSignIn).enabled);
    EXPECT_EQ(frame_->Router().StateOf(kSignIn).label, QStringLiteral("Sign Out"));
    EXPECT_TRUE(frame_->Dispatch(kSignIn));
    EXPECT_FALSE(cloud::IsSignedIn());
    EXPECT_TRUE(cloud::ApiClient::Instance().SessionToken().isEmpty());
    EXPECT_EQ(frame_->Router().StateOf(kSignIn).label, QStringLiteral("Sign In..."));
}

TEST_F(FrameWindowTest, TextThatDoesNotParseChangesNothing) {
    MakeFrame();
    frame_->ApplyUiConfig(kZoomFloats);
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
        {kFileOpen, true},        {command_ids::kZoomFitWidth, true},
        {kRotateLeft, true},      {kNavigationPanel, true},
        {kEditCopy, true},        {kHomeButton, true},
        {kEditReplace, true},      // the search panel's replace page opens
        {kSelectTextTool, false},  // the program has no such tool until its module is loaded
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame_->Router().StateOf(c.id).enabled, c.enabled) << c.id;
    selectText_.SetHost(&services_.host);
    selectText_.Init();
    EXPECT_TRUE(frame_->Router().StateOf(kSelectTextTool).enabled);
    // Every item of the menus: what nothing would run is greyed.
    for (const MenuDefinition& menu : MainWindowMenus()) {
        for (const MenuRow& row : menu.rows) {
            if (row.command != 0 && !frame_->Router().IsTaken(row.command, row.origin)) {
                EXPECT_FALSE(frame_->Router().StateOf(row.command, row.origin).enabled) << row.command;
            }
        }
    }
}

// A place and size kept from a run at a smaller scale (or on a larger screen) shrink to the
// screen as the program sees it now.
TEST_F(FrameWindowTest, TheWindowFitsTheScreenItOpensOn) {
    Settings settings;
    settings.Write(setting::kMainWindowLeft, 300);
    settings.Write(setting::kMainWindowTop, 200);
    settings.Write(setting::kMainWindowWidth, 4000);
    settings.Write(setting::kMainWindowHeight, 3000);
    MakeFrame();
    frame_->ShowAsLastTime();
    QApplication::processEvents();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame_->geometry()))
        << frame_->geometry().width() << "x" << frame_->geometry().height();
}

TEST_F(FrameWindowTest, TheWindowComesBackAsItWasLeft) {
    MakeFrame();
    frame_->ShowAsLastTime();
    EXPECT_FALSE(frame_->isMaximized()) << "nothing stored: a window of the default size";
    frame_->resize(720, 530);
    QApplication::processEvents();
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
    EXPECT_EQ(Settings().Read(setting::kMainWindowWidth), 720) << "the size it has when restored";

    MakeFrame();
    frame_->ShowAsLastTime();
    EXPECT_TRUE(frame_->isMaximized());
}

// The classes of the controls the focus goes through, one Tab (or Shift+Tab) at a time,
// from the focus widget until it comes back there.
std::vector<std::string> FocusWalk(bool forward) {
    std::vector<std::string> walk;
    QWidget* start = QApplication::focusWidget();
    for (int i = 0; i < 40 && start; ++i) {
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == start)
            break;
        walk.emplace_back(now->metaObject()->className());
    }
    return walk;
}

// Tab goes past the caption's buttons to the tool pane and every part of the page in front,
// in reading order, and round to the caption again; Shift+Tab walks the same way back.
TEST_F(FrameWindowTest, TabReachesEveryPartOfTheWindowInReadingOrder) {
    MakeFrame();
    frame_->resize(1100, 700);
    frame_->show();
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    CaptionButton* close = frame_->findChild<CaptionButton*>();
    ASSERT_TRUE(close);
    close->setFocus(Qt::OtherFocusReason);
    const std::vector<std::string> home = {"MainToolPane",  "HomePageWidget", "HomeFileListWindow", "CaptionBar",
                                           "CaptionTabBar", "CaptionButton",  "CaptionButton",      "CaptionButton"};
    std::vector<std::string> walk = FocusWalk(true);
    // The walk starts after the first caption button.
    ASSERT_GE(walk.size(), 3u);
    std::rotate(walk.begin(), std::find(walk.begin(), walk.end(), "MainToolPane"), walk.end());
    EXPECT_EQ(walk, home);

    ASSERT_NE(ShowWithDocument(), nullptr);
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    frame_->ToolPane()->setFocus(Qt::TabFocusReason);
    walk = FocusWalk(true);
    const std::vector<std::string> document = {
        "NavigationPanel", "ThumbnailPanelHeader", "ThumbnailsPanel", "PdfView",       "TabToolStrip", "CaptionBar",
        "CaptionTabBar",   "CaptionButton",        "CaptionButton",   "CaptionButton", "CaptionButton"};
    EXPECT_EQ(walk, document);
    std::vector<std::string> back = FocusWalk(false);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, document);

    // The logo, reached by the keyboard, shows the home page as a click on it does.
    CaptionBar* caption = frame_->findChild<CaptionBar*>();
    ASSERT_TRUE(caption);
    caption->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(frame_->IsHomePageShown());
    QTest::keyClick(caption, Qt::Key_Return);
    EXPECT_TRUE(frame_->IsHomePageShown());
}

// On the tool pane, the arrows move among its buttons and Enter acts on the one with the
// focus frame: here it makes the Edit tab current, as a click on it does.
TEST_F(FrameWindowTest, TheKeyboardChoosesAToolPaneTab) {
    MakeFrame();
    ASSERT_NE(ShowWithDocument(), nullptr);
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    MainToolPane* pane = frame_->ToolPane();
    ASSERT_EQ(pane->CurrentTabIndex(), 0);
    pane->setFocus(Qt::TabFocusReason);
    std::vector<ToolbarButtonItem*> stops;
    pane->FocusStops(&stops);
    const auto read = std::find(stops.begin(), stops.end(), pane->TabGroup()->GetItem(0));
    ASSERT_NE(read, stops.end());
    pane->Focus().SetCurrent(static_cast<int>(read - stops.begin()));
    QTest::keyClick(pane, Qt::Key_Right);
    EXPECT_EQ(stops[static_cast<size_t>(pane->Focus().Current())], pane->TabGroup()->GetItem(1));
    EXPECT_TRUE(pane->Focus().FrameShown());
    QTest::keyClick(pane, Qt::Key_Return);
    EXPECT_EQ(pane->CurrentTabIndex(), 1);
}

}  // namespace
