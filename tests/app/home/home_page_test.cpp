// The home page: where its parts go for a size and a UI configuration, and what its tabs,
// list buttons and tools do, offscreen over a private settings file.
#include <QTest>

#include "home/CloudFilePane.h"
#include "cloud/CloudSession.h"
#include "home/HomePageWidget.h"
#include "home/HomeFileListWindow.h"
#include "home/HomeLayout.h"
#include "home/HomeLook.h"
#include "home/StarredFileList.h"
#include "home/StarredFilePane.h"
#include "home_fixture.h"
#include "document/RecentFileList.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

namespace {

using home_test::HomeTest;

// Checks the home page in two layers. The HomeLayout tests call ComputeHomeLayout through
// LayoutFor, which fixes the height at 900, the scale at 1.0 and the metrics at their defaults, so
// only the width and the two lists of hidden ids vary and no widget is needed. The HomePageTest
// tests build a real HomePageWidget, drive it by mouse events or ClickEntry, and read the outcome
// from its panes, from commands_ and recorder_, and from the recent and starred stores. Tests that
// want entries in the first display add them to those stores before the page is built.
HomePageLayout LayoutFor(int width, const QStringList& homeHidden = {}, const QStringList& toolsHidden = {}) {
    return ComputeHomeLayout(width, 900, 1.0, HomeLayoutMetrics{}, homeHidden, toolsHidden);
}

// The pairs sit on each side of a switch. Seven tiles need 7 * 91 = 637, six gaps of 12 = 72 and
// the 64 of margins, 773 in all; at 772 the count drops straight to 3, with no step at 6, 5 or 4.
// A width of 100 still gives one column, so the count does not reach zero.
TEST(HomeLayout, TileColumnsFollowTheWidth) {
    // Content width = window width - 64; a column count holds while its tiles stay 91 wide.
    const std::pair<int, int> cases[] = {
        {1600, 7},
        {7 * 91 + 72 + 64, 7},
        {7 * 91 + 71 + 64, 3},
        {3 * 91 + 24 + 64, 3},
        {3 * 91 + 23 + 64, 2},
        {2 * 91 + 12 + 64, 2},
        {2 * 91 + 11 + 64, 1},
        {100, 1},
    };
    for (const auto& [width, columns] : cases)
        EXPECT_EQ(LayoutFor(width).columns, columns) << width;
}

TEST(HomeLayout, WideWindowsCentreTheContentAndNarrowOnesStackTheCards) {
    // The content stops growing at 1160. Of the 1424 here 64 are margins and 200 are spare, so
    // each side gets 32 + 100 = 132, and 132 + 1160 + 132 gives the window width back.
    const HomePageLayout wide = LayoutFor(1160 + 64 + 200);
    EXPECT_EQ(wide.openCard.left(), 32 + 100);
    EXPECT_EQ(wide.listWidth, 1160);
    EXPECT_EQ(wide.openCard.top(), wide.createCard.top());

    // Two cards of 190, their gap of 12 and the margins need 456. This is 455, the widest window
    // in which the cards must stack.
    const HomePageLayout narrow = LayoutFor(2 * 190 + 12 + 64 - 1);
    EXPECT_EQ(narrow.openCard.left(), narrow.createCard.left());
    // QRect::bottom() is the last row inside the rectangle, so the + 1 steps to the first row
    // below the card before the gap of 24 is added.
    EXPECT_EQ(narrow.createCard.top(), narrow.openCard.bottom() + 1 + 24);
    EXPECT_EQ(narrow.openCard.width(), narrow.createCard.width());
}

// Six visible tiles fill only two rows of three, yet the list title is expected below three rows:
// 3 * 68 + 2 * 24 = 252 for the tiles and gaps, then 82 more, 334 below the first tile's top. The
// room is thus kept for the seventh tool even while it is hidden.
TEST(HomeLayout, ThreeColumnsKeepThreeRowsOfRoomForSixVisibleTools) {
    const HomePageLayout layout = LayoutFor(600, {}, {"ID_HOMEPAGE_FAPIAO"});
    ASSERT_EQ(layout.columns, 3);
    EXPECT_TRUE(layout.tools[5].isEmpty()) << "the invoice tool is hidden";
    EXPECT_EQ(layout.tools[6].top(), layout.tools[3].top()) << "photo book moves into the invoice tool's slot";
    const int tilesTop = layout.tools[0].top();
    EXPECT_EQ(layout.fileListTitle.top(), tilesTop + 3 * 68 + 2 * 24 + 82);
}

// Both layouts hide the invoice tool, so the split tool at index 2 is their only difference. A
// hidden tool keeps its index with an empty rectangle, and the tools after it each take the
// rectangle of the one before.
TEST(HomeLayout, AHiddenToolClosesTheGap) {
    const HomePageLayout all = LayoutFor(1600, {}, {"ID_HOMEPAGE_FAPIAO"});
    const HomePageLayout split = LayoutFor(1600, {}, {"ID_HOMEPAGE_FAPIAO", "id_homepage_splitpdf"});
    EXPECT_TRUE(split.tools[2].isEmpty());
    EXPECT_EQ(split.tools[3], all.tools[2]);
    EXPECT_EQ(split.tools[4], all.tools[3]);
}

TEST(HomeLayout, HiddenSectionsAndTabs) {
    // With both upper sections hidden their title and panel take no room, and the file list title
    // moves up to 60 + 82 = 142.
    const HomePageLayout noTop = LayoutFor(1600, {"HOME_OPEN_CREATE", "HOME_QUICK_TOOLS"});
    EXPECT_TRUE(noTop.quickAccessTitle.isEmpty());
    EXPECT_TRUE(noTop.quickAccessPanel.isEmpty());
    EXPECT_EQ(noTop.fileListTitle.top(), 60 + 82);

    const HomePageLayout noList = LayoutFor(1600, {"HOME_FILE_LIST"});
    EXPECT_TRUE(noList.fileListTitle.isEmpty());
    EXPECT_TRUE(noList.fileListPanel.isEmpty());
    for (const QRect& tab : noList.tabs)
        EXPECT_TRUE(tab.isEmpty());
    for (const QRect& button : noList.listButtons)
        EXPECT_TRUE(button.isEmpty());

    const HomePageLayout all = LayoutFor(1600);
    const HomePageLayout noStarred = LayoutFor(1600, {"HOME_TAB_STARRED"});
    EXPECT_TRUE(noStarred.tabs[1].isEmpty());
    // The whole rectangles are compared, so the third tab must take over both the place and the
    // size of the hidden second one.
    EXPECT_EQ(noStarred.tabs[2], all.tabs[1]);
    // The list buttons stand right-aligned at the list's right edge: clear last.
    EXPECT_EQ(all.listButtons[3].right() + 1, all.listX + all.listWidth);
    // The + 1 is again for QRect's inclusive right edge: right() + 1 is the first free column, and
    // 12 columns stay free before the next button.
    EXPECT_EQ(all.listButtons[0].right() + 1 + 12, all.listButtons[1].left());
}

// Adds a page to the shared fixture. The page's callbacks write into recorder_ and commands_,
// which are members, so a page must be gone before the fixture is; each test holds its page in a
// local unique_ptr, which sees to that.
class HomePageTest : public HomeTest {
protected:
    std::unique_ptr<HomePageWidget> ShownPage() {
        auto page = std::make_unique<HomePageWidget>(home_test::ActionsFor(recorder_),
                                                     [this](int command) { commands_ << command; });
        page->resize(1400, 1000);
        page->show();
        // Renders the page at once instead of waiting for the event loop to deliver a paint, so
        // the tests start from a page that has been drawn.
        page->grab();
        return page;
    }
    // Takes two points so that a test can press on one entry and let go on another; a plain click
    // passes the same point twice.
    static void PressAndRelease(QWidget& widget, const QPoint& press, const QPoint& release) {
        QTest::mousePress(&widget, Qt::LeftButton, {}, press);
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, release);
    }
    // Every command the page sent, in order. Tests compare the whole list, so a command too many
    // fails as surely as a missing one.
    QList<int> commands_;
};

