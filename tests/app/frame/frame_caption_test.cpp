// The main window's caption: its tabs follow the document windows as they open, close,
// change, take turns in front and move, and what the user does on the caption goes through
// the window's own paths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

#include "pdsdk.h"
#include "platform/settings/SettingsFile.h"
#include "scripted_services.h"
#include "caption/CaptionBar.h"
#include "caption/CaptionMenus.h"
#include "caption/CaptionTabBar.h"
#include "caption/FramelessWindowEdges.h"
#include "dialogs/SavePromptDialog.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"
#include "commands/MainWindowCommands.h"
#include "support/pdf_builder.h"
#include "support/popup_menu_reading.h"
#include "support/test_env.h"
#include "support/when_dialog_shows.h"
#include "ui/kit/PopupMenu.h"

namespace {

// Delivers the event at once, before returning. The buttons argument is the state after the event,
// as Qt reports it: the left button is held on a press and no button on a release.
void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Press(QWidget* widget, QPoint at) { Send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }

void Release(QWidget* widget, QPoint at) { Send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

using pelcaro_test::ReadPopupMenu;
using pelcaro_test::WhenModal;

// Chooses the entry with that command in the popup menu once it shows.
void ChooseInPopupMenu(int command) {
    // The timer fires when events are next handled, so this must be called before the event that
    // opens the menu. It looks once: if no popup menu is visible by then, nothing is chosen. The
    // command has to be an entry of that menu.
    QTimer::singleShot(0, [command] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<PopupMenu*>(top);
            if (!menu || !menu->isVisible())
                continue;
            const QPoint at = menu->FindMenuItemById(command)->rect.center();
            Press(menu, at);
            Release(menu, at);
        }
    });
}

// Gives each test a fresh main window, shown and empty. Tests open documents through Open, act on
// the caption with synthetic mouse events, and then compare the strip with the windows through
// ExpectTabsFollowTheWindows.
class FrameCaptionTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }
    void SetUp() override {
        QCoreApplication::setOrganizationName(QStringLiteral("Pelcaro"));
        QCoreApplication::setApplicationName(QStringLiteral("Pelcaro"));
        // Settings left behind by an earlier run must be gone before the window is built, or they
        // could change how it starts.
        QFile::remove(platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro")));
        folder_ = pelcaro_test::NewTempFolder("frame-caption");
        frame_ = std::make_unique<MainWindow>(services_.host, MainWindow::Commands{});
        frame_->resize(1000, 700);
        frame_->show();
        // The tests click at positions taken from the laid-out caption, so the window has to be on
        // screen first. A failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
        strip_ = frame_->Caption()->Tabs();
        documents_ = frame_->findChild<QTabWidget*>();
    }

    // Writes a one-page PDF, loads it and puts it in a window of its own, which comes to the
    // front. The frame takes the window over, so the returned pointer is good only until its tab
    // is closed.
    DocumentWindow* Open(const char* name) {
        const auto path = pelcaro_test::PdfBuilder().AddPages(1).WriteTo(folder_ / name);
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path.string()), services_);
        auto document = std::make_unique<PdfDocument>(services_);
        document->SetEngineDocument(loaded.document, QString::fromStdString(path.string()));
        auto* window = new DocumentWindow(std::move(document));
        frame_->AddChildFrame(window);
        // Lets pending events run, so that the caption has caught up before a test reads it.
        QApplication::processEvents();
        return window;
    }

    // The caption's tabs and the window's documents agree: same windows in the same order,
    // the same texts, and the window in front is the selected tab.
    void ExpectTabsFollowTheWindows() {
        // Guards the indexes below. It ends only this helper, not the test that called it.
        ASSERT_EQ(strip_->Count(), frame_->FrameCount());
        for (int i = 0; i < strip_->Count(); ++i) {
            auto* window = static_cast<DocumentWindow*>(documents_->widget(i));
            EXPECT_EQ(strip_->WindowAt(i), window) << i;
            EXPECT_EQ(strip_->TitleAt(i), frame_->TabText(window->GetActiveDocument())) << i;
        }
        // While the home page shows, no tab may be selected, although the documents stay open
        // behind it.
        EXPECT_EQ(strip_->SelectedWindow(),
                  frame_->IsHomePageShown() ? nullptr : static_cast<QWidget*>(frame_->ActiveFrame()));
    }

    void ClickTab(int index) {
        // The rectangle is asked for again on release, so both halves of the click land on the tab
        // even if the press shifts the strip.
        Press(strip_, strip_->TabRect(index).center());
        Release(strip_, strip_->TabRect(index).center());
        QApplication::processEvents();
    }

    void ClickCloseBox(int index) {
        // When the document is modified this click brings up the save prompt, so its answer has to
        // be arranged beforehand.
        Press(strip_, strip_->CloseBoxRect(index).center());
        Release(strip_, strip_->CloseBoxRect(index).center());
        QApplication::processEvents();
    }

    // The window is built on the host of these services. Members are destroyed in reverse order,
    // so frame_ must stay declared after services_.
    ScriptedServices services_;
    std::filesystem::path folder_;
    std::unique_ptr<MainWindow> frame_;
    // Both pointers lead to children of frame_, which owns them.
    CaptionTabBar* strip_ = nullptr;
    QTabWidget* documents_ = nullptr;
};

