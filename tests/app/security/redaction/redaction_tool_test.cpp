// The "Redact" tool in a running page view: a drag over text marks it line by line, a drag on
// an empty area marks the rectangle once it is more than 3 pixels both ways, a double click on
// the photo marks the photo, Escape goes back to the hand. Marks are /Redact annotations with
// the program's subject, and other programs' /Redact annotations count as marks too.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QListWidget>

#include <functional>
#include <ostream>

#include "IPDF_Annot.h"
#include "annotations/tools/RedactTool.h"
#include "document/UndoManager.h"
#include "panels/redaction/RedactionPanelDialog.h"
#include "redaction_fixture.h"
#include "security/redaction/RedactionSearchDialog.h"
#include "security/redaction/RedactionMarks.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

// Sends mouse and key events to a running page view and reads the marks back from the document
// itself, not from the tool. Setup opens the fixture document and chooses the tool, so a test can
// start dragging at once. Positions are given in page units and turned into view pixels by At,
// while marks come back in page units. Later tests also go through the panel, the search dialog
// and the annotation list, to check names, undo, what counts as a mark, and clearing.
class RedactToolTest : public redaction_test::RedactionTest {
protected:
    void SetUp() override {
        RedactionTest::SetUp();
        OpenFixture();
        Choose(RedactTool::kName, 1);
    }
    std::vector<RedactMarkEntry> Marks() { return CollectRedactionMarks(document_.get()); }
};

TEST_F(RedactToolTest, ADragOverTextMarksTheSelectedCharactersOfEachLine) {
    Drag({At(74, 704), At(120, 704), At(170, 704)});
    const std::vector<RedactMarkEntry> marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    // The drag runs from x 74 to 170 and the mark fits whole characters, so its edges are checked
    // against limits: a left edge below 76 and a right edge between 160 and 176.
    EXPECT_LT(marks[0].rect.left, 76);
    EXPECT_GT(marks[0].rect.right, 160);
    EXPECT_LT(marks[0].rect.right, 176) << "the word after the selection stays out";
    IPDF_Annot* mark = marks[0].annot;
    EXPECT_EQ(mark->GetType(), kAnnotRedact);
    EXPECT_EQ(QString::fromUtf16(mark->GetSubject()), QStringLiteral("Pelcaro-Redact"));
    // Both start at 0, so the negative start expected below has to come from the call.
    int selectionStart = 0;
    int selectionEnd = 0;
    Item()->GetTextSelection(&selectionStart, &selectionEnd);
    EXPECT_LT(selectionStart, 0) << "the selection is gone once it became marks";
}

TEST_F(RedactToolTest, ADragOnAnEmptyAreaMarksTheRectangleWhenLargeEnough) {
    const QPoint start = At(100, 500);
    // Ten pixels wide but exactly 3 high: the limit must be passed in both directions, so width
    // alone makes no mark.
    Drag({start, start + QPoint(10, 3)});
    EXPECT_TRUE(Marks().empty()) << "3 pixels high is not enough";
    Drag({start, start + QPoint(40, 30)});
    const std::vector<RedactMarkEntry> marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    // The mark is held in page units and the drag was in pixels, so the rectangle is converted
    // before comparing. The braces list bottom before top, and one pixel of tolerance leaves room
    // for rounding.
    const IntRect shown = Item()->PageToDeviceRect(
        FloatRect{marks[0].rect.left, marks[0].rect.bottom, marks[0].rect.right, marks[0].rect.top});
    EXPECT_NEAR(shown.left, start.x(), 1);
    EXPECT_NEAR(shown.right, start.x() + 40, 1);
    // Device y grows downwards, so bottom minus top is the positive height.
    EXPECT_NEAR(shown.bottom - shown.top, 30, 1);
}

TEST_F(RedactToolTest, ADoubleClickOnThePhotoMarksItsBounds) {
    const QPoint photo = At(450, 500);
    // Two clicks close enough in time to make a double click.
    for (const QEvent::Type press : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
        // sendEvent delivers exactly what it is given and makes no double click out of two
        // presses, so the second press has to be sent as MouseButtonDblClick.
        for (const QEvent::Type type : {press, QEvent::MouseButtonRelease}) {
            // The buttons argument holds what is still pressed after the event, which on a release
            // is nothing.
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, QPointF(photo), QPointF(view_->mapToGlobal(photo)), Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            // The clock moves forward 20 ms per event, so the four events span 60 ms.
            clock_ += 20;
            event.setTimestamp(clock_);
            QCoreApplication::sendEvent(view_.get(), &event);
        }
    }
    const std::vector<RedactMarkEntry> marks = Marks();
    ASSERT_EQ(marks.size(), 1u) << "the clicks themselves mark nothing";
    // The click at (450, 500) lies inside this box of 200 by 200; the mark has to take the photo's
    // edges, whatever point was clicked.
    EXPECT_NEAR(marks[0].rect.left, 300, 0.5);
    EXPECT_NEAR(marks[0].rect.bottom, 400, 0.5);
    EXPECT_NEAR(marks[0].rect.right, 500, 0.5);
    EXPECT_NEAR(marks[0].rect.top, 600, 0.5);
}

TEST_F(RedactToolTest, EscapeGoesBackToTheHand) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view_.get(), &escape);
    EXPECT_EQ(Current(), "Hand");
}

