// The navigation panel in a document window: expanding, collapsing, dragging the width,
// switching panels, F4, what is kept in the settings, and what the web service's UI
// configuration hides, opens and expands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QTest>

#include "IPDF_PageText.h"
#include "support/raw_pdf.h"
#include "toolbars/framework/ToolbarButtonItem.h"
#include "ui/kit/CheckBox.h"
#include "view/PageViewItem.h"
#include "app/panels/panel_test_support.h"
#include "panels/layers/LayersPanel.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelContainer.h"
#include "panels/navpanel/NavPanelIds.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "cloud/UiConfig.h"
#include "support/test_env.h"
#include "frame/DocumentView.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"

namespace {

using namespace nav_panel;

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

// The settings are written before the window opens, because the panel takes its width, state and
// current button from them at that moment. Each test thus starts expanded at 320 with the
// thumbnails, whatever an earlier one stored.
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
        // A fatal failure in SetUp keeps the test body from running, so the tests can use window_
        // and panel_ unchecked.
        ASSERT_TRUE(window_->document);
        panel_ = window_->view->NavPanel();
    }

    // The click goes to the panel itself, with the button's rectangle taken in the panel's
    // coordinates. A click on the button of the open panel closes it, so callers have to know
    // which one is current.
    void ClickColumnButton(int id) {
        const ToolbarButtonItem* button = panel_->Column().FindItem(id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(panel_, Qt::LeftButton, Qt::NoModifier, button->Rect().center());
    }

    std::unique_ptr<panel_test::OpenWindow> window_;
    // Belongs to the view inside window_ and is not to be deleted here.
    NavigationPanel* panel_ = nullptr;
};

TEST_F(NavPanelTest, ThePanelSitsLeftOfThePageViewAtItsStoredWidth) {
    EXPECT_TRUE(panel_->IsExpanded());
    EXPECT_EQ(panel_->CurrentButton(), kThumbnails);
    EXPECT_EQ(panel_->width(), 320);
    EXPECT_EQ(window_->view->PageView()->geometry().left(), 320);
    // QRect::right() is the last column inside the rectangle, hence the 1 taken off: the page view
    // reaches the window's right edge without a gap.
    EXPECT_EQ(window_->view->PageView()->geometry().right(), window_->view->width() - 1);
    ASSERT_NE(panel_->View(kThumbnails), nullptr);
    EXPECT_TRUE(panel_->View(kThumbnails)->isVisible());
}

TEST_F(NavPanelTest, ClickingTheOpenPanelsButtonCollapsesAndAgainReopens) {
    ClickColumnButton(kThumbnails);
    EXPECT_FALSE(panel_->IsExpanded());
    // 0 stands for no open panel.
    EXPECT_EQ(panel_->CurrentButton(), 0);
    EXPECT_LT(panel_->width(), panel_->ColumnWidth() + NavigationPanel::kCollapseMargin);
    EXPECT_EQ(window_->view->PageView()->geometry().left(), panel_->width());
    // Read through a new Settings object, which shows that the panel stored its state at the click
    // and not on closing.
    EXPECT_EQ(Settings().Read(setting::kNavPanelExpanded), 0);
    ClickColumnButton(kThumbnails);
    EXPECT_TRUE(panel_->IsExpanded());
    EXPECT_EQ(panel_->CurrentButton(), kThumbnails);
    // The narrow collapsed width must not have replaced the stored one, or the panel would not
    // come back at 320.
    EXPECT_EQ(panel_->width(), 320);
}

