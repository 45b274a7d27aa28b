// The side-by-side picker as the user meets it: the left side starts with the window's file
// at 0.8 of its frame, a chosen left file fills 0.8 of its panel and a right one the whole
// panel; OK waits for both sides; the other side's file chosen again changes nothing; swap
// moves files, titles, passwords and pictures and leaves OK as it was; a click on the browse
// icon chooses, the close box closes only when pressed and released on it, and a protected
// file whose prompt was cancelled shows no picture yet counts as chosen.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/view/view_test_support.h"
#include "dialogs/DialogLook.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "ui/kit/PushButton.h"
#include "view/side-by-side/CrossReadingDialog.h"
#include "view/side-by-side/CrossReadingLayout.h"

namespace fs = std::filesystem;

namespace {

using Side = CrossReadingDialog::Side;

// Writes a two-page PDF into the folder and returns its path in the form the picker takes. The
// given password becomes the first of the pair handed to the builder, with "owner" as the second;
// an empty password skips that step and leaves the file open to everyone.
QString MakeFile(const fs::path& folder, const std::string& name, const std::string& password = std::string()) {
    pelcaro_test::PdfBuilder builder;
    builder.AddPages(2);
    if (!password.empty())
        builder.SetPasswords(password, "owner");
    return QString::fromStdString(builder.WriteTo(folder / name).string());
}

// A side without a picture gives a default QSize, whose width and height are -1. It cannot equal
// the size of a real rectangle, so a missing picture fails the comparison instead of crashing the
// test.
QSize ThumbnailSize(const CrossReadingDialog& picker, Side side) {
    const IPDF_DIBitmap* picture = picker.Thumbnail(side);
    return picture ? QSize(picture->GetWidth(), picture->GetHeight()) : QSize();
}

// Adding 0.5 before the cast rounds to the nearest pixel, where the cast alone would cut down: a
// width of 102 gives 81.6, then 82.1, then 82. The expected sizes depend on the picker rounding
// the same way.
QSize Share(QSize size) {
    return QSize(static_cast<int>(0.8 * size.width() + 0.5), static_cast<int>(0.8 * size.height() + 0.5));
}

class SideBySidePickerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void SetUp() override {
        // Takes the place of the Open dialog: it notes the filter it was offered and answers with
        // whatever next_ holds. An empty next_ stands for a cancelled dialog.
        picker_.SetFileChooser([this](QWidget*, const QString& filter) {
            filters_.push_back(filter);
            return next_;
        });
        // An empty typed_ answers Cancel, so a test that never sets it behaves like a user who
        // dismisses the prompt. The count lets tests tell a file that opened without asking from
        // one that asked.
        picker_.SetPasswordAsker([this](const QString&, bool) {
            ++prompts_;
            PasswordAnswer answer;
            answer.end = typed_.isEmpty() ? PasswordAnswer::End::Cancel : PasswordAnswer::End::Ok;
            answer.utf8 = typed_;
            return answer;
        });
    }

    // The path has to be in next_ before the picker is called, because the chooser reads it during
    // that call. It stays there afterwards, so a later click on a browse icon would get the same
    // path unless the test sets another.
    void Choose(Side side, const QString& path) {
        next_ = path;
        if (side == Side::Left)
            picker_.ChooseLeftDocument();
        else
            picker_.ChooseRightDocument();
    }

