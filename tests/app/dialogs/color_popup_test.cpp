/*
 * Tests the colour grid's cell arithmetic and the popup built on it. The grid has 13 columns of 7
 * swatches, numbered 1 to 91, with the transparency bar as cell 0 and the other-colour cell as 92.
 * The popup tests hand WhenModal the input to send and then call DoModal(), which returns once
 * that input has closed the popup. The order matters, since nothing after DoModal() runs while the
 * popup is open. The result is then read from the popup object, which outlives its modal run.
 */
#include <QSignalSpy>
#include <QTest>

#include "dialog_fixture.h"
#include "ui/kit/ColorPopup.h"
#include "ui/kit/ColorPopupGrid.h"

namespace {

using namespace color_grid;

TEST(ColorGridTest, SwatchesFollowTheHueLightnessTable) {
    // Cells number down each column: cell = column * 7 + row + 1.
    auto cell = [](int row, int column) { return column * 7 + row + 1; };
    // Columns 0 to 11 step the hue by 30 degrees, and rows step the lightness down by an eighth,
    // with the pure hue in row 3. Column 12 is grey in sixths from white to black: row 1 is 5/6 of
    // 255, rounded to 213 (0xD5).
    const struct {
        int row, column;
        QRgb rgb;
    } cases[] = {
        {0, 0, 0xFFBFBF},  {0, 1, 0xFFDFBF},  {0, 12, 0xFFFFFF}, {1, 12, 0xD5D5D5}, {3, 1, 0xFF8000},
        {3, 3, 0x7FFF00},  {3, 7, 0x0080FF},  {3, 11, 0xFF007F}, {4, 1, 0xBF6000},  {5, 6, 0x00807F},
        {5, 10, 0x7F0080}, {5, 12, 0x2B2B2B}, {6, 3, 0x204000},  {6, 12, 0x000000}, {2, 9, 0x9F40FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SwatchColor(cell(c.row, c.column)) & 0xFFFFFF, c.rgb)
            << "row " << c.row << " column " << c.column << ": " << std::hex << SwatchColor(cell(c.row, c.column));
    EXPECT_EQ(SwatchColor(kTransparencyCell) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ColorGridTest, ArrowsWrapInReadingOrder) {
    // Left and Right move by a column, that is by 7, and at the edge continue in the neighbouring
    // row: Left from 2 (row 1, column 0) gives 85 (row 0, column 12). They run round through 92
    // and, if the bar is shown, 0. Up and Down move by 1 and stop at the ends, so Up from 8
    // reaches the bar or, without one, stays.
    const struct {
        int from;
        Arrow arrow;
        bool bar;
        int to;
    } cases[] = {
        {0, Arrow::Left, true, 92},   {1, Arrow::Left, true, 0},   {1, Arrow::Left, false, 92},
        {2, Arrow::Left, true, 85},   {92, Arrow::Left, true, 91}, {15, Arrow::Left, true, 8},
        {0, Arrow::Right, true, 1},   {92, Arrow::Right, true, 0}, {92, Arrow::Right, false, 1},
        {91, Arrow::Right, true, 92}, {85, Arrow::Right, true, 2}, {90, Arrow::Right, true, 7},
        {8, Arrow::Right, true, 15},  {92, Arrow::Up, true, 91},   {9, Arrow::Up, true, 8},
        {8, Arrow::Up, true, 0},      {8, Arrow::Up, false, 8},    {0, Arrow::Up, true, 0},
        {0, Arrow::Down, true, 1},    {7, Arrow::Down, true, 92},  {3, Arrow::Down, true, 4},
        {92, Arrow::Down, true, 92},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveCell(c.from, c.arrow, c.bar), c.to) << c.from << " arrow " << static_cast<int>(c.arrow);
}

TEST(ColorGridTest, PreselectionAndGeometry) {
    // Blue is hue 240, so column 8, in the pure row 3: cell 60. A colour that is not in the table
    // selects the other-colour cell, and the transparent flag wins over a colour that is.
    EXPECT_EQ(PreselectedCell(0x0000FF, false, true), 7 * 8 + 3 + 1);
    EXPECT_EQ(PreselectedCell(0x123456, false, true), kOtherColorCell);
    EXPECT_EQ(PreselectedCell(0x0000FF, true, true), kTransparencyCell);
    EXPECT_EQ(PreselectedCell(0xFFFFFF, false, true), 7 * 12 + 1) << "white is the grey column's top";
    // The bar pushes the grid down by 18 pixels, so the same point can be the bar or cell 1
    // depending on the flag. The swatch is inset by 3 pixels on each side of its cell.
    EXPECT_EQ(CellRect(1, true), QRect(2, 20, 18, 18));
    EXPECT_EQ(SwatchRect(1, true), QRect(5, 23, 12, 12));
    EXPECT_EQ(CellRect(1, false), QRect(2, 2, 18, 18));
    EXPECT_EQ(CellAt(QPoint(10, 10), true), kTransparencyCell);
    EXPECT_EQ(CellAt(QPoint(10, 10), false), 1);
    EXPECT_EQ(CellAt(QPoint(kWidth - 1, 60), true), -1) << "right of the grid";
    EXPECT_EQ(CellAt(CellRect(kOtherColorCell, false).center(), false), kOtherColorCell);
}

TEST(ColorPopupPlaceTest, ThePopupStaysOnTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(244, 172);
    EXPECT_EQ(ColorPopup::PlaceUnder(QRect(100, 100, 30, 20), size, screen), QPoint(100, 120));
    // At the bottom-right corner: above and to the left of the button.
    const QRect corner(1890, 1055, 30, 25);
    const QPoint placed = ColorPopup::PlaceUnder(corner, size, screen);
    // Below the button the popup would end at 1080 + 172, off the screen. So x may be at most 1890
    // - 244 = 1646 and y at most 1055 - 172 = 883.
    EXPECT_LE(placed.x() + size.width(), corner.left());
    EXPECT_LE(placed.y() + size.height(), corner.top());
    EXPECT_GE(placed.y(), 0);
}

class ColorPopupTest : public ThemedDialogTest {};

TEST_P(ColorPopupTest, KeysChooseAndEscapeCancels) {
    ColorPopup popup(nullptr, QRect(100, 100, 30, 20), true);
    popup.SetColor(QColor(0xFF, 0x80, 0x00));
    WhenModal<ColorPopup>([](ColorPopup* p) {
        // The orange is row 3 of column 1, cell 11. Right goes to 18 and Down to 19, which is the
        // 2 * 7 + 4 + 1 expected below.
        EXPECT_EQ(p->HoverCell(), 7 + 3 + 1) << "the current colour's swatch";
        QTest::keyClick(p, Qt::Key_Right);
        QTest::keyClick(p, Qt::Key_Down);
        QTest::keyClick(p, Qt::Key_Space);
    });
    EXPECT_EQ(popup.DoModal(), QDialog::Accepted);
    EXPECT_EQ(popup.Color(), QColor::fromRgb(SwatchColor(2 * 7 + 4 + 1)));
    EXPECT_FALSE(popup.IsTransparent());

    ColorPopup cancelled(nullptr, QRect(100, 100, 30, 20), true);
    cancelled.SetColor(QColor(0x12, 0x34, 0x56));
    WhenModal<ColorPopup>([](ColorPopup* p) {
        EXPECT_EQ(p->HoverCell(), kOtherColorCell);
        // Moving the highlight must not touch the colour, which changes on acceptance.
        QTest::keyClick(p, Qt::Key_Left);
        QTest::keyClick(p, Qt::Key_Escape);
    });
    EXPECT_EQ(cancelled.DoModal(), QDialog::Rejected);
    EXPECT_EQ(cancelled.Color(), QColor(0x12, 0x34, 0x56)) << "unchanged";
}

TEST_P(ColorPopupTest, TransparencyAndOtherColour) {
    ColorPopup popup(nullptr, QRect(100, 100, 30, 20), true);
    popup.SetColor(Qt::red);
    WhenModal<ColorPopup>([](ColorPopup* p) {
        const QPoint bar = CellRect(kTransparencyCell, true).center();
        QTest::mouseMove(p, bar);
        QTest::mouseClick(p, Qt::LeftButton, {}, bar);
    });
    EXPECT_EQ(popup.DoModal(), QDialog::Accepted);
    EXPECT_TRUE(popup.IsTransparent());
    // The bar reports white, just as the white swatch does, so a caller has to ask IsTransparent()
    // to tell them apart.
    EXPECT_EQ(popup.Color(), QColor(Qt::white));

    ColorPopup other(nullptr, QRect(100, 100, 30, 20), false);
    other.SetColor(Qt::red);
    int asked = 0;
    // Stands in for the colour dialog. The first call picks a colour; the second returns an
    // invalid QColor, which counts as cancelling. By then the current colour is the one picked the
    // first time.
    other.SetOtherColorChooser([&asked](const QColor& current, QWidget*) {
        ++asked;
        EXPECT_EQ(current, asked == 1 ? QColor(Qt::red) : QColor(0x12, 0x34, 0x56));
        return asked == 1 ? QColor(0x12, 0x34, 0x56) : QColor();
    });
    WhenModal<ColorPopup>([](ColorPopup* p) {
        QTest::keyClick(p, Qt::Key_Left);  // from the red swatch to the bar's neighbour
        // Red is cell 4, so Left wraps to 87 in the grey column, and five Downs reach 92.
        while (p->HoverCell() != kOtherColorCell)
            QTest::keyClick(p, Qt::Key_Down);
        QTest::keyClick(p, Qt::Key_Return);
    });
    EXPECT_EQ(other.DoModal(), QDialog::Accepted);
    EXPECT_EQ(other.Color(), QColor(0x12, 0x34, 0x56));
    // The colour picked before is not in the table, so the popup opens with the other-colour cell
    // highlighted and Return is enough.
    WhenModal<ColorPopup>([](ColorPopup* p) { QTest::keyClick(p, Qt::Key_Return); });
    EXPECT_EQ(other.DoModal(), QDialog::Rejected) << "the colour dialog was cancelled";
    EXPECT_EQ(other.Color(), QColor(0x12, 0x34, 0x56));
}

TEST_P(ColorPopupTest, AClickOutsideCancelsAndTellsTheOwner) {
    ColorPopup popup(nullptr, QRect(100, 100, 30, 20), false);
    QSignalSpy outside(&popup, &ColorPopup::OutsideClicked);
    WhenModal<ColorPopup>([](ColorPopup* p) { QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(-20, -20)); });
    EXPECT_EQ(popup.DoModal(), QDialog::Rejected);
    ASSERT_EQ(outside.count(), 1);
    // The signal carries the global position, so an owner can use it without knowing where the
    // popup was.
    EXPECT_EQ(outside.at(0).at(0).toPoint(), popup.mapToGlobal(QPoint(-20, -20)));
}

INSTANTIATE_TEST_SUITE_P(Modes, ColorPopupTest, testing::Bool(), ModeName);

}  // namespace