TEST_F(NavPanelTest, SwitchingPanelsShowsOneAndRemembersIt) {
    ClickColumnButton(kLayers);
    EXPECT_EQ(panel_->CurrentButton(), kLayers);
    ASSERT_NE(panel_->View(kLayers), nullptr);
    EXPECT_TRUE(panel_->View(kLayers)->isVisible());
    // A panel that was left is hidden and not destroyed, so its view can still be asked for.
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
        // The thumbnails are open at the start, and clicking their button would collapse the panel
        // instead of choosing it.
        if (id != panel_->CurrentButton())
            ClickColumnButton(id);
        ASSERT_EQ(panel_->CurrentButton(), id);
        // The picture's pixels are addressed with widget coordinates, which match as long as one
        // widget unit is one pixel.
        const QImage shown = panel_->grab().toImage();
        const QRect button = panel_->Column().FindItem(id)->Rect();
        int white = 0;
        for (int y = button.top(); y <= button.bottom(); ++y) {
            for (int x = button.left(); x <= button.right(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                // The comparison adds 1 for each nearly white pixel. The limit of 245 lets
                // slightly tinted pixels count, while the softened edges of the picture mostly
                // drop out.
                white += pixel.red() > 245 && pixel.green() > 245 && pixel.blue() > 245;
            }
        }
        EXPECT_GT(white, 10) << id;
    }
}

