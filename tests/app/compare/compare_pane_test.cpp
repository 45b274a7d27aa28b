// The compare view's page pane offscreen: where it draws the changes of a page in each mode.
#include <gtest/gtest.h>

#include <QImage>

#include "compare_fixtures.h"
#include "support/test_env.h"
#include "translate-compare/compare/ComparePagePane.h"
#include "translate-compare/compare/CompareEngine.h"
#include "ui/ThemeManager.h"

namespace {

using namespace pelcaro_test;
using namespace compare_test;

// Pixels of the pane that are neither its background nor white: page text and boxes.
int InkPixels(ComparePagePane& pane) {
    const QImage image = pane.grab().toImage();
    // Samples the background just inside the bottom left corner, which relies on the page not
    // reaching that far.
    const QRgb background = image.pixel(2, image.height() - 2);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The brightness limit leaves out white paper (255) and pale tints, so that mainly
            // dark text and strong box colours count.
            if (p != background && qGray(p) < 160)
                ++ink;
        }
    }
    return ink;
}

TEST(ComparePagePaneTest, APageOnlyInTheNewFileShowsInEveryMode) {
    const std::filesystem::path folder = NewTempFolder("compare-pane");
    const CompareSource oldFile = WritePdf(folder, "old.pdf", {PageWith({{72, 600, 12, "kept"}})});
    const CompareSource newFile =
        WritePdf(folder, "new.pdf", {PageWith({{72, 600, 12, "kept"}}), PageWith({{72, 500, 24, "added page"}})});
    CompareEngine engine;
    ASSERT_EQ(engine.Run(oldFile, newFile, {}), kCompareDone);
    ASSERT_EQ(engine.pages.size(), 2u);
    // The words of the unmatched page form a single change, which is why the cases below select
    // change 0 on page index 1.
    ASSERT_EQ(engine.pages[1].changes.size(), 1u);

    struct Case {
        const char* name;
        int mode;
        // Side 0 is the old file and side 1 the new one, so 1 - boxSide is the opposite side.
        int boxSide;  // -1: no boxes are drawn in the mode
    };
    const Case cases[] = {
        {"side by side", ComparePagePane::kSideBySide, 1},
        {"revision", ComparePagePane::kRevision, -1},
        {"regions", ComparePagePane::kRegions, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pane for each case keeps the mode and selection of one case from reaching the
        // next.
        ComparePagePane pane;
        pane.resize(700, 900);
        pane.SetData(oldFile, newFile, &engine.pages);
        pane.SetRevisionStreams(&engine.revisionStreams);
        pane.SetViewMode(c.mode);
        pane.SelectChange(1, 0);
        // A blank pane would have next to no dark pixels, so this shows that something of the
        // added page was drawn, even in the revision mode, where no box is checked.
        EXPECT_GT(InkPixels(pane), 100);
        if (c.boxSide >= 0) {
            EXPECT_FALSE(pane.ChangeBox(0, c.boxSide).isEmpty());
            EXPECT_TRUE(pane.ChangeBox(0, 1 - c.boxSide).isEmpty());
        }
    }
}

// The revision page is paper in the dark theme too: white behind dark kept text.
TEST(ComparePagePaneTest, TheRevisionPageIsWhiteInTheDarkTheme) {
    ThemeManager* theme = ThemeManager::GetInstance();
    ASSERT_NE(theme, nullptr);
    // The dark theme is applied before the pane is created and painted.
    theme->ApplyTheme(0, ThemeManager::kDarkMode, false, true);
    const std::filesystem::path folder = NewTempFolder("compare-dark");
    const CompareSource oldFile = WritePdf(folder, "old.pdf", {PageWith({{72, 600, 12, "kept"}})});
    const CompareSource newFile = WritePdf(folder, "new.pdf", {PageWith({{72, 600, 12, "kept"}})});
    CompareEngine engine;
    ASSERT_EQ(engine.Run(oldFile, newFile, {}), kCompareDone);
    ComparePagePane pane;
    pane.resize(700, 900);
    pane.SetData(oldFile, newFile, &engine.pages);
    pane.SetRevisionStreams(&engine.revisionStreams);
    pane.SetViewMode(ComparePagePane::kRevision);
    // The image has to be taken before the theme instance is destroyed. Destroying it ahead of the
    // checks means that a failed expectation cannot leave the dark theme behind for later tests.
    const QImage image = pane.grab().toImage();
    ThemeManager::DestroyInstance();
    // The point is halfway across the 700 pixel wide pane and low down, where blank paper is
    // expected.
    EXPECT_EQ(QColor(image.pixel(350, 700)), QColor(Qt::white));
    // This is the same corner InkPixels samples as background, so a white value here would mean
    // that the surroundings had stayed light and the check above proved nothing.
    EXPECT_LT(qGray(image.pixel(2, image.height() - 2)), 128) << "the view around the page is dark";
}

}  // namespace