TEST_F(FrameCaptionTest, TheCaptionIsTheOnlyTabStripAndSitsAboveTheMenus) {
    Open("a.pdf");
    // The tab widget's own bar stays hidden, or the documents would have two rows of tabs.
    EXPECT_FALSE(documents_->tabBar()->isVisible());
    EXPECT_TRUE(frame_->Caption()->isVisible());
    EXPECT_TRUE(frame_->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_LT(frame_->Caption()->geometry().bottom(), frame_->menuBar()->geometry().top());
    // The caption leaves the resize border free on both sides, so the two widths differ by twice
    // the border.
    EXPECT_EQ(frame_->Caption()->width() + 2 * FramelessWindowEdges::kBorder, frame_->width());
}

TEST_F(FrameCaptionTest, TabsFollowOpeningSwitchingRenamingAndMoving) {
    DocumentWindow* first = Open("first.pdf");
    DocumentWindow* second = Open("second.pdf");
    ExpectTabsFollowTheWindows();
    EXPECT_EQ(strip_->TitleAt(0), QStringLiteral("first"));
    EXPECT_EQ(frame_->ActiveFrame(), second);

    // A press on a tab brings its window to the front; the window's own switch shows on the strip.
    ClickTab(0);
    EXPECT_EQ(frame_->ActiveFrame(), first);
    ExpectTabsFollowTheWindows();
    frame_->Dispatch(command_ids::kNextWindow);
    EXPECT_EQ(frame_->ActiveFrame(), second);
    ExpectTabsFollowTheWindows();

    // A change to the document shows its mark on its tab.
    frame_->UpdateDocumentTab(first->GetActiveDocument(), QString(), true, false);
    // The empty text leaves the title as it was and the flag adds the mark: "first" becomes
    // "first*".
    EXPECT_EQ(strip_->TitleAt(0), QStringLiteral("first*"));
    ExpectTabsFollowTheWindows();

    // Moving a tab moves the window's place among the documents.
    strip_->MoveTab(1, 0);
    // The second window's tab went from place 1 to place 0, and the page in the tab widget has to
    // follow.
    EXPECT_EQ(documents_->widget(0), second);
    ExpectTabsFollowTheWindows();
    // The order is now second, first, with second still in front, so the next window is first.
    frame_->Dispatch(command_ids::kNextWindow);
    EXPECT_EQ(frame_->ActiveFrame(), first);
    ExpectTabsFollowTheWindows();
}

TEST_F(FrameCaptionTest, TheHomePageDeselectsEveryTabUntilOneIsChosen) {
    DocumentWindow* first = Open("first.pdf");
    Open("second.pdf");
    // The press alone is enough: the logo acts without waiting for a release.
    Press(frame_->Caption(), frame_->Caption()->LogoRect().center());
    EXPECT_TRUE(frame_->IsHomePageShown());
    // -1 stands for no selected tab; both documents are still open.
    EXPECT_EQ(strip_->SelectedIndex(), -1);
    ClickTab(0);
    EXPECT_FALSE(frame_->IsHomePageShown());
    EXPECT_EQ(frame_->ActiveFrame(), first);
    ExpectTabsFollowTheWindows();
}

TEST_F(FrameCaptionTest, ACloseBoxClosesOnlyWhenTheWindowReallyCloses) {
    DocumentWindow* first = Open("first.pdf");
    DocumentWindow* second = Open("second.pdf");
    // A modified document makes closing ask first.
    second->GetActiveDocument()->SetModified(1);

    // Arranged before the click, because the click does not return until the modal prompt has been
    // answered.
    WhenModal<SavePromptDialog>([](SavePromptDialog* prompt) { prompt->CancelButton()->click(); });
    ClickCloseBox(1);
    // After Cancel the strip must still show the tab: it may drop one only when the window has
    // gone.
    EXPECT_EQ(frame_->FrameCount(), 2);
    ExpectTabsFollowTheWindows();

    // No closes the window without saving. From here on the second pointer must not be used.
    WhenModal<SavePromptDialog>([](SavePromptDialog* prompt) { prompt->NoButton()->click(); });
    ClickCloseBox(1);
    EXPECT_EQ(frame_->FrameCount(), 1);
    EXPECT_EQ(frame_->ActiveFrame(), first);
    ExpectTabsFollowTheWindows();

    // The first document is unchanged, so no prompt is expected and no answer arranged. Closing
    // the last tab brings up the home page.
    ClickCloseBox(0);
    EXPECT_EQ(strip_->Count(), 0);
    EXPECT_TRUE(frame_->IsHomePageShown());
}

// The second window is in front while the menu is opened on tab 0, so closing the selected tab
// instead of the one under the pointer would leave the wrong window.
TEST_F(FrameCaptionTest, TheTabMenuActsOnTheTabItWasOpenedOn) {
    Open("first.pdf");
    DocumentWindow* second = Open("second.pdf");
    ChooseInPopupMenu(caption_menu::kCloseTab);
    const QPoint onFirst = strip_->TabRect(0).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, onFirst, strip_->mapToGlobal(onFirst));
    QApplication::sendEvent(strip_, &menu);
    QApplication::processEvents();
    EXPECT_EQ(frame_->FrameCount(), 1);
    EXPECT_EQ(frame_->ActiveFrame(), second);
    ExpectTabsFollowTheWindows();
}