TEST_F(NavPanelTest, DraggingTheGripSetsTheWidthAndNarrowCollapses) {
    // The grip is taken at the panel's last pixel column, x = 319 at a width of 320. Dragging it
    // 80 to the right gives 320 + 80 = 400.
    const QPoint grip(panel_->width() - 1, 300);
    QTest::mousePress(panel_, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(panel_, grip + QPoint(80, 0));
    QTest::mouseRelease(panel_, Qt::LeftButton, Qt::NoModifier, grip + QPoint(80, 0));
    EXPECT_EQ(panel_->width(), 400);
    EXPECT_EQ(Settings().Read(setting::kNavPanelWidth), 400);
    EXPECT_EQ(window_->view->PageView()->geometry().left(), 400);

    // Takes away all but 10 pixels beyond the column: from 400 the width asked for is 400 - (400 -
    // column - 10) = column + 10. That is narrow enough to collapse, and the panel then settles on
    // its fixed collapsed width instead of the one asked for.
    panel_->OnResizeBy(-(panel_->width() - panel_->ColumnWidth() - 10));
    EXPECT_FALSE(panel_->IsExpanded());
    EXPECT_EQ(panel_->width(), panel_->ColumnWidth() + NavigationPanel::kCollapsedExtra);
    // The drag that collapses leaves the stored width at 400, so reopening has a usable width to
    // return to.
    EXPECT_EQ(Settings().Read(setting::kNavPanelWidth), 400);
    EXPECT_EQ(Settings().Read(setting::kNavPanelExpanded), 0);
}

TEST_F(NavPanelTest, TheNavigationPanelCommandTogglesThePanel) {
    // The command is handled by the document view, so the test builds one of its own over the
    // fixture's document and leaves the fixture's window alone.
    DocumentView documentView(window_->document.get(), window_->services.host);
    documentView.resize(1000, 700);
    documentView.OnInitialUpdate();
    ReadingPane* reading = documentView.ReadingView();
    // Compared with the state before, so the test holds whichever way the panel starts.
    const bool before = reading->IsNavPanelExpanded();
    EXPECT_TRUE(documentView.OnCommand(view_commands::kNavigationPanel));
    EXPECT_NE(reading->IsNavPanelExpanded(), before);
    const CommandUpdate update = documentView.UpdateCommand(view_commands::kNavigationPanel);
    // An unset value differs from false and passes too; only an explicit "disabled" fails.
    EXPECT_NE(update.enabled, std::optional<bool>(false));
    EXPECT_TRUE(update.reason.isEmpty());
}

// The View menu's entry shows a check exactly while the panel is open, whether the command or
// the panel's own column button opened or closed it.
TEST_F(NavPanelTest, TheMenuEntryIsCheckedWhileThePanelIsOpen) {
    DocumentView documentView(window_->document.get(), window_->services.host);
    documentView.resize(1000, 700);
    documentView.show();
    documentView.OnInitialUpdate();
    NavigationPanel* panel = documentView.ReadingView()->NavPanel();
    // Asks again at each call, so a check mark that is not kept up to date shows. The comparisons
    // are with a set value, which means an unset one fails as well.
    const auto checked = [&] { return documentView.UpdateCommand(view_commands::kNavigationPanel).checked; };
    // The start state comes from the settings written in SetUp, and the expected sequence of
    // checks depends on it.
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
    // The cast is unchecked and relies on this id standing for the layers panel.
    auto* layers = static_cast<LayersPanel*>(panel_->View(kLayers));
    const QImage shown = layers->grab().toImage();
    const QRect picture = layers->PictureRect();
    // A pixel near the lower left corner, away from the picture, serves as the background colour.
    const QColor background = shown.pixelColor(2, shown.height() - 2);
    int drawn = 0;
    // Every fourth pixel in both directions is enough to tell a drawn picture from an empty area:
    // a square of 40 by 40 would give 100 samples.
    for (int y = picture.top(); y <= picture.bottom(); y += 4)
        for (int x = picture.left(); x <= picture.right(); x += 4)
            drawn += shown.pixelColor(x, y) != background;
    EXPECT_GT(drawn, 20);
    EXPECT_LT(layers->TextRect().top(), layers->height());
    // The text starts under the picture, and the check before this one keeps its start within the
    // panel's height.
    EXPECT_GT(layers->TextRect().top(), picture.bottom());
}

// One page with a line of text in each of two optional-content groups, the second off by
// default.
std::filesystem::path TwoLayerFile() {
    // The names L1 and L2 lead through the page's Properties to the groups, objects 5 and 6. Text
    // between BDC and EMC belongs to its group and is shown or hidden with it.
    const std::string content =
        "/OC /L1 BDC BT /F1 24 Tf 72 700 Td (first) Tj ET EMC\n"
        "/OC /L2 BDC BT /F1 24 Tf 72 650 Td (second) Tj ET EMC\n";
    const auto file = pelcaro_test::NewTempFolder("layers") / "layers.pdf";
    // The references count the strings by position from 1: catalog 1, pages 2, page 3, content 4,
    // Roads 5, Rivers 6, font 7. An object put in between shifts the later numbers, and the
    // references have to follow. OFF lists object 6, so Rivers starts hidden.
    pelcaro_test::WriteFile(file, pelcaro_test::RawPdf({
                                      "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R] "
                                      "/D << /Order [5 0 R 6 0 R] /OFF [6 0 R] >> >> >>",
                                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                                      "/Resources << /Font << /F1 7 0 R >> /Properties << /L1 5 0 R /L2 6 0 R >> >> >>",
                                      pelcaro_test::RawStream(content),
                                      "<< /Type /OCG /Name (Roads) >>",
                                      "<< /Type /OCG /Name (Rivers) >>",
                                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                                  }));
    return file;
}

// The text the page view's first page holds now.
QString ShownText(PdfView& view) {
    // The item and its text are fetched anew on each call, because switching a group changes what
    // the page holds. A missing item or text gives an empty string.
    PageViewItem* item = view.GetPageItem(0);
    IPDF_PageText* text = item ? item->GetPageText() : nullptr;
    if (!text)
        return {};
    if (!text->IsLoaded())
        text->Load();
    std::u16string buffer(256, u'\0');
    // Goes in as the room in the buffer and is used afterwards as the length of the text; the rest
    // of the 256 units is cut off. That is ample for the two words of the test file.
    int length = static_cast<int>(buffer.size());
    text->GetPageTextW(buffer.data(), &length);
    return QString::fromStdU16String(buffer).left(length);
}

// A document with optional-content groups lists them; a box shows or hides its group's
// content in the page view at once.
TEST_F(NavPanelTest, TheLayersPanelListsTheGroupsAndSwitchesThemInTheView) {
    auto layered = panel_test::OpenFile(TwoLayerFile());
    ASSERT_TRUE(layered->document);
    NavigationPanel* panel = layered->view->NavPanel();
    const ToolbarButtonItem* button = panel->Column().FindItem(kLayers);
    ASSERT_NE(button, nullptr);
    // The fixture's settings make the thumbnails current in this window too, so the click opens
    // the layers instead of closing them.
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, button->Rect().center());
    auto* layers = static_cast<LayersPanel*>(panel->View(kLayers));
    ASSERT_NE(layers, nullptr);
    // Fatal, as the checks that follow index both boxes.
    ASSERT_EQ(layers->LayerBoxes().size(), 2u);
    EXPECT_EQ(layers->LayerBoxes()[0]->text(), QStringLiteral("Roads"));
    EXPECT_EQ(layers->LayerBoxes()[1]->text(), QStringLiteral("Rivers"));
    EXPECT_EQ(layers->LayerBoxes()[0]->GetCheck(), 1);
    EXPECT_EQ(layers->LayerBoxes()[1]->GetCheck(), 0);
    PdfView& view = *layered->view->PageView();
    EXPECT_TRUE(ShownText(view).contains(QStringLiteral("first")));
    EXPECT_FALSE(ShownText(view).contains(QStringLiteral("second")));

    // Both groups are switched, so the texts change places: one box shows a hidden group and the
    // other hides a shown one.
    QTest::mouseClick(layers->LayerBoxes()[1], Qt::LeftButton);
    QTest::mouseClick(layers->LayerBoxes()[0], Qt::LeftButton);
    EXPECT_EQ(layers->LayerBoxes()[1]->GetCheck(), 1);
    EXPECT_FALSE(ShownText(view).contains(QStringLiteral("first")));
    EXPECT_TRUE(ShownText(view).contains(QStringLiteral("second")));
    EXPECT_FALSE(layered->document->IsModified()) << "showing a group changes no file";
}

