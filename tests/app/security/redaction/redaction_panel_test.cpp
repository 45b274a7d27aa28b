// The redaction panel over a running page view: it lists the marks the tool makes, applies
// them through the workflow (the backup written beside the file before anything changes, the
// result shown, the panel then in its result state), deletes single marks and clears them all;
// the result dialog's copy is a complete new file. The apply dialog shows what it will do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <filesystem>

#include "annotations/tools/RedactTool.h"
#include "document/UndoManager.h"
#include "panels/redaction/RedactionPanelDialog.h"
#include "redaction_fixture.h"
#include "security/redaction/RedactionApplyDialog.h"
#include "toolbars/strip/ProtectMenuPopups.h"
#include "security/redaction/RedactionProgressDialog.h"
#include "security/redaction/RedactionResultDialog.h"
#include "security/redaction/RedactionSearchDialog.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

using pelcaro_test::ReadFile;

// Runs the redaction panel over a real page view and replaces its prompts with callbacks that
// record what they are given and answer at once, so nothing waits for a user. SetUp opens a
// document, builds the panel and picks the marking tool; the tests drag on the page to make marks,
// call the panel's methods directly and check the recorded fields, the files on disk and the marks
// collected from the document. After dragging, a test calls RefreshMarks before it reads or
// selects rows, while applying does not need it. The last two tests check dialogs and the
// drop-down without a document.
class RedactionPanelTest : public redaction_test::RedactionTest {
protected:
    void SetUp() override {
        RedactionTest::SetUp();
        path_ = OpenFixture();
        panel_ = std::make_unique<RedactionPanelDialog>(view_.get(), nullptr);
        // The custom colour test works out a button's place from this width, so a change here has
        // to be made there too.
        panel_->resize(420, 900);
        RedactionPrompts prompts;
        prompts.tell = [this](const QString& message, bool) { told_ << message; };
        // Stands for a user who agrees: the choice is filled from choice_ and true lets the apply
        // go on. The counts are kept so that a test can tell what was asked and whether anything
        // was.
        prompts.confirm = [this](int marks, int pages, int, RedactionApplyChoice* choice) {
            confirmed_ = {marks, pages};
            *choice = choice_;
            return true;
        };
        // The report and the path are kept in any case, but the dialog is built only when a test
        // has set onResult_. It is a temporary that lives until onResult_ returns, so a test
        // copies out what it checks later.
        prompts.showResult = [this](const RedactionReport& report, IPDF_Document* engine, const QString& path,
                                    const QString& backupPath) {
            shownReport_ = report;
            resultPath_ = path;
            if (onResult_)
                onResult_(RedactionResultDialog(report, engine, path, backupPath, nullptr,
                                                {[this](const QString& message, bool) { told_ << message; }, nullptr}));
        };
        panel_->SetPrompts(prompts);
        Choose(RedactTool::kName, 1);
    }
    void TearDown() override {
        // The panel was given a plain pointer to the view and its prompts capture this fixture, so
        // it goes first, before the base class takes its own objects down.
        panel_.reset();
        RedactionTest::TearDown();
    }

    std::filesystem::path path_;
    std::unique_ptr<RedactionPanelDialog> panel_;
    RedactionApplyChoice choice_;
    QStringList told_;
    // Counts cannot be negative, so -1 left in place shows that the confirmation was never asked
    // for.
    std::pair<int, int> confirmed_{-1, -1};
    RedactionReport shownReport_;
    QString resultPath_;
    // Given the result dialog as the program would show it.
    std::function<void(RedactionResultDialog&&)> onResult_;
};

TEST_F(RedactionPanelTest, ListsTheMarksAndAppliesThemAfterWritingTheBackup) {
    const std::string saved = ReadFile(path_);
    // The first drag crosses an empty part of the page and makes an area mark; the second runs
    // along the text line, at 704 just above the baseline of 700, and makes a text mark. Both lie
    // on the one page, hence the pair (2, 1) below.
    Drag({At(100, 500), At(160, 540)});
    Drag({At(74, 704), At(170, 704)});
    panel_->RefreshMarks(false);
    ASSERT_EQ(panel_->Marks().size(), 2u);
    panel_->ApplyRedactions();
    EXPECT_EQ(confirmed_, std::make_pair(2, 1));
    EXPECT_EQ(ReadFile(path_.string() + ".backup.pdf"), saved) << "the backup holds the file as last saved";
    EXPECT_EQ(shownReport_.marks, 2);
    EXPECT_EQ(shownReport_.pages, 1);
    EXPECT_EQ(resultPath_.toStdString(), path_.string());
    EXPECT_TRUE(panel_->Marks().empty());
    EXPECT_TRUE(panel_->InResultMode());
    EXPECT_EQ(panel_->BackupPath().toStdString(), path_.string() + ".backup.pdf");
    EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
}

