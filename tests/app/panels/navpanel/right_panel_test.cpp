// The right panel of a document window: its pages, what opens and closes them (the signatures
// command, the AI assistant's drop-down, a page's close box), and how it shares the width with
// the page view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <map>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "app/panels/panel_test_support.h"
#include "base/host/DocumentWindowPanels.h"
#include "document/SignedFields.h"
#include "frame/DocumentView.h"
#include "ai/panel/AiAssistantPanel.h"
#include "panels/redaction/RedactionPanelDialog.h"
#include "panels/rightpanel/RightPanelView.h"
#include "translate-compare/translate/TranslationResultView.h"
#include "panels/signatures/SignatureListPanel.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"
#include "view/DocumentWindowCommands.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "toolbars/framework/ToolbarButtonItem.h"
#include "toolbars/strip/TabButtonSets.h"
#include "toolbars/strip/TabToolStrip.h"
#include "view/PageViewCommandIds.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

// Once the popup menu shows: records whether each command is offered, then chooses `choose`
// (0: closes the menu without a choice).
void AnswerPopupMenu(std::map<int, bool>& offered, int choose) {
    QTimer::singleShot(0, [&offered, choose] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<PopupMenu*>(top);
            if (!menu || !menu->isVisible())
                continue;
            for (auto& [command, enabled] : offered)
                enabled = menu->FindMenuItemById(command) && menu->FindMenuItemById(command)->enabled;
            if (choose == 0) {
                QTest::keyClick(menu, Qt::Key_Escape);
                continue;
            }
            const QPoint at = menu->FindMenuItemById(choose)->rect.center();
            QTest::mousePress(menu, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(menu, Qt::LeftButton, Qt::NoModifier, at);
        }
    });
}

// Three pages; page 2 holds a signature field "Approval" signed by "Signer" and page 3 an
// unsigned one.
std::filesystem::path SignedFile() {
    const std::filesystem::path folder = pelcaro_test::NewTempFolder("signed");
    const std::filesystem::path plain = pelcaro_test::PdfBuilder().AddPages(3).WriteTo(folder / "plain.pdf");
    QPDF pdf;
    pdf.processFile(plain.string().c_str());
    const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    QPDFObjectHandle value = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /Name (Signer)"
                                " /M (D:20240101000000Z) /ByteRange [0 10 20 5] /Contents <3082ABCD> >>"));
    QPDFObjectHandle signedField = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /FT /Sig /T (Approval) /Subtype /Widget /Rect [0 0 0 0] >>"));
    signedField.replaceKey("/V", value);
    signedField.replaceKey("/P", pages[1]);
    QPDFObjectHandle emptyField =
        pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /FT /Sig /T (Later) /Subtype /Widget /Rect [0 0 0 0] >>"));
    emptyField.replaceKey("/P", pages[2]);
    QPDFObjectHandle form = QPDFObjectHandle::parse("<< /Fields [] >>");
    form.getKey("/Fields").appendItem(signedField);
    form.getKey("/Fields").appendItem(emptyField);
    pdf.getRoot().replaceKey("/AcroForm", form);
    const std::filesystem::path path = folder / "signed.pdf";
    const std::string name = path.string();  // the writer keeps the name until it has written
    QPDFWriter writer(pdf, name.c_str());
    writer.write();
    return path;
}

// Services that answer the question about a signed document's signatures.
struct SignatureAnswers : view_test::QuietServices {
    bool openPanel = false;
    std::vector<QString> summaries;
    int editQuestions = 0;
    bool AskToOpenSignaturePanel(const SignatureSummary& summary) override {
        summaries.push_back(summary.text);
        return openPanel;
    }
    bool ConfirmEditSignedDocument(int) override {
        ++editQuestions;
        return true;
    }
};

class RightPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        window_ = panel_test::OpenCorpusCopy(kFourPages);
        ASSERT_TRUE(window_->document);
        pageView_ = window_->view->PageView();
    }

    RightPanelView* RightPanel() const { return window_->view->RightPanel(); }

    std::unique_ptr<panel_test::OpenWindow> window_;
    PdfView* pageView_ = nullptr;
};

