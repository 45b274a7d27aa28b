// The navigation panel and the right panel in a document window: expanding, collapsing,
// dragging the width, switching panels, F4, and what is kept in the settings.
#include <gtest/gtest.h>

#include <QTest>

#include "app/panels/panel_test_support.h"
#include "panels/layers/CVktEdt_LayerView.h"
#include "panels/navpanel/CVktEdt_NavPanelView.h"
#include "panels/navpanel/NavPanelContainer.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/rightpanel/CVktEdt_RightPanelView.h"
#include "shell/settings/Settings.h"
#include "shell/settings/SettingsTable.h"
#include "support/test_env.h"
#include "view/CNorvantaView.h"
#include "view/CVktEdt_PDFView.h"
#include "view/PageViewCommandIds.h"

namespace {

using namespace nav_panel;

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

class NavPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        view_test::StartQtEngineAndTheme();
        Settings settings;
        settings.Write(setting::kNavPanelExpanded, 1);
        settings.Write(setting::kNavPanelWidth, 320);
        settings.Write(setting::kNavPanelCurrentButton, kThumbnails);
        window_ = panel_test::OpenCorpusCopy(kFourPages);
        ASSERT_TRUE(window_->document);
        panel_ = window_->view->NavPanel();
    }

    void ClickColumnButton(int id) {
        const ToolbarButtonItem* button = panel_->Column().FindItem(id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(panel_, Qt::LeftButton, Qt::NoModifier, button->Rect().center());
    }

    std::unique_ptr<panel_test::OpenWindow> window_;
    CVktEdt_NavPanelView* panel_ = nullptr;
};

TEST_F(NavPanelTest, ThePanelSitsLeftOfThePageViewAtItsStoredWidth) {
    EXPECT_TRUE(panel_->IsExpanded());
    EXPECT_EQ(panel_->CurrentButton(), kThumbnails);
    EXPECT_EQ(panel_->width(), 320);
    EXPECT_EQ(window_->view->PageView()->geometry().left(), 320);
    EXPECT_EQ(window_->view->PageView()->geometry().right(), window_->view->width() - 1);
    ASSERT_NE(panel_->View(kThumbnails), nullptr);
    EXPECT_TRUE(panel_->View(kThumbnails)->isVisible());
}

TEST_F(NavPanelTest, ClickingTheOpenPanelsButtonCollapsesAndAgainReopens) {
    ClickColumnButton(kThumbnails);
    EXPECT_FALSE(panel_->IsExpanded());
    EXPECT_EQ(panel_->CurrentButton(), 0);
    EXPECT_LT(panel_->width(), panel_->ColumnWidth() + CVktEdt_NavPanelView::kCollapseMargin);
    EXPECT_EQ(window_->view->PageView()->geometry().left(), panel_->width());
    EXPECT_EQ(Settings().Read(setting::kNavPanelExpanded), 0);
    ClickColumnButton(kThumbnails);
    EXPECT_TRUE(panel_->IsExpanded());
    EXPECT_EQ(panel_->CurrentButton(), kThumbnails);
    EXPECT_EQ(panel_->width(), 320);
}

TEST_F(NavPanelTest, SwitchingPanelsShowsOneAndRemembersIt) {
    ClickColumnButton(kLayers);
    EXPECT_EQ(panel_->CurrentButton(), kLayers);
    ASSERT_NE(panel_->View(kLayers), nullptr);
    EXPECT_TRUE(panel_->View(kLayers)->isVisible());
    EXPECT_FALSE(panel_->View(kThumbnails)->isVisible());
    EXPECT_EQ(Settings().Read(setting::kNavPanelCurrentButton), kLayers);
    // Every built-in panel can be chosen.
    ClickColumnButton(kComments);
    EXPECT_EQ(panel_->CurrentButton(), kComments);
    ASSERT_NE(panel_->View(kComments), nullptr);
    EXPECT_TRUE(panel_->View(kComments)->isVisible());
    EXPECT_TRUE(panel_->Header(kComments)->isVisible());
    EXPECT_FALSE(panel_->View(kLayers)->isVisible());
}

