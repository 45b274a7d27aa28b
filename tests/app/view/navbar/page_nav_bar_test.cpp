// The page-navigation bar and the page-number badge: in a page view (badge first, the bar
// on request, arrows and typed numbers move the view, a number outside the document is
// refused), the delayed jump after typing, the arrow buttons at the document's ends, and the
// badge keeping its right edge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <memory>

#include "app/view/view_test_support.h"
#include "support/test_env.h"
#include "view/PdfView.h"
#include "view/navbar/PageNavBar.h"
#include "view/navbar/PageNumberBadge.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
// How long a test waits for a delayed jump before it gives up, however busy the machine.
constexpr int kJumpTimeoutMs = 10000;

// The four-page corpus file, its pages repeated to make a document of that many pages.
QString DocumentOfPages(int pages) {
    const std::filesystem::path out =
        pelcaro_test::NewTempFolder("navbar") / ("pages-" + std::to_string(pages) + ".pdf");
    const QString source = view_test::CorpusPath(kFourPages);
    QStringList arguments{QStringLiteral("--empty"), QStringLiteral("--pages")};
    for (int full = 0; full < pages / 4; ++full)
        arguments << source;
    if (pages % 4)
        arguments << source << QStringLiteral("1-%1").arg(pages % 4);
    arguments << QStringLiteral("--") << QString::fromStdString(out.string());
    EXPECT_EQ(QProcess::execute(QStringLiteral("qpdf"), arguments), 0);
    return QString::fromStdString(out.string());
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(point), QPointF(widget->mapToGlobal(point)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, QPoint point) {
    SendMouse(widget, QEvent::MouseButtonPress, point, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, point, Qt::NoButton);
}

QPoint Centre(const QRect& rect) { return rect.center(); }

// Selects the whole page number of the bar by dragging over it.
void SelectNumber(PageNavBar& bar) {
    ASSERT_FALSE(bar.DigitRects().empty());
    const QRect first = bar.DigitRects().front();
    const QRect last = bar.DigitRects().back();
    const QPoint from(first.x() + 1, first.center().y());
    const QPoint to(last.x() + last.width() - 1, last.center().y());
    SendMouse(&bar, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(&bar, QEvent::MouseMove, to, Qt::LeftButton);
    SendMouse(&bar, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

class PageNavBarTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void SetUp() override {
        host_.resize(600, 200);
        bar_ = new PageNavBar(&host_);
        bar_->resize(bar_->GetIdealSize());
        bar_->move(100, 100);
        host_.show();
        bar_->show();
    }

    QWidget host_;
    PageNavBar* bar_ = nullptr;
};

// In a 12-page document, "1" then "1" typed over the selected 5 end on page 11 without a
// jump to page 1 on the way.
TEST_F(PageNavBarTest, ATypedNumberMovesOnlyOnceItStaysPut) {
    bar_->SetPage(4, 12);
    QSignalSpy jumps(bar_, &PageNavBar::GoToPageRequested);
    SelectNumber(*bar_);
    ASSERT_TRUE(bar_->Edit().HasSelection());
    EXPECT_TRUE(bar_->OnPageBoxKeyDown(0x31));
    EXPECT_EQ(bar_->Edit().PageIndex(), 0);
    EXPECT_TRUE(bar_->OnPageBoxKeyDown(0x31));
    EXPECT_EQ(bar_->Edit().PageIndex(), 10);
    EXPECT_TRUE(jumps.isEmpty());
    ASSERT_TRUE(jumps.wait(kJumpTimeoutMs));
    EXPECT_FALSE(bar_->IsJumpPending());
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps.front().front().toInt(), 10);
}

// A number that leaves the document is dropped and nothing jumps; the box still shows the
// page, and an accepted number after it still makes the jump.
TEST_F(PageNavBarTest, AnOutOfRangeNumberChangesNothing) {
    bar_->SetPage(4, 10);
    QSignalSpy jumps(bar_, &PageNavBar::GoToPageRequested);
    const QRect digit = bar_->DigitRects().back();
    Click(bar_, QPoint(digit.x() + digit.width() - 1, digit.center().y()));
    ASSERT_EQ(bar_->Edit().Caret(), 1);
    EXPECT_TRUE(bar_->OnPageBoxKeyDown(0x31));
    EXPECT_EQ(bar_->Edit().PageIndex(), 4);
    EXPECT_EQ(bar_->Edit().Number(), QStringLiteral("5"));
    EXPECT_FALSE(bar_->IsJumpPending());
    EXPECT_TRUE(jumps.isEmpty());

    SelectNumber(*bar_);
    EXPECT_TRUE(bar_->OnPageBoxKeyDown(0x33));
    EXPECT_TRUE(bar_->OnPageBoxKeyDown(0x34));  // "34": dropped, the pending jump to 3 stays
    EXPECT_TRUE(bar_->IsJumpPending());
    ASSERT_TRUE(jumps.wait(kJumpTimeoutMs));
    EXPECT_EQ(jumps.front().front().toInt(), 2);
}

// The arrows do nothing where the document ends; the next arrow on the last page asks for
// that page again; a press and a release on different buttons is no click.
TEST_F(PageNavBarTest, ArrowsAtTheEndsOfTheDocument) {
    QSignalSpy jumps(bar_, &PageNavBar::GoToPageRequested);
    bar_->SetPage(0, 3);
    Click(bar_, Centre(bar_->PartRect(PageNavBar::kFirstPage)));
    Click(bar_, Centre(bar_->PartRect(PageNavBar::kPreviousPage)));
    EXPECT_TRUE(jumps.isEmpty());
    Click(bar_, Centre(bar_->PartRect(PageNavBar::kNextPage)));
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps.takeFirst().front().toInt(), 1);

    bar_->SetPage(2, 3);
    Click(bar_, Centre(bar_->PartRect(PageNavBar::kLastPage)));
    EXPECT_TRUE(jumps.isEmpty());
    Click(bar_, Centre(bar_->PartRect(PageNavBar::kNextPage)));
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps.takeFirst().front().toInt(), 2);

    SendMouse(bar_, QEvent::MouseButtonPress, Centre(bar_->PartRect(PageNavBar::kPreviousPage)), Qt::LeftButton);
    SendMouse(bar_, QEvent::MouseButtonRelease, Centre(bar_->PartRect(PageNavBar::kFirstPage)), Qt::NoButton);
    EXPECT_TRUE(jumps.isEmpty());
}

