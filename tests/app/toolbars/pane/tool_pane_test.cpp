/*
 * Drives a MainToolPane with synthetic mouse events and configuration texts, and observes it from
 * three sides: the items' own state, the tab changes the host reports to a listener, and the
 * commands that arrive in the recording window. A click on a new tab makes it current, tells the
 * listeners and sends its command, while a file button just sends. Layout has to come before
 * clicking, because click points are taken from the items' rectangles. Tab positions and command
 * ids are separate numberings, and the tests use both.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <cstdlib>
#include <functional>
#include <vector>

#include "base/host/AppHostCore.h"
#include "toolbar_fixture.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarButtonItem.h"
#include "toolbars/pane/MainToolPane.h"

namespace {

// Keeps the reported tabs in order of arrival, so a test can tell one change from a repeated or
// missing one. What arrives is a position such as 4, not a command id such as 33040.
struct TabRecorder : TabListener {
    void OnTabChanged(int tabId) override { tabs.push_back(tabId); }
    std::vector<int> tabs;
};

class ToolPaneTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        // Registered before the pane exists, so changes made while the pane is set up would be
        // recorded as well; tests that compare the reported tabs clear the recorder first.
        host.AddTabListener(&recorder);
        pane = new MainToolPane(&host, {}, window.owner);
        pane->resize(1000, 60);
        pane->RecalcLayout();
        pane->SetAligned(true);
        window.window->show();
    }
    // Unregisters while both objects are alive: the recorder is declared after the host and so is
    // destroyed before it, which would leave the host holding a dangling listener.
    void TearDown() override {
        host.RemoveTabListener(&recorder);
        ToolbarTest::TearDown();
    }
    // Takes a point in pane coordinates. sendEvent returns after the handler has run, so results
    // can be checked on the next line without running the event loop. The release lists no held
    // buttons, since Qt reports the state after the event.
    void Click(QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, pane->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pane, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pane->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pane, &release);
    }
    // Looks the rectangle up at each call, so it stays right after a new layout. The command must
    // belong to an existing tab, as the item is used without a null check.
    QPoint TabCentre(int command) { return pane->TabGroup()->FindItem(command)->Rect().center(); }

    RecordingWindow window;
    AppHostCore host;
    TabRecorder recorder;
    MainToolPane* pane = nullptr;
};

TEST_P(ToolPaneTest, HoldsTheFileButtonsAndTheSevenTabs) {
    std::vector<int> files;
    for (int i = 0; i < pane->FileGroup()->GetCount(); ++i)
        files.push_back(pane->FileGroup()->GetItem(i)->CommandId());
    EXPECT_EQ(files, std::vector<int>({34322, 33078, 57603, 57607, 134, 57643, 57644}));
    std::vector<QString> tabs;
    for (int i = 0; i < pane->TabGroup()->GetCount(); ++i)
        tabs.push_back(pane->TabGroup()->GetItem(i)->Text());
    EXPECT_EQ(tabs, std::vector<QString>({"Read", "Edit", "Comment", "Convert", "Organize", "Protect", "Tool"}));
    EXPECT_EQ(pane->CurrentTabIndex(), 0);
    EXPECT_TRUE(pane->TabGroup()->GetItem(0)->IsChecked());
    EXPECT_EQ(pane->FileGroup()->FindItem(57603)->Tooltip(), QStringLiteral("Save"));
}

TEST_P(ToolPaneTest, ClickingATabMakesItCurrentTellsTheViewsAndSendsItsCommand) {
    recorder.tabs.clear();
    Click(TabCentre(33040));
    // Command 33040 belongs to the fifth tab, Organize, hence position 4: the listener gets the
    // position and the window gets the command.
    EXPECT_EQ(pane->CurrentTabIndex(), 4);
    EXPECT_EQ(recorder.tabs, std::vector<int>({4}));
    EXPECT_EQ(window.sent, std::vector<int>({33040}));
    EXPECT_TRUE(pane->TabGroup()->FindItem(33040)->IsChecked());
    EXPECT_FALSE(pane->TabGroup()->FindItem(33037)->IsChecked());
    // The current tab again: no change of tab, the command once more.
    Click(TabCentre(33040));
    EXPECT_EQ(recorder.tabs.size(), 1u);
    EXPECT_EQ(window.sent, std::vector<int>({33040, 33040}));
}

TEST_P(ToolPaneTest, FileButtonsSendTheirCommandsThroughTheRouter) {
    Click(pane->FileGroup()->FindItem(57607)->Rect().center());
    Click(pane->FileGroup()->FindItem(57643)->Rect().center());
    EXPECT_EQ(window.sent, std::vector<int>({57607, 57643}));
    // A file button leaves the current tab chosen, and pressing it changes no tab.
    EXPECT_TRUE(pane->TabGroup()->FindItem(33037)->IsChecked());
    recorder.tabs.clear();
    // Read is already current, so no change may be reported; had the file buttons disturbed the
    // current tab, a 0 would be recorded here.
    Click(TabCentre(33037));
    EXPECT_TRUE(recorder.tabs.empty());
}

// Whichever way the tab changes (a click, a file button between, a page view shown with its
// strip on another tab, the program choosing a tab), one tab and only the current one is
// shown chosen.
TEST_P(ToolPaneTest, ExactlyOneTabIsShownChosenWhateverPathChoseIt) {
    constexpr int kComment = 33039;
    constexpr int kProtect = 33041;
    constexpr int kTool = 33044;
    // The steps are closures, so click points are looked up when a step runs, not when the table
    // is built.
    const auto clickTab = [this](int command) { return [this, command] { Click(TabCentre(command)); }; };
    const auto clickPrint = [this] { Click(pane->FileGroup()->FindItem(57607)->Rect().center()); };
    // SelectTabButton takes a command id, while SelectTab takes a position: SelectTab(5) below
    // chooses Protect, command 33041.
    const auto viewShownOn = [this](int command) { return [this, command] { pane->SelectTabButton(command); }; };
    struct Path {
        const char* name;
        std::vector<std::function<void()>> steps;
        int chosen;
    };
    // In "back to the tab left", Protect is clicked, a view moves the choice to Comment, and
    // Protect is clicked again: the second click has to check Protect and uncheck Comment although
    // Protect was the last tab clicked.
    const Path paths[] = {
        {"print between", {clickTab(kComment), clickPrint, viewShownOn(kComment), clickTab(kTool)}, kTool},
        {"view on another tab", {clickTab(kProtect), viewShownOn(kComment), clickTab(kTool)}, kTool},
        {"back to the tab left", {clickTab(kProtect), viewShownOn(kComment), clickTab(kProtect)}, kProtect},
        {"chosen by the program",
         {clickTab(kComment), clickPrint, viewShownOn(kTool), [this] { pane->SelectTab(5); }},
         kProtect},
    };
    for (const Path& path : paths) {
        // The paths share one pane, so each starts again from the Read tab.
        pane->SelectTab(0);
        for (const auto& step : path.steps)
            step();
        // Collecting every checked tab, instead of testing the expected one, catches a second
        // checked tab as well as none at all.
        std::vector<int> checked;
        for (int i = 0; i < pane->TabGroup()->GetCount(); ++i)
            if (pane->TabGroup()->GetItem(i)->IsChecked())
                checked.push_back(pane->TabGroup()->GetItem(i)->CommandId());
        EXPECT_EQ(checked, std::vector<int>({path.chosen})) << path.name;
        EXPECT_EQ(pane->TabGroup()->GetItem(pane->CurrentTabIndex())->CommandId(), path.chosen) << path.name;
    }
}

TEST_P(ToolPaneTest, DisabledCommandsAreShownDisabledAndIgnored) {
    window.answers[134].enabled = false;
    // The changed answer reaches the button through this update, so it has to run before the state
    // is checked.
    window.router->UpdateAll();
    ToolbarButtonItem* email = pane->FileGroup()->FindItem(134);
    EXPECT_TRUE(email->IsDisabled());
    Click(email->Rect().center());
    EXPECT_TRUE(window.sent.empty());
}

TEST_P(ToolPaneTest, TheCustomTabComesAndGoesWithTheConfiguration) {
    pane->ApplyUiConfiguration(
        R"({"config":{"layout":{"toolbar_custom":{"name":"My Tools","buttons":["ID_MBTN_VIEW_ZOOMIN"]},)"
        R"("toolbar_hidden":["ID_FILE_EMAIL","ID_MBTN_CONVERT_GROUP"]}}})");
    ToolbarButtonItem* custom = pane->TabGroup()->FindItem(34890);
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->IsVisible());
    EXPECT_EQ(custom->Text(), QStringLiteral("My Tools"));
    EXPECT_FALSE(pane->FileGroup()->FindItem(134)->IsVisible());
    EXPECT_FALSE(pane->TabGroup()->FindItem(33042)->IsVisible());
    recorder.tabs.clear();
    Click(custom->Rect().center());
    // Position 7 follows the built-in tabs, which hold 0 to 6.
    EXPECT_EQ(recorder.tabs, std::vector<int>({7}));
    // The custom and plugin tabs also send the Read tab's command.
    EXPECT_EQ(window.sent, std::vector<int>({33037, 34890}));

    // An empty layout takes back what the first text set. The custom tab's button is hidden, not
    // removed, so FindItem still returns it.
    pane->ApplyUiConfiguration(R"({"config":{"layout":{}}})");
    EXPECT_FALSE(pane->TabGroup()->FindItem(34890)->IsVisible());
    EXPECT_TRUE(pane->FileGroup()->FindItem(134)->IsVisible());
    EXPECT_NE(pane->CurrentTabIndex(), 7) << "a hidden tab does not stay current";
}

TEST_P(ToolPaneTest, TheTabsCentreOverAPointWithoutTouchingTheFileGroup) {
    const QRect tabs = pane->TabGroup()->GetRect();
    // CenterTabsAt takes a global x, so the wanted position 700 inside the pane is mapped first.
    const int centre = pane->mapToGlobal(QPoint(700, 0)).x();
    pane->CenterTabsAt(centre);
    const QRect moved = pane->TabGroup()->GetRect();
    EXPECT_EQ(moved.x() + moved.width() / 2, 700);
    EXPECT_EQ(moved.width(), tabs.width());
    // Far to the left: the tabs stay where they are.
    pane->CenterTabsAt(pane->mapToGlobal(QPoint(0, 0)).x());
    // Centring on the pane's left edge would put half of the tabs outside it, so the request
    // leaves the rectangle as it was.
    EXPECT_EQ(pane->TabGroup()->GetRect(), moved);
}

// Too narrow for one row, the tabs take a row of their own under the file group: every button
// stays whole inside the pane, and a wider pane has them in one row again.
TEST_P(ToolPaneTest, ANarrowPaneGivesTheTabsARowOfTheirOwn) {
    const auto inside = [this](const ToolbarButtonRow* group) {
        for (int i = 0; i < group->GetCount(); ++i) {
            const ToolbarButtonItem* item = group->GetItem(i);
            if (item->IsVisible() && !QRect(0, 0, pane->width(), pane->height()).contains(item->Rect()))
                return false;
        }
        return true;
    };
    const int oneRow = pane->height();
    // The height passed is still that of one row; RecalcLayout has to raise it by itself.
    pane->resize(420, oneRow);
    pane->RecalcLayout();
    pane->CenterTabsAt(pane->mapToGlobal(QPoint(300, 0)).x());
    EXPECT_GT(pane->height(), oneRow);
    EXPECT_TRUE(inside(pane->FileGroup()));
    EXPECT_TRUE(inside(pane->TabGroup()));
    EXPECT_GE(pane->TabGroup()->GetRect().top(), pane->FileGroup()->GetRect().bottom()) << "below the file group";
    recorder.tabs.clear();
    Click(TabCentre(33044));
    EXPECT_EQ(recorder.tabs, std::vector<int>({6})) << "the last tab can be pressed";

    // The pane keeps its taller height here, so getting oneRow back shows that the layout shrinks
    // the pane as well as growing it.
    pane->resize(1000, pane->height());
    pane->RecalcLayout();
    EXPECT_EQ(pane->height(), oneRow);
    EXPECT_EQ(pane->TabGroup()->GetRect().center().y(), pane->FileGroup()->GetRect().center().y());
}

// The pointer over a tab draws a faint underline, not the chosen tab's: the pane never shows
// two tabs as chosen.
TEST_P(ToolPaneTest, AHoveredTabIsNotUnderlinedAsTheChosenOne) {
    Click(TabCentre(33044));
    const QPoint over = TabCentre(33039);
    QMouseEvent move(QEvent::MouseMove, over, pane->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &move);
    // If the tab were not hot, the colours below would be those of a plain tab and prove nothing
    // about hovering, so the test stops here.
    ASSERT_TRUE(pane->TabGroup()->FindItem(33039)->IsHot());
    const QImage shot = pane->grab().toImage();
    // Reads the colour 4 units above the tab's baseline at its middle. Item rectangles are in
    // logical coordinates and the grabbed image is in device pixels, hence the factor: at a ratio
    // of 2, x 300 is read at 600.
    const auto underline = [&](int command) {
        const ToolbarButtonItem* tab = pane->TabGroup()->FindItem(command);
        return QColor(shot.pixel(QPoint(tab->Rect().center().x(), tab->Baseline() - 4) * shot.devicePixelRatio()));
    };
    const QColor chosen = underline(33044);
    const QColor hovered = underline(33039);
    EXPECT_NE(hovered.rgb(), chosen.rgb());
    // Lightness runs from 0 to 255, so a gap above 40 asks for a visible difference, not just a
    // rounding step.
    EXPECT_GT(std::abs(hovered.lightness() - chosen.lightness()), 40)
        << "chosen " << chosen.name().toStdString() << ", hovered " << hovered.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Themes, ToolPaneTest, testing::Values(false, true));

}  // namespace
