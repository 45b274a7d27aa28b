/*
 * Drives the page dialogs as a user would and checks what they hand back: typed ranges, amounts,
 * insert positions and replacement runs. The range check is first tested alone with a table, then
 * through the dialogs that take a range. A dialog test passes its actions to WhenModal, calls
 * exec, and reads the result afterwards; a refused OK leaves the dialog open, so the actions must
 * then reject it or exec would not return. Pages are typed from 1 and handed to and from the
 * dialogs' own methods from 0.
 */
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <memory>

#include "../dialogs/dialog_fixture.h"
#include "pages/ExtractPageRangeDialog.h"
#include "pages/InsertBlankPagesDialog.h"
#include "pages/InsertFilesDialog.h"
#include "pages/ReplacePagesDialog.h"
#include "pages/PageRangeCheck.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

// Every answer the range check gives, on a document of 8 pages: the text handed on, or the
// words that tell the user what is wrong.
TEST(PageRangeCheckTest, TableOfTypedRanges) {
    // What is wrong decides the message: a page 0, a reversed run, a page past the end or
    // something that is no number. The 20-digit number is reported as past the last page, so it
    // must not wrap round or fail as text. Accepted text comes back tidied: spaces and empty parts
    // go, as in "1,,2" to "1,2", and a run of one page shrinks, as in "5-5" to "5".
    const struct {
        const char* typed;
        const char* text;     // the checked text; empty when refused
        const char* problem;  // a part of the message when refused
    } cases[] = {
        {"", "", "valid page range"},
        {" , ,", "", "valid page range"},
        {"0", "", "start at 1"},
        {"0-3", "", "start at 1"},
        {"3-1", "", "comes after the last"},
        {"7-10", "", "the last page, page 8"},
        {"9", "", "the last page, page 8"},
        {"99999999999999999999", "", "the last page, page 8"},
        {"a", "", "is not a page number"},
        {"1-", "", "is not a page number"},
        {"-1", "", "is not a page number"},
        {"2-3-4", "", "is not a page number"},
        {"1,,2", "1,2", ""},
        {"1,3,5,7-8", "1,3,5,7-8", ""},
        {" 2 - 4 , 6,", "2-4,6", ""},
        {"8", "8", ""},
        {"5-5", "5", ""},
    };
    for (const auto& c : cases) {
        const PageRangeVerdict verdict = CheckPageRangeText(QString::fromUtf8(c.typed), 8);
        EXPECT_EQ(verdict.text, QString::fromUtf8(c.text)) << c.typed;
        // A verdict is ok exactly when the row expects no message.
        EXPECT_EQ(verdict.ok(), *c.problem == '\0') << c.typed;
        EXPECT_TRUE(verdict.problem.contains(QString::fromUtf8(c.problem)))
            << c.typed << ": " << verdict.problem.toStdString();
    }
    // The same text was refused above for 8 pages, so the limit comes from the page count passed
    // in.
    EXPECT_TRUE(CheckPageRangeText(QStringLiteral("7-10"), 10).ok());
    EXPECT_FALSE(CheckPageRangeText(QStringLiteral("1"), 0).ok()) << "a document without pages has no page 1";
}

class ExtractDialogTest : public ThemedDialogTest {};

TEST_P(ExtractDialogTest, OkHandsBackACheckedRangeAndTheSubset) {
    ExtractPageRangeDialog dialog;
    // The index 2 is shown as page 3, since users count from 1.
    dialog.SetCurrentPage(2);
    dialog.SetPageCount(12);
    EXPECT_EQ(dialog.RangeEdit()->text(), QStringLiteral("3")) << "the current page, no separator after it";
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text() == QStringLiteral("of 12");
    })) << "the page count beside the range";

    // The actions are registered before exec, because exec doesn't return until the dialog closes.
    WhenModal<ExtractPageRangeDialog>([](ExtractPageRangeDialog* shown) {
        // The space after the second comma is deliberate input: RangeText must return the checked
        // form without it. All pages named lie within the 12 set above.
        shown->RangeEdit()->setText(QStringLiteral("1,3, 5,7-10"));
        shown->SubsetSelector()->SetCurSel(1);
        shown->OkButton()->click();
    });
    // Stops here if OK was refused, since the range and subset mean something only for an accepted
    // dialog.
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.RangeText(), QStringLiteral("1,3,5,7-10"));
    EXPECT_EQ(dialog.Subset(), 1) << "odd pages only";
}

