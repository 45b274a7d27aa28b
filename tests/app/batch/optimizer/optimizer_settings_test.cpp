// The optimizer's settings: defaults, presets, categories switched as a whole,
// the options that remove content, the record handed to the engine; and the
// size and saving texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "batch/optimizer/OptimizerPainting.h"
#include "batch/optimizer/OptimizerSettings.h"
#include "batch/optimizer/OptimizerTexts.h"

using namespace optimizer;
using namespace optimizer_texts;

namespace {

// The preset, category and engine tests all start from this state and then change single fields,
// so a change to what Reset sets shows up in several of them.
OptimizerSettings Defaults() {
    OptimizerSettings settings;
    settings.Reset();
    return settings;
}

}  // namespace

TEST(OptimizerSettings, DefaultsAreTheStandardPresetWithTheUsualCleanUp) {
    const OptimizerSettings s = Defaults();
    EXPECT_EQ(s.preset, 1);
    EXPECT_EQ(s.jpegQuality, 60);
    EXPECT_EQ(s.downsampleDpi, 200);
    EXPECT_EQ(s.downsampleAboveDpi, 225);
    // Options 1 to 19 that are on in a fresh dialog.
    const int onByDefault[] = {1, 2, 5, 14, 15, 16, 17};
    // Walks through every option and not just the listed ones, so an option that is wrongly on
    // fails as well as one that is wrongly off.
    for (int option = 1; option <= kOptionCount; ++option) {
        const bool expected =
            std::find(std::begin(onByDefault), std::end(onByDefault), option) != std::end(onByDefault);
        // OptionField gives a pointer to the option's own field, numbered from 1. Non-zero means
        // on, hence the comparison with 0 and not with 1.
        EXPECT_EQ(*s.OptionField(option) != 0, expected) << "option " << option;
    }
    // Option 5 is on by default and still adds nothing to the mask, so a fresh dialog has no
    // removal to warn about.
    EXPECT_EQ(s.DestructiveMask(), 0u);
}

TEST(OptimizerSettings, PresetsFillTheImageSettings) {
    struct Case {
        int preset;
        int expectedPreset;
        int color, mono, quality, dpi, above, replaceOnlyIfSmaller;
    };
    // Numbers without a preset, here 7 and -1, fall back to preset 1, and the preset field stores
    // 1 and not the number passed in. Preset 3 turns both compressions, the downsampling and the
    // replace rule off but still sets the quality to 60.
    const Case cases[] = {
        {0, 0, 1, 1, 30, 150, 200, 1}, {1, 1, 1, 1, 60, 200, 225, 1}, {2, 2, 1, 1, 85, 300, 300, 1},
        {3, 3, 0, 0, 60, 0, 0, 0},     {7, 1, 1, 1, 60, 200, 225, 1}, {-1, 1, 1, 1, 60, 200, 225, 1},
    };
    for (const Case& c : cases) {
        OptimizerSettings s = Defaults();
        // A value that no row expects, so a preset that forgets to write the quality is caught.
        // Without it the default of 60 would hide that in the rows that expect 60.
        s.jpegQuality = 5;
        s.ApplyPreset(c.preset);
        EXPECT_EQ(s.preset, c.expectedPreset) << c.preset;
        EXPECT_EQ(s.colorImageJpeg, c.color) << c.preset;
        EXPECT_EQ(s.monoImageCcitt, c.mono) << c.preset;
        EXPECT_EQ(s.jpegQuality, c.quality) << c.preset;
        EXPECT_EQ(s.downsampleDpi, c.dpi) << c.preset;
        EXPECT_EQ(s.downsampleAboveDpi, c.above) << c.preset;
        EXPECT_EQ(s.replaceOnlyIfSmaller, c.replaceOnlyIfSmaller) << c.preset;
    }
    // "Lossless" leaves nothing on in the Images category.
    OptimizerSettings lossless = Defaults();
    lossless.ApplyPreset(kLosslessPreset);
    EXPECT_EQ(lossless.CountEnabled(kImagesCategory), 0);
}

