// The split dialogs: the modes a document allows, the values OK hands on, and the folder the
// output options refuse.
#include <QTest>

#include "../dialogs/dialog_fixture.h"
#include "pages/SplitOutputDialog.h"
#include "pages/SplitPdfDialog.h"
#include "support/test_env.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

// The tests build a split dialog on the stack, fill it through its accessors, click OK with
// simulated mouse events, and then read result(), the problem text and the chosen values. No event
// loop runs, so the same dialog can be corrected and clicked again after a refusal. A new QDialog
// already has the result Rejected, so a refused OK is one that leaves it there. testing::Bool()
// runs each test twice, once for each value of the fixture's parameter.
class SplitDialogsTest : public ThemedDialogTest {};

TEST_P(SplitDialogsTest, BookmarksAreOfferedOnlyWhenTheDocumentHasThem) {
    SplitPdfDialog without(false, QStringLiteral("/tmp"));
    EXPECT_FALSE(without.ModeButton(SplitPdfDialog::Mode::Bookmarks)->isEnabled());
    // The disabled choice has to carry a tooltip, so that the user can learn why it is greyed out.
    EXPECT_FALSE(without.ModeButton(SplitPdfDialog::Mode::Bookmarks)->toolTip().isEmpty());
    SplitPdfDialog with(true, QStringLiteral("/tmp"));
    EXPECT_TRUE(with.ModeButton(SplitPdfDialog::Mode::Bookmarks)->isEnabled());
}

TEST_P(SplitDialogsTest, OkHandsOnTheModeAndItsValueAndRefusesNonsense) {
    SplitPdfDialog dialog(false, QStringLiteral("/tmp"));
    // A part of zero pages is refused. Rejected is also the starting result, so the problem text
    // is what shows that the click was handled.
    dialog.PagesEdit()->SetText(QStringLiteral("0"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.ProblemText().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The "0" stays in the pages box, yet OK now succeeds: only the value belonging to the chosen
    // mode is checked.
    dialog.SetMode(SplitPdfDialog::Mode::FileSize);
    dialog.MegabytesEdit()->SetText(QStringLiteral("5"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SplitMode(), SplitPdfDialog::Mode::FileSize);
    EXPECT_EQ(dialog.Megabytes(), 5);
}

TEST_P(SplitDialogsTest, ADocumentWithoutAFileNeedsAFolderPicked) {
    SplitPdfDialog dialog(false, QString());
    // The page count is valid, so the missing folder is all that is left to refuse.
    dialog.PagesEdit()->SetText(QStringLiteral("2"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.ProblemText().contains(QStringLiteral("target folder")));

    // With no source folder to offer, the output options start on the other folder.
    SplitOutputDialog output(dialog.Output(), false, QString());
    EXPECT_FALSE(output.SameFolderButton()->isEnabled());
    EXPECT_TRUE(output.OtherFolderButton()->GetCheck());
}

TEST_P(SplitDialogsTest, OutputOptionsRefuseAMissingFolderAndKeepTheSeparatorChoice) {
    SplitOutputDialog dialog(SplitOutputOptions{}, false, QStringLiteral("/tmp"));
    QTest::mouseClick(dialog.OtherFolderButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.FolderEdit()->setText(QStringLiteral("/no/such/folder"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.ProblemText().contains(QStringLiteral("/no/such/folder")));

    const QString folder = QString::fromStdString(pelcaro_test::NewTempFolder("out").string());
    dialog.FolderEdit()->setText(folder);
    dialog.SeparatorEdit()->setText(QStringLiteral("_"));
    // Both boxes start checked, so one click clears each: the separator is switched off after "_"
    // was typed, and existing files may be overwritten.
    QTest::mouseClick(dialog.SeparatorBox(), Qt::LeftButton);
    QTest::mouseClick(dialog.KeepExistingBox(), Qt::LeftButton);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.Options().sameFolder);
    EXPECT_EQ(dialog.Options().folder, folder);
    EXPECT_FALSE(dialog.Options().useSeparator);
    EXPECT_EQ(dialog.Options().separator, QStringLiteral("-")) << "an unused separator keeps its earlier text";
    EXPECT_TRUE(dialog.Options().overwrite);
}

INSTANTIATE_TEST_SUITE_P(Modes, SplitDialogsTest, testing::Bool(), ModeName);

}  // namespace