TEST_F(FrameCaptionTest, TheStripsMenusGreyWhatCannotBeDone) {
    Open("a.pdf");
    // The keys name the entries to read, and ReadPopupMenu fills in whether each can be chosen.
    // Both start as false, so a menu that never opened fails the checks below.
    std::map<int, bool> tabMenu{{caption_menu::kCloseTab, false}, {caption_menu::kPrintAll, false}};
    ReadPopupMenu(tabMenu);
    const QPoint onTab = strip_->TabRect(0).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, onTab, strip_->mapToGlobal(onTab));
    QApplication::sendEvent(strip_, &menu);
    EXPECT_TRUE(tabMenu[caption_menu::kCloseTab]);
    EXPECT_TRUE(tabMenu[caption_menu::kPrintAll]) << "the open document can be printed";

    std::map<int, bool> newMenu{{caption_menu::kOpenFile, false}, {caption_menu::kFromScanner, true}};
    // Each reading serves one menu, so the new-tab button's menu needs its own, again set up
    // before the click.
    ReadPopupMenu(newMenu);
    Press(strip_, strip_->NewTabButtonRect().center());
    Release(strip_, strip_->NewTabButtonRect().center());
    EXPECT_TRUE(newMenu[caption_menu::kOpenFile]);
    EXPECT_TRUE(newMenu[caption_menu::kFromScanner]) << "the scanner dialog opens";
    // The menu was only read: no entry was chosen, so no document was added.
    EXPECT_EQ(frame_->FrameCount(), 1);
}

TEST_F(FrameCaptionTest, FullScreenHidesTheCaptionAndLeavingItBringsItBack) {
    Open("a.pdf");
    frame_->EnterFullScreen();
    QApplication::processEvents();
    EXPECT_FALSE(frame_->Caption()->isVisible());
    // The margins hold the room for the border and the caption; full screen gives all of it to the
    // content.
    EXPECT_EQ(frame_->contentsMargins(), QMargins());
    frame_->ExitFullScreen();
    QApplication::processEvents();
    EXPECT_TRUE(frame_->Caption()->isVisible());
    // Back in the normal window the content starts below the top border and the caption, so the
    // margin is the sum of both heights.
    EXPECT_EQ(frame_->contentsMargins().top(), FramelessWindowEdges::kBorder + CaptionBar::kHeight);
}

}  // namespace
