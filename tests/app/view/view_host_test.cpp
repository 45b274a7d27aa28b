// What the page view does for tools, handlers and searches that reach it: the panels of the
// document window shown and hidden, drop-downs attached to the view's tool-strip buttons, and
// search hits shown where neither the tool strip nor the find bar covers them.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <memory>

#include "app/view/view_test_support.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/rightpanel/RightPanelView.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "toolbars/framework/ToolbarButtonItem.h"
#include "toolbars/strip/TabButtonSets.h"
#include "toolbars/strip/TabToolStrip.h"
#include "frame/DocumentView.h"
#include "view/PdfView.h"
#include "frame/ReadingPane.h"
#include "view/ViewContextMenu.h"
#include "view/ViewGeometry.h"
#include "view/findbar/FindBarDialog.h"

namespace {

std::filesystem::path BlankPages(int count, const char* name) {
    pelcaro_test::PdfBuilder builder;
    builder.AddPages(count);
    return builder.WriteTo(pelcaro_test::NewTempFolder("viewhost") / name);
}

class ViewHostTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    ~ViewHostTest() override {
        window_.reset();
        document_.reset();
    }

    void Open(const std::filesystem::path& path) {
        window_.reset();
        document_ = view_test::OpenDocument(QString::fromStdString(path.string()), services_);
        ASSERT_TRUE(document_);
        window_ = std::make_unique<DocumentView>(document_.get(), services_.host);
        window_->resize(900, 700);
        window_->OnInitialUpdate();
        view_ = window_->GetPDFView();
        view_->grab();
    }

    view_test::QuietServices services_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<DocumentView> window_;
    PdfView* view_ = nullptr;
};

// The view passes the panel requests to its document window: the navigation panel
// collapses and expands, the right panel shows the page of a kind and hides; a view outside
// a document window answers no.
TEST_F(ViewHostTest, PanelRequestsReachTheDocumentWindow) {
    Open(BlankPages(1, "panels.pdf"));
    auto* container = window_->findChild<ReadingPane*>();
    ASSERT_NE(container, nullptr);
    ViewHost* host = view_;

    host->SetNavPanelExpanded(false);
    EXPECT_FALSE(container->NavPanel()->IsExpanded());
    host->SetNavPanelExpanded(true);
    EXPECT_TRUE(container->NavPanel()->IsExpanded());

    window_->show();
    EXPECT_FALSE(host->IsRightPanelShowing(6));
    host->ShowRightPanel(true, 6);
    EXPECT_TRUE(host->IsRightPanelShowing(6));
    EXPECT_FALSE(host->IsRightPanelShowing(9));
    EXPECT_LT(view_->geometry().right(), container->RightPanel()->geometry().left());
    host->ShowRightPanel(false, 6);
    EXPECT_FALSE(host->IsRightPanelShowing(6));

    PdfView alone(document_.get(), services_.host);
    alone.SetNavPanelExpanded(false);
    alone.ShowRightPanel(true, 6);
    EXPECT_FALSE(alone.IsRightPanelShowing(6));
    EXPECT_TRUE(container->NavPanel()->IsExpanded());
}

// A tool's drop-down goes on the view's own tool-strip button, and comes off again.
TEST_F(ViewHostTest, AToolPopupIsAttachedToTheStripButton) {
    Open(BlankPages(1, "strip.pdf"));
    auto* strip = view_->findChild<TabToolStrip*>();
    ASSERT_NE(strip, nullptr);
    ToolbarButtonItem* button = strip->FindButton(strip_buttons::kDisplayMode);
    ASSERT_NE(button, nullptr);
    QWidget popup;
    view_->SetToolButtonPopup(strip_buttons::kDisplayMode, &popup);
    EXPECT_EQ(button->Popup(), &popup);
    view_->SetToolButtonPopup(strip_buttons::kDisplayMode, nullptr);
    EXPECT_EQ(button->Popup(), nullptr);
    view_->SetToolButtonPopup(1, &popup);  // no such button: nothing
}

// A rectangle dragged on the screen reaches the tools in page space ordered, left below right
// and bottom below top, on a page shown at every turn, and maps back onto the same pixels.
TEST_F(ViewHostTest, ADraggedRectangleReachesPageSpaceOrderedAtEveryTurn) {
    Open(BlankPages(1, "turns.pdf"));
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        PageViewItem* item = view_->GetPageItem(0);
        ASSERT_NE(item, nullptr);
        const IntRect page = item->GetRect(1);
        const IntRect device{page.left + 20, page.top + 30, page.left + 120, page.top + 90};
        const FloatRect area = item->DeviceToPageRect(device);
        EXPECT_LT(area.left, area.right);
        EXPECT_LT(area.bottom, area.top);
        const QRect back = ToQRect(item->PageToDeviceRect(area)).normalized();
        EXPECT_NEAR(back.left(), device.left, 1);
        EXPECT_NEAR(back.top(), device.top, 1);
        EXPECT_NEAR(back.right(), device.right, 1);
        EXPECT_NEAR(back.bottom(), device.bottom, 1);
        view_->RunContextCommand(view_context_commands::kRotateClockwise);
    }
}

// Hits under the find bar or the tool strip are shown: at the top of the document, where the
// pages cannot move down, the find bar moves off the hit; elsewhere the pages move.
TEST_F(ViewHostTest, ASearchHitIsNeverLeftUnderTheFloatingBars) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath("004-pdflatex-4-pages/pdflatex-4-pages.pdf").toStdString());
    window_->resize(1400, 800);  // the strip's middle clear of the find bar's columns
    window_->show();
    view_->OnEditFind();
    FindBarDialog* bar = view_->FindBar();
    ASSERT_TRUE(bar && bar->isVisible());
    PageViewItem* first = view_->GetPageItem(0);
    const auto pageRectAt = [](PageViewItem* item, QRect device) {
        const FloatPoint a = item->DeviceToPagePoint(IntPoint{device.left(), device.bottom()});
        const FloatPoint b = item->DeviceToPagePoint(IntPoint{device.right(), device.top()});
        return FloatRect{a.x, a.y, b.x, b.y};
    };
    const auto shownArea = [](PageViewItem* item, const FloatRect& hit) {
        return ToQRect(item->PageToDeviceRect(hit)).normalized();
    };

    const QRect underBar(bar->geometry().center() - QPoint(30, 5), QSize(60, 10));
    const FloatRect topHit = pageRectAt(first, underBar);
    view_->ShowSearchHit(0, topHit);
    EXPECT_FALSE(bar->geometry().intersects(shownArea(first, topHit)));
    EXPECT_TRUE(view_->rect().contains(shownArea(first, topHit)));

    // Further down the document the pages move instead, below the tool strip.
    view_->GoToPage(2, 0);
    PageViewItem* third = view_->GetPageItem(2);
    const QRect strip = view_->findChild<TabToolStrip*>()->geometry();
    const FloatRect underStrip = pageRectAt(third, QRect(strip.center() - QPoint(30, 5), QSize(60, 10)));
    const QPoint barPlace = bar->pos();
    view_->ShowSearchHit(2, underStrip);
    const QRect shown = shownArea(third, underStrip);
    EXPECT_GT(shown.top(), strip.bottom());
    EXPECT_FALSE(bar->geometry().intersects(shown));
    EXPECT_TRUE(view_->rect().contains(shown));
    EXPECT_EQ(bar->pos(), barPlace);
}

}  // namespace