// A UI configuration of the web service with that layout object.
UiConfigState Configuration(const char* layout) {
    // Wraps the layout as {"config":{"layout":...}}. A layout that does not parse records a
    // failure with its text, and the test goes on. The state starts empty, so settings from an
    // earlier configuration do not carry over.
    UiLayoutConfig parsed;
    EXPECT_TRUE(ParseUiLayoutConfig(std::string(R"({"config":{"layout":)") + layout + "}}", parsed)) << layout;
    UiConfigState state;
    state.Apply(parsed);
    return state;
}

// The configuration decides first (hidden buttons, the default panel, the sidebar's state),
// then the settings, then the column's order.
TEST(NavPanelConfigurationTest, TheConfigurationChoosesButtonsPanelAndState) {
    PELCARO_REQUIRE_CORPUS();
    // Each row pairs the stored settings with a configuration and names the outcome. A current of
    // 0 means that no panel is open, and hidden lists the column buttons that must be gone.
    struct Case {
        const char* what;
        const char* layout;
        int storedExpanded;
        int storedButton;
        std::vector<int> hidden;
        int current;
        bool expanded;
    };
    // The stored button counts only if the panel was left expanded: in the fifth row it was left
    // collapsed on the bookmarks, and the configuration opens the first button of the column, the
    // thumbnails, instead. In the fourth row the first default is hidden, so the next one in the
    // list opens.
    const Case cases[] = {
        {"a hidden first button: the next opens",
         R"({"sidebar_hidden":["ID_NAVBTN_PAGES"]})",
         1,
         kThumbnails,
         {kThumbnails},
         kBookmarks,
         true},
        {"left collapsed: the panel stays shut",
         R"({"sidebar_hidden":["ID_NAVBTN_PAGES"]})",
         0,
         kThumbnails,
         {kThumbnails},
         0,
         false},
        {"the default panel, named in lower case, wins over the stored one",
         R"({"sidebar_default_open":["id_navbtn_search"]})",
         1,
         kBookmarks,
         {},
         kSearch,
         true},
        {"a hidden default panel is passed over",
         R"({"toolbar_hidden":["ID_NAVBTN_SEARCH"],"sidebar_default_open":["ID_NAVBTN_SEARCH","ID_NAVBTN_LAYER"]})",
         1,
         kBookmarks,
         {kSearch},
         kLayers,
         true},
        {"expanded by the configuration though left collapsed",
         R"({"sidebar_expanded":true})",
         0,
         kBookmarks,
         {},
         kThumbnails,
         true},
        {"collapsed by the configuration though left expanded",
         R"({"sidebar_expanded":false})",
         1,
         kBookmarks,
         {},
         0,
         false},
    };
    for (const Case& c : cases) {
        // All three settings are written again for each row, since the window of the row before
        // may have changed them.
        Settings settings;
        settings.Write(setting::kNavPanelExpanded, c.storedExpanded);
        settings.Write(setting::kNavPanelWidth, 320);
        settings.Write(setting::kNavPanelCurrentButton, c.storedButton);
        // The configuration is handed over on opening, so it takes part in the panel's first
        // choice and does not correct it later.
        auto window = panel_test::OpenCorpusCopy(kFourPages, 1100, 800, Configuration(c.layout));
        ASSERT_TRUE(window->document) << c.what;
        NavigationPanel* panel = window->view->NavPanel();
        EXPECT_EQ(panel->CurrentButton(), c.current) << c.what;
        EXPECT_EQ(panel->IsExpanded(), c.expanded) << c.what;
        // Holds the top edge expected for the next visible button, walking down in the order of
        // the column.
        int top = NavigationPanel::kColumnTop;
        for (const int id : {kThumbnails, kBookmarks, kComments, kAttachments, kSearch, kLayers}) {
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), id) != c.hidden.end();
            const ToolbarButtonItem* button = panel->Column().FindItem(id);
            // A hidden button stays in the column and can still be found; it is only marked
            // invisible.
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->IsVisible(), !hidden) << c.what << " " << id;
            if (hidden)
                continue;
            // The buttons left close up.
            EXPECT_EQ(button->Rect().top(), top) << c.what << " " << id;
            // QRect::bottom() is the last row inside the button, so 1 leads to the first row under
            // it and 4 is the gap. A button from 10 to 49 puts the next one at 54.
            top = button->Rect().bottom() + 1 + 4;
        }
        if (c.current != 0) {
            ASSERT_NE(panel->View(c.current), nullptr) << c.what;
            EXPECT_TRUE(panel->View(c.current)->isVisible()) << c.what;
        }
    }
}

