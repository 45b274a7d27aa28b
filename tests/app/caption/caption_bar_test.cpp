/*
 * Drives a real caption bar in a shown frameless window and checks its layout, its colours and
 * what clicks and keys do to the window. A fixture builds the window anew for each caption test,
 * and the tests then read child geometry from it or send mouse and key events through QTest.
 * Positions are computed from the bar's own constants and child rectangles, so they follow a
 * change of size. The edge test at the end needs no window, because it asks a static function
 * about plain points.
 */
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "caption_fixture.h"
#include "caption/CaptionBar.h"
#include "caption/CaptionTabBar.h"
#include "caption/FramelessWindowEdges.h"

namespace {

using Kind = CaptionButton::Kind;

// A frameless top-level window with the caption on top, as the main window holds it.
class CaptionBarTest : public CaptionThemeTest {
protected:
    void SetUp() override {
        CaptionThemeTest::SetUp();
        window = std::make_unique<QWidget>();
        new FramelessWindowEdges(window.get());
        auto* layout = new QVBoxLayout(window.get());
        // Left, right and bottom keep a strip free for the resize border. The top margin is 0, so
        // the caption reaches the window's upper edge.
        layout->setContentsMargins(FramelessWindowEdges::kBorder, 0, FramelessWindowEdges::kBorder,
                                   FramelessWindowEdges::kBorder);
        caption = new CaptionBar(window.get());
        layout->addWidget(caption);
        // Takes up the height left over, which keeps the caption at the top.
        layout->addStretch();
        window->resize(1280, 800);
        // Showing the window makes the layout run, and the tests read positions that are only
        // final after that.
        window->show();
    }

    std::unique_ptr<QWidget> window;
    // Not owned here: the window is its parent and deletes it, so the pointer is valid only as
    // long as the window.
    CaptionBar* caption = nullptr;
};

TEST_P(CaptionBarTest, ButtonsSitAtTheRightAndTheStripBetween) {
    const int right = caption->width() - CaptionBar::kRightMargin;
    // QRect::right() is the last column inside the rectangle, one less than left plus width. That
    // is why 1 is added here and subtracted in the gaps below.
    EXPECT_EQ(caption->Button(Kind::Close)->geometry().right() + 1, right);
    const Kind order[] = {Kind::MoreSettings, Kind::Minimize, Kind::Maximize, Kind::Close};
    for (int i = 0; i + 1 < 4; ++i)
        EXPECT_EQ(caption->Button(order[i + 1])->x() - caption->Button(order[i])->geometry().right() - 1,
                  CaptionBar::kButtonSpacing);
    for (const Kind kind : order)
        EXPECT_EQ(caption->Button(kind)->y(), (CaptionBar::kHeight - CaptionButton::kSize) / 2);
    const QRect strip = caption->Tabs()->geometry();
    EXPECT_GT(strip.left(), caption->LogoRect().right());
    EXPECT_EQ(caption->Button(Kind::MoreSettings)->x() - strip.right() - 1, CaptionBar::kStripButtonGap);
    EXPECT_EQ(caption->Button(Kind::Minimize)->toolTip(), QStringLiteral("Minimize"));
    EXPECT_EQ(caption->Button(Kind::MoreSettings)->toolTip(), QStringLiteral("More Settings"));
}

TEST_P(CaptionBarTest, TheBandIsPaintedInTheCaptionColour) {
    const QImage image = Grab(*caption);
    EXPECT_TRUE(Near(image.pixelColor(caption->Tabs()->x() - 4, 4), Slot(26)));
    // The lowest pixel row has a colour of its own, so the bar's bottom edge is checked apart from
    // its background.
    EXPECT_TRUE(Near(image.pixelColor(caption->width() / 2, caption->height() - 1), Slot(212)));
}

TEST_P(CaptionBarTest, WindowButtonsActOnTheWindow) {
    QSignalSpy menu(caption, &CaptionBar::MainMenuRequested);
    QTest::mouseClick(caption->Button(Kind::MoreSettings), Qt::LeftButton);
    ASSERT_EQ(menu.count(), 1);
    const QRect more = caption->Button(Kind::MoreSettings)->geometry();
    // The menu is to open directly below the button. The signal carries a screen position, so the
    // bar's local point is mapped before comparing.
    EXPECT_EQ(menu.at(0).at(0).toPoint(), caption->mapToGlobal(QPoint(more.center().x(), more.bottom() + 1)));

    QTest::mouseClick(caption->Button(Kind::Maximize), Qt::LeftButton);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->mask().isEmpty()) << "no rounded corners while maximised";
    // The same button restores the window, and the rounded mask has to come back with it.
    QTest::mouseClick(caption->Button(Kind::Maximize), Qt::LeftButton);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_FALSE(window->mask().isEmpty());

    caption->Button(Kind::Close)->setFocus();
    QTest::keyClick(caption->Button(Kind::Close), Qt::Key_Space);
    EXPECT_FALSE(window->isVisible()) << "the buttons work from the keyboard";
}

TEST_P(CaptionBarTest, TheLogoShowsHomeAndADoubleClickMaximises) {
    QSignalSpy home(caption, &CaptionBar::HomeRequested);
    QTest::mouseClick(caption, Qt::LeftButton, {}, caption->LogoRect().center());
    EXPECT_EQ(home.count(), 1);
    // Three pixels left of the strip is band that belongs to neither the logo nor a tab. The
    // second double-click, at the same place, must undo the first.
    QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(caption->Tabs()->x() - 3, 10));
    EXPECT_TRUE(window->isMaximized());
    QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(caption->Tabs()->x() - 3, 10));
    EXPECT_FALSE(window->isMaximized());

    // The strip's free part belongs to the band; a double-click on a tab does not maximise.
    QWidget document;
    caption->Tabs()->AddTab(&document, QStringLiteral("Doc"));
    QTest::mouseDClick(caption->Tabs(), Qt::LeftButton, {}, caption->Tabs()->TabRect(0).center());
    EXPECT_FALSE(window->isMaximized());
    // Two pixels from the strip's right end lies beyond the single tab, so the strip has to pass
    // this double-click on to the window.
    QTest::mouseDClick(caption->Tabs(), Qt::LeftButton, {}, QPoint(caption->Tabs()->width() - 2, 10));
    EXPECT_TRUE(window->isMaximized());
}

TEST(FramelessEdgesTest, TheBorderBandGivesTheEdges) {
    const QSize size(800, 600);
    // With a width of 800 the last column is 799, so the right-hand points count from there. A
    // corner gives two edges at once, while (5, 5) is already inside the band's inner limit and
    // gives none.
    const struct {
        QPoint at;
        Qt::Edges edges;
    } cases[] = {
        {{2, 300}, Qt::LeftEdge},
        {{797, 300}, Qt::RightEdge},
        {{400, 1}, Qt::TopEdge},
        {{400, 599}, Qt::BottomEdge},
        {{0, 0}, Qt::LeftEdge | Qt::TopEdge},
        {{799, 599}, Qt::RightEdge | Qt::BottomEdge},
        {{5, 5}, {}},
        {{400, 300}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FramelessWindowEdges::EdgesAt(size, c.at), c.edges) << c.at.x() << "," << c.at.y();
}

// Runs each caption test twice, with false and with true as parameter, and ModeName supplies the
// ending of the test names. The edge test does not depend on the mode and runs once.
INSTANTIATE_TEST_SUITE_P(Modes, CaptionBarTest, testing::Bool(), ModeName);

}  // namespace
