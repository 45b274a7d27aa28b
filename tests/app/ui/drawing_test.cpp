/*
 * Paints shapes, glyphs and cells on small white images and judges them by their pixels, beside
 * plain checks of corner geometry, text measuring, line splitting and font passing. The picture
 * tests go through Draw, which runs a painting function and returns the finished canvas, so that
 * results can be compared whole or probed at single points. A canvas that stays white proves that
 * nothing was drawn. ThemeManager is a singleton, so the test that sets it up also destroys it.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

#include <functional>

#include "qt_app.h"
#include "ui/DialogText.h"
#include "ui/DrawingHelpers.h"
#include "ui/DrawingPrimitives.h"
#include "ui/StateImageCell.h"
#include "ui/ThemeManager.h"

namespace {

// What a drawing leaves on a white 64 x 64 canvas.
QImage Draw(const std::function<void(QPainter&)>& paint, QSize size = {64, 64}) {
    EnsureQtApplication();
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // Painting ends before the canvas is handed out, as an image should not be copied or moved
    // while a painter is active on it.
    painter.end();
    return canvas;
}

TEST(DrawingPrimitivesTest, RoundRectClampsItsCorner) {
    const QRect rect(4, 4, 40, 20);
    // The rectangle is 20 high, so its largest corner is 10: 1000 has to draw the same as 10, and
    // -3 the same as 0. The unequal pair shows that the corner value has an effect at all.
    auto roundRect = [&](float corner) {
        return Draw([&](QPainter& p) { DrawRoundRect(p, rect, corner, 1.0f, 0xFF000000, true, 0xFF7479FF); });
    };
    EXPECT_EQ(roundRect(1000.0f), roundRect(10.0f));
    EXPECT_EQ(roundRect(-3.0f), roundRect(0.0f));
    EXPECT_NE(roundRect(10.0f), roundRect(0.0f));
}

TEST(DrawingPrimitivesTest, DegenerateShapesDrawNothingOrOnce) {
    const QImage white = Draw([](QPainter&) {});
    EXPECT_EQ(Draw([](QPainter& p) { DrawChevronDown(p, 30, 30, 0, 5, 0xFF000000, 1.5f); }), white);
    EXPECT_EQ(Draw([](QPainter& p) { DrawChevronDown(p, 30, 30, 8, -1, 0xFF000000, 1.5f); }), white);
    EXPECT_NE(Draw([](QPainter& p) { DrawChevronDown(p, 30, 30, 8, 5, 0xFF000000, 1.5f); }), white);
    // Handles at one point are drawn once. Painting them over each other would darken partly
    // covered, antialiased edge pixels.
    EXPECT_EQ(Draw([](QPainter& p) {
                  DrawPointHandles(p, {{20, 20}, {20, 20}, {20, 20}});
              }),
              Draw([](QPainter& p) {
                  DrawPointHandles(p, {{20, 20}});
              }));
    EXPECT_EQ(Draw([](QPainter& p) { DrawPolylineSelection(p, {{20, 20}}, false); }), white);
}

TEST(DrawingPrimitivesTest, PolylineWhoseEndRepeatsItsStartIsClosed) {
    const std::vector<QPoint> open = {{10, 10}, {50, 10}, {30, 50}};
    const std::vector<QPoint> closed = {{10, 10}, {50, 10}, {30, 50}, {10, 10}};
    // With the flag off or on, the repeated end point must leave no mark of its own.
    for (bool polygon : {false, true})
        EXPECT_EQ(Draw([&](QPainter& p) { DrawPolylineSelection(p, closed, polygon); }),
                  Draw([&](QPainter& p) { DrawPolylineSelection(p, open, polygon); }));
}

// The corner moves along the normals of both segments. For the right angle and side 1 these are
// (0,1) and (-1,0), so distance 5 gives (10 - 5, 0 + 5) = (5,5). On a line that turns straight
// back the normals cancel out and the first one decides. In the sharp case the offset lines would
// meet about 1000 away; the limit of 5 x 5 = 25 gives (125,0).
TEST(DrawingPrimitivesTest, OffsetPolylineCorner) {
    struct Case {
        const char* what;
        QPoint previous, corner, next;
        int side;
        QPoint expected;
    };
    const Case cases[] = {
        {"right angle, one side", {0, 0}, {10, 0}, {10, 10}, 1, {5, 5}},
        {"right angle, other side", {0, 0}, {10, 0}, {10, 10}, -1, {15, -5}},
        {"straight line", {0, 0}, {10, 0}, {20, 0}, 1, {10, 5}},
        {"turning back: along the first normal", {0, 0}, {10, 0}, {0, 0}, 1, {10, 5}},
        {"sharp angle stops at five times the distance", {0, 0}, {100, 0}, {0, 1}, -1, {125, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OffsetPolylineCorner(c.previous, c.corner, c.next, c.side, 5.0), c.expected) << c.what;
}

TEST(DrawingPrimitivesTest, HighlightedKeywordsGetTheirRectangles) {
    std::vector<QRect> rects;
    Draw([&](QPainter& p) {
        // Rectangles come back in the order of the keywords, not of the text, and the empty
        // keyword keeps its place with a null one. The word "here" is also part of "there", but
        // the earlier, separate word has to be found.
        DrawTextWithHighlights(p, "press here or there", QRectF(0, 0, 200, 20), 0xFF000000, "Inter", 9.0f, 0,
                               {"", "there", "here"}, {0xFF0000FF, 0xFFFF0000, 0xFF00FF00}, &rects);
    });
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_TRUE(rects[0].isNull());
    EXPECT_GT(rects[2].left(), 0);
    EXPECT_GT(rects[1].left(), rects[2].right());
    EXPECT_EQ(rects[1].width(), MeasureText("there", "Inter", 9.0f, 0).width());
}

TEST(DrawingPrimitivesTest, MeasuringGrowsWithTheText) {
    EnsureQtApplication();
    const QSize one = MeasureText("Open", "Inter", 10.5f, 0);
    EXPECT_GT(MeasureText("Open file", "Inter", 10.5f, 0).width(), one.width());
    EXPECT_GT(MeasureTextWrapped("Open file from the disk", "Inter", 10.5f, 0, one.width()).height(), one.height());
}

TEST(DialogTextTest, SplitAtCrLf) {
    struct Case {
        QString text;
        bool skipEmpty;
        QStringList lines;
    };
    // Only CR LF together ends a line. A break at the end leaves an empty last line unless those
    // are skipped, but an empty text gives no line at all, where QString::split would give one.
    const Case cases[] = {
        {"one\r\n\r\ntwo", false, {"one", "", "two"}},
        {"one\r\n\r\ntwo", true, {"one", "two"}},
        {"one\r\n", false, {"one", ""}},
        {"one\r\n", true, {"one"}},
        {"", false, {}},
        {"a\nb", false, {"a\nb"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextAtCrLf(c.text, c.skipEmpty), c.lines) << c.text.toStdString();
}

TEST(DialogTextTest, DialogFontReachesDirectChildrenOnly) {
    EnsureQtApplication();
    QWidget dialog;
    auto* child = new QWidget(&dialog);
    auto* grandchild = new QWidget(child);
    // A size set on a widget itself wins over an inherited one, so the 30 points are lost only if
    // the grandchild is given the font directly.
    grandchild->setFont(QFont("Serif", 30));
    const QFont font = MakeUiFont("Inter", 10.5f, kFontBold);
    ApplyDialogFontToChildren(&dialog, font);
    EXPECT_EQ(child->font(), font);
    EXPECT_EQ(grandchild->font().pointSize(), 30);
}

TEST(DrawingHelpersTest, CloseCrossStaysAtItsOffsetWhateverTheRectangle) {
    ThemeManager::GetInstance()->InitMetricsAndFonts();
    const QImage small = Draw([](QPainter& p) { DrawCloseGlyph(p, QRect(0, 0, 26, 26), false); });
    const QImage large = Draw([](QPainter& p) { DrawCloseGlyph(p, QRect(0, 0, 40, 40), false); });
    EXPECT_EQ(small, large);
    const QImage hot = Draw([](QPainter& p) { DrawCloseGlyph(p, QRect(0, 0, 40, 40), true); });
    EXPECT_NE(hot.pixel(2, 20), qRgb(255, 255, 255));  // the plate follows the rectangle
    EXPECT_EQ(large.pixel(2, 20), qRgb(255, 255, 255));
    ThemeManager::DestroyInstance();
}

TEST(DrawingHelpersTest, ShadowLiesAroundTheInnerRectangleOnly) {
    const QRect inner(10, 10, 40, 30);
    // The outer rectangle reaches 6 pixels beyond the inner one on each side: x 4 to 55 around 10
    // to 49, y 4 to 45 around 10 to 39.
    const QImage shadow = Draw([&](QPainter& p) { DrawRectShadow(p, QRect(4, 4, 52, 42), inner); });
    for (QPoint inside : {QPoint(11, 11), QPoint(30, 25), QPoint(48, 38)})
        EXPECT_EQ(shadow.pixel(inside), qRgb(255, 255, 255));
    for (QPoint outside : {QPoint(30, 9), QPoint(30, 40), QPoint(9, 25), QPoint(51, 25)})
        EXPECT_LT(qRed(shadow.pixel(outside)), 255) << outside.x() << "," << outside.y();
    EXPECT_EQ(shadow.pixel(30, 17 + 30), qRgb(255, 255, 255));  // beyond the six shadow rows
}

TEST(DrawingHelpersTest, ProportionalRoundRectRadiiFollowItsSize) {
    // Pixel (3,3) is one step in from the corner at (2,2): dark if the corner is nearly square,
    // white once a larger radius cuts it off, as on the card below.
    const QImage flat =
        Draw([](QPainter& p) { DrawProportionalRoundRect(p, 2, 2, 300, 20, 10, 0, 1, false, false, true, 0xFF000000); },
             {310, 30});
    // Radii 15 and 1 differ by more than 10: both become 1, so the corners stay nearly square.
    EXPECT_LT(qRed(flat.pixel(3, 3)), 128);
    const QImage card =
        Draw([](QPainter& p) { DrawProportionalRoundRect(p, 2, 2, 120, 32, 2, 0, 1, false, false, true, 0xFF000000); },
             {130, 40});
    EXPECT_EQ(card.pixel(3, 3), qRgb(255, 255, 255));
}

TEST(StateImageCellTest, DrawsTheImageOfItsStateCentred) {
    EnsureQtApplication();
    QImage normal(10, 10, QImage::Format_ARGB32);
    normal.fill(Qt::red);
    StateImageCell cell;
    cell.rect = QRect(0, 0, 30, 30);
    // The cell holds only a pointer, so the image has to outlive the drawing.
    cell.images[StateImageCell::kNormal] = &normal;
    cell.background = 0xFF0000FF;

    const QImage hidden = Draw([&](QPainter& p) { cell.DrawStateImageCentered(p); });
    EXPECT_EQ(hidden.pixel(15, 15), qRgb(255, 255, 255));
    cell.visible = true;
    // The setter tells whether the value changed. State 7 has no image of its own and falls back
    // to the normal one, which at 10 x 10 in 30 x 30 covers 10 to 19: (15,15) is red, (2,2)
    // background.
    EXPECT_TRUE(cell.SetItemStateValue(7));
    EXPECT_FALSE(cell.SetItemStateValue(7));
    const QImage unknownState = Draw([&](QPainter& p) { cell.DrawStateImageCentered(p); });
    EXPECT_EQ(unknownState.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(unknownState.pixel(2, 2), qRgb(0, 0, 255));
    // Hover is a known state whose image is not set: there is no fallback, and even the background
    // stays unpainted.
    cell.SetItemStateValue(StateImageCell::kHover);
    const QImage noImage = Draw([&](QPainter& p) { cell.DrawStateImageCentered(p); });
    EXPECT_EQ(noImage.pixel(2, 2), qRgb(255, 255, 255));
}

}  // namespace