TEST_F(NavPanelTest, TheCheckedButtonShowsItsPictureInWhiteOnTheAccent) {
    for (const int id : {kThumbnails, kBookmarks, kComments, kAttachments, kSearch, kLayers}) {
        if (id != panel_->CurrentButton())
            ClickColumnButton(id);
        ASSERT_EQ(panel_->CurrentButton(), id);
        const QImage shown = panel_->grab().toImage();
        const QRect button = panel_->Column().FindItem(id)->Rect();
        int white = 0;
        for (int y = button.top(); y <= button.bottom(); ++y) {
            for (int x = button.left(); x <= button.right(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                white += pixel.red() > 245 && pixel.green() > 245 && pixel.blue() > 245;
            }
        }
        EXPECT_GT(white, 10) << id;
    }
}

TEST_F(NavPanelTest, DraggingTheGripSetsTheWidthAndNarrowCollapses) {
    const QPoint grip(panel_->width() - 1, 300);
    QTest::mousePress(panel_, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(panel_, grip + QPoint(80, 0));
    QTest::mouseRelease(panel_, Qt::LeftButton, Qt::NoModifier, grip + QPoint(80, 0));
    EXPECT_EQ(panel_->width(), 400);
    EXPECT_EQ(Settings().Read(setting::kNavPanelWidth), 400);
    EXPECT_EQ(window_->view->PageView()->geometry().left(), 400);

    panel_->OnResizeBy(-(panel_->width() - panel_->ColumnWidth() - 10));
    EXPECT_FALSE(panel_->IsExpanded());
    EXPECT_EQ(panel_->width(), panel_->ColumnWidth() + CVktEdt_NavPanelView::kCollapsedExtra);
    EXPECT_EQ(Settings().Read(setting::kNavPanelWidth), 400);
    EXPECT_EQ(Settings().Read(setting::kNavPanelExpanded), 0);
}

TEST_F(NavPanelTest, TheNavigationPanelCommandTogglesThePanel) {
    CNorvantaView documentView(window_->document.get(), window_->services.host);
    documentView.resize(1000, 700);
    documentView.OnInitialUpdate();
    CVktEdt_ShowView* reading = documentView.ReadingView();
    const bool before = reading->IsNavPanelExpanded();
    EXPECT_TRUE(documentView.OnCommand(view_commands::kNavigationPanel));
    EXPECT_NE(reading->IsNavPanelExpanded(), before);
    const CommandUpdate update = documentView.UpdateCommand(view_commands::kNavigationPanel);
    EXPECT_NE(update.enabled, std::optional<bool>(false));
    EXPECT_TRUE(update.reason.isEmpty());
}

// The View menu's entry shows a check exactly while the panel is open, whether the command or
// the panel's own column button opened or closed it.
TEST_F(NavPanelTest, TheMenuEntryIsCheckedWhileThePanelIsOpen) {
    CNorvantaView documentView(window_->document.get(), window_->services.host);
    documentView.resize(1000, 700);
    documentView.show();
    documentView.OnInitialUpdate();
    CVktEdt_NavPanelView* panel = documentView.ReadingView()->NavPanel();
    const auto checked = [&] { return documentView.UpdateCommand(view_commands::kNavigationPanel).checked; };
    ASSERT_TRUE(panel->IsExpanded());
    EXPECT_EQ(checked(), std::optional<bool>(true));
    documentView.OnCommand(view_commands::kNavigationPanel);
    EXPECT_EQ(checked(), std::optional<bool>(false));
    documentView.OnCommand(view_commands::kNavigationPanel);
    EXPECT_EQ(checked(), std::optional<bool>(true));

    // A click on the open panel's button closes it; the entry follows.
    const ToolbarButtonItem* button = panel->Column().FindItem(panel->CurrentButton());
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, button->Rect().center());
    ASSERT_FALSE(panel->IsExpanded());
    EXPECT_EQ(checked(), std::optional<bool>(false));
}

TEST_F(NavPanelTest, TheLayersPanelShowsItsEmptyState) {
    ClickColumnButton(kLayers);
    auto* layers = static_cast<CVktEdt_LayerView*>(panel_->View(kLayers));
    const QImage shown = layers->grab().toImage();
    const QRect picture = layers->PictureRect();
    const QColor background = shown.pixelColor(2, shown.height() - 2);
    int drawn = 0;
    for (int y = picture.top(); y <= picture.bottom(); y += 4)
        for (int x = picture.left(); x <= picture.right(); x += 4)
            drawn += shown.pixelColor(x, y) != background;
    EXPECT_GT(drawn, 20);
    EXPECT_LT(layers->TextRect().top(), layers->height());
    EXPECT_GT(layers->TextRect().top(), picture.bottom());
}

TEST_F(NavPanelTest, HidingTheRightPanelKeepsItHiddenThroughLaterLayouts) {
    window_->view->ShowRightPanel(true, 9);
    CVktEdt_RightPanelView* right = window_->view->RightPanel();
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(right->width(), GetRightPanelWidth());
    EXPECT_EQ(window_->view->PageView()->geometry().right() + 1, right->geometry().left());
    EXPECT_TRUE(window_->view->IsRightPanelShowing(9));
    window_->view->ShowRightPanel(false, 9);
    window_->view->resize(window_->view->width() + 50, window_->view->height());
    window_->view->RecalcLayout();
    EXPECT_FALSE(right->isVisible());
    EXPECT_FALSE(right->IsShown());
    EXPECT_EQ(window_->view->PageView()->geometry().right(), window_->view->width() - 1);
}

TEST(RightPanelKindTest, KindsMapToTheirSlots) {
    const int expected[] = {-1, 0, 1, 2, 3, 4, 5, -1, 6, 7, 8, -1};
    for (int kind = 0; kind < 12; ++kind)
        EXPECT_EQ(RightPanelKindToIndex(kind), expected[kind]) << kind;
}

}  // namespace
