/*
 * Follows icons from their artwork text to the images the theme hands out. The first tests check
 * the pixel functions and the reading of artwork pages, the next write a cache file and read it
 * back whole or damaged, and the last run on a ThemeManager, which draws icons on request, adapts
 * them to dark mode and keeps the home page icons in a cache file tied to the hash of their
 * artwork. The theme is a singleton and its cache file outlives it, so the theme fixture clears
 * both, and tests copy an image before they switch or replace the theme.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <functional>

#include "qt_app.h"
#include "support/image_contrast.h"
#include "base/settings/ProfileStore.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/icons/IconArtwork.h"
#include "ui/icons/IconCacheFile.h"
#include "ui/icons/IconPainter.h"
#include "ui/icons/IconPixels.h"

namespace {

QImage Solid(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_ARGB32);
    // QColor::fromRgba keeps the alpha byte; a QColor made straight from a QRgb would be opaque.
    image.fill(QColor::fromRgba(color));
    return image;
}

TEST(IconPixelsTest, GreyscaleTest) {
    QImage mostlyTransparentColour = Solid(4, 4, 0x10FF0000);  // alpha 16 is skipped
    // One opaque grey pixel now stands against 15 red ones that do not count, so the grey one
    // decides.
    mostlyTransparentColour.setPixel(0, 0, 0xFF808080);
    struct Case {
        const char* what;
        QImage icon;
        bool grey;
    };
    // Channels may lie a little apart: 0x40, 0x4A and 0x4C differ by up to 12 and still pass as
    // grey. Where no pixel counts, as in a fully transparent or null image, the answer is false.
    const Case cases[] = {
        {"grey", Solid(4, 4, 0xFF3D3D3D), true},
        {"nearly grey", Solid(4, 4, 0xFF404A4C), true},
        {"coloured", Solid(4, 4, 0xFF7479FF), false},
        {"fully transparent", Solid(4, 4, 0x00FF0000), false},
        {"colour only where nearly transparent", mostlyTransparentColour, true},
        {"null", QImage(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsGreyscaleBitmap(c.icon), c.grey) << c.what;
}

TEST(IconPixelsTest, InversionKeepsAlphaAndTransparentPixels) {
    QImage icon = Solid(2, 1, 0x803D3D3D);
    icon.setPixel(1, 0, 0x00FFFFFF);
    // Each colour channel becomes 255 minus itself, 0x3D to 0xC2, while alpha 0x80 stays. The
    // pixel with alpha 0 keeps even its hidden white.
    InvertIcon(icon);
    EXPECT_EQ(icon.pixel(0, 0), 0x80C2C2C2u);
    EXPECT_EQ(icon.pixel(1, 0), 0x00FFFFFFu);
    InvertIcon(icon);
    EXPECT_EQ(icon.pixel(0, 0), 0x803D3D3Du);
}

// Only the glyph grey and its inverse swap: the white strokes and the colours of a coloured
// icon stay, and swapping twice restores it.
TEST(IconPixelsTest, InkSwapTurnsOnlyTheGlyphGrey) {
    const QRgb pixels[] = {0xFF3D3D3D, 0x80404040, 0xFFC2C2C2, 0xFFFFFFFF, 0xFF000000, 0xFFFFE066, 0x00000000};
    // 0x40 is near enough to 0x3D to count as glyph grey, and it goes to its own inverse 0xBF, not
    // to a fixed 0xC2. That lets the second swap restore it exactly.
    const QRgb swapped[] = {0xFFC2C2C2, 0x80BFBFBF, 0xFF3D3D3D, 0xFFFFFFFF, 0xFF000000, 0xFFFFE066, 0x00000000};
    QImage icon(std::size(pixels), 1, QImage::Format_ARGB32);
    for (int x = 0; x < icon.width(); ++x)
        icon.setPixel(x, 0, pixels[x]);
    const QImage light = icon;
    SwapInkGrey(icon);
    for (int x = 0; x < icon.width(); ++x)
        EXPECT_EQ(icon.pixel(x, 0), swapped[x]) << x;
    SwapInkGrey(icon);
    EXPECT_EQ(icon, light);
}

TEST(IconPixelsTest, FnvHash) {
    // These are the standard 32-bit FNV-1a results. The home page icon cache is checked against
    // this hash of its artwork, so a changed result would make existing cache files stale.
    EXPECT_EQ(Fnv1aHash(""), 0x811C9DC5u);
    EXPECT_EQ(Fnv1aHash("a"), 0xE40C292Cu);
}

TEST(IconArtworkTest, EveryPageOfEveryResourceDrawsSomething) {
    EnsureQtApplication();
    int resources = 0;
    for (int id = 0; id < 1000; ++id) {
        // Ids without artwork come back empty and are skipped; the count after the loop keeps the
        // test from passing when none is found.
        const std::string_view artwork = FindIconResource(id);
        if (artwork.empty())
            continue;
        ++resources;
        const int pages = IconPageCount(artwork);
        EXPECT_GT(pages, 0) << "resource " << id;
        for (int page = 0; page < pages; ++page)
            EXPECT_TRUE(pelcaro_test::HasVisiblePixel(PaintIconPage(artwork, page, 24, 24)))
                << "resource " << id << " page " << page;
    }
    EXPECT_GT(resources, 0);
    // Pages count from 0, and one past the end gives a null image.
    EXPECT_TRUE(PaintIconPage(FindIconResource(663), 999, 24, 24).isNull());
}

// Numbers may run together where a sign or a second point parts them, and a command without
// its numbers ends the shape.
TEST(IconArtworkTest, PathTextIsReadAsItsTokens) {
    EnsureQtApplication();
    const auto draw = [](const char* path) {
        // Wraps the path in a one-page artwork text, so that the pictures can differ by the path
        // alone.
        return PaintIconPage(std::string("page\ns 3D3D3D 1.5 ") + path, 0, 24, 24);
    };
    const QImage spaced = draw("M3 2 L10.5 .5 L-.5 7 L12 -1 L20 20");
    // Here 10.5.5 reads as 10.5 and .5, and 12-1 as 12 and -1.
    EXPECT_EQ(draw("M3 2L10.5.5L-.5 7L12-1L20 20"), spaced);
    // L5 lacks its second number and X in the next line is not a command the reader takes. Both
    // end the reading there: what came before stays, and the L0 0 after X is not drawn.
    EXPECT_EQ(draw("M3 2 L10.5 .5 L-.5 7 L12 -1 L20 20 L5"), spaced);
    EXPECT_EQ(draw("M3 2 L10.5 .5 L-.5 7 L12 -1 L20 20 X 1 1 L0 0"), spaced);
    // The last point is one unit off, to show that so small a difference reaches the pixels.
    EXPECT_NE(draw("M3 2 L10.5 .5 L-.5 7 L12 -1 L20 21"), spaced);
}

// A cache of two icons with distinct pixels, written to a fresh folder.
class IconCacheFileTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        path = QString::fromStdString((NewFolder() / "home-icons.bin").string());
        // The second icon is half transparent, to show that alpha survives the file.
        icons = {Solid(30, 30, 0xFF112233), Solid(20, 20, 0x80445566)};
        WriteIconCache(path, kHash, icons);
    }
    static std::filesystem::path NewFolder();

    static constexpr uint32_t kHash = 0xABCDEF01;
    // Has to match icons in number, order and size, as the reader is told what to expect and
    // refuses a file that differs.
    const std::vector<QSize> sizes{{30, 30}, {20, 20}};
    QString path;
    IconList icons;
};

std::filesystem::path IconCacheFileTest::NewFolder() {
    // Counts up over the calls in this process, so each test using the fixture writes to its own
    // folder.
    static int counter = 0;
    const auto folder = std::filesystem::temp_directory_path() / ("icon-cache-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    return folder;
}

TEST_F(IconCacheFileTest, ReadsBackWhatWasWritten) {
    IconList read;
    ASSERT_TRUE(ReadIconCache(path, kHash, sizes, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], icons[0]);
    EXPECT_EQ(read[1].pixel(3, 3), 0x80445566u);
}

TEST_F(IconCacheFileTest, RejectsStaleOrDamagedFiles) {
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
        uint32_t hash;
        std::vector<QSize> sizes;
    };
    // Writes the value low byte first, as the file stores it: 0x12345678 becomes 78 56 34 12.
    auto putU32 = [](QByteArray& bytes, int at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto none = [](QByteArray&) {};
    // The first three cases leave the file intact and ask for something else. The offsets of the
    // others follow the layout: magic at 0, count at 8, then for the first icon height at 16,
    // pitch at 20 and size at 24. Its 30 x 30 pixels of 4 bytes make a pitch of 120 and a size of
    // 120 x 30 = 3600, so a pitch of 124, a size of 100 or a height of 29 contradicts the rest.
    const Case cases[] = {
        {"other artwork", none, kHash + 1, sizes},
        {"other pixel ratio", none, kHash, {{45, 45}, {30, 30}}},
        {"fewer icons than the artwork has", none, kHash, {{30, 30}, {20, 20}, {16, 16}}},
        {"wrong magic", [&](QByteArray& b) { putU32(b, 0, 0x12345678); }, kHash, sizes},
        {"count 0", [&](QByteArray& b) { putU32(b, 8, 0); }, kHash, sizes},
        {"count 256", [&](QByteArray& b) { putU32(b, 8, 256); }, kHash, sizes},
        {"pitch unlike the bitmap's", [&](QByteArray& b) { putU32(b, 20, 124); }, kHash, sizes},
        {"size unlike pitch x height", [&](QByteArray& b) { putU32(b, 24, 100); }, kHash, sizes},
        {"height changed", [&](QByteArray& b) { putU32(b, 16, 29); }, kHash, sizes},
        {"cut short", [](QByteArray& b) { b.chop(1); }, kHash, sizes},
        {"bytes after the last icon", [](QByteArray& b) { b.append('x'); }, kHash, sizes},
    };
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray good = original.readAll();
    original.close();
    for (const Case& c : cases) {
        // Each case starts from the good bytes again, so that damage does not add up.
        QByteArray bytes = good;
        c.damage(bytes);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing writes out buffered bytes before the reader opens the file.
        file.close();
        // Starts with an icon in the list, so that the check for empty shows that a failed read
        // clears it.
        IconList read = {Solid(1, 1, 0)};
        EXPECT_FALSE(ReadIconCache(path, c.hash, c.sizes, read)) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
    }
}

// A fresh, initialised theme in light mode for each test.
class ThemeIconsTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        // The settings and the cache file go before NewTheme, or what an earlier test left there
        // could reach the new theme.
        ProfileStore().DeleteProfileSection("Appearance");
        QFile::remove(IconCachePath(false));
        NewTheme();
    }
    void TearDown() override { ThemeManager::DestroyInstance(); }

    void NewTheme() {
        // Without this GetInstance would hand back the old theme. Icon pointers taken from that
        // theme must not be used afterwards.
        ThemeManager::DestroyInstance();
        theme = ThemeManager::GetInstance();
        theme->InitMetricsAndFonts();
    }

    ThemeManager* theme = nullptr;
};

TEST_F(ThemeIconsTest, HomePageIconsAreCachedAndTheCacheIsUsedOnlyWhileSound) {
    ASSERT_NE(theme->GetHomePageIcon(1), nullptr);
    const QString path = IconCachePath(false);
    ASSERT_TRUE(QFile::exists(path));
    // Icons count from 1 to 22 here; 0 and 23 are out of range and give null.
    EXPECT_EQ(theme->GetHomePageIcon(1)->width(), 30);
    EXPECT_EQ(theme->GetHomePageIcon(16)->width(), 16);
    EXPECT_EQ(theme->GetHomePageIcon(0), nullptr);
    EXPECT_NE(theme->GetHomePageIcon(22), nullptr) << "the folder of the recent list";
    EXPECT_EQ(theme->GetHomePageIcon(22)->width(), theme->GetHomePageIcon(16)->width());
    EXPECT_EQ(theme->GetHomePageIcon(23), nullptr);

    // A pixel changed in a well-formed file shows that the next start reads the file.
    QFile file(path);
    // ReadWrite keeps the contents, while WriteOnly alone would truncate the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Skips the 12-byte file header and the 16 bytes in front of the first icon's pixels. The four
    // bytes written there read back, low byte first, as 0x04030201, and no size or length changes.
    file.seek(12 + 16);
    file.write("\x01\x02\x03\x04", 4);
    file.close();
    NewTheme();
    EXPECT_EQ(theme->GetHomePageIcon(1)->pixel(0, 0), 0x04030201u);

    // A damaged file is not trusted: the icons are drawn again and the file rewritten.
    ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() - 7));
    NewTheme();
    EXPECT_NE(theme->GetHomePageIcon(1)->pixel(0, 0), 0x04030201u);
    IconList reread;
    std::vector<QSize> sizes;
    // Stops at the first null and so collects the size of each icon in order, as the reader wants
    // them. The read then succeeds only if the file is whole again and carries the artwork's hash.
    for (int n = 1; theme->GetHomePageIcon(n); ++n)
        sizes.push_back(theme->GetHomePageIcon(n)->size());
    EXPECT_TRUE(ReadIconCache(path, Fnv1aHash(FindIconResource(663)), sizes, reread));
}

TEST_F(ThemeIconsTest, DarkModeInvertsGreyIconsOnlyAndSwitchingBackRestoresThem) {
    // Copies of the images, since switching the mode changes what the theme's own icons show.
    const QImage colouredLight = *theme->GetAnnotationPropertyIcon(1);
    const QImage greyLight = *theme->GetAnnotationPropertyIcon(2);
    const QImage toolLight = *theme->GetQuickActionIcon(1);

    // The second argument is the mode: 1 is dark, 0 light.
    theme->ApplyTheme(0, 1, false, false);
    EXPECT_EQ(*theme->GetAnnotationPropertyIcon(1), colouredLight);
    EXPECT_NE(*theme->GetAnnotationPropertyIcon(2), greyLight);
    QImage inverted = greyLight;
    InvertIcon(inverted);
    EXPECT_EQ(*theme->GetAnnotationPropertyIcon(2), inverted);

    theme->SetThemePreset(5, false, false);  // still dark: nothing inverted again
    // A second inversion would have brought greyLight back.
    EXPECT_EQ(*theme->GetAnnotationPropertyIcon(2), inverted);

    theme->ApplyTheme(0, 0, false, false);
    EXPECT_EQ(*theme->GetAnnotationPropertyIcon(2), greyLight);
    EXPECT_EQ(*theme->GetQuickActionIcon(1), toolLight);
}

// The highlighter picture of a comment card keeps its yellow in dark mode while its pen takes
// the light icon grey, which reads on the dark card; back in light mode it is as drawn.
TEST_F(ThemeIconsTest, ColouredCommentCardPictureTurnsItsPenLightOnTheDarkCard) {
    constexpr int kHighlight = 1;
    constexpr int kCardSlot = 373;
    const QImage light = *theme->GetPanelAnnotationToolIcon(kHighlight);
    // A grey picture would not exercise the rule for coloured ones, so the test stops here if the
    // picture has become grey.
    ASSERT_FALSE(IsGreyscaleBitmap(light));

    theme->ApplyTheme(0, ThemeManager::kDarkMode, false, false);
    const QImage dark = *theme->GetPanelAnnotationToolIcon(kHighlight);
    const QRgb card = theme->Color(kCardSlot);
    int pen = 0;
    for (int y = 0; y < light.height(); ++y) {
        for (int x = 0; x < light.width(); ++x) {
            const QRgb before = light.pixel(x, y);
            // Only opaque pixels are judged, as the partly transparent ones at the edges of
            // strokes need not hold the exact colours looked for.
            if (qAlpha(before) < 255)
                continue;
            if (before == 0xFF3D3D3Du) {
                ++pen;
                EXPECT_GE(theme_color::ContrastRatio(dark.pixel(x, y), card), theme_color::kLargeTextContrast)
                    << x << "," << y;
            } else if (before == 0xFFFFE066u) {
                EXPECT_EQ(dark.pixel(x, y), before) << x << "," << y;
            }
        }
    }
    // Without this the test would pass on a picture that has no pen pixel.
    EXPECT_GT(pen, 0);

    theme->ApplyTheme(0, ThemeManager::kLightMode, false, false);
    EXPECT_EQ(*theme->GetPanelAnnotationToolIcon(kHighlight), light);
    // A theme that is dark before the picture is first asked for has to give the same image as one
    // that was switched later.
    NewTheme();
    theme->ApplyTheme(0, ThemeManager::kDarkMode, false, false);
    EXPECT_EQ(*theme->GetPanelAnnotationToolIcon(kHighlight), dark);
}

TEST_F(ThemeIconsTest, IconsDrawnWhileDarkMatchIconsInvertedLater) {
    // More than a null check: asking draws the icon in light mode, so that the switch below has
    // something to invert. After NewTheme the order is reversed, and the icon is first asked for
    // in dark mode.
    ASSERT_NE(theme->GetPageNavigationIcon(3), nullptr);
    theme->ApplyTheme(0, 1, false, false);
    const QImage invertedLater = *theme->GetPageNavigationIcon(3);
    NewTheme();
    theme->ApplyTheme(0, 1, false, false);
    EXPECT_EQ(*theme->GetPageNavigationIcon(3), invertedLater);
}

// Each icon is drawn when first asked for, from the right page of the right resource at its
// set's size, and inverted only where its set's dark rule says; asking again draws nothing.
TEST_F(ThemeIconsTest, AnIconIsDrawnWhenAskedForAsItsSetWouldDrawIt) {
    using namespace icon_resource;
    using Getter = std::function<const QImage*(const ThemeManager&)>;
    // The set is the group in which drawn icons are counted, the resource is the artwork they come
    // from. They differ for the measure tools, which have their own resource but count among the
    // annotation tools.
    struct Case {
        const char* what;
        bool dark;
        Getter get;
        int set;
        int resource;
        int page;
        int size;
        bool inverted;
    };
    // The sizes are taken as plain numbers now, because the loop replaces this theme for each
    // case.
    const int tool = theme->GetToolbarIconSize();
    const int chevron = theme->GetCommentListChevronBoxSize();
    // The measure tools carry on the numbering of the annotation tools. Getters count from 1 and
    // pages from 0, so with 10 annotation pages, icon 11 would be page 0 of the measure tools.
    const int measureFirst = IconPageCount(FindIconResource(kAnnotationTools)) + 1;
    const Case cases[] = {
        {"view tool", false, [](auto& t) { return t.GetViewToolIcon(3); }, kViewTools, kViewTools, 2, tool, false},
        {"view tool, dark", true, [](auto& t) { return t.GetViewToolIcon(3); }, kViewTools, kViewTools, 2, tool, true},
        {"the assistant tool stays in colour", true, [](auto& t) { return t.GetViewToolIcon(15); }, kViewTools,
         kViewTools, 14, tool, false},
        {"measure tool after the annotation tools", false,
         [measureFirst](auto& t) { return t.GetAnnotationToolIcon(measureFirst); }, kAnnotationTools, kMeasureTools, 0,
         tool, false},
        {"comment list chevron fills its box", false, [](auto& t) { return t.GetCommentListIcon(3); }, kCommentList,
         kCommentList, 2, chevron, false},
        {"caption logo stays in colour", true, [](auto& t) { return t.GetCaptionIcon(1); }, kCaption, kCaption, 0,
         theme->GetCaptionMetric(1), false},
        {"caption new-file icon (the new tab's plus) stays in colour", true,
         [](auto& t) { return t.GetCaptionIcon(2); }, kCaption, kCaption, 1, theme->GetCaptionMetric(2), false},
        {"Create PDF of the document tools stays in colour", true, [](auto& t) { return t.GetDocumentToolIcon(3); },
         kDocumentTools, kDocumentTools, 2, tool, false},
        {"document tool, dark", true, [](auto& t) { return t.GetDocumentToolIcon(1); }, kDocumentTools, kDocumentTools,
         0, tool, true},
        {"caption button, dark", true, [](auto& t) { return t.GetCaptionIcon(4); }, kCaption, kCaption, 3,
         theme->GetCaptionMetric(3), true},
        {"drop-down arrow, dark", true, [](auto& t) { return t.GetDropDownArrowIcon(); }, kDropDownArrow,
         kDropDownArrow, 0, 20, true},
    };
    for (const Case& c : cases) {
        // A new theme has drawn nothing in the set yet, so one request must bring the count to
        // exactly 1.
        NewTheme();
        theme->ApplyTheme(0, c.dark ? 1 : 0, false, false);
        const QImage* icon = c.get(*theme);
        ASSERT_NE(icon, nullptr) << c.what;
        // Rendered directly, which neither applies the dark rule nor adds to the count, so the
        // test inverts the image itself where needed.
        QImage expected = theme->RenderPdfResourcePage(c.resource, c.page, c.size, c.size);
        ASSERT_FALSE(expected.isNull()) << c.what;
        if (c.inverted)
            InvertIcon(expected);
        EXPECT_EQ(*icon, expected) << c.what;
        EXPECT_EQ(theme->DrawnIconCount(c.set), 1) << c.what;
        // The same pointer, not just an equal image: the second request returns what is already
        // there.
        EXPECT_EQ(c.get(*theme), icon) << c.what;
        EXPECT_EQ(theme->DrawnIconCount(c.set), 1) << c.what;
    }
}

TEST_F(ThemeIconsTest, GettersAndSpecialLayouts) {
    // This getter counts from 0, whereas the view tools below give null for 0.
    EXPECT_NE(theme->GetBookmarkTreeIcon(0), nullptr);
    EXPECT_EQ(theme->GetBookmarkTreeIcon(0)->width(), 12);
    EXPECT_EQ(theme->GetBookmarkTreeIcon(2)->width(), 32);
    EXPECT_NE(theme->GetArrowIconAlt(), nullptr);
    EXPECT_EQ(theme->GetArrowIcon()->size(), QSize(8, 5));
    EXPECT_EQ(theme->GetViewToolIcon(0), nullptr);
    EXPECT_EQ(theme->GetViewToolIcon(IconPageCount(FindIconResource(icon_resource::kViewTools)) + 1), nullptr);

    const QImage expanded = theme->RenderExpandChevron(true, 16, 16);
    // Page 0 holds the expanded chevron, page 1 the collapsed one.
    EXPECT_EQ(expanded, theme->RenderPdfResourcePage(icon_resource::kExpandChevron, 0, 16, 16));
    EXPECT_EQ(theme->RenderExpandChevron(false, 16, 16),
              theme->RenderPdfResourcePage(icon_resource::kExpandChevron, 1, 16, 16));
    EXPECT_NE(expanded, theme->RenderExpandChevron(false, 16, 16));

    IconList menu;
    theme->LoadToolMenuIconsInto(menu);
    ASSERT_EQ(menu.size(), 18u);
    // These places hold null images, so that the icons after them keep their index. The last two
    // places take pages 0 and 2 of resource 667.
    for (size_t empty : {5u, 7u, 9u, 14u, 15u})
        EXPECT_TRUE(menu[empty].isNull()) << empty;
    EXPECT_EQ(menu[16], theme->RenderPdfResourcePage(667, 0, 24, 24));
    EXPECT_EQ(menu[17], theme->RenderPdfResourcePage(667, 2, 24, 24));

    IconList sized;
    // Widths and heights pair up by position: the second image takes 55 from the first list and 63
    // from the other.
    theme->LoadPdfResourceImagesSized(sized, 716, 0, -1, {20, 55, 24}, {20, 63, 24});
    ASSERT_EQ(sized.size(), 3u);
    EXPECT_EQ(sized[1].size(), QSize(55, 63));
}

TEST_F(ThemeIconsTest, RotationTurnsTheDrawing) {
    const QImage upright = theme->RenderPdfResourcePage(707, 0, 24, 24);
    // The check needs a drawing that looks different upside down; a symmetric one would come out
    // equal.
    const QImage turned = theme->RenderPdfResourcePage(707, 0, 24, 24, 180);
    EXPECT_NE(upright, turned);
    // A full turn has to match to the pixel, with no trace of rounding at the edges.
    EXPECT_EQ(upright, theme->RenderPdfResourcePage(707, 0, 24, 24, 360));
}

}  // namespace