// The result names the backup copy and its folder and says it still holds what was redacted;
// deleting it from there leaves no backup, and the panel no longer names one.
TEST_F(RedactionPanelTest, TheResultNamesTheBackupWithWhatItHoldsAndDeletesIt) {
    Drag({At(74, 704), At(170, 704)});
    const std::filesystem::path backup = path_.string() + ".backup.pdf";
    QString said;
    bool deleted = false;
    // Runs inside ApplyRedactions, when the program would show the result. A failed ASSERT in here
    // leaves only the lambda; said then stays empty or deleted stays false, so the checks after
    // the apply fail as well.
    onResult_ = [&](RedactionResultDialog&& dialog) {
        ASSERT_NE(dialog.BackupLabel(), nullptr);
        // Copied before the click because deleting the backup changes the label's text.
        said = dialog.BackupLabel()->text();
        ASSERT_TRUE(std::filesystem::exists(backup));
        dialog.DeleteBackupButton()->click();
        deleted = !std::filesystem::exists(backup);
        // isHidden answers whether the button itself was hidden; isVisible would be false for any
        // child of a dialog that is not on the screen.
        EXPECT_TRUE(dialog.DeleteBackupButton()->isHidden());
        EXPECT_TRUE(dialog.BackupLabel()->text().contains(QStringLiteral("was deleted")))
            << dialog.BackupLabel()->text().toStdString();
    };
    panel_->ApplyRedactions();
    EXPECT_TRUE(said.contains(QString::fromStdString(backup.filename().string()))) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromStdString(path_.parent_path().string()))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("still holds everything that was redacted"))) << said.toStdString();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(panel_->InResultMode());
    EXPECT_TRUE(panel_->BackupPath().isEmpty()) << "the panel names no backup that is gone";
    EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();

    // Without a backup the result says nothing of one.
    RedactionResultDialog noBackup(RedactionReport{1, 1, 1, {}, {}}, document_->GetPDFDocument(),
                                   QString::fromStdString(path_.string()), {}, nullptr);
    EXPECT_EQ(noBackup.BackupLabel(), nullptr);
}

TEST_F(RedactionPanelTest, WithoutMarksNothingIsAskedOrWritten) {
    panel_->ApplyRedactions();
    EXPECT_EQ(confirmed_.first, -1);
    ASSERT_EQ(told_.size(), 1);
    EXPECT_FALSE(std::filesystem::exists(path_.string() + ".backup.pdf"));
}

TEST_F(RedactionPanelTest, TheCurrentPageRangeWithMarksElsewhereAppliesNothing) {
    // The fixture has one page: a range beyond it stands for "marks on other pages".
    Drag({At(100, 500), At(160, 540)});
    panel_->RefreshMarks(true);
    // The function is called directly because the page range is one of its arguments. Pages count
    // from 0, so 3 to 3 misses the only page; -1 and -1, as in the copy test further down, leave
    // the range open.
    const RedactApplyResult result = ApplyRedactionMarks(document_.get(), panel_->Appearance(), nullptr, 3, 3, nullptr);
    EXPECT_EQ(result.status, RedactApplyResult::kNoMarks);
    EXPECT_EQ(CollectRedactionMarks(document_.get()).size(), 1u);
}

