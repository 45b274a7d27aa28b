// The tool pane's band in a main window over a document: while the file group, the zoom box
// and the tab group all float over the page view, the band takes no room (not even a thin
// line); when a part comes back (the home page in front), the band is as high and as wide
// as the pane again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include <memory>

#include "app/view/view_test_support.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "toolbar_fixture.h"
#include "toolbars/groups/FloatingGroupSet.h"
#include "toolbars/pane/MainToolPaneInstall.h"
#include "view/PdfView.h"

namespace {

class ToolPaneBandTest : public ToolbarTest {};

std::string Floating(bool on) {
    const char* flag = on ? "true" : "false";
    return std::string(R"({"config":{"layout":{"file_group_float":)") + flag + R"(,"zoom_group_float":)" + flag +
           R"(,"tab_group_float":)" + flag + "}}}";
}

TEST_P(ToolPaneBandTest, TheBandTakesNoRoomWhileEveryPartFloats) {
    PELCARO_REQUIRE_CORPUS();
    static const bool engine = [] { return PDF_LoadSDK(), true; }();
    (void)engine;
    view_test::QuietServices services;
    std::unique_ptr<PdfDocument> document =
        view_test::OpenDocument(view_test::CorpusPath("001-trivial/minimal-document.pdf"), services);
    ASSERT_TRUE(document);
    QMainWindow window;
    auto* view = new PdfView(document.get(), services.host);
    window.setCentralWidget(view);
    bool documentShown = true;
    MainToolPane* pane = nullptr;
    MainToolPane::Services paneServices;
    paneServices.activeView = [view] { return view; };
    paneServices.documentAreaShown = [&documentShown] { return documentShown; };
    // As the main window lays its pane out: the pane, then the groups again.
    paneServices.layout = [&pane] {
        pane->RecalcLayout();
        pane->FloatingGroups().RepositionFloatingGroups();
    };
    pane = InstallToolPane(window, &services.host, paneServices);
    window.resize(1200, 800);
    window.show();
    view->OnInitialUpdate();
    QApplication::processEvents();
    ToolPaneBand* band = FindToolPaneBand(window);
    ASSERT_NE(band, nullptr);
    const int docked = band->height();
    EXPECT_GT(docked, 20);

    pane->ApplyUiConfiguration(Floating(true));
    QApplication::processEvents();
    EXPECT_EQ(pane->height(), 0);
    EXPECT_FALSE(band->isVisible()) << "no thin band is left";
    band->show();  // as the window does when it leaves full screen
    EXPECT_FALSE(band->isVisible()) << "an empty band stays hidden";
    EXPECT_EQ(view->geometry().top(), 0) << "the page view starts at the window's top";

    // With the home page in front nothing floats: the pane takes every part back.
    documentShown = false;
    pane->FloatingGroups().RepositionFloatingGroups();
    QApplication::processEvents();
    EXPECT_EQ(band->height(), docked);
    EXPECT_EQ(pane->width(), band->width()) << "the pane keeps the band's whole width";
    EXPECT_FALSE(pane->FloatingGroups().IsShown(FloatingGroupSet::kTabGroup));
    EXPECT_FALSE(pane->FloatingGroups().IsShown(FloatingGroupSet::kZoomGroup));
    EXPECT_TRUE(band->isVisible());
    documentShown = true;
    pane->FloatingGroups().RepositionFloatingGroups();
    QApplication::processEvents();
    EXPECT_FALSE(band->isVisible());

    pane->ApplyUiConfiguration(Floating(false));
    QApplication::processEvents();
    EXPECT_EQ(band->height(), docked);
}

INSTANTIATE_TEST_SUITE_P(Themes, ToolPaneBandTest, testing::Values(false));

}  // namespace
