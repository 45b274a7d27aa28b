// The dialogs on a screen smaller than they are (the program at twice its scale on the test
// screen): each fits the screen and what it holds can still be reached.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "../batch/batch_dialog_setup.h"
#include "app/ui/qt_app.h"
#include "base/lang/Localize.h"
#include "batch/optimizer/PdfOptimizeDialog.h"
#include "dialogs/AppearancePopup.h"
#include "dialogs/ColorPickerPopup.h"
#include "dialogs/DocumentInfoDialog.h"
#include "dialogs/DocumentPropertiesDialog.h"
#include "dialogs/RenameDialog.h"
#include "support/test_env.h"
#include "ui/ScreenFitScroller.h"
#include "ui/ThemeManager.h"

namespace {

class SmallScreenTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set before the program's QApplication is made, as a user would start it.
        qputenv("QT_SCALE_FACTOR", "2");
        EnsureQtApplication();
        ThemeManager::GetInstance()->InitMetricsAndFonts();
    }
    static void TearDownTestSuite() { ThemeManager::DestroyInstance(); }

    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(SmallScreenTest, ThePropertiesFitAndTheirPagesScrollToTheLastRow) {
    ASSERT_GT(DocumentPropertiesDialog::kHeightAtFullSize, Screen().height()) << "the screen is the small one";
    DocumentPropertiesDialog dialog(nullptr, QString(), 0);
    dialog.show();
    EXPECT_TRUE(Screen().contains(dialog.geometry()));
    QScrollBar* bar = nullptr;
    for (QScrollBar* found : dialog.findChildren<QScrollBar*>())
        if (found->orientation() == Qt::Vertical)
            bar = found;
    ASSERT_NE(bar, nullptr);
    bar->setValue(bar->maximum());
    QWidget* last = nullptr;
    for (QWidget* child : dialog.InfoPage()->findChildren<QWidget*>())
        if (child->property(kControlIdProperty).toInt() == DocumentInfoDialog::kPageCountId)
            last = child;
    ASSERT_NE(last, nullptr);
    const QRect shown(last->mapTo(&dialog, QPoint(0, 0)), last->size());
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), bar->geometry().bottom()) << "above the foot of the scrolled part";
}

TEST_F(SmallScreenTest, ASkinnedDialogFitsTheScreen) {
    RenameDialog dialog;
    dialog.show();
    EXPECT_TRUE(Screen().contains(dialog.geometry()));
}

// The optimizer keeps its header and footer in view and scrolls the part between them: its
// close box and every footer button lie inside the window, and a click on one reaches it.
TEST_F(SmallScreenTest, TheOptimizerFitsWithItsFooterButtonsInView) {
    PELCARO_REQUIRE_CORPUS();
    using Dlg = PdfOptimizeDialog;
    ASSERT_GT(Dlg::kClientHeight, Screen().height());
    const auto source = pelcaro_test::CorpusDir() / "001-trivial/minimal-document.pdf";
    Dlg dialog(QString::fromStdString(source.string()), {}, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.repaint();
    EXPECT_TRUE(Screen().contains(dialog.geometry()));
    ASSERT_TRUE(dialog.ScreenFit().IsScrolling());
    const auto shownAt = [&](int kind, int item) {
        const int index = dialog.FindRegion(kind, item);
        EXPECT_GE(index, 0) << "no region of kind " << kind << " item " << item;
        const QRect region = index < 0 ? QRect() : dialog.HitRegions()[static_cast<size_t>(index)].rect;
        return QRect(dialog.ScreenFit().ToWindow(region.topLeft()), region.size());
    };
    for (const int button : {Dlg::kRestoreDefaultsButton, Dlg::kFooterCancelButton, Dlg::kCompressButton})
        EXPECT_TRUE(dialog.rect().contains(shownAt(Dlg::kButton, button))) << "footer button " << button;
    EXPECT_TRUE(dialog.rect().contains(shownAt(Dlg::kCloseButton, 0)));
    // Scrolled down, the page stays under the header: the header's band below its texts
    // keeps its one colour.
    for (QScrollBar* bar : dialog.findChildren<QScrollBar*>())
        bar->setValue(bar->maximum());
    const QImage shown = dialog.grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    const QRect empty = QRectF(QPointF(4, 42) * ratio, QSizeF(dialog.width() - 8, 7) * ratio).toRect();
    const QRgb header = shown.pixel(empty.topLeft());
    int others = 0;
    for (int y = empty.top(); y <= empty.bottom(); ++y)
        for (int x = empty.left(); x <= empty.right(); ++x)
            others += shown.pixel(x, y) != header;
    EXPECT_EQ(others, 0) << "the scrolled page drawn over the header";
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, shownAt(Dlg::kButton, Dlg::kFooterCancelButton).center());
    EXPECT_FALSE(dialog.isVisible());
}

// The batch dialog's Add Files button draws its plus on the button's middle line, left of
// its text, at twice the scale as at one.
TEST_F(SmallScreenTest, TheAddFilesPlusSitsBesideItsText) {
    BatchTaskDialog dialog;
    SetUpBatchDialog(dialog, 10, QStringLiteral("compress"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The dialog scrolls on the small screen: back to its top left corner, where the button is.
    for (QScrollBar* bar : dialog.findChildren<QScrollBar*>())
        bar->setValue(0);
    const QImage shown = dialog.grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    ASSERT_GE(ratio, 2.0);
    const QRect button = dialog.AddFilesRect();
    const QRect pixels = QRectF(QPointF(button.topLeft()) * ratio, QSizeF(button.size()) * ratio).toRect();
    const int fill = qGray(shown.pixel(pixels.left() + 4, pixels.center().y()));
    const auto inked = [&](int x, int y) { return std::abs(qGray(shown.pixel(x, y)) - fill) > 90; };
    // The first run of inked columns from the left is the plus; the text follows a gap.
    int top = pixels.bottom(), bottom = pixels.top(), left = -1, right = -1;
    for (int x = pixels.left() + 3; x < pixels.right() - 3; ++x) {
        bool any = false;
        for (int y = pixels.top() + 3; y < pixels.bottom() - 2; ++y) {
            if (inked(x, y)) {
                any = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (any && left < 0)
            left = x;
        if (!any && left >= 0) {
            right = x;
            break;
        }
    }
    ASSERT_GE(left, 0) << "no plus drawn";
    EXPECT_LE(std::abs((top + bottom) / 2 - pixels.center().y()), ratio * 2) << "plus rows " << top << ".." << bottom;
    EXPECT_LT(right - left, button.width() * ratio / 4) << "the plus runs into the text";
}

// The appearance popup shrinks to the screen and scrolls; a click on a swatch scrolled into
// view chooses that swatch.
TEST_F(SmallScreenTest, TheAppearancePopupScrollsToItsLastChoices) {
    ASSERT_GT(AppearancePopup::kHeight, Screen().height());
    auto* popup = new AppearancePopup(nullptr);
    popup->OpenAt(Screen().center());
    EXPECT_TRUE(Screen().contains(popup->geometry()));
    QScrollBar* bar = popup->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    bar->setValue(bar->maximum());
    const QRect swatch = AppearancePopup::SwatchRect(12).translated(0, -bar->value());
    ASSERT_TRUE(popup->rect().contains(swatch.center()));
    QTest::mouseClick(popup, Qt::LeftButton, {}, swatch.center());
    EXPECT_EQ(static_cast<int>(ThemeManager::GetInstance()->Slot(theme_slot::kPreset)),
              AppearancePopup::kSwatchPresets[12]);
    delete popup;
}

}  // namespace
