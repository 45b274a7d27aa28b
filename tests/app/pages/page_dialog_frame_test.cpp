/*
 * Checks how the page dialogs paint and how their close box reacts, once in light and once in dark
 * mode. Painting is tested by grabbing a widget as an image and comparing pixels with colours
 * looked up by slot in the current theme, so the tests hold no colour values of their own. Where a
 * dialog has to run modally, the actions are handed to WhenModal before exec is called, and what
 * they note down is checked after exec returns.
 */
#include <QMouseEvent>
#include <QTest>

#include <algorithm>

#include "../dialogs/dialog_fixture.h"
#include "pages/ExtractPageRangeDialog.h"
#include "pages/InsertFilesDialog.h"
#include "pages/ReplacePagesDialog.h"
#include "ui/ThemeManager.h"
#include "ui/kit/DialogLabel.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

// The frame and the client look the page dialogs share, in light and dark mode.
class PageDialogFrameTest : public ThemedDialogTest {
protected:
    // The alpha byte is forced to opaque here and on each pixel read, so only red, green and blue
    // are compared.
    static QRgb SlotColor(int slot) { return ThemeManager::GetInstance()->Color(slot) | 0xFF000000u; }
    // One exactly matching pixel is enough, so text with blended edges still counts as long as
    // some pixel has the full colour.
    static bool Holds(const QImage& image, QRgb color) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) | 0xFF000000u) == color)
                    return true;
        return false;
    }
    // Gives the first label whose whole text matches, or nullptr.
    static DialogLabel* LabelSaying(const QWidget& dialog, const QString& text) {
        for (DialogLabel* label : dialog.findChildren<DialogLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    }
};