TEST_P(ExtractDialogTest, AWrongRangeIsSaidInTheDialogWhichStaysOpen) {
    // A new dialog is built for each text, so no message or range is left over from the one
    // before.
    for (const char* typed : {"", "0", "3-1", "7-10", "a"}) {
        ExtractPageRangeDialog dialog;
        // The comma at the end of the prepared range is dropped when it is shown. SetCurrentPage
        // comes later and still must not replace the range.
        dialog.SetInitialRange(QStringLiteral("2-3,"));
        dialog.SetCurrentPage(0);
        dialog.SetPageCount(8);
        EXPECT_EQ(dialog.RangeEdit()->text(), QStringLiteral("2-3")) << "the prepared range wins over the page";
        bool stayedOpen = false;
        QString problem;
        WhenModal<ExtractPageRangeDialog>([&](ExtractPageRangeDialog* shown) {
            shown->RangeEdit()->setText(QString::fromUtf8(typed));
            shown->OkButton()->click();
            // Whether the dialog is still open, and what it complains of, can only be seen while
            // it runs, so both are noted before reject ends it.
            stayedOpen = shown->isVisible();
            problem = shown->ProblemText();
            shown->reject();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << typed;
        EXPECT_TRUE(stayedOpen) << typed;
        EXPECT_FALSE(problem.isEmpty()) << typed;
        // The refused text must not leak out through RangeText after the dialog is gone.
        EXPECT_TRUE(dialog.RangeText().isEmpty()) << typed;
    }
}

// Runs the suite for both values of the flag. Tests written with TEST_P run only for suites that
// are instantiated, so a new fixture class needs a line like this of its own.
INSTANTIATE_TEST_SUITE_P(Modes, ExtractDialogTest, testing::Bool(), ModeName);

class BlankPagesDialogTest : public ThemedDialogTest {};

TEST_P(BlankPagesDialogTest, AmountsWithinTheLimitPassOthersAreRefused) {
    // The accepted amounts are 1 to 1000, with 1000 and 1001 on either side of the upper limit.
    // The last row doesn't fit in a 32-bit int and must be refused, not wrapped to some smaller
    // number.
    const struct {
        const char* typed;
        int amount;  // 0: refused
    } cases[] = {{"1", 1}, {"250", 250}, {"1000", 1000}, {"1001", 0}, {"0", 0}, {"", 0}, {"99999999999", 0}};
    for (const auto& c : cases) {
        InsertBlankPagesDialog dialog;
        EXPECT_EQ(dialog.AmountEdit()->GetIntValue(), 1);
        QString problem;
        WhenModal<InsertBlankPagesDialog>([&](InsertBlankPagesDialog* shown) {
            shown->AmountEdit()->SetText(QString::fromUtf8(c.typed));
            shown->OkButton()->click();
            problem = shown->ProblemText();
            // An accepted OK has already closed the dialog. Calling reject regardless would risk
            // turning that answer into a refusal.
            if (shown->isVisible())
                shown->reject();
        });
        const int result = dialog.exec();
        if (c.amount > 0) {
            EXPECT_EQ(result, QDialog::Accepted) << c.typed;
            EXPECT_EQ(dialog.PageAmount(), c.amount) << c.typed;
        } else {
            EXPECT_EQ(result, QDialog::Rejected) << c.typed;
            EXPECT_TRUE(problem.contains(QStringLiteral("1000"))) << c.typed << ": the limit is said";
        }
    }
}

// The buttons stop at 1 and at 1000, while between them a click moves by one, as from 250 to 251.
// This differs from typed amounts, which are refused when out of range.
TEST_P(BlankPagesDialogTest, StepButtonsStayWithinTheLimits) {
    InsertBlankPagesDialog dialog;
    dialog.resize(dialog.size());
    dialog.show();
    SpinEdit* edit = dialog.AmountEdit();
    // The button areas are asked from the edit itself, so the clicks still land if its layout
    // changes.
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->DownButtonRect().center());
    EXPECT_EQ(edit->GetIntValue(), 1) << "down at 1 keeps 1";
    edit->SetIntValue(250);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->UpButtonRect().center());
    EXPECT_EQ(edit->GetIntValue(), 251);
    edit->SetIntValue(1000);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->UpButtonRect().center());
    EXPECT_EQ(edit->GetIntValue(), 1000);
}