TEST(OptimizerSettings, CategoriesSwitchAsAWhole) {
    OptimizerSettings s = Defaults();
    // The Images count takes in more than the numbered options: the replace rule is option 1, and
    // the two compressions and the downsampling come on top, which makes 4. The seven options that
    // are on by default and those three give the ten that the five categories add up to.
    EXPECT_EQ(s.CountEnabled(kImagesCategory), 4);
    EXPECT_EQ(s.CountEnabled(kFontsCategory), 1);
    EXPECT_EQ(s.CountEnabled(kDiscardObjectsCategory), 1);
    EXPECT_EQ(s.CountEnabled(kUserDataCategory), 0);
    EXPECT_EQ(s.CountEnabled(kCleanUpCategory), 4);
    // A category number that does not exist counts as nothing enabled.
    EXPECT_EQ(s.CountEnabled(9), 0);

    s.SetCategoryEnabled(kUserDataCategory, true);
    EXPECT_EQ(s.CountEnabled(kUserDataCategory), 5);
    // Switching a category by hand leaves the named preset, even when it is not the Images
    // category that changes.
    EXPECT_EQ(s.preset, kCustomPreset);
    s.SetCategoryEnabled(kCleanUpCategory, false);
    EXPECT_EQ(s.CountEnabled(kCleanUpCategory), 0);

    // Images off clears the compressions, the downsampling and the replace rule.
    s.SetCategoryEnabled(kImagesCategory, false);
    // A count of 0 needs the downsampling resolution cleared as well, since downsampling has no
    // switch of its own among the preset's fields.
    EXPECT_EQ(s.CountEnabled(kImagesCategory), 0);
    EXPECT_EQ(s.preset, kCustomPreset);
    // Back on while custom: the "Standard" image values, and the preset says so.
    s.SetCategoryEnabled(kImagesCategory, true);
    // The preset decides what "on" means for Images. From custom there are no earlier values to go
    // back to, so the standard ones are filled in and the custom mark is dropped.
    EXPECT_EQ(s.preset, kStandardPreset);
    EXPECT_EQ(s.CountEnabled(kImagesCategory), 4);
    EXPECT_EQ(s.jpegQuality, 60);
    // While "Lossless" is the preset, switching Images on brings nothing on.
    s.ApplyPreset(kLosslessPreset);
    s.SetCategoryEnabled(kImagesCategory, true);
    EXPECT_EQ(s.CountEnabled(kImagesCategory), 0);
    EXPECT_EQ(s.preset, kLosslessPreset);

    // A full copy, so the comparison below covers the preset too: an unknown category must not
    // even mark the settings as custom.
    const OptimizerSettings before = s;
    s.SetCategoryEnabled(5, true);
    EXPECT_TRUE(s == before);
}

TEST(OptimizerSettings, DestructiveOptionsAreListedInTheirOrder) {
    OptimizerSettings s = Defaults();
    s.discardBookmarks = 1;
    // One slot more than the seven items there are, so the limit passed in does not shorten the
    // full list.
    unsigned ids[8] = {};
    ASSERT_EQ(ListDestructiveItems(s.DestructiveMask(), ids, 8), 1);
    EXPECT_EQ(ids[0], kWarnBookmarks);

    // The fields are set in another order than the list expects: flattenAnnotations comes first
    // here and last in the result. The order therefore has to come from the mask and not from the
    // order of the changes.
    s.flattenAnnotations = 1;
    s.discardMetadata = 1;
    s.discardFormFields = 1;
    s.discardAttachments = 1;
    s.discardPrivateData = 1;
    s.flattenFormFields = 1;
    const unsigned expected[] = {kWarnBookmarks,   kWarnFormFields,    kWarnMetadata,          kWarnAttachments,
                                 kWarnPrivateData, kWarnFlattenFields, kWarnFlattenAnnotations};
    ASSERT_EQ(ListDestructiveItems(s.DestructiveMask(), ids, 8), 7);
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), ids));
    // The third argument is the room in the array. With seven items and room for three, the answer
    // is the number written, 3, and not the number found.
    EXPECT_EQ(ListDestructiveItems(s.DestructiveMask(), ids, 3), 3);
    // Thumbnails, scripts, print settings and the clean-up remove nothing the
    // user made.
    OptimizerSettings harmless = Defaults();
    for (int option : {5, 7, 8, 13, 18, 19})
        *harmless.OptionField(option) = 1;
    EXPECT_EQ(harmless.DestructiveMask(), 0u);
}

