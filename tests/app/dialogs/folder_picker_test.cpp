/*
 * Tests the folder dialog, mostly through AskForFolder(), which runs it modally and reports the
 * choice by a bool and an output string. The input is handed to WhenModal first, because
 * AskForFolder() does not return until the dialog has closed. The system's folder chooser is
 * replaced by a function, so Browse can be tested without opening a second dialog.
 */
#include <QTest>

#include "dialog_fixture.h"
#include "ui/kit/SelectFolderDialog.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/PushButton.h"

namespace {

TEST(FolderPickerTest, TheChoiceEndsWithASeparator) {
    // A separator is added where there is none and never doubled. Empty text stays empty, because
    // adding one would turn no choice into the root folder.
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {{"/home/ann/out", "/home/ann/out/"}, {"/home/ann/out/", "/home/ann/out/"}, {"", ""}, {"/", "/"}};
    for (const auto& c : cases)
        EXPECT_EQ(SelectFolderDialog::WithTrailingSeparator(QString::fromUtf8(c.typed)), QString::fromUtf8(c.chosen));
}

class FolderPickerDialogTest : public ThemedDialogTest {};

TEST_P(FolderPickerDialogTest, BrowseFillsTheFieldAndOkHandsItBack) {
    int asked = 0;
    WhenModal<SelectFolderDialog>([&asked](SelectFolderDialog* dialog) {
        EXPECT_EQ(dialog->FolderEdit()->text(), QStringLiteral("/start"));
        // An empty string from the chooser means it was cancelled. The field is then unchanged, so
        // the second call is given the same start folder.
        dialog->SetFolderChooser([&asked](QWidget*, const QString& start) {
            ++asked;
            EXPECT_EQ(start, QStringLiteral("/start"));
            return asked == 1 ? QString() : QStringLiteral("/picked/folder");
        });
        QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->FolderEdit()->text(), QStringLiteral("/start")) << "a cancelled chooser keeps the text";
        QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->FolderEdit()->text(), QStringLiteral("/picked/folder"));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    QString folder;
    EXPECT_TRUE(AskForFolder(nullptr, QStringLiteral("/start"), &folder));
    // The separator is added when the choice is handed back; the field itself showed the path
    // without it.
    EXPECT_EQ(folder, QStringLiteral("/picked/folder/"));
    EXPECT_EQ(asked, 2);
}

TEST_P(FolderPickerDialogTest, KeyboardOkEmptyChoiceAndCancel) {
    WhenModal<SelectFolderDialog>([](SelectFolderDialog* dialog) {
        dialog->FolderEdit()->setFocus();
        dialog->FolderEdit()->clear();
        QTest::keyClicks(dialog->FolderEdit(), QStringLiteral("/typed/not/existing"));
        QTest::keyClick(dialog->FolderEdit(), Qt::Key_Return);
    });
    QString folder;
    EXPECT_TRUE(AskForFolder(nullptr, QString(), &folder));
    EXPECT_EQ(folder, QStringLiteral("/typed/not/existing/")) << "not checked for existence";

    // The string still holds the typed path, so this also shows that accepting an empty field
    // overwrites it. A true result therefore does not promise a folder, and callers have to check
    // for an empty string too.
    WhenModal<SelectFolderDialog>(
        [](SelectFolderDialog* dialog) { QTest::mouseClick(dialog->OkButton(), Qt::LeftButton); });
    EXPECT_TRUE(AskForFolder(nullptr, QString(), &folder));
    EXPECT_EQ(folder, QString()) << "an empty field is an empty choice";

    // A marker value shows that cancelling leaves the caller's string alone.
    folder = QStringLiteral("unchanged");
    WhenModal<SelectFolderDialog>([](SelectFolderDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(AskForFolder(nullptr, QStringLiteral("/start"), &folder));
    EXPECT_EQ(folder, QStringLiteral("unchanged"));

    // The close box is an area of the dialog and not a widget, so the click goes to the dialog at
    // that position.
    WhenModal<SelectFolderDialog>(
        [](SelectFolderDialog* dialog) { QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->CloseBox().center()); });
    EXPECT_FALSE(AskForFolder(nullptr, QStringLiteral("/start"), &folder)) << "the close box";
}

TEST_P(FolderPickerDialogTest, CaptionIsPaintedFromTheTheme) {
    SelectFolderDialog dialog;
    dialog.show();
    // A new QImage is uninitialised, so the pixels match only if the dialog paints them. One is
    // taken 6 pixels from the top, in the caption, the other 60 above the bottom, in the client
    // area. The comparison includes alpha.
    QImage image(dialog.size(), QImage::Format_ARGB32);
    dialog.render(&image);
    const QColor band = QColor::fromRgba(ThemeManager::GetInstance()->Color(32));
    const QColor client = QColor::fromRgba(ThemeManager::GetInstance()->Color(31));
    EXPECT_EQ(image.pixelColor(dialog.width() / 2, 6), band);
    EXPECT_EQ(image.pixelColor(dialog.width() / 2, dialog.height() - 60), client);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Folder"));
}

INSTANTIATE_TEST_SUITE_P(Modes, FolderPickerDialogTest, testing::Bool(), ModeName);

}  // namespace