// Every kind with a page shows it; the translation page is the one shown first, with its
// commands, those this version lacks greyed with the reason.
TEST_F(RightPanelTest, EachKindShowsItsPage) {
    // A kind without a page makes the panel with the translation page shown; kinds 1 to 5
    // have empty slots: the panel shows no page.
    pageView_->ShowRightPanel(true, 7);
    ASSERT_NE(RightPanel(), nullptr);
    EXPECT_TRUE(pageView_->IsRightPanelShowing(right_panel::kTranslation));
    pageView_->ShowRightPanel(true, 1);
    EXPECT_TRUE(RightPanel()->isVisible());
    ASSERT_NE(RightPanel()->TranslationPage(), nullptr);
    EXPECT_FALSE(RightPanel()->TranslationPage()->isVisible());

    // Redaction, signatures and the AI assistant have their panels.
    const std::pair<int, QWidget*> panels[] = {
        {right_panel::kRedaction, RightPanel()->RedactionPanel()},
        {right_panel::kSignatures, RightPanel()->SignaturesPanel()},
        {right_panel::kAiAssistant, RightPanel()->AssistantPanel()},
        {right_panel::kTranslation, RightPanel()->TranslationPage()},
    };
    for (const auto& [kind, panel] : panels) {
        pageView_->ShowRightPanel(true, kind);
        ASSERT_NE(panel, nullptr) << kind;
        EXPECT_TRUE(pageView_->IsRightPanelShowing(kind)) << kind;
        EXPECT_TRUE(panel->isVisible()) << kind;
        EXPECT_EQ(panel->geometry(), RightPanel()->rect()) << kind;
    }

    const TranslationResultView* translation = RightPanel()->TranslationPage();
    const std::pair<int, bool> commands[] = {
        {TranslationResultView::kCopySourceText, true},     {TranslationResultView::kCopyTranslatedText, false},
        {TranslationResultView::kCopyBothTexts, false},     {TranslationResultView::kLockTranslatedText, true},
        {TranslationResultView::kResultShowingMode, false}, {TranslationResultView::kZoom, false},
    };
    for (const auto& [command, enabled] : commands) {
        const PushButton* button = translation->CommandButton(command);
        ASSERT_NE(button, nullptr) << command;
        EXPECT_TRUE(button->isVisible()) << command;
        EXPECT_EQ(button->isEnabled(), enabled) << command;
        EXPECT_EQ(button->toolTip().isEmpty(), enabled) << command;
    }
}

TEST_F(RightPanelTest, APagesCloseBoxHidesThePanel) {
    pageView_->ShowRightPanel(true, right_panel::kTranslation);
    TranslationResultView* page = RightPanel()->TranslationPage();
    ASSERT_TRUE(page && page->isVisible());
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, page->CloseBox().center());
    EXPECT_FALSE(RightPanel()->isVisible());
    EXPECT_FALSE(pageView_->IsRightPanelShowing(right_panel::kTranslation));
    EXPECT_EQ(pageView_->geometry().right(), window_->view->width() - 1);
}

// The signatures command of the Protect tab shows the signatures page and, pressed again,
// hides it; the menus offer it.
TEST_F(RightPanelTest, TheSignaturesCommandTogglesTheSignaturesPage) {
    DocumentView documentView(window_->document.get(), window_->services.host);
    documentView.resize(1100, 700);
    documentView.show();
    documentView.OnInitialUpdate();
    PdfView* view = documentView.GetPDFView();
    const int toggle = view_commands::kToggleSignaturePanel;
    EXPECT_TRUE(DocumentWindowTakesCommand(toggle));
    EXPECT_NE(documentView.UpdateCommand(toggle).enabled, std::optional<bool>(false));

    EXPECT_TRUE(documentView.OnCommand(toggle));
    EXPECT_TRUE(view->IsRightPanelShowing(right_panel::kSignatures));
    EXPECT_LT(view->geometry().right(), documentView.ReadingView()->RightPanel()->geometry().left());
    EXPECT_TRUE(documentView.OnCommand(toggle));
    EXPECT_FALSE(view->IsRightPanelShowing(right_panel::kSignatures));

    // Shown with another page, the command brings the signatures page.
    view->ShowRightPanel(true, right_panel::kAiAssistant);
    documentView.OnCommand(toggle);
    EXPECT_TRUE(view->IsRightPanelShowing(right_panel::kSignatures));
}

// The AI assistant's button on the tool strip opens its drop-down: every row is offered, and
// "AI Summarize" opens the assistant's page in its Summary mode without sending anything.
TEST_F(RightPanelTest, TheAiMenuOpensTheAssistantsPage) {
    auto* strip = pageView_->findChild<TabToolStrip*>();
    ASSERT_NE(strip, nullptr);
    const ToolbarButtonItem* button = strip->FindButton(strip_buttons::kAiAssistant);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsDisabled());
    std::map<int, bool> menu{{view_commands::kAiSummarize, false},
                             {view_commands::kAiTalkPdf, false},
                             {view_commands::kAiMindMap, false},
                             {view_commands::kAiPdfAssistant, true}};
    AnswerPopupMenu(menu, view_commands::kAiSummarize);
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, button->Rect().center());
    EXPECT_TRUE(pageView_->IsRightPanelShowing(right_panel::kAiAssistant));
    for (const auto& [command, offered] : menu)
        EXPECT_TRUE(offered) << command;
    EXPECT_EQ(RightPanel()->AssistantPanel()->Mode(), kAiModeSummary);
    EXPECT_FALSE(RightPanel()->AssistantPanel()->IsBusy());
    // Dismissed, nothing changes.
    pageView_->ShowRightPanel(false, right_panel::kAiAssistant);
    std::map<int, bool> offered;
    AnswerPopupMenu(offered, 0);
    EXPECT_EQ(pageView_->ShowAiMenu(pageView_->mapToGlobal(QPoint(100, 100))), 0);
    EXPECT_FALSE(pageView_->IsRightPanelShowing(right_panel::kAiAssistant));
}

