/*
 * Checks how a stored page range, with ends counted from 0 and -1 for an open end, becomes the
 * choice a panel shows in pages counted from 1, and how it is turned back. The first tests call
 * the conversion, subset and placement functions directly. The others open a PageRangeDialog on a
 * page count and a stored range and work its own widgets. Where closing matters, Run enters the
 * modal loop, acts on the shown panel, closes it and returns the result, and the test then reads
 * the chosen range from the same dialog.
 */
#include <QPushButton>
#include <QTest>

#include <memory>

#include "../dialogs/dialog_fixture.h"
#include "pages/PageRangeDialog.h"
#include "pages/PagerangeChoice.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/ImageButton.h"

namespace {

// These values also serve as rows of the subset selector: the dialog tests pass them to SetCurSel
// and compare them with GetCurSel.
constexpr int kAll = PagerangeChoice::kAllInRange;
constexpr int kEven = PagerangeChoice::kEvenOnly;
constexpr int kOdd = PagerangeChoice::kOddOnly;

// How a page mark's stored range opens, on 10 pages with "Even pages only" chosen before.
TEST(PagerangeChoiceTest, StoredRangesOpenAsTheseChoices) {
    // Stored ends count from 0, so {4, -1} opens as pages 5 to 10. Both flags set mean every page;
    // neither set takes over the subset chosen before, as in the first row. {0, -1} covers the
    // document and opens as all pages, just as {-1, -1} does.
    const struct {
        StoredPageRange stored;
        PagerangeChoice opens;
    } cases[] = {
        {{-1, -1, false, false}, {true, kEven, 1, 10}},
        {{4, -1, true, true}, {false, kAll, 5, 10}},
        {{0, -1, false, true}, {true, kEven, 1, 10}},
        // Page 1 alone is a range of one page, not the whole document.
        {{0, 0, true, false}, {false, kOdd, 1, 1}},
        {{-1, 0, false, true}, {false, kEven, 1, 1}},
        {{-1, 3, true, true}, {false, kAll, 1, 4}},
        {{2, 5, true, false}, {false, kOdd, 3, 6}},
        // A first page past the document counts as the first page, a last page as the last.
        {{12, 14, true, true}, {false, kAll, 1, 10}},
        {{7, 30, true, true}, {false, kAll, 8, 10}},
    };
    for (const auto& c : cases) {
        const PagerangeChoice opened = ChoiceFromStoredRange(c.stored, 10, kEven);
        EXPECT_EQ(opened, c.opens) << c.stored.first << ".." << c.stored.last << " odd " << c.stored.odd << " even "
                                   << c.stored.even << " opens " << opened.allPages << " " << opened.subset << " "
                                   << opened.firstPage << ".." << opened.lastPage;
    }
}

TEST(PagerangeChoiceTest, ARangeWithinTheDocumentComesBackAsItWasStored) {
    // Each range here has at least one flag set, so the earlier subset passed as kAll does not
    // show in the result. {0, -1} could not come back: it opens as the same choice as {-1, -1},
    // and the choice does not remember which of the two it was.
    for (const StoredPageRange stored :
         {StoredPageRange{0, 0, true, false}, StoredPageRange{0, 0, true, true}, StoredPageRange{3, 3, false, true},
          StoredPageRange{2, 8, true, false}, StoredPageRange{-1, -1, true, true}, StoredPageRange{9, 9, true, true}})
        EXPECT_EQ(StoredRangeOfChoice(ChoiceFromStoredRange(stored, 10, kAll)), stored)
            << stored.first << ".." << stored.last << " odd " << stored.odd << " even " << stored.even;
}

TEST(PagerangeChoiceTest, ASinglePageTakesOnlyTheSubsetOfItsNumber) {
    // A subset fits when the run holds at least one page of its kind. Two neighbouring pages
    // always hold both kinds, so a refusal needs a run of one page: even fails on 3..3 but takes
    // page 4 from 3..4.
    const struct {
        int subset, first, last;
        bool fits;
    } cases[] = {
        {kAll, 3, 3, true},   {kEven, 3, 3, false}, {kOdd, 3, 3, true},  {kEven, 4, 4, true}, {kOdd, 4, 4, false},
        {kEven, 1, 1, false}, {kOdd, 1, 1, true},   {kEven, 3, 4, true}, {kOdd, 2, 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubsetFitsRange(c.subset, c.first, c.last), c.fits) << c.subset << " " << c.first << ".." << c.last;
}

TEST(PagerangeChoiceTest, ThePanelOpensAgainstItsAnchorAndStaysOnTheScreen) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize size(250, 180);
    // Above, the panel's top is 500 - 180 = 320; below, it is 500 + 30 = 530. At the anchor of 900
    // the panel would end at 930 + 180 = 1110, past 1000, so it goes to 900 - 180 - 2 = 718. In
    // the last row 1500 + 250 passes the right edge, and the left moves to 1600 - 250 = 1350.
    const struct {
        QRect anchor;
        bool above;
        QPoint at;
    } cases[] = {
        {QRect(300, 500, 80, 30), true, QPoint(300, 320)},
        {QRect(300, 500, 80, 30), false, QPoint(300, 530)},
        // No room above: below the anchor.
        {QRect(300, 100, 80, 30), true, QPoint(300, 130)},
        // No room below: above the anchor, two pixels off.
        {QRect(300, 900, 80, 30), false, QPoint(300, 718)},
        {QRect(1500, 500, 80, 30), true, QPoint(1350, 320)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageRangeDialog::Placement(c.anchor, size, c.above, screen), c.at) << c.anchor.y() << " " << c.above;
}

// Opens pickers and runs them modally. The helpers are static and keep no state, so a test may
// open several pickers in a row.
class PagerangeDlgTest : public ThemedDialogTest {
protected:
    static std::unique_ptr<PageRangeDialog> Open(int pageCount, StoredPageRange stored) {
        auto picker = std::make_unique<PageRangeDialog>();
        // The page count goes in before the range, because an open end such as {4, -1} is shown as
        // the document's last page.
        picker->SetPageCount(pageCount);
        picker->SetRange(stored.first, stored.last, stored.odd, stored.even);
        return picker;
    }
    // Runs the picker, lets `act` use it, then `close` it (Escape, Enter or a click
    // outside); its result and the problem it showed at the end.
    static std::pair<int, QString> Run(PageRangeDialog& picker, const std::function<void(PageRangeDialog*)>& act,
                                       const std::function<void(PageRangeDialog*)>& close) {
        QString problem;
        // Arranged before exec, which blocks until the panel closes; the callback runs inside that
        // modal loop.
        WhenModal<PageRangeDialog>([&](PageRangeDialog* shown) {
            act(shown);
            close(shown);
            problem = shown->ProblemText();
            // A refused close leaves the panel up, and exec would then never return. The test ends
            // it with -1, which is neither Rejected (0) nor Accepted (1), so a result of -1 tells
            // callers that the panel had stayed open.
            if (shown->isVisible())
                shown->done(-1);
        });
        const int result = picker.exec();
        return {result, problem};
    }
    static void PressEscape(PageRangeDialog* shown) { QTest::keyClick(shown, Qt::Key_Escape); }
    static void ClickOutside(PageRangeDialog* shown) {
        // The point is in the panel's own coordinates, 20 pixels left of it and 20 below its
        // bottom edge. The panel receives the click, but it lands on none of its controls.
        QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(-20, shown->height() + 20));
    }
};

TEST_P(PagerangeDlgTest, OpensAsTheStoredRangeSays) {
    const struct {
        StoredPageRange stored;
        int row;
        const char* first;
        const char* last;
        int subset;
    } cases[] = {
        {{-1, -1, false, false}, PageRangeDialog::kAllPagesRow, "1", "10", kAll},
        {{4, -1, true, true}, PageRangeDialog::kCustomizeRow, "5", "10", kAll},
        {{0, 0, true, false}, PageRangeDialog::kCustomizeRow, "1", "1", kOdd},
        {{3, 5, false, true}, PageRangeDialog::kCustomizeRow, "4", "6", kEven},
    };
    for (const auto& c : cases) {
        auto picker = Open(10, c.stored);
        // Names the stored range in failure messages, so a failing row of the table can be told
        // from the others.
        const std::string row = std::to_string(c.stored.first) + ".." + std::to_string(c.stored.last);
        EXPECT_EQ(picker->RangeSelector()->GetCurSel(), c.row) << row;
        EXPECT_EQ(picker->FirstPageEdit()->text(), QString::fromUtf8(c.first)) << row;
        EXPECT_EQ(picker->LastPageEdit()->text(), QString::fromUtf8(c.last)) << row;
        EXPECT_EQ(picker->SubsetSelector()->GetCurSel(), c.subset) << row;
        // The page fields and step buttons work only on the customize row. With all pages chosen
        // they still show 1 and 10, but disabled.
        const bool custom = c.row == PageRangeDialog::kCustomizeRow;
        EXPECT_EQ(picker->FirstPageEdit()->isEnabled(), custom) << row;
        EXPECT_EQ(picker->StepButton(PageRangeDialog::kLastPageDownId)->isEnabled(), custom) << row;
    }
}

TEST_P(PagerangeDlgTest, EscapeGivesBackExactlyWhatSetRangeGot) {
    for (const StoredPageRange stored : {StoredPageRange{0, 0, true, false}, StoredPageRange{-1, -1, true, true},
                                         StoredPageRange{2, 6, false, true}}) {
        auto picker = Open(10, stored);
        const auto [result, problem] = Run(
            *picker,
            [](PageRangeDialog* shown) {
                // Touches each setting and finally switches the row back, so Escape has a good
                // deal to undo. The last page is typed before the first: for the stored range {0,
                // 0} the last page is 1, and a 4 typed first would be cut down to it.
                shown->RangeSelector()->SetCurSel(PageRangeDialog::kCustomizeRow);
                shown->LastPageEdit()->setText(QStringLiteral("9"));
                shown->FirstPageEdit()->setText(QStringLiteral("4"));
                shown->SubsetSelector()->SetCurSel(kOdd);
                shown->RangeSelector()->SetCurSel(PageRangeDialog::kAllPagesRow);
            },
            PressEscape);
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(picker->ChosenRange(), stored)
            << stored.first << ".." << stored.last << " odd " << stored.odd << " even " << stored.even;
    }
}

TEST_P(PagerangeDlgTest, AClickOutsideAnswersOkWithTheChoice) {
    auto picker = Open(10, {-1, -1, true, true});
    const auto [result, problem] = Run(
        *picker,
        [](PageRangeDialog* shown) {
            shown->RangeSelector()->SetCurSel(PageRangeDialog::kCustomizeRow);
            shown->LastPageEdit()->setText(QStringLiteral("8"));
            shown->FirstPageEdit()->setText(QStringLiteral("3"));
            shown->SubsetSelector()->SetCurSel(kEven);
        },
        ClickOutside);
    EXPECT_EQ(result, QDialog::Accepted) << problem.toStdString();
    // Pages 3 to 8 are stored as 2 to 7, since stored ends count from 0. The accessors below keep
    // the numbers the user typed.
    EXPECT_EQ(picker->ChosenRange(), (StoredPageRange{2, 7, false, true}));
    EXPECT_FALSE(picker->AllPages());
    EXPECT_EQ(picker->FirstPage(), 3);
    EXPECT_EQ(picker->LastPage(), 8);
}

// A subset that leaves no page of the run falls back to every page of it, and says why.
TEST_P(PagerangeDlgTest, ASubsetWithoutPagesFallsBackToTheWholeRun) {
    const struct {
        const char* first;
        const char* last;
        int subset;
        const char* problem;  // a part of it; empty when the subset is taken
    } cases[] = {
        {"3", "3", kEven, "Page 3 alone has no even page"},
        {"4", "4", kOdd, "Page 4 alone has no odd page"},
        {"4", "4", kEven, ""},
        {"3", "4", kEven, ""},
    };
    for (const auto& c : cases) {
        const std::string row = std::string(c.first) + ".." + c.last + " subset " + std::to_string(c.subset);
        auto picker = Open(10, {-1, -1, true, true});
        // An empty problem in the table marks a subset that must be accepted.
        const bool refused = *c.problem != '\0';
        const auto [result, problem] = Run(
            *picker,
            [&](PageRangeDialog* shown) {
                shown->RangeSelector()->SetCurSel(PageRangeDialog::kCustomizeRow);
                // The run is typed before the subset is chosen, because the subset is checked
                // against the run as it stands. Against the opening run of 1 to 10 either subset
                // would fit and nothing would be refused.
                shown->FirstPageEdit()->setText(QString::fromUtf8(c.first));
                shown->LastPageEdit()->setText(QString::fromUtf8(c.last));
                shown->SubsetSelector()->SetCurSel(c.subset);
                EXPECT_EQ(shown->SubsetSelector()->GetCurSel(), refused ? kAll : c.subset) << row;
                // When no problem is expected this check passes whatever the text is; the isEmpty
                // check after it is the one that decides those rows.
                EXPECT_TRUE(shown->ProblemText().contains(QString::fromUtf8(c.problem)))
                    << row << ": " << shown->ProblemText().toStdString();
                EXPECT_EQ(shown->ProblemText().isEmpty(), !refused) << row;
            },
            ClickOutside);
        EXPECT_EQ(result, QDialog::Accepted) << row;
        EXPECT_EQ(picker->Subset(), refused ? kAll : c.subset) << row;
    }
}

TEST_P(PagerangeDlgTest, ARunOutsideTheDocumentKeepsThePanelOpenAndSaysWhy) {
    // The last page is past the end, missing, or before the first page. Each gets the same message
    // about the allowed pages.
    for (const auto& [first, last] : {std::pair{"3", "25"}, std::pair{"3", ""}, std::pair{"3", "2"}}) {
        const std::string row = std::string(first) + ".." + last;
        auto picker = Open(10, {-1, -1, true, true});
        const auto [result, problem] = Run(
            *picker,
            [&](PageRangeDialog* shown) {
                shown->RangeSelector()->SetCurSel(PageRangeDialog::kCustomizeRow);
                shown->FirstPageEdit()->setText(QString::fromUtf8(first));
                // Unlike a first page, a typed last page is not corrected on the spot: the 2 below
                // the first page 3 stays in the field and is refused when the panel is asked to
                // close.
                shown->LastPageEdit()->setText(QString::fromUtf8(last));
            },
            ClickOutside);
        EXPECT_EQ(result, -1) << row << ": the panel stayed open";
        EXPECT_TRUE(problem.contains(QStringLiteral("from 1 to 10"))) << row << ": " << problem.toStdString();
    }
}

TEST_P(PagerangeDlgTest, OnAOnePageDocumentOnlyOddPagesAreTaken) {
    auto picker = Open(1, {-1, -1, true, true});
    // Page 1 is odd, so even pages can never fit and the selector falls back to all pages at once,
    // even though the panel is not shown yet.
    picker->SubsetSelector()->SetCurSel(kEven);
    EXPECT_EQ(picker->SubsetSelector()->GetCurSel(), kAll);
    picker->SubsetSelector()->SetCurSel(kOdd);
    EXPECT_EQ(picker->SubsetSelector()->GetCurSel(), kOdd);
    const auto [result, problem] = Run(
        *picker, [](PageRangeDialog*) {}, [](PageRangeDialog* shown) { QTest::keyClick(shown, Qt::Key_Return); });
    EXPECT_EQ(result, QDialog::Accepted);
    // The run was never customized, so both ends stay -1 and only the odd flag records the choice.
    EXPECT_EQ(picker->ChosenRange(), (StoredPageRange{-1, -1, true, false}));
}

TEST_P(PagerangeDlgTest, StepButtonsKeepTheRunInsideTheDocument) {
    // Opens on pages 5 to 7. Each run of clicks is longer than the room left, so it has to hit its
    // limit: five steps up from 5 stop at 7, and nine steps down from 7 stop at 1.
    auto picker = Open(10, {4, 6, true, true});
    auto click = [&](int id, int times) {
        for (int i = 0; i < times; ++i)
            picker->StepButton(id)->click();
    };
    click(PageRangeDialog::kFirstPageUpId, 5);
    EXPECT_EQ(picker->FirstPageEdit()->text(), QStringLiteral("7")) << "the first page stops at the last";
    click(PageRangeDialog::kLastPageDownId, 3);
    EXPECT_EQ(picker->LastPageEdit()->text(), QStringLiteral("7")) << "the last page stops at the first";
    click(PageRangeDialog::kLastPageUpId, 9);
    EXPECT_EQ(picker->LastPageEdit()->text(), QStringLiteral("10")) << "the last page stops at the page count";
    click(PageRangeDialog::kFirstPageDownId, 9);
    EXPECT_EQ(picker->FirstPageEdit()->text(), QStringLiteral("1"));

    // With even pages only, a step onto a single odd page is undone.
    auto even = Open(10, {3, 4, false, true});
    even->StepButton(PageRangeDialog::kFirstPageUpId)->click();
    EXPECT_EQ(even->FirstPageEdit()->text(), QStringLiteral("4")) << "page 5 alone has no even page";
    EXPECT_TRUE(even->ProblemText().contains(QStringLiteral("Page 5")));
    EXPECT_EQ(even->SubsetSelector()->GetCurSel(), kEven);
}

TEST_P(PagerangeDlgTest, ATypedFirstPageStaysWithinOneAndTheLastPage) {
    // Opens on pages 2 to 6, so a typed 9 becomes 6 and a 0 becomes 1. An empty field is left
    // empty, which lets the user clear it before typing another number.
    auto picker = Open(10, {1, 5, true, true});
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"4", "4"}, {"9", "6"}, {"0", "1"}, {"", ""}};
    for (const auto& c : cases) {
        picker->FirstPageEdit()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(picker->FirstPageEdit()->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

// The way a page-design dialog opens the picker: from a button of its own, the panel above
// the button; a click outside it hands the choice back.
TEST_P(PagerangeDlgTest, OpensAboveTheButtonThatAsksForIt) {
    QWidget owner;
    owner.setGeometry(100, 300, 400, 200);
    auto* button = new QPushButton(QStringLiteral("Page Range..."), &owner);
    button->setGeometry(40, 100, 140, 30);
    StoredPageRange kept{0, 0, true, true};
    QRect shownAt;
    // The whole modal run happens inside this handler, so the captured variables hold the outcome
    // once the click that triggers it returns.
    QObject::connect(button, &QPushButton::clicked, [&] {
        PageRangeDialog picker;
        picker.SetPageCount(12);
        picker.SetRange(kept.first, kept.last, kept.odd, kept.even);
        // The anchor is given in screen coordinates, because the panel is placed on the screen and
        // not inside the owner.
        picker.SetAnchorRect(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
        WhenModal<PageRangeDialog>([&](PageRangeDialog* shown) {
            shownAt = shown->frameGeometry();
            shown->LastPageEdit()->setText(QStringLiteral("5"));
            ClickOutside(shown);
        });
        if (picker.DoModal() == QDialog::Accepted)
            kept = picker.ChosenRange();
    });
    owner.show();
    // The button's place on the screen is settled only once the window is up, and both the anchor
    // and the expected rectangle are taken from it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QTest::mouseClick(button, Qt::LeftButton);
    const QRect buttonOnScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    // QRect::bottom() is the last row inside the rectangle, so bottom() + 1 equal to the button's
    // top means the panel touches the button with no gap.
    EXPECT_EQ(shownAt.bottom() + 1, buttonOnScreen.top());
    EXPECT_EQ(shownAt.left(), buttonOnScreen.left());
    EXPECT_EQ(kept, (StoredPageRange{0, 4, true, true})) << "pages 1 to 5";
}

// testing::Bool() runs each dialog test twice, with the parameter false and then true.
INSTANTIATE_TEST_SUITE_P(Modes, PagerangeDlgTest, testing::Bool(), ModeName);

}  // namespace