// Every way of marking names its marks after it, and each is one undo step (a drag over
// several lines as well): Undo takes it away, Redo brings it back.
TEST_F(RedactToolTest, EachMarkIsNamedByHowItWasMadeAndIsOneUndoStep) {
    const struct {
        const char* how;
        std::function<void()> mark;
        const char* name;
    } cases[] = {
        {"drag over text",
         [this] {
             Drag({At(74, 704), At(120, 704), At(170, 704)});
         },
         "Text"},
        {"drag over two lines",
         [this] {
             // Starts at y 704 and ends at y 604. The loop below accepts more than one mark here,
             // but still a single undo step.
             Drag({At(74, 704), At(120, 650), At(150, 604)});
         },
         "Text"},
        {"drag on an empty area",
         [this] {
             Drag({At(100, 500), At(160, 540)});
         },
         "Area"},
        {"double click on the photo",
         [this] {
             const QPoint photo = At(450, 500);
             for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                 const bool down = type != QEvent::MouseButtonRelease;
                 QMouseEvent event(type, QPointF(photo), QPointF(view_->mapToGlobal(photo)), Qt::LeftButton,
                                   down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                 clock_ += 20;
                 event.setTimestamp(clock_);
                 QCoreApplication::sendEvent(view_.get(), &event);
             }
         },
         "Image"},
        {"whole page from the panel", [this] { RedactionPanelDialog(view_.get(), nullptr).MarkWholePage(); },
         "Whole page"},
        {"a find from the search dialog",
         [this] {
             // Declared before the dialog, whose callback holds a reference to it, so that it is
             // destroyed after the dialog.
             RedactionPanelDialog panel(view_.get(), nullptr);
             RedactionSearchDialog dialog(
                 document_.get(), 0,
                 [&panel](int page, const std::vector<PageRect>& rects) { return panel.MarkFind(page, rects); },
                 nullptr);
             dialog.TextEdit()->setText(QStringLiteral("hiddenalpha"));
             redaction_test::ScanToTheEnd(dialog);
             // A failed ASSERT leaves only this lambda, not the test; the checks after c.mark()
             // then still run.
             ASSERT_EQ(dialog.Finds().size(), 2u);
             // Both finds are selected after the scan, so taking one out leaves a single find to
             // mark.
             dialog.FindList()->item(1)->setSelected(false);
             EXPECT_EQ(dialog.MarkSelected(), 1);
         },
         "Search result"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ClearRedactionMarks(document_.get());
        UndoManager* undo = document_->GetUndoManager();
        // Counted after the clearing, so that whatever clearing does to the undo list is not taken
        // for a step of the action.
        const int steps = undo->GetCount();
        c.mark();
        const std::vector<RedactMarkEntry> marks = Marks();
        ASSERT_FALSE(marks.empty());
        for (const RedactMarkEntry& mark : marks)
            EXPECT_EQ(RedactMarkKindName(mark.kind).toStdString(), c.name);
        EXPECT_EQ(undo->GetCount(), steps + 1) << "one step however many marks";
        ASSERT_TRUE(undo->CanUndo());
        undo->Undo();
        // Empty is the right expectation only because the marks of the case before were cleared
        // first.
        EXPECT_TRUE(Marks().empty());
        undo->Redo();
        EXPECT_EQ(Marks().size(), marks.size());
    }
}

// One annotation to classify: its type, its subject (null leaves the subject unset) and whether it
// has to count as a mark.
struct MarkKind {
    const char* name;
    int type;
    const char16_t* subject;
    bool mark;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of MarkKind; it makes
// a failure show the name instead of raw bytes.
void PrintTo(const MarkKind& kind, std::ostream* os) { *os << kind.name; }

class RedactionMarkKinds : public RedactToolTest, public testing::WithParamInterface<MarkKind> {};

TEST_P(RedactionMarkKinds, CountAsMarksByTypeAndSubject) {
    IPDF_Annot* annot = List()->CreateAnnot(GetParam().type);
    ASSERT_NE(annot, nullptr);
    if (GetParam().subject)
        annot->SetSubject(GetParam().subject);
    EXPECT_EQ(IsRedactionMark(annot), GetParam().mark);
}

// The cases pin the rule down: a redact annotation counts with a foreign subject or none, but not
// with the one a finished black box carries, and a square counts only with the program's own mark
// subject. The names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Subjects, RedactionMarkKinds,
                         testing::Values(MarkKind{"redact_of_another_program", kAnnotRedact, u"Their mark", true},
                                         MarkKind{"redact_without_subject", kAnnotRedact, nullptr, true},
                                         MarkKind{"square_of_this_program", kAnnotSquare, u"Pelcaro-Redact", true},
                                         MarkKind{"plain_square", kAnnotSquare, u"Rectangle", false},
                                         MarkKind{"black_box_left_behind", kAnnotRedact, u"Pelcaro-Redacted", false}),
                         [](const testing::TestParamInfo<MarkKind>& info) { return std::string(info.param.name); });

TEST_F(RedactToolTest, ClearingRemovesEveryMarkAndNothingElse) {
    // With nothing to clear the count is 0; the two separate areas marked next make it 2.
    EXPECT_EQ(ClearRedactionMarks(document_.get()), 0);
    Drag({At(100, 500), At(160, 540)});
    Drag({At(100, 250), At(160, 280)});
    EXPECT_EQ(ClearRedactionMarks(document_.get()), 2);
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(List()->GetCount(), 1) << "the comment stays";
}

}  // namespace