// A card's hint wraps within its room, left of the card's picture, however narrow the page:
// a 1600 x 1000 screen at twice the scale leaves the page some 800 wide.
TEST_F(HomePageTest, CardHintsStayClearOfTheCardsPictures) {
    constexpr int kBodyTextSlot = 189;
    const QFont font = home_look::Font(home_look::FontSize(kBodyTextSlot));
    auto page = ShownPage();
    // The last width, 440, lies below the 456 that two cards side by side need in the layout
    // tests, so the hints are meant to be checked with stacked cards too.
    for (const int width : {1400, 800, 620, 440}) {
        page->resize(width, 1000);
        // Built anew for each width, since the picture rectangles are copies and would go stale
        // after the next resize.
        const struct {
            int card;
            QRect picture;
            unsigned hint;
        } cards[] = {{HomePageWidget::kOpenCard, page->Layout().illustration, strings::kOpenPdfCardHint},
                     {HomePageWidget::kCreateCard, page->Layout().createIcon, strings::kCreatePdfCardHint}};
        for (const auto& c : cards) {
            const QRect room = page->CardHintRect(c.card);
            EXPECT_LT(room.right(), c.picture.left()) << width;
            // Wrapping keeps the text to the room's width where it can, but boundingRect may still
            // grow past the bottom when there are too many lines, or past the side when one word
            // is too wide. Either makes contains() fail.
            const QRect text = QFontMetrics(font).boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                               LoadLangString(c.hint));
            EXPECT_TRUE(room.contains(text)) << width << ": " << LoadLangString(c.hint).toStdString();
        }
    }
}