// A configuration that comes while the window is open: hidden buttons go and come back, the
// panel of a button that went gives way, and the sidebar value opens or shuts the panel.
TEST_F(NavPanelTest, ANewConfigurationMovesAwayFromAHiddenPanel) {
    ASSERT_EQ(panel_->CurrentButton(), kThumbnails);
    // The configuration hides the open panel's button and names another default at the same time,
    // so the panel has to move to the comments.
    panel_->ApplyUiConfig(
        Configuration(R"({"sidebar_hidden":["ID_NAVBTN_PAGES"],"sidebar_default_open":["ID_NAVBTN_ANNOTS"]})"));
    EXPECT_FALSE(panel_->Column().FindItem(kThumbnails)->IsVisible());
    EXPECT_EQ(panel_->CurrentButton(), kComments);
    ASSERT_NE(panel_->View(kComments), nullptr);
    EXPECT_TRUE(panel_->View(kComments)->isVisible());
    EXPECT_FALSE(panel_->View(kThumbnails)->isVisible());

    // With all six buttons hidden there is nothing to move to, and no panel stays open.
    panel_->ApplyUiConfig(Configuration(
        R"({"sidebar_hidden":["ID_NAVBTN_PAGES","ID_NAVBTN_CATALOG","ID_NAVBTN_ANNOTS","ID_NAVBTN_ATTACHMENT","ID_NAVBTN_SEARCH","ID_NAVBTN_LAYER"]})"));
    EXPECT_EQ(panel_->CurrentButton(), 0);
    // Only these two panels are known to have been opened so far, so only their views can be asked
    // for without a null check.
    for (const int id : {kThumbnails, kComments})
        EXPECT_FALSE(panel_->View(id)->isVisible()) << id;

    // This configuration has no hidden list, so it brings the buttons back although it shuts the
    // panel: a new configuration replaces the one before and does not add to it.
    panel_->ApplyUiConfig(Configuration(R"({"sidebar_expanded":false})"));
    EXPECT_TRUE(panel_->Column().FindItem(kThumbnails)->IsVisible());
    EXPECT_FALSE(panel_->IsExpanded());
    panel_->ApplyUiConfig(Configuration(R"({"sidebar_expanded":true})"));
    EXPECT_TRUE(panel_->IsExpanded());
    // Opening has to choose some panel, since none was current; which one is left open here.
    EXPECT_NE(panel_->CurrentButton(), 0);
}

}  // namespace
