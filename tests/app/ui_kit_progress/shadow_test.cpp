/*
 * Checks the drop shadows drawn around floating widgets, from the style values through the
 * rendered picture to the widget that shows it. A style sets the margin and blur layers, the
 * renderer turns a window size and a style into an image, and a cache keeps such images for reuse.
 * The last tests attach a shadow widget to a floating child and check that it tracks the child's
 * position, size, visibility and lifetime. Expected picture and widget sizes follow from one rule:
 * the window's size plus the margin on both sides.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

#include "kit_fixture.h"
#include "ui/kit/ShadowStyle.h"
#include "ui/kit/ShadowWindow.h"

namespace {

constexpr uint32_t kBorder = 0xFF2060C0;

class ShadowTest : public KitTest {};

// Only the last number of each layer depends on the mode, for example 46 in light and 128 in dark
// for the first popup layer. Kind 1 must draw the same picture as the default style, while kind 2
// drops the border and insets its cut-out by 2.
TEST_P(ShadowTest, StyleMakersFollowTheMode) {
    const ShadowStyle popup = MakePopupShadowStyle(5, kBorder, 0xFF000000);
    EXPECT_EQ(popup.margin, 12);
    EXPECT_EQ(popup.UsedLayers(), 2);
    EXPECT_EQ(popup.layers[0], (ShadowLayer{2, 4, Dark() ? 128 : 46}));
    EXPECT_EQ(popup.layers[1], (ShadowLayer{1, 1, Dark() ? 89 : 28}));
    EXPECT_TRUE(popup.border);
    EXPECT_EQ(MakeCardShadowStyle(4).layers[0], (ShadowLayer{2, 3, Dark() ? 46 : 26}));
    EXPECT_FALSE(MakeCardShadowStyle(4).cutOut);
    EXPECT_EQ(MakeDefaultShadowStyle(4).margin, 22);
    const ShadowStyle kind2 = GetShadowStyleForKind(2, 6);
    EXPECT_FALSE(kind2.border);
    EXPECT_EQ(kind2.cutOutInset, 2);
    EXPECT_TRUE(GetShadowStyleForKind(1, 6).SamePicture(MakeDefaultShadowStyle(6)));
}

TEST_P(ShadowTest, PopupPictureIsHollowButForItsBorderRing) {
    // A margin of 12 on each side makes the picture 124 by 64 and puts the window at columns 12 to
    // 111 and rows 12 to 51. The points below are chosen from these bounds.
    const QImage picture = RenderShadowBitmap(100, 40, MakePopupShadowStyle(5, kBorder, 0));
    ASSERT_EQ(picture.size(), QSize(124, 64));
    for (QPoint inside : {QPoint(62, 32), QPoint(16, 16), QPoint(107, 47)})
        EXPECT_EQ(qAlpha(picture.pixel(inside)), 0) << inside.x() << "," << inside.y();
    // The two-pixel ring in the border colour, on every side.
    for (QPoint ring : {QPoint(12, 32), QPoint(13, 32), QPoint(110, 32), QPoint(62, 12), QPoint(62, 51)})
        EXPECT_EQ(picture.pixel(ring) | 0xFF000000u, kBorder) << ring.x() << "," << ring.y();
    // Shadow below the window, fading out towards the picture's edge.
    const int below = qAlpha(picture.pixel(62, 54));
    // The window's last row is 51, so row 54 lies just under it, while row 62 is next to the
    // picture's last row, 63.
    EXPECT_GT(below, 0);
    EXPECT_GT(below, qAlpha(picture.pixel(62, 62)));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
}

// A zero width, a zero height, a style without settings and a negative margin each end in a null
// image, so callers have to expect one.
TEST_P(ShadowTest, NothingToDrawGivesNoPicture) {
    EXPECT_TRUE(RenderShadowBitmap(0, 40, MakeDefaultShadowStyle(5)).isNull());
    EXPECT_TRUE(RenderShadowBitmap(100, 0, MakeDefaultShadowStyle(5)).isNull());
    EXPECT_TRUE(RenderShadowBitmap(100, 40, ShadowStyle{}).isNull());
    ShadowStyle negative = MakeDefaultShadowStyle(5);
    negative.margin = -1;
    EXPECT_TRUE(RenderShadowBitmap(100, 40, negative).isNull());

    QImage canvas(60, 60, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    DrawShadowRect(painter, QRect(20, 20, 0, 10), MakeDefaultShadowStyle(5));
    // Ends the painting before the canvas is compared with an untouched white one.
    painter.end();
    QImage white(60, 60, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    EXPECT_EQ(canvas, white);
}

// Columns 10 to 20 start out opaque and the rest empty. A single average over three pixels at
// column 8 would see only the empty columns 7 to 9, and at column 12 only full ones. Radius 1 must
// therefore reach further than one such pass for both to come out partly covered.
TEST(ShadowBlurTest, BoxBlurSpreadsAnEdgeAndKeepsFlatAreas) {
    QImage image(21, 5, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < 5; ++y)
        for (int x = 10; x < 21; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 255));
    QImage unchanged = image;
    // Radius 0 must leave the picture exactly as it was.
    BlurAlpha(unchanged, 0);
    EXPECT_EQ(unchanged, image);
    BlurAlpha(image, 1);
    EXPECT_EQ(qAlpha(image.pixel(0, 2)), 0);
    EXPECT_EQ(qAlpha(image.pixel(20, 2)), 255);  // edge samples repeat, so the far side stays full
    const int left = qAlpha(image.pixel(8, 2)), middle = qAlpha(image.pixel(10, 2)), right = qAlpha(image.pixel(12, 2));
    EXPECT_LT(0, left);
    EXPECT_LT(left, middle);
    EXPECT_LT(middle, right);
    EXPECT_LT(right, 255);
    EXPECT_EQ(image.pixel(12, 2) & 0xFFFFFFu, 0u);  // black
}

TEST(ShadowCacheTest, EmptiesOnceFullBeforeStoringANewPicture) {
    // A plain TEST has no fixture to create the application, so it is done here.
    EnsureKitApplication();
    const ShadowStyle style = MakeCardShadowStyle(3);
    // The cache is shared by the whole process and may already hold pictures, so the count starts
    // from whatever is there.
    int previous = ShadowCacheSize();
    bool purged = false;
    // Each width is a new picture. Starting from an empty cache, the first kShadowCacheLimit + 1
    // rounds fill it, the next one empties it and stores its own picture, leaving 1, and one round
    // remains. A cache that already holds some pictures is purged sooner.
    for (int i = 0; i < kShadowCacheLimit + 3; ++i) {
        GetCachedShadowImage(20 + i, 10, style);
        const int now = ShadowCacheSize();
        EXPECT_LE(now, kShadowCacheLimit + 1);
        if (now < previous) {
            EXPECT_EQ(previous, kShadowCacheLimit + 1);
            EXPECT_EQ(now, 1);
            purged = true;
        }
        previous = now;
    }
    EXPECT_TRUE(purged);
    // Asks again for the last width of the loop, which was stored after the purge. The picture is
    // 20 larger than the window each way, a margin of 10 on every side.
    const int before = ShadowCacheSize();
    EXPECT_EQ(GetCachedShadowImage(20 + kShadowCacheLimit + 2, 10, style).size(),
              QSize(20 + kShadowCacheLimit + 2 + 20, 30));
    EXPECT_EQ(ShadowCacheSize(), before);  // found, not made again
}

// A floating child over a plain parent.
struct FloatingScene {
    FloatingScene() {
        parent.resize(300, 200);
        parent.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::white);
        parent.setPalette(palette);
        floating = new QWidget(&parent);
        floating->setGeometry(50, 40, 100, 60);
        floating->setAutoFillBackground(true);
        palette.setColor(QPalette::Window, QColor(0x20, 0xA0, 0x40));
        floating->setPalette(palette);
        // Shown last, so that the floating child becomes visible together with its parent.
        parent.show();
    }
    QWidget parent;
    QWidget* floating = nullptr;
};

TEST_P(ShadowTest, ChildShadowFollowsItsWindowWithoutBeingAWindow) {
    FloatingScene scene;
    // No delete is needed: the shadow becomes a child of the scene's parent and a sibling of the
    // window it follows.
    auto* shadow = new ShadowWindow(scene.floating);
    shadow->SetStyle(MakePopupShadowStyle(5, kBorder, 0));
    EXPECT_FALSE(shadow->isWindow());
    EXPECT_EQ(shadow->parentWidget(), &scene.parent);
    EXPECT_TRUE(shadow->isVisible());
    // The child's rectangle (50, 40, 100, 60) grown by the margin of 12: 50 - 12 = 38, 40 - 12 =
    // 28, 100 + 24 = 124 and 60 + 24 = 84.
    EXPECT_EQ(shadow->geometry(), QRect(38, 28, 124, 84));
    // Under its window, and clicks in the margin reach what lies below.
    EXPECT_LT(scene.parent.children().indexOf(shadow), scene.parent.children().indexOf(scene.floating));
    EXPECT_EQ(scene.parent.childAt(45, 35), nullptr);

    // No events are processed between a change and its check, so the shadow has to follow within
    // the call itself.
    scene.floating->move(80, 90);
    EXPECT_EQ(shadow->geometry(), QRect(68, 78, 124, 84));
    scene.floating->resize(60, 30);
    EXPECT_EQ(shadow->geometry(), QRect(68, 78, 84, 54));
    scene.floating->hide();
    EXPECT_FALSE(shadow->isVisible());
    scene.floating->show();
    EXPECT_TRUE(shadow->isVisible());
    shadow->SetVisible(false);
    EXPECT_FALSE(shadow->isVisible());
    shadow->SetVisible(true);
    EXPECT_TRUE(shadow->isVisible());

    QPointer<ShadowWindow> watch(shadow);
    delete scene.floating;
    // No event loop is running, so pending deferred deletions are delivered by hand. The QPointer
    // turns null once the shadow is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST_P(ShadowTest, ParentShowsTheShadowAroundButNotOverTheWindow) {
    FloatingScene scene;
    auto* shadow = new ShadowWindow(scene.floating);
    shadow->SetStyle(MakePopupShadowStyle(5, kBorder, 0));
    for (double ratio : {1.0, 1.5}) {
        SCOPED_TRACE(ratio);
        const QImage shown = Render(scene.parent, ratio);
        EXPECT_EQ(PixelAt(shown, {100, 70}, ratio), 0xFF20A040u);  // the window itself
        // The window ends at row 99, which puts this point in the shadow just below it. Equal red
        // and blue show that white was darkened evenly, without a tint.
        const QColor below = QColor::fromRgb(PixelAt(shown, {100, 40 + 60 + 3}, ratio));
        EXPECT_LT(below.red(), 250);  // darkened white
        EXPECT_EQ(below.red(), below.blue());
        // The shadow's rectangle starts at (38, 28), so this corner must stay pure white.
        EXPECT_EQ(PixelAt(shown, {10, 10}, ratio), 0xFFFFFFFFu);
    }
}

TEST_P(ShadowTest, TopLevelWindowGetsNoShadow) {
    QWidget floating;
    floating.resize(100, 60);
    floating.show();
    // Declared after the window it follows, and therefore destroyed before it.
    ShadowWindow shadow(&floating);
    shadow.SetStyle(MakePopupShadowStyle(5, kBorder, 0));
    EXPECT_FALSE(shadow.isVisible());
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, ShadowTest, testing::Bool());

}  // namespace