TEST_F(RedactionPanelTest, DeletesOneMarkOrClearsThemAll) {
    Drag({At(100, 500), At(160, 540)});
    Drag({At(100, 250), At(160, 280)});
    Drag({At(400, 250), At(460, 280)});
    panel_->RefreshMarks(true);
    ASSERT_EQ(panel_->Marks().size(), 3u);
    // Row 2 is the last of three, so removing it leaves rows 0 and 1 and a selection that points
    // past the end; it falls back to 0.
    panel_->SelectMark(2);
    panel_->RemoveMarkAt(2);
    EXPECT_EQ(panel_->Marks().size(), 2u);
    EXPECT_EQ(panel_->Selected(), 0) << "a selection beyond the list moves to the first row";
    bool asked = false;
    panel_->SetClearQuestion([&asked] {
        asked = true;
        return false;
    });
    panel_->ClearAll();
    EXPECT_TRUE(asked);
    EXPECT_EQ(panel_->Marks().size(), 2u) << "No keeps the marks";
    panel_->SetClearQuestion([] { return true; });
    panel_->ClearAll();
    EXPECT_TRUE(panel_->Marks().empty());
}

TEST_F(RedactionPanelTest, TheChipAndSwatchSetTheLookOfNewMarks) {
    panel_->Activate({RedactionPanelDialog::Zone::Swatch, 2});
    EXPECT_EQ(panel_->Appearance().fillColor, WindowsRgb(242, 105, 105));
    panel_->SetOverlayEnabled(true);
    panel_->OverlayEdit()->setText(QStringLiteral("CLASSIFIED"));
    Drag({At(100, 500), At(160, 540)});
    const std::vector<RedactMarkEntry> marks = CollectRedactionMarks(document_.get());
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].text, QStringLiteral("CLASSIFIED"));
    int fill = 0;
    ASSERT_TRUE(marks[0].annot->GetInteriorColor(&fill));
    EXPECT_EQ(fill & 0xFFFFFF, WindowsRgb(242, 105, 105));
}

// The button after the swatches asks for any colour: new marks take it, a cancelled question
// changes nothing, and with a mark selected the mark takes it instead.
TEST_F(RedactionPanelTest, TheCustomColourButtonSetsTheFillOfNewMarks) {
    const int chosenColor = WindowsRgb(12, 140, 200);
    // The lambda below reads this by reference, so setting it changes the next answer; an empty
    // value stands for a cancelled colour question.
    std::optional<int> answer = chosenColor;
    std::vector<int> offered;
    QPoint shownAt;
    panel_->SetColorQuestion([&](int initial, QPoint at) {
        offered.push_back(initial);
        shownAt = at;
        return answer;
    });
    panel_->Activate({RedactionPanelDialog::Zone::Swatch, 4});
    // The swatch row starts 160 before the right edge of a content area with margins of 14: 14 +
    // 392 - 160 = 246. Five steps of 28 lead to the sixth button at 386, and 11 more reach its
    // centre at 397; vertically it is 233 + 11 = 244.
    const QPointF button = panel_->rect().topLeft() + QPointF(14 + (420 - 28) - 160 + 5 * 28 + 11, 233 + 11);
    ASSERT_EQ(panel_->HitTest(button).zone, RedactionPanelDialog::Zone::CustomColor);
    panel_->Activate(panel_->HitTest(button));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], WindowsRgb(17, 19, 24)) << "no fill starts from the default block colour";
    EXPECT_EQ(shownAt, panel_->mapToGlobal(QPoint(14 + (420 - 28) - 160 + 5 * 28, 233 + 22 + 4)));
    EXPECT_EQ(panel_->Appearance().fillColor, chosenColor);

    answer = std::nullopt;
    panel_->ChooseCustomColor();
    EXPECT_EQ(offered.back(), chosenColor);
    EXPECT_EQ(panel_->Appearance().fillColor, chosenColor) << "cancelling keeps the colour";

    Drag({At(100, 500), At(160, 540)});
    std::vector<RedactMarkEntry> marks = CollectRedactionMarks(document_.get());
    ASSERT_EQ(marks.size(), 1u);
    int fill = 0;
    ASSERT_TRUE(marks[0].annot->GetInteriorColor(&fill));
    EXPECT_EQ(fill & 0xFFFFFF, chosenColor);

    panel_->RefreshMarks(true);
    panel_->SelectMark(0);
    answer = WindowsRgb(200, 30, 30);
    panel_->ChooseCustomColor();
    marks = CollectRedactionMarks(document_.get());
    ASSERT_TRUE(marks[0].annot->GetInteriorColor(&fill));
    EXPECT_EQ(fill & 0xFFFFFF, WindowsRgb(200, 30, 30));
    EXPECT_EQ(panel_->Appearance().fillColor, chosenColor) << "the selected mark took it, not new marks";
}