TEST_P(PageDialogFrameTest, TheCloseBoxSitsOnTheBandAndClosesOnlyOnARelease) {
    ExtractPageRangeDialog dialog;
    // The box is 24 pixels square and starts 44 from the right edge, which leaves 20 pixels beside
    // it and 12 above.
    EXPECT_EQ(dialog.CloseBox(), QRect(dialog.width() - 44, 12, 24, 24)) << "with a 4-pixel frame";

    bool stayedOpen = false;
    QSize sizeAfterDoubleClick;
    // The order matters: the two actions that must not close the dialog come first, and the full
    // click that ends exec comes last.
    WhenModal<ExtractPageRangeDialog>([&](ExtractPageRangeDialog* shown) {
        const QPoint box = shown->CloseBox().center();
        QTest::mousePress(shown, Qt::LeftButton, {}, box);
        // Moving 60 pixels left is well outside a box only 24 wide, so this press and release do
        // not make a click on it.
        QTest::mouseRelease(shown, Qt::LeftButton, {}, box + QPoint(-60, 0));
        stayedOpen = shown->isVisible();
        const QSize before = shown->size();
        QTest::mouseDClick(shown, Qt::LeftButton, {}, QPoint(120, 20));
        sizeAfterDoubleClick = shown->size() - before;
        QTest::mousePress(shown, Qt::LeftButton, {}, box);
        QTest::mouseRelease(shown, Qt::LeftButton, {}, box);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(stayedOpen) << "a release outside the close box does nothing";
    EXPECT_EQ(sizeAfterDoubleClick, QSize(0, 0)) << "the caption neither maximises nor restores";
}

TEST_P(PageDialogFrameTest, TheCloseBoxIsHotOnlyUnderThePointer) {
    ExtractPageRangeDialog dialog;
    dialog.show();
    // The event is sent straight to the dialog with no button held, so the result doesn't depend
    // on where the real pointer is.
    auto moveTo = [&dialog](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, dialog.mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(&dialog, &move);
    };
    moveTo(dialog.CloseBox().center());
    EXPECT_TRUE(dialog.IsCloseBoxHot());
    moveTo(QPoint(120, 20));
    EXPECT_FALSE(dialog.IsCloseBoxHot()) << "back on the caption";
    // The box is made hot again first, so that the Leave event alone has to clear it.
    moveTo(dialog.CloseBox().center());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&dialog, &leave);
    EXPECT_FALSE(dialog.IsCloseBoxHot()) << "left through the close box";
}

TEST_P(PageDialogFrameTest, TextsAreDrawnInTheLabelColourOfTheMode) {
    ReplacePagesDialog dialog([](QWidget*) { return QString(); }, [](QWidget*, const QString&) { return 0; });
    dialog.SetDocumentPath(QStringLiteral("/tmp/folder/document.pdf"));
    const QImage shown = dialog.grab().toImage();
    const QRgb text = SlotColor(207);
    // The label's geometry cuts its own part out of the dialog's image, so the colour must appear
    // in that label and not just somewhere in the dialog.
    for (const char* saying : {"Replace page:", "Pages to replace", "/tmp/folder/document.pdf"}) {
        const DialogLabel* label = LabelSaying(dialog, QString::fromUtf8(saying));
        ASSERT_NE(label, nullptr) << saying;
        EXPECT_TRUE(Holds(shown.copy(label->geometry()), text)) << saying;
    }
    // The other mode's label colour appears nowhere.
    ThemeManager::GetInstance()->ApplyTheme(0, GetParam() ? ThemeManager::kLightMode : ThemeManager::kDarkMode, false,
                                            false);
    const QRgb otherText = SlotColor(207);
    // If both modes used the same colour, the two checks below would contradict each other.
    ASSERT_NE(otherText, text);
    const DialogLabel* label = LabelSaying(dialog, QStringLiteral("Replace page:"));
    // This image was taken before the switch, so it must lack the new colour. The next check grabs
    // the dialog again.
    EXPECT_FALSE(Holds(shown.copy(label->geometry()), otherText));
    EXPECT_TRUE(Holds(dialog.grab().toImage().copy(label->geometry()), otherText)) << "repainted in the new mode";
}

TEST_P(PageDialogFrameTest, HeadingsRuleTheRestOfTheirRowAndValuesSitOnABox) {
    InsertFilesDialog dialog;
    dialog.SetFilePath(QStringLiteral("/tmp/folder/source.pdf"));
    DialogLabel* heading = LabelSaying(dialog, QStringLiteral("Insert At"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->GetLook(), DialogLabel::Look::Heading);
    const QLine rule = heading->HeadingRule();
    ASSERT_FALSE(rule.isNull());
    EXPECT_EQ(rule.x2(), heading->width());
    const QImage drawn = heading->grab().toImage();
    // The middle of the rule is sampled, clear of the text on its left. Two pixels before its
    // start the rule's colour must be absent.
    EXPECT_EQ(drawn.pixel((rule.x1() + rule.x2()) / 2, rule.y1()) | 0xFF000000u, SlotColor(65));
    EXPECT_NE(drawn.pixel(rule.x1() - 2, rule.y1()) | 0xFF000000u, SlotColor(65)) << "the rule starts after the text";

    // The dialog was given a full path, but the label shows only the file name.
    DialogLabel* file = LabelSaying(dialog, QStringLiteral("source.pdf"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetLook(), DialogLabel::Look::ValueBox);
    EXPECT_EQ(file->grab().toImage().pixel(file->width() - 3, file->height() / 2) | 0xFF000000u, SlotColor(107));
}

TEST_P(PageDialogFrameTest, TextBoxesHaveARoundedFrameOutsideThem) {
    ExtractPageRangeDialog dialog;
    const QRect edit = dialog.RangeEdit()->geometry();
    dialog.show();
    const std::vector<QRect> frames = dialog.EditFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], edit.adjusted(-2, -2, 2, 2));
    const QImage shown = dialog.grab().toImage();
    // The frame reaches 2 pixels beyond the edit on each side, so its top row is at edit.top() -
    // 2. It is read at the centre because the corners are rounded.
    EXPECT_EQ(shown.pixel(edit.center().x(), edit.top() - 2) | 0xFF000000u, SlotColor(33)) << "the frame's top edge";
}

INSTANTIATE_TEST_SUITE_P(Modes, PageDialogFrameTest, testing::Bool(), ModeName);

}  // namespace