TEST_P(BlankPagesDialogTest, EnterRefusesATypedAmountPastTheLimitInsteadOfCappingIt) {
    InsertBlankPagesDialog dialog;
    QString problem;
    WhenModal<InsertBlankPagesDialog>([&](InsertBlankPagesDialog* shown) {
        SpinEdit* edit = shown->AmountEdit();
        // The field opens with 1 in it. End and Backspace remove that digit, otherwise the typed
        // text would read 12000.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QStringLiteral("2000"));
        // Return is sent to the edit and not to the OK button, so the amount has to be checked on
        // this path as well. If the edit capped it to 1000 first, the dialog would accept a number
        // the user never typed.
        QTest::keyClick(edit, Qt::Key_Return);
        problem = shown->ProblemText();
        shown->reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected) << "2000 pages are not inserted as 1000";
    EXPECT_TRUE(problem.contains(QStringLiteral("1000")));
}

INSTANTIATE_TEST_SUITE_P(Modes, BlankPagesDialogTest, testing::Bool(), ModeName);

class InsertFilesDialogTest : public ThemedDialogTest {
protected:
    // Opens the dialog for a 3-page file and a 20-page document with the first selected page
    // at `position`, lets `choose` set it up, presses OK; the dialog's answer.
    struct Answer {
        // The -1 values are no valid position or subset, so an answer that was never filled in
        // can't pass for a real one.
        int result = 0;
        int position = -1;
        bool all = false;
        QString range;
        int subset = -1;
        QString problem;
    };
    // The position is the index of the first selected page, or -1 for none. The file's 3 pages and
    // the document's 20 differ, so a check against the wrong one of the two is noticed.
    static Answer Run(int position, const std::function<void(InsertFilesDialog*)>& choose) {
        InsertFilesDialog dialog;
        dialog.SetFilePath(QStringLiteral("/tmp/folder/source.pdf"));
        dialog.SetFilePageCount(3);
        dialog.SetDocumentPageCount(20);
        dialog.SetInsertPosition(position);
        Answer answer;
        WhenModal<InsertFilesDialog>([&](InsertFilesDialog* shown) {
            choose(shown);
            shown->OkButton()->click();
            // The message is taken while the dialog is still there, before a refused one is
            // rejected. The other answers are read once exec has returned.
            answer.problem = shown->ProblemText();
            if (shown->isVisible())
                shown->reject();
        });
        answer.result = dialog.exec();
        answer.position = dialog.InsertPosition();
        answer.all = dialog.AllPages();
        answer.range = dialog.RangeText();
        answer.subset = dialog.Subset();
        return answer;
    }
};

TEST_P(InsertFilesDialogTest, WhereThePagesGo) {
    // The answer is an index from 0 to 20, the place where the first new page goes. After page
    // index 4 means 5, before it means 4. With nothing selected the first page is taken, giving 0
    // or 1. Page "20" with after gives 20, the end of the document. For the last-page choice both
    // locations are expected to give 20.
    const struct {
        int selected;      // the first selected page, -1 none
        int radio;         // 0 first page, 1 last page, 2 page number; -1 as opened
        const char* page;  // the page number typed, nullptr as opened
        int location;      // before or after
        int position;      // the answer
    } cases[] = {
        {4, -1, nullptr, InsertFilesDialog::kLocationAfter, 5},
        {4, -1, nullptr, InsertFilesDialog::kLocationBefore, 4},
        {-1, -1, nullptr, InsertFilesDialog::kLocationBefore, 0},
        {-1, -1, nullptr, InsertFilesDialog::kLocationAfter, 1},
        {0, 2, "1", InsertFilesDialog::kLocationBefore, 0},
        {0, 2, "20", InsertFilesDialog::kLocationAfter, 20},
        {0, 1, nullptr, InsertFilesDialog::kLocationBefore, 20},
        {0, 1, nullptr, InsertFilesDialog::kLocationAfter, 20},
    };
    for (const auto& c : cases) {
        const Answer answer = Run(c.selected, [&](InsertFilesDialog* shown) {
            // The order of this array must match the numbers in the radio column, since c.radio
            // indexes it. A value of -1 leaves the dialog's own choice in place.
            RadioButton* radios[] = {shown->FirstPageRadio(), shown->LastPageRadio(), shown->PageRadio()};
            if (c.radio >= 0)
                radios[c.radio]->click();
            if (c.page)
                shown->PageEdit()->setText(QString::fromUtf8(c.page));
            shown->LocationSelector()->SetCurSel(c.location);
        });
        EXPECT_EQ(answer.result, QDialog::Accepted) << c.selected << " " << c.radio;
        EXPECT_EQ(answer.position, c.position) << c.selected << " " << c.radio << " " << (c.page ? c.page : "");
        EXPECT_TRUE(answer.all);
    }
}

TEST_P(InsertFilesDialogTest, RangeAndPageNumberAreCheckedAgainstTheirDocuments) {
    // Pages 1 to 3 are the whole source file, so this range just fits.
    const Answer good = Run(0, [](InsertFilesDialog* shown) {
        shown->RangeRadio()->click();
        shown->RangeEdit()->setText(QStringLiteral("1-3"));
        shown->SubsetSelector()->SetCurSel(2);
    });
    EXPECT_EQ(good.result, QDialog::Accepted);
    EXPECT_FALSE(good.all);
    EXPECT_EQ(good.range, QStringLiteral("1-3"));
    EXPECT_EQ(good.subset, 2) << "even pages only";

    // "2-4" would fit the 20-page document but not the 3-page file, which shows which of them the
    // range is held against. In "1,,9" the empty part is tolerated, and it is the 9 that is
    // refused.
    for (const char* typed : {"", "0", "3-1", "2-4", "a", "1,,9"}) {
        const Answer refused = Run(0, [&](InsertFilesDialog* shown) {
            shown->RangeRadio()->click();
            shown->RangeEdit()->setText(QString::fromUtf8(typed));
        });
        EXPECT_EQ(refused.result, QDialog::Rejected) << typed << ": the file has 3 pages";
        EXPECT_FALSE(refused.problem.isEmpty()) << typed;
    }
    // Here the limit is the document, and 0 and 21 lie just outside it. The page radio is not
    // clicked, so the page number must already be the choice in force when a page is selected.
    for (const char* typed : {"", "0", "21"}) {
        const Answer refused =
            Run(0, [&](InsertFilesDialog* shown) { shown->PageEdit()->setText(QString::fromUtf8(typed)); });
        EXPECT_EQ(refused.result, QDialog::Rejected) << typed << ": the document has 20 pages";
        EXPECT_TRUE(refused.problem.contains(QStringLiteral("20"))) << typed;
    }
}

TEST_P(InsertFilesDialogTest, BackToAllEmptiesTheRange) {
    const Answer answer = Run(0, [](InsertFilesDialog* shown) {
        shown->RangeRadio()->click();
        EXPECT_TRUE(shown->RangeEdit()->isEnabled());
        // This range could not pass for a 3-page file. OK succeeds only if going back to all pages
        // drops it from the check and from the answer.
        shown->RangeEdit()->setText(QStringLiteral("9-99"));
        shown->AllRadio()->click();
        EXPECT_FALSE(shown->RangeEdit()->isEnabled());
    });
    EXPECT_EQ(answer.result, QDialog::Accepted);
    EXPECT_TRUE(answer.all);
    EXPECT_TRUE(answer.range.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, InsertFilesDialogTest, testing::Bool(), ModeName);

class ReplaceDialogTest : public ThemedDialogTest {
protected:
    // A 10-page document with pages 3 to 4 selected; browsing picks a 4-page file (0 pages:
    // one that could not be read).
    static std::unique_ptr<ReplacePagesDialog> Open(int sourcePages) {
        // The first callback stands for the file picker and the second for reading the page count.
        // sourcePages is captured by value because the dialog keeps the callbacks after Open has
        // returned.
        auto dialog =
            std::make_unique<ReplacePagesDialog>([](QWidget*) { return QStringLiteral("/tmp/folder/source.pdf"); },
                                                 [sourcePages](QWidget*, const QString&) { return sourcePages; });
        dialog->SetDocumentPageCount(10);
        // Indexes 2 and 3 are pages 3 and 4 as the user sees them.
        dialog->SetPageRange(2, 3);
        return dialog;
    }
    // Presses OK on the shown dialog after `act`; the problem it shows (empty: it closed).
    static QString PressOk(ReplacePagesDialog& dialog, const std::function<void(ReplacePagesDialog*)>& act) {
        // This may be called again on the same dialog, as exec simply shows it once more. The
        // return value of exec is not passed on, so callers ask the dialog for result().
        QString problem;
        WhenModal<ReplacePagesDialog>([&](ReplacePagesDialog* shown) {
            act(shown);
            shown->OkButton()->click();
            problem = shown->ProblemText();
            if (shown->isVisible())
                shown->reject();
        });
        dialog.exec();
        return problem;
    }
};

TEST_P(ReplaceDialogTest, TheReplacementWaitsForAReadableFile) {
    auto dialog = Open(0);
    // The source page fields stay inactive until a file with pages has been chosen.
    EXPECT_FALSE(dialog->SourceFirstEdit()->IsActive());
    EXPECT_TRUE(
        PressOk(*dialog, [](ReplacePagesDialog*) {}).contains(QStringLiteral("select the replace source file")));
    // Browsing does deliver a path this time, but the file has 0 pages. The message must be the
    // same as with no file, and the fields must stay inactive.
    const QString unread = PressOk(*dialog, [](ReplacePagesDialog* shown) { shown->BrowseButton()->click(); });
    EXPECT_TRUE(unread.contains(QStringLiteral("select the replace source file"))) << unread.toStdString();
    EXPECT_FALSE(dialog->SourceFirstEdit()->IsActive());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_P(ReplaceDialogTest, BothRunsAreCheckedAgainstTheirDocuments) {
    // The first run is held against the 10 pages of the document and the second against the 4 of
    // the file, so "3" to "11" and "1" to "5" each fail by one page. The runs may differ in
    // length: the first row replaces 2 pages by 4.
    const struct {
        const char* first;
        const char* last;
        const char* sourceFirst;
        const char* sourceLast;
        bool accepted;
    } cases[] = {
        {"3", "4", "1", "4", true},   {"10", "10", "2", "2", true}, {"0", "4", "1", "1", false},
        {"3", "11", "1", "1", false}, {"3", "4", "1", "5", false},  {"3", "4", "", "1", false},
        {"a", "4", "1", "1", false},
    };
    for (const auto& c : cases) {
        auto dialog = Open(4);
        const QString problem = PressOk(*dialog, [&](ReplacePagesDialog* shown) {
            // The file comes first, since only a readable one makes the source fields active.
            shown->BrowseButton()->click();
            EXPECT_TRUE(shown->SourceFirstEdit()->IsActive());
            shown->FirstPageEdit()->SetText(QString::fromUtf8(c.first));
            // The last page is set after the first, because a change to one may move the other.
            // Set in this order, both end up as the row says.
            shown->LastPageEdit()->SetText(QString::fromUtf8(c.last));
            shown->SourceFirstEdit()->SetText(QString::fromUtf8(c.sourceFirst));
            shown->SourceLastEdit()->SetText(QString::fromUtf8(c.sourceLast));
        });
        const std::string row = std::string(c.first) + "-" + c.last + " by " + c.sourceFirst + "-" + c.sourceLast;
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted) << row << ": " << problem.toStdString();
        // A message appears exactly when the dialog refuses, never beside an accepted answer.
        EXPECT_EQ(problem.isEmpty(), c.accepted) << row;
        if (c.accepted) {
            // The typed numbers count from 1 and the dialog answers from 0, so "3" comes back as
            // 2.
            EXPECT_EQ(dialog->FirstPage(), QString::fromUtf8(c.first).toInt() - 1) << row;
            EXPECT_EQ(dialog->SourceLast(), QString::fromUtf8(c.sourceLast).toInt() - 1) << row;
            EXPECT_EQ(dialog->SourcePath(), QStringLiteral("/tmp/folder/source.pdf"));
        }
    }
}

TEST_P(ReplaceDialogTest, AFirstPagePushedPastTheLastTakesItAlong) {
    // The range starts as pages 3 to 4. A first page of 7 lies past 4, so the last page moves to
    // 7; a last page of 2 then pulls the first back to 2. The run thus never ends before it
    // starts, and this works without the dialog being shown.
    auto dialog = Open(4);
    dialog->FirstPageEdit()->SetText(QStringLiteral("7"));
    EXPECT_EQ(dialog->LastPageEdit()->GetText(), QStringLiteral("7"));
    dialog->LastPageEdit()->SetText(QStringLiteral("2"));
    EXPECT_EQ(dialog->FirstPageEdit()->GetText(), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplaceDialogTest, testing::Bool(), ModeName);

}  // namespace