    // Press and release fall on one point, given in the picker's own coordinates. The close box
    // test sends the two events separately where they must differ.
    void Click(QPoint at) {
        QTest::mousePress(&picker_, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(&picker_, Qt::LeftButton, Qt::NoModifier, at);
    }

    // The framework builds a new fixture for each test, so each one gets its own folder, an
    // untouched picker and a prompt count of zero.
    fs::path folder_ = pelcaro_test::NewTempFolder("picker");
    CrossReadingDialog picker_;
    QString next_;
    QByteArray typed_;
    int prompts_ = 0;
    std::vector<QString> filters_;
};

TEST_F(SideBySidePickerTest, SidesFillAsChosenAndOkWaitsForBoth) {
    const QString report = MakeFile(folder_, "report.pdf");
    const QString summary = MakeFile(folder_, "summary.final.pdf");
    picker_.StartWithDocument(report);
    EXPECT_EQ(picker_.File(Side::Left).path, report);
    EXPECT_EQ(picker_.Title(Side::Left), QStringLiteral("report"));
    EXPECT_EQ(ThumbnailSize(picker_, Side::Left), Share(picker_.FrameRect(Side::Left).size()));
    EXPECT_FALSE(picker_.OkButton()->isEnabled());
    EXPECT_EQ(prompts_, 0);

    Choose(Side::Right, report);  // the left side's file again
    // The refused choice leaves the right side empty rather than half filled, which is why OK has
    // to stay disabled as well.
    EXPECT_TRUE(picker_.File(Side::Right).path.isEmpty());
    EXPECT_FALSE(picker_.OkButton()->isEnabled());

    Choose(Side::Right, summary);
    EXPECT_EQ(filters_.back(), QStringLiteral("PDF Files (*.pdf)|*.pdf||"));
    // Only the part after the last dot is dropped, so the inner dot of "summary.final.pdf"
    // survives.
    EXPECT_EQ(picker_.Title(Side::Right), QStringLiteral("summary.final"));
    EXPECT_EQ(ThumbnailSize(picker_, Side::Right), picker_.ControlRect(cross_reading::kRightPanel).size());
    EXPECT_TRUE(picker_.OkButton()->isEnabled());

    Choose(Side::Left, MakeFile(folder_, "other.pdf"));
    EXPECT_EQ(ThumbnailSize(picker_, Side::Left), Share(picker_.ControlRect(cross_reading::kLeftPanel).size()));

    Choose(Side::Right, QString());  // the Open dialog cancelled
    EXPECT_EQ(picker_.File(Side::Right).path, summary);
}

TEST_F(SideBySidePickerTest, SwapMovesEverythingAndLeavesOkAsItWas) {
    const QString plain = MakeFile(folder_, "plain.pdf");
    const QString locked = MakeFile(folder_, "locked.pdf", "secret");
    picker_.StartWithDocument(plain);
    // Must be set before the protected file is chosen; otherwise the asker would answer Cancel and
    // there would be no right picture to follow through the swap.
    typed_ = "secret";
    Choose(Side::Right, locked);
    EXPECT_EQ(prompts_, 1) << "the right password at the first prompt needs no second";
    ASSERT_TRUE(picker_.Thumbnail(Side::Right));
    // The addresses are taken before the swap and compared crosswise after it. Equal addresses
    // show that the picture objects themselves changed sides and were not drawn again. The
    // assertion above matters here, since a null picture would make such a comparison say little.
    const IPDF_DIBitmap* leftPicture = picker_.Thumbnail(Side::Left);
    const IPDF_DIBitmap* rightPicture = picker_.Thumbnail(Side::Right);

    picker_.SwapSides();
    EXPECT_EQ(picker_.File(Side::Left).path, locked);
    EXPECT_EQ(picker_.File(Side::Left).password, "secret");
    EXPECT_EQ(picker_.Title(Side::Left), QStringLiteral("locked"));
    EXPECT_EQ(picker_.Thumbnail(Side::Left), rightPicture);
    EXPECT_EQ(picker_.File(Side::Right).path, plain);
    // The empty password has to travel too. Were it left behind, the open file would now be paired
    // with "secret".
    EXPECT_TRUE(picker_.File(Side::Right).password.empty());
    EXPECT_EQ(picker_.Thumbnail(Side::Right), leftPicture);
    EXPECT_TRUE(picker_.OkButton()->isEnabled());

    // A second picker with one side filled: the swap empties the left side and OK keeps its
    // disabled state. It needs neither chooser nor asker, because its only file is given directly
    // and has no password.
    CrossReadingDialog single;
    single.StartWithDocument(plain);
    single.SwapSides();
    EXPECT_TRUE(single.File(Side::Left).path.isEmpty());
    EXPECT_FALSE(single.OkButton()->isEnabled()) << "a swap does not enable OK";
}

TEST_F(SideBySidePickerTest, CancelledPromptLeavesThePictureOutButTheFileCounts) {
    picker_.StartWithDocument(MakeFile(folder_, "plain.pdf"));
    Choose(Side::Right, MakeFile(folder_, "locked.pdf", "secret"));
    EXPECT_EQ(prompts_, 1);
    EXPECT_FALSE(picker_.Thumbnail(Side::Right));
    EXPECT_TRUE(picker_.OkButton()->isEnabled());
}

TEST_F(SideBySidePickerTest, ClicksOnTheIconsChooseAndSwap) {
    const QString plain = MakeFile(folder_, "plain.pdf");
    const QString second = MakeFile(folder_, "second.pdf");
    picker_.StartWithDocument(plain);
    picker_.show();
    picker_.grab();  // painting places the browse and swap icons
    const QRect browse = picker_.BrowseRect(Side::Right);
    // Stops the test here if painting placed no icon, since the centre of an empty rectangle would
    // send the click to a meaningless point.
    ASSERT_FALSE(browse.isEmpty());
    EXPECT_TRUE(picker_.ControlRect(cross_reading::kRightPanel).contains(browse));
    EXPECT_TRUE(picker_.BrowseRect(Side::Left).isEmpty()) << "a side with a picture shows no browse icon";
    // Sets the answer without calling Choose, because the click itself has to reach the chooser.
    next_ = second;
    Click(browse.center());
    EXPECT_EQ(picker_.File(Side::Right).path, second);

    // The choice changed what the picker shows, so it is painted again before the place of the
    // swap icon is read.
    picker_.grab();
    const QRect swap = picker_.SwapRect(Side::Left);
    ASSERT_FALSE(swap.isEmpty());
    EXPECT_TRUE(picker_.FrameRect(Side::Left).contains(swap));
    Click(swap.center());
    EXPECT_EQ(picker_.File(Side::Left).path, second);
    EXPECT_EQ(picker_.File(Side::Right).path, plain);

    // Moving over the close box lights it; leaving puts it out.
    QTest::mouseMove(&picker_, picker_.CloseBox().center());
    EXPECT_TRUE(picker_.IsCloseBoxHot());
    QTest::mouseMove(&picker_, QPoint(5, picker_.height() - 5));
    EXPECT_FALSE(picker_.IsCloseBoxHot());
}

TEST_F(SideBySidePickerTest, CloseBoxClosesOnlyWhenPressAndReleaseMeetOnIt) {
    picker_.show();
    const QRect close = picker_.CloseBox();
    QTest::mousePress(&picker_, Qt::LeftButton, Qt::NoModifier, close.center());
    // The release lands 40 pixels to the left of the box and 40 below it, well outside its 28 by
    // 28 area, so the press alone must not close the picker.
    QTest::mouseRelease(&picker_, Qt::LeftButton, Qt::NoModifier, QPoint(close.left() - 40, close.bottom() + 40));
    EXPECT_TRUE(picker_.isVisible());
    Click(close.center());
    EXPECT_FALSE(picker_.isVisible());
    // Closing by the box has to give the caller the same answer as cancelling, not leave the
    // result unset.
    EXPECT_EQ(picker_.result(), kAnswerCancel);
}

TEST_F(SideBySidePickerTest, TemplateTextsAndPlaces) {
    EXPECT_EQ(picker_.ControlText(cross_reading::kTitle), QStringLiteral("Select Cross-reading Document"));
    EXPECT_EQ(picker_.ControlText(cross_reading::kLeftLabel), QStringLiteral("Left-side Document"));
    EXPECT_EQ(picker_.ControlText(cross_reading::kRightLabel), QStringLiteral("Right-side Document"));
    const QRect close = picker_.CloseBox();
    EXPECT_EQ(close.size(), QSize(28, 28));
    // Only the top right corners have to meet; the box keeps its fixed size whatever the size of
    // the anchor control.
    EXPECT_EQ(close.topRight(), picker_.ControlRect(cross_reading::kCloseAnchor).topRight());
    EXPECT_TRUE(
        picker_.ControlRect(cross_reading::kLeftFrame).contains(picker_.ControlRect(cross_reading::kLeftPanel)));
    EXPECT_TRUE(picker_.rect().contains(picker_.CancelButton()->geometry()));
}

}  // namespace