TEST_F(HomePageTest, ToolsSendTheirCommandsAndAPressThatEndsElsewhereRunsNothing) {
    auto page = ShownPage();
    const QRect open = page->Item(HomePageWidget::kOpenCard).rect;
    const QRect edit = page->Item(HomePageWidget::kEditTool).rect;
    const QRect split = page->Item(HomePageWidget::kSplitTool).rect;
    PressAndRelease(*page, open.center(), open.center());
    PressAndRelease(*page, edit.center(), edit.center());
    // The third press starts on the split tool and ends on the edit tool. It must send neither
    // command, which is why the list below holds two entries after three presses.
    PressAndRelease(*page, split.center(), edit.center());
    EXPECT_EQ(commands_, (QList<int>{HomePageWidget::kFileOpen, HomePageWidget::kEditPdf}));
}

// Every card and tool lights up under the pointer and a click runs its own command.
TEST_F(HomePageTest, EveryToolRunsItsCommand) {
    auto page = ShownPage();
    // The open card and the edit tool are left out here because the test above already clicks
    // them.
    const struct {
        int entry;
        int command;
    } cases[] = {
        {HomePageWidget::kCreateCard, HomePageWidget::kCreatePdf},
        {HomePageWidget::kCombineTool, HomePageWidget::kCombinePdf},
        {HomePageWidget::kSplitTool, HomePageWidget::kSplitPdf},
        {HomePageWidget::kConvertTool, HomePageWidget::kConvertPdf},
        {HomePageWidget::kCompressTool, HomePageWidget::kCompressPdf},
        {HomePageWidget::kPhotoBookTool, HomePageWidget::kPhotoBook},
    };
    // Parks the pointer in the page's corner, so that the first entry is lit by its own move and
    // not by where the pointer happened to be.
    QTest::mouseMove(page.get(), QPoint(1, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Each case compares the whole list with its one command, so the commands of the case
        // before have to go first.
        commands_.clear();
        const QRect r = page->Item(c.entry).rect;
        // An entry without a rectangle has no centre to click, so the test stops here instead of
        // sending the mouse to a meaningless point.
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseMove(page.get(), r.center());
        EXPECT_TRUE(page->Item(c.entry).hot);
        PressAndRelease(*page, r.center(), r.center());
        EXPECT_EQ(commands_, QList<int>{c.command});
    }
}

TEST_F(HomePageTest, ARightClickOnThePageOffersTheBatchPrint) {
    auto page = ShownPage();
    // The recorder's trackMenu notes the commands offered and returns this value at once, so no
    // menu waits for input. Zero stands for a menu closed without a choice, hence no command may
    // follow.
    recorder_.menuChoice = 0;
    const QPoint free(page->Layout().quickAccessPanel.left() + 4, page->Layout().quickAccessPanel.top() + 4);
    QTest::mouseClick(page.get(), Qt::RightButton, {}, free);
    EXPECT_EQ(recorder_.menuCommands, QList<int>{HomePageWidget::kBatchPrint});
    EXPECT_TRUE(commands_.isEmpty());
}

// Another user signing in (the stored token changes) makes the lists read their data again.
TEST_F(HomePageTest, TheListsReloadWhenTheSignedInUserChanges) {
    PELCARO_REQUIRE_CORPUS();
    auto page = ShownPage();
    ASSERT_NE(page->RecentPane(), nullptr);
    EXPECT_TRUE(page->RecentPane()->Group() == nullptr || page->RecentPane()->Group()->Count() == 0);
    const QString a = CorpusCopy(home_test::kTrivial, "a.pdf");
    // Written straight to the store after the page was shown, so the pane can only learn of it by
    // reading its data again.
    RecentFileList::Add(a, 0);
    cloud::AdoptSession(QStringLiteral("another-user"));
    // The reload may arrive through the event loop, which qWaitFor keeps running. The group is
    // fetched again on each try because a reload may put another one in place, and a null group
    // counts as not loaded yet.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const FileListGroup* group = page->RecentPane()->Group();
        return group && group->Find(a);
    }));
    // SetUp clears the settings file but does not end a session, so the test ends its own. The
    // check above is an EXPECT, so this line runs even when it fails.
    cloud::EndSession();
}

