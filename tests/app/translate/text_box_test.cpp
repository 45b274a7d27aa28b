// The popup's text box: where the text wraps, which character a point lands on, what a
// selection covers, the settings dialog's size text and its way back to the open document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QTest>

#include "app/ui/qt_app.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "translate-compare/translate/TranslateSettingsDialog.h"
#include "translate-compare/translate/TextBoxModel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"

namespace {

QFont Fixed() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    return font;
}

TEST(TextBoxModelTest, EmptyTextHasNoHeightAndHitsItsLength) {
    EnsureQtApplication();
    TextBoxModel box(Fixed());
    box.SetRect(QRect(10, 10, 200, 100));
    box.Layout();
    EXPECT_EQ(box.ContentHeight(), 0);
    EXPECT_EQ(box.HitTest(QPoint(20, 20)), 0);
}

TEST(TextBoxModelTest, PointsLandOnTheCharacterUnderThem) {
    EnsureQtApplication();
    TextBoxModel box(Fixed());
    box.SetRect(QRect(10, 20, 1000, 60));
    box.SetText(QStringLiteral("abcdefghij\nklmno\nqrstu\nvwxyz\n0123\n4567"));
    box.Layout();
    const qreal advance = QFontMetricsF(Fixed()).horizontalAdvance(u'a');
    const qreal line = QFontMetricsF(Fixed()).height();
    struct Case {
        qreal x;
        qreal y;
        int index;
    };
    const Case cases[] = {
        {0.5, 1, 0},           {advance * 3.5, 1, 3}, {advance * 1.5, line + 1, 12},
        {advance * 20, 1, 38},  // past the line's end
        {1, line * 10, 38},     // below the last line
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.HitTest(QPoint(10 + qRound(c.x), 20 + qRound(c.y))), c.index) << c.x << "," << c.y;
    // Scrolled by two lines, the first visible line is the third of the text.
    box.SetScrollOffset(box.ContentHeight() / 6 * 2);
    EXPECT_EQ(box.HitTest(QPoint(10 + qRound(advance * 0.5), 21)), 17);
}

TEST(TextBoxModelTest, SelectionsNormaliseAndSpanWholeLinesAcrossBreaks) {
    EnsureQtApplication();
    TextBoxModel box(Fixed());
    box.SetRect(QRect(0, 0, 300, 200));
    box.SetText(QStringLiteral("first line\nsecond line"));
    box.Layout();
    box.BeginDrag(5);
    box.DragTo(2);
    EXPECT_EQ(box.GetSelectedText(), QStringLiteral("rst"));
    box.EndDrag();
    EXPECT_EQ(box.Anchor(), 2);
    EXPECT_EQ(box.Caret(), 5);
    const QRectF oneLine = box.SelectionRect();
    EXPECT_GT(oneLine.left(), 0);
    EXPECT_LT(oneLine.width(), 300);
    box.SetSelection(3, 14);
    const QRectF twoLines = box.SelectionRect();
    EXPECT_EQ(twoLines.left(), 0);
    EXPECT_EQ(twoLines.width(), 300);
    EXPECT_GT(twoLines.height(), oneLine.height() * 1.5);
    box.ClearSelection();
    EXPECT_TRUE(box.GetSelectedText().isEmpty());
}

// "Add Current PDF Document" brings back the open document after another one was chosen.
TEST(TranslateSettingsSource, TheCurrentDocumentComesBackAfterAnother) {
    PELCARO_REQUIRE_CORPUS();
    EnsureQtApplication();
    PDF_LoadSDK();
    const QString current =
        QString::fromStdString((pelcaro_test::CorpusDir() / "004-pdflatex-4-pages" / "pdflatex-4-pages.pdf").string());
    const QString other =
        QString::fromStdString((pelcaro_test::CorpusDir() / "001-trivial" / "minimal-document.pdf").string());
    TranslateSettingsDialog dialog;
    EXPECT_FALSE(dialog.UseCurrentDocument()) << "no document was handed over";
    dialog.SetSourceFile(current, 4);
    ASSERT_TRUE(dialog.UseDocument(other));
    EXPECT_EQ(dialog.SourcePath(), other);
    EXPECT_EQ(dialog.PageCount(), 1);
    ASSERT_TRUE(dialog.UseCurrentDocument());
    EXPECT_EQ(dialog.SourcePath(), current);
    EXPECT_EQ(dialog.PageCount(), 4);
    EXPECT_EQ(dialog.LastEdit()->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.FileName(), QStringLiteral("pdflatex-4-pages.pdf"));
}

// A layout card's radio wears no focus frame (it looked like a text box round its label): the
// dialog opens on its action, and a click on a card leaves the focus there.
TEST(TranslateSettingsDialog, OpensOnItsActionAndAClickedLayoutTakesNoFocus) {
    EnsureQtApplication();
    TranslateSettingsDialog dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.OkButton());
    const QList<RadioButton*> layouts = dialog.findChildren<RadioButton*>();
    ASSERT_EQ(layouts.size(), 2);
    for (RadioButton* layout : layouts) {
        QTest::mouseClick(layout, Qt::LeftButton, {}, QPoint(6, layout->height() / 2));
        EXPECT_FALSE(layout->hasFocus()) << layout->text().toStdString();
    }
    EXPECT_EQ(dialog.GetOutputMode(), TranslateSettingsDialog::BilingualLayout);
    EXPECT_EQ(QApplication::focusWidget(), dialog.OkButton());
}

}  // namespace