// Each option reaches exactly its own word of the engine's record.
TEST(OptimizerSettings, EveryOptionReachesItsOwnEngineWord) {
    struct Case {
        int option;
        // A pointer to a member lets each row name its word in the record, so one loop can read
        // and restore any of them.
        int32_t PdfOptimizeOptions::*word;
    };
    const Case cases[] = {
        {1, &PdfOptimizeOptions::replaceOnlySmaller},
        {2, &PdfOptimizeOptions::unembedFonts},
        {3, &PdfOptimizeOptions::flattenWidgets},
        {4, &PdfOptimizeOptions::flattenAnnotations},
        {5, &PdfOptimizeOptions::discardThumbnails},
        {6, &PdfOptimizeOptions::discardOutlines},
        {7, &PdfOptimizeOptions::discardJavaScript},
        {8, &PdfOptimizeOptions::discardOutputIntents},
        {9, &PdfOptimizeOptions::discardMetadata},
        {10, &PdfOptimizeOptions::discardAcroForm},
        {11, &PdfOptimizeOptions::discardEmbeddedFiles},
        {12, &PdfOptimizeOptions::discardPieceInfo},
        {13, &PdfOptimizeOptions::discardXRef},
        {14, &PdfOptimizeOptions::compressUnfiltered},
        {15, &PdfOptimizeOptions::lzwToFlate},
        {16, &PdfOptimizeOptions::removeUnreferenced},
        {17, &PdfOptimizeOptions::removeInvalidBookmarks},
        {18, &PdfOptimizeOptions::removeInvalidLinks},
        {19, &PdfOptimizeOptions::removeInvalidDests},
    };
    for (const Case& c : cases) {
        OptimizerSettings s = Defaults();
        // Filled before the option is flipped, to serve as the reference for both the changed word
        // and all the others.
        PdfOptimizeOptions before;
        s.ToEngineOptions(&before);
        *s.OptionField(c.option) = *s.OptionField(c.option) ? 0 : 7;  // any non-zero value means on
        PdfOptimizeOptions after;
        s.ToEngineOptions(&after);
        // The word is normalised to 0 or 1. Option 3 is off by default, so its field becomes 7 and
        // the word must read 1; option 2 is on, so its field becomes 0 and so must the word.
        EXPECT_EQ(after.*c.word, before.*c.word ? 0 : 1) << "option " << c.option;
        // Puts the one expected difference back, after which the two records must be equal byte
        // for byte. That also covers words the table does not name, such as the quality and the
        // resolutions.
        after.*c.word = before.*c.word;
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "option " << c.option << " changed another word";
    }
    OptimizerSettings s = Defaults();
    PdfOptimizeOptions options;
    s.ToEngineOptions(&options);
    EXPECT_EQ(options.colorImageMode, 1);
    // The engine's mode number is not a copy of the setting: monoImageCcitt is 1 in the standard
    // preset, while the word for it is 3.
    EXPECT_EQ(options.monoImageMode, 3);
    EXPECT_EQ(options.jpegQuality, 60);
    EXPECT_EQ(options.targetDpi, 200);
    EXPECT_EQ(options.thresholdDpi, 225);
    EXPECT_EQ(options.unsupportedOption1, 0);
    EXPECT_EQ(options.unsupportedOption2, 0);
    // Has no expectation of its own: a null record must be ignored, and the test would crash here
    // if it were written to.
    s.ToEngineOptions(nullptr);
}

TEST(OptimizerTexts, Savings) {
    struct Saving {
        int64_t part, whole;
        const char* text;
    };
    // Percentages are rounded to the nearest whole, so 1/3 gives 33 and 2/3 gives 67. A file that
    // grew shows 0% and not a negative saving. With a whole of 0 there is nothing to divide by,
    // and a dash stands in for the number.
    const Saving savings[] = {
        {1, 2, "50%"}, {1, 3, "33%"}, {2, 3, "67%"}, {-1, 3, "0%"}, {5, 0, "\u2014"},
    };
    for (const Saving& s : savings)
        EXPECT_EQ(FormatSavingPercent(s.part, s.whole).toStdString(), s.text) << s.part << "/" << s.whole;
    // The filled part of a progress pill: never narrower than it is high, never
    // past the end.
    EXPECT_DOUBLE_EQ(ProgressPillFillWidth(QRectF(0, 0, 200, 8), 1), 8);
    // 150 percent would be 300 wide and is cut to the pill's 200. At 1 percent the plain width
    // would be 2, which the line above expects raised to the height of 8.
    EXPECT_DOUBLE_EQ(ProgressPillFillWidth(QRectF(0, 0, 200, 8), 150), 200);
    // The minimum width does not apply at zero: a pill without progress stays empty instead of
    // showing a dot.
    EXPECT_DOUBLE_EQ(ProgressPillFillWidth(QRectF(0, 0, 200, 8), 0), 0);
    EXPECT_EQ(LoadAppResourceText(kPresetHigh).toStdString(), "High quality");
}