TEST_F(HomePageTest, TabsSwitchTheListsAndClearEmptiesOnlyTheVisibleOne) {
    PELCARO_REQUIRE_CORPUS();
    const QString a = CorpusCopy(home_test::kTrivial, "a.pdf");
    const QString b = CorpusCopy(home_test::kImage, "b.pdf");
    RecentFileList::Add(a, 0);
    RecentFileList::Add(b, 0);
    // The second field is the key of a cloud file. Left empty, it makes this a local entry, which
    // the recent list matches by path when it marks the file as starred.
    StarredFileList::Add({a, {}, {}, {}});
    auto page = ShownPage();
    ASSERT_NE(page->RecentPane(), nullptr);
    EXPECT_EQ(page->VisiblePane(), page->RecentPane());
    ASSERT_NE(page->RecentPane()->Group(), nullptr);
    EXPECT_EQ(page->RecentPane()->Group()->Count(), 2);
    EXPECT_TRUE(page->RecentPane()->Group()->Find(a)->IsStarred());
    EXPECT_EQ(page->StarredPane(), nullptr) << "made on its first tab click";

    page->ClickEntry(HomePageWidget::kStarredTab);
    ASSERT_NE(page->StarredPane(), nullptr);
    EXPECT_EQ(page->VisiblePane(), page->StarredPane());
    EXPECT_TRUE(page->Item(HomePageWidget::kStarredTab).selected);
    EXPECT_FALSE(page->Item(HomePageWidget::kRecentTab).selected);
    EXPECT_FALSE(page->RecentPane()->isVisible());
    EXPECT_EQ(page->StarredPane()->geometry().topLeft(), QPoint(page->Layout().listX, page->Layout().listY));

    // The recorder answers the page's confirm question with this flag, so the same click is tried
    // once refused and once accepted.
    recorder_.agree = false;
    page->ClickEntry(HomePageWidget::kClearButton);
    EXPECT_EQ(StarredFileList::GetCount(), 1) << "declined";
    recorder_.agree = true;
    page->ClickEntry(HomePageWidget::kClearButton);
    EXPECT_EQ(StarredFileList::GetCount(), 0);
    EXPECT_EQ(RecentFileList::GetCount(), 2) << "clearing the starred list leaves the recent one";

    // The starred store was emptied while the recent pane was hidden. Going back to its tab must
    // bring the star marks up to date, or a would still show as starred.
    page->ClickEntry(HomePageWidget::kRecentTab);
    EXPECT_EQ(page->VisiblePane(), page->RecentPane());
    EXPECT_FALSE(page->RecentPane()->Group()->Find(a)->IsStarred()) << "marks follow the store when shown again";
}

TEST_F(HomePageTest, TheViewButtonsSwitchEveryListOnce) {
    PELCARO_REQUIRE_CORPUS();
    RecentFileList::Add(CorpusCopy(home_test::kTrivial, "a.pdf"), 0);
    auto page = ShownPage();
    page->ClickEntry(HomePageWidget::kGridViewButton);
    EXPECT_EQ(page->RecentPane()->ViewMode(), FileListGroup::kGridMode);
    // The mode alone could change without the items. The cast shows that the entry itself is now a
    // tile.
    EXPECT_NE(dynamic_cast<FileListTileItem*>(page->RecentPane()->Group()->At(0)), nullptr);
    EXPECT_TRUE(page->Item(HomePageWidget::kGridViewButton).selected);
    // The starred pane does not exist until this click, so it was not there to hear the switch to
    // the grid and has to take the mode from the page when it is made.
    page->ClickEntry(HomePageWidget::kStarredTab);
    EXPECT_EQ(page->StarredPane()->ViewMode(), FileListGroup::kGridMode) << "a new list takes the page's view";
    // Clicked while the recent pane is hidden: the switch must reach that pane as well as the
    // visible one.
    page->ClickEntry(HomePageWidget::kListViewButton);
    EXPECT_EQ(page->RecentPane()->ViewMode(), FileListGroup::kListMode);
    EXPECT_EQ(page->StarredPane()->ViewMode(), FileListGroup::kListMode);
}

TEST_F(HomePageTest, HidingTheCurrentTabFallsBackToRecentFiles) {
    auto page = ShownPage();
    page->ClickEntry(HomePageWidget::kStarredTab);
    // Hides the very tab that is selected. The selection has to move, since the starred tab no
    // longer has a rectangle to click or to show as selected.
    page->ApplyLayoutConfig({QStringLiteral("HOME_TAB_STARRED")}, {});
    EXPECT_TRUE(page->Item(HomePageWidget::kRecentTab).selected);
    EXPECT_EQ(page->VisiblePane(), page->RecentPane());
    EXPECT_TRUE(page->Item(HomePageWidget::kStarredTab).rect.isEmpty());
    page->ApplyLayoutConfig({QStringLiteral("HOME_FILE_LIST")}, {});
    EXPECT_EQ(page->VisiblePane(), nullptr);
}

}  // namespace