// A signed document tells the user about its signatures a moment after it shows, once per
// document however often its window is made; on request the signatures page opens. Its first
// edit then asks before it breaks them.
TEST(SignatureCheckTest, ASignedDocumentTellsOnceAndOpensTheSignaturesPage) {
    view_test::StartQtEngineAndTheme();
    SignatureAnswers services;
    services.openPanel = true;
    auto document = view_test::OpenDocument(QString::fromStdString(SignedFile().string()), services);
    ASSERT_TRUE(document);
    auto window = std::make_unique<DocumentView>(document.get(), services.host);
    window->resize(1100, 700);
    window->show();
    window->OnInitialUpdate();
    EXPECT_TRUE(document->HasSignatures());
    EXPECT_TRUE(services.summaries.empty());
    EXPECT_TRUE(window->IsSignatureCheckPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.summaries.empty(); }, 20000));
    ASSERT_EQ(services.summaries.size(), 1u);
    const QString& summary = services.summaries.front();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("This document contains 1 digital signature:")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Signer (Could not verify)"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Field: Approval \u00b7 Page 2"))) << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("Later")));
    EXPECT_TRUE(window->GetPDFView()->IsRightPanelShowing(right_panel::kSignatures));

    // A new window for the same document asks nothing again.
    window = std::make_unique<DocumentView>(document.get(), services.host);
    window->show();
    window->OnInitialUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsSignatureCheckPending(); }, 20000));
    EXPECT_EQ(services.summaries.size(), 1u);
    document->SetModified(1);
    EXPECT_EQ(services.editQuestions, 1);
    window.reset();
    document.reset();

    // An unsigned document is not marked and asks nothing.
    SignatureAnswers plainServices;
    const std::filesystem::path plain =
        pelcaro_test::PdfBuilder().AddPages(1).WriteTo(pelcaro_test::NewTempFolder("unsigned") / "plain.pdf");
    auto unsignedDocument = view_test::OpenDocument(QString::fromStdString(plain.string()), plainServices);
    ASSERT_TRUE(unsignedDocument);
    DocumentView plainWindow(unsignedDocument.get(), plainServices.host);
    plainWindow.show();
    plainWindow.OnInitialUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plainWindow.IsSignatureCheckPending(); }, 20000));
    EXPECT_TRUE(plainServices.summaries.empty());
    unsignedDocument->SetModified(1);
    EXPECT_EQ(plainServices.editQuestions, 0);
}

TEST_F(RightPanelTest, HidingTheRightPanelKeepsItHiddenThroughLaterLayouts) {
    window_->view->ShowRightPanel(true, right_panel::kRedaction);
    RightPanelView* right = RightPanel();
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(right->width(), GetRightPanelWidth());
    EXPECT_EQ(pageView_->geometry().right() + 1, right->geometry().left());
    EXPECT_TRUE(window_->view->IsRightPanelShowing(right_panel::kRedaction));
    window_->view->ShowRightPanel(false, right_panel::kRedaction);
    window_->view->resize(window_->view->width() + 50, window_->view->height());
    window_->view->RecalcLayout();
    EXPECT_FALSE(right->isVisible());
    EXPECT_FALSE(right->IsShown());
    EXPECT_EQ(pageView_->geometry().right(), window_->view->width() - 1);
}

// The right panel has its width in a wide window; however narrow the window, the page keeps its
// room beside it, at the least half of what the navigation panel leaves.
TEST_F(RightPanelTest, ThePageKeepsItsRoomBesideTheRightPanel) {
    window_->view->ShowRightPanel(true, right_panel::kAiAssistant);
    RightPanelView* right = RightPanel();
    ASSERT_NE(right, nullptr);
    for (int width : {1400, 1100, 800, 600, 400}) {
        window_->view->resize(width, window_->view->height());
        window_->view->RecalcLayout();
        const int beside = width - pageView_->geometry().left();
        if (beside >= GetRightPanelWidth() + ReadingPane::kPageRoom) {
            EXPECT_EQ(right->width(), GetRightPanelWidth()) << width;
        }
        EXPECT_LE(right->width(), GetRightPanelWidth()) << width;
        EXPECT_GE(pageView_->width(), std::min(ReadingPane::kPageRoom, beside / 2)) << width;
        EXPECT_EQ(pageView_->geometry().right() + 1, right->geometry().left()) << width;
        EXPECT_EQ(right->geometry().right(), width - 1) << width;
    }
}

TEST(RightPanelKindTest, KindsMapToTheirSlots) {
    const int expected[] = {-1, 0, 1, 2, 3, 4, 5, -1, 6, 7, 8, -1};
    for (int kind = 0; kind < 12; ++kind)
        EXPECT_EQ(RightPanelKindToIndex(kind), expected[kind]) << kind;
}

}  // namespace