// The bar keeps its centre when the page text widens.
TEST_F(PageNavBarTest, TheBarGrowsAboutItsCentre) {
    bar_->SetPage(0, 9);
    const int centre = bar_->geometry().center().x();
    const int width = bar_->width();
    bar_->SetPage(0, 1200);
    EXPECT_GT(bar_->width(), width);
    EXPECT_NEAR(bar_->geometry().center().x(), centre, 1);
    EXPECT_EQ(bar_->size(), bar_->GetIdealSize());
}

// Up to two digits a side the badge keeps its size; beyond, it grows to the left.
TEST_F(PageNavBarTest, TheBadgeKeepsItsRightEdge) {
    auto* badge = new PageNumberBadge(&host_);
    badge->SetPage(0, 3);
    badge->setGeometry(QRect(QPoint(300, 10), badge->MeasureText()));
    const QRect small = badge->geometry();
    badge->SetPage(8, 99);
    EXPECT_EQ(badge->geometry(), small);
    badge->SetPage(8, 1234);
    EXPECT_GT(badge->width(), small.width());
    EXPECT_EQ(badge->geometry().right(), small.right());
}

class PageNavInViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void Open(const QString& path) {
        document_ = view_test::OpenDocument(path, services_);
        ASSERT_TRUE(document_);
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        view_->resize(800, 600);
        view_->show();
        view_->OnInitialUpdate();
    }

    void TearDown() override {
        view_.reset();
        document_.reset();
    }

    view_test::QuietServices services_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
};

// The badge shows at first; its icon brings the bar, whose arrows and typed numbers move the
// view; "51" in a 10-page document is refused; the strip folds the bar back into the badge.
TEST_F(PageNavInViewTest, TheBarMovesTheViewAndRefusesPagesItDoesNotHave) {
    PELCARO_REQUIRE_CORPUS();
    Open(DocumentOfPages(10));
    PageNavBar* bar = view_->NavBar();
    PageNumberBadge* badge = view_->Badge();
    ASSERT_TRUE(bar && badge);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(badge->PageCount(), 10);
    EXPECT_EQ(badge->geometry().right(), view_->width() - 12 - 1);
    EXPECT_EQ(badge->geometry().bottom(), view_->height() - 12 - 1);

    Click(badge, Centre(badge->IconPart()));
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(badge->isVisible());

    Click(bar, Centre(bar->PartRect(PageNavBar::kLastPage)));
    EXPECT_EQ(view_->CurrentPage(), 9);
    Click(bar, Centre(bar->PartRect(PageNavBar::kPreviousPage)));
    EXPECT_EQ(view_->CurrentPage(), 8);
    Click(bar, Centre(bar->PartRect(PageNavBar::kFirstPage)));
    EXPECT_EQ(view_->CurrentPage(), 0);
    EXPECT_EQ(badge->PageIndex(), 0);

    // Page 5, then a 1 typed after its number through the view's keys: 51 is no page.
    view_->GoToPage(4, 1);
    EXPECT_EQ(bar->Edit().Number(), QStringLiteral("5"));
    const QRect digit = bar->DigitRects().back();
    Click(bar, QPoint(digit.x() + digit.width() - 1, digit.center().y()));
    QTest::keyClick(view_.get(), Qt::Key_1);
    EXPECT_EQ(bar->Edit().Number(), QStringLiteral("5"));
    EXPECT_FALSE(bar->IsJumpPending());
    EXPECT_EQ(view_->CurrentPage(), 4);

    // The 5 selected and replaced by 1: the box shows it at once, the view follows.
    SelectNumber(*bar);
    QTest::keyClick(view_.get(), Qt::Key_1);
    EXPECT_EQ(bar->Edit().Number(), QStringLiteral("1"));
    EXPECT_EQ(view_->CurrentPage(), 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view_->CurrentPage() == 0; }, 5000));

    // A click on the pages ends the edit: digits go to the view again.
    Click(view_.get(), QPoint(view_->width() / 2, view_->height() / 2));
    EXPECT_FALSE(bar->Edit().IsEditing());
    EXPECT_FALSE(bar->OnPageBoxKeyDown(0x31));

    Click(bar, Centre(bar->PartRect(PageNavBar::kShrinkStrip)));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(badge->isVisible());
}

}  // namespace
