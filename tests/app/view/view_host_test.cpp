// What the page view does for tools and handlers that reach it through its view-host side:
// the panels of the document window shown and hidden, and drop-downs attached to the view's
// tool-strip buttons.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <memory>

#include "app/view/view_test_support.h"
#include "panels/navpanel/CVktEdt_NavPanelView.h"
#include "panels/rightpanel/CVktEdt_RightPanelView.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "toolbars/framework/ToolbarButtonItem.h"
#include "toolbars/strip/TabButtonSets.h"
#include "toolbars/strip/TabToolStrip.h"
#include "view/CNorvantaView.h"
#include "view/CVktEdt_PDFView.h"
#include "view/CVktEdt_ShowView.h"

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
        window_ = std::make_unique<CNorvantaView>(document_.get(), services_.host);
        window_->resize(900, 700);
        window_->OnInitialUpdate();
        view_ = window_->GetPDFView();
        view_->grab();
    }

    view_test::QuietServices services_;
    std::unique_ptr<CNorvantaDoc> document_;
    std::unique_ptr<CNorvantaView> window_;
    CVktEdt_PDFView* view_ = nullptr;
};

// The view passes the panel requests to its document window: the navigation panel
// collapses and expands, the right panel shows the page of a kind and hides; a view outside
// a document window answers no.
TEST_F(ViewHostTest, PanelRequestsReachTheDocumentWindow) {
    Open(BlankPages(1, "panels.pdf"));
    auto* container = window_->findChild<CVktEdt_ShowView*>();
    ASSERT_NE(container, nullptr);
    iVktEdt_ViewHost* host = view_;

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

    CVktEdt_PDFView alone(document_.get(), services_.host);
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

}  // namespace