TEST_F(RedactionPanelTest, TheSearchDialogTurnsTheFindsIntoMarks) {
    // The dialog hands a chosen find to this callback as a page and its rectangles, and the
    // panel's MarkFind turns it into a mark.
    RedactionSearchDialog dialog(
        document_.get(), 0,
        [this](int page, const std::vector<PageRect>& rects) { return panel_->MarkFind(page, rects); }, nullptr);
    dialog.TextEdit()->setText(QStringLiteral("hiddenalpha"));
    redaction_test::ScanToTheEnd(dialog);
    ASSERT_EQ(dialog.Finds().size(), 2u) << "both lines, without regard to case";
    EXPECT_TRUE(dialog.MarkButton()->isEnabled());
    UndoManager* undo = document_->GetUndoManager();
    const int steps = undo->GetCount();
    EXPECT_EQ(dialog.MarkSelected(), 2);
    EXPECT_EQ(CollectRedactionMarks(document_.get()).size(), 2u);
    EXPECT_EQ(undo->GetCount(), steps + 2) << "each find is one undo step";
    undo->Undo();
    EXPECT_EQ(CollectRedactionMarks(document_.get()).size(), 1u);
}

// Each row names how its mark was made; overlay text, when a mark has it, comes first.
TEST_F(RedactionPanelTest, TheListNamesEachMarkByItsKind) {
    Drag({At(74, 704), At(120, 704), At(170, 704)});
    Drag({At(100, 500), At(160, 540)});
    panel_->SetOverlayEnabled(true);
    panel_->OverlayEdit()->setText(QStringLiteral("CLASSIFIED"));
    Drag({At(100, 250), At(160, 280)});
    // Switched off again so that the two marks that follow are listed by their kind and not by the
    // overlay text.
    panel_->SetOverlayEnabled(false);
    RedactionSearchDialog dialog(
        document_.get(), 0,
        [this](int page, const std::vector<PageRect>& rects) { return panel_->MarkFind(page, rects); }, nullptr);
    // This word stands only once in the page's text, which gives a single search row; the first
    // word would give two.
    dialog.TextEdit()->setText(QStringLiteral("KEEPBETA"));
    redaction_test::ScanToTheEnd(dialog);
    ASSERT_FALSE(dialog.Finds().empty());
    dialog.MarkSelected();
    panel_->MarkWholePage();
    panel_->RefreshMarks(true);
    QStringList rows;
    for (int i = 0; i < static_cast<int>(panel_->Marks().size()); ++i)
        rows << panel_->RowText(i).join(QStringLiteral(" / "));
    // Sorting takes the order of the marks in the document out of the test, which is why expected
    // is written in sorted order.
    rows.sort();
    const QStringList expected = {QStringLiteral("Area / Page 1 · Area"), QStringLiteral("CLASSIFIED / Page 1 · Area"),
                                  QStringLiteral("Search result / Page 1 · Search result"),
                                  QStringLiteral("Text / Page 1 · Text"),
                                  QStringLiteral("Whole page / Page 1 · Whole page")};
    EXPECT_EQ(rows.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST_F(RedactionPanelTest, TheResultDialogSavesACompleteCopyBesideTheFile) {
    Drag({At(74, 704), At(170, 704)});
    ASSERT_EQ(ApplyRedactionMarks(document_.get(), panel_->Appearance(), nullptr, -1, -1, nullptr).status,
              RedactApplyResult::kApplied);
    QString told;
    RedactionResultDialog dialog(RedactionReport{1, 1, 1, {}, {}}, document_->GetPDFDocument(),
                                 QString::fromStdString(path_.string()), {}, nullptr,
                                 {[&told](const QString& message, bool) { told = message; }, nullptr});
    ASSERT_TRUE(dialog.SaveCopy()) << told.toStdString();
    const std::string copy = path_.string() + ".redacted.pdf";
    std::string text;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", copy, "-"}, &text), 0);
    // The marked word also stands on the second line, which keeps it, so its absence from the
    // whole text cannot be tested. The two words side by side identify the first line.
    EXPECT_EQ(text.find("HIDDENALPHA visible"), std::string::npos);
    EXPECT_NE(text.find("visible"), std::string::npos);
    // An incremental update would end with an %%EOF of its own, so finding the first and the last
    // at the same place means there is just one.
    EXPECT_EQ(ReadFile(copy).find("%%EOF"), ReadFile(copy).rfind("%%EOF")) << "one complete file, no update appended";
    EXPECT_TRUE(document_->IsModified()) << "the document keeps its own path and changes";
}

TEST(RedactionDialogs, TheApplyDialogWarnsOfBrokenSignaturesAndTheProgressIsLimited) {
    view_test::StartQtEngineAndTheme();
    // The two dialogs differ only in the third argument, the number of signatures, so a difference
    // in wording or height comes from it.
    RedactionApplyDialog plain(3, 2, 0, nullptr);
    RedactionApplyDialog signedDoc(3, 2, 2, nullptr);
    EXPECT_TRUE(plain.CreateBackup());
    EXPECT_FALSE(plain.RemoveAttachmentsAndBookmarks());
    EXPECT_EQ(plain.ChosenRange(), RedactionApplyDialog::kAllPages);
    EXPECT_EQ(plain.RangeList()->GetItemText(0), QStringLiteral("All pages"));
    EXPECT_EQ(plain.RangeList()->GetItemText(1), QStringLiteral("Current page"));
    EXPECT_FALSE(plain.WarningLabel()->text().contains(QStringLiteral("signature")));
    EXPECT_TRUE(signedDoc.WarningLabel()->text().contains(QStringLiteral("2 existing digital signature")));
    EXPECT_GT(signedDoc.height(), plain.height());
    RedactionProgressDialog progress(nullptr);
    progress.SetProgress(140);
    EXPECT_EQ(progress.Progress(), 100);
    EXPECT_EQ(progress.PercentText(), QStringLiteral("100%"));
    progress.SetProgress(-5);
    EXPECT_EQ(progress.PercentText(), QStringLiteral("0%"));
}

}  // namespace

namespace {

// The Protect tab's redaction drop-down: the apply entry counts the pending marks when the
// drop-down opens and is offered only with some; the marking entry sends nothing while the
// tool is already current.
TEST(RedactionDropDown, CountsThePendingMarksWhenItOpens) {
    view_test::StartQtEngineAndTheme();
    QWidget owner;
    std::unique_ptr<ProtectMenuPopup> popup(ProtectMenuPopup::CreateRedaction(&owner));
    std::vector<int> sent;
    int pending = 0;
    bool markingCurrent = false;
    // All commands are reported as available, so a row that is refused here is refused for its
    // pending count.
    popup->SetAvailability([](int) { return true; });
    popup->SetCommandSink([&sent](int command) { sent.push_back(command); });
    popup->SetPendingCount([&pending] { return pending; });
    popup->SetAlreadyActive([&markingCurrent](int command) { return markingCurrent && command == 12820; });
    const auto release = [&popup](int row) {
        // The popup acts on the release alone, without a press before it. The point is taken from
        // the row's own top, so it follows the row if the layout changes.
        const QPoint at(40, popup->RowTop(row) + 10);
        QMouseEvent up(QEvent::MouseButtonRelease, at, popup->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(popup.get(), &up);
    };
    popup->show();
    EXPECT_FALSE(popup->IsRowAvailable(4)) << "nothing to apply";
    release(4);
    EXPECT_TRUE(sent.empty());
    pending = 3;
    EXPECT_EQ(popup->ShownPendingCount(), 0) << "counted when shown, not while open";
    popup->hide();
    popup->show();
    EXPECT_EQ(popup->ShownPendingCount(), 3);
    release(4);
    EXPECT_EQ(sent, std::vector<int>{33129});
    markingCurrent = true;
    popup->show();
    // A row whose command is already active still closes the popup; it just sends nothing.
    release(1);
    EXPECT_EQ(sent, std::vector<int>{33129}) << "the tool is current already";
    EXPECT_FALSE(popup->isVisible());
}

}  // namespace
