/*
 * Turns presets, categories and single switches into the fields of OptimizerSettings, and those
 * fields into the engine's option record. Fixed tables drive the work: kOptionFields maps an
 * option number to its field, which lets a category be a plain range of numbers. Applying a preset
 * rewrites the image fields, while switching a category by hand marks the settings as custom,
 * except that switching images on goes back through a preset. DestructiveMask and
 * ListDestructiveItems share the row order of kDestructive, one setting the bits and the other
 * turning them into text ids.
 */
#include "batch/optimizer/OptimizerSettings.h"

#include <cstring>
#include <iterator>

#include "batch/optimizer/OptimizerTexts.h"

using namespace optimizer;
using namespace optimizer_texts;

namespace {

// Holds image settings only, so choosing a preset leaves the switches for fonts, discarding and
// clean-up as they are.
struct PresetRow {
    unsigned title;
    unsigned subtitle;
    int32_t colorImageJpeg;
    int32_t monoImageCcitt;
    int32_t jpegQuality;
    int32_t downsampleDpi;
    int32_t downsampleAboveDpi;
};

// Indexed by preset number, so the order must agree with kStandardPreset (1) and kLosslessPreset
// (3). The zeros in the last row turn off both image modes and downsampling.
constexpr PresetRow kPresets[kPresetCount] = {
    {kPresetMaximum, kPresetMaximumTagline, 1, 1, 30, 150, 200},
    {kPresetStandard, kPresetStandardTagline, 1, 1, 60, 200, 225},
    {kPresetHigh, kPresetHighTagline, 1, 1, 85, 300, 300},
    {kPresetLossless, kPresetLosslessTagline, 0, 0, 60, 0, 0},
};

struct CategoryRow {
    unsigned title;
    unsigned subtitle;
    int firstOption;  // the category's switches are options firstOption ..
                      // lastOption
    int lastOption;
};

// The ranges include both ends and together cover options 1 to 19 once each (1 + 1 + 6 + 5 + 6). A
// new option has to shift them in step with kOptionFields.
constexpr CategoryRow kCategories[kCategoryCount] = {
    {kImages, kImagesSummary, 1, 1},
    {kFonts, kFontsSummary, 2, 2},
    {kDiscardObjects, kDiscardObjectsSummary, 3, 8},
    {kUserData, kUserDataSummary, 9, 13},
    {kCleanUp, kCleanUpSummary, 14, 19},
};

// Option number -> field, in option order 1 to 19.
constexpr int32_t OptimizerSettings::*kOptionFields[kOptionCount] = {
    &OptimizerSettings::replaceOnlyIfSmaller,
    &OptimizerSettings::unembedFonts,
    &OptimizerSettings::flattenFormFields,
    &OptimizerSettings::flattenAnnotations,
    &OptimizerSettings::discardThumbnails,
    &OptimizerSettings::discardBookmarks,
    &OptimizerSettings::discardJavaScript,
    &OptimizerSettings::discardPrintSettings,
    &OptimizerSettings::discardMetadata,
    &OptimizerSettings::discardFormFields,
    &OptimizerSettings::discardAttachments,
    &OptimizerSettings::discardPrivateData,
    &OptimizerSettings::discardExternalXrefs,
    &OptimizerSettings::flateUnfilteredStreams,
    &OptimizerSettings::lzwToFlate,
    &OptimizerSettings::removeInvalidObjects,
    &OptimizerSettings::removeInvalidBookmarks,
    &OptimizerSettings::removeInvalidLinks,
    &OptimizerSettings::removeUnreferencedDests,
};

// The options that remove content for good, bit n of the mask standing for
// entry n.
struct DestructiveRow {
    int32_t OptimizerSettings::*field;
    unsigned text;
};

// The row's position is its bit, so reordering rows changes what a mask means: bookmarks and
// metadata together give 1 + 4 = 5.
constexpr DestructiveRow kDestructive[] = {
    {&OptimizerSettings::discardBookmarks, kWarnBookmarks},
    {&OptimizerSettings::discardFormFields, kWarnFormFields},
    {&OptimizerSettings::discardMetadata, kWarnMetadata},
    {&OptimizerSettings::discardAttachments, kWarnAttachments},
    {&OptimizerSettings::discardPrivateData, kWarnPrivateData},
    {&OptimizerSettings::flattenFormFields, kWarnFlattenFields},
    {&OptimizerSettings::flattenAnnotations, kWarnFlattenAnnotations},
};

// Brings any nonzero value to 1, so a switch adds exactly one to a count and reaches the engine as
// 0 or 1.
int32_t On(int32_t value) { return value != 0 ? 1 : 0; }

}  // namespace

// Clears all fields before applying the preset, since the wipe would undo it. None of the switches
// turned on here is in kDestructive, so DestructiveMask is 0 afterwards.
void OptimizerSettings::Reset() {
    *this = OptimizerSettings{};
    ApplyPreset(kStandardPreset);
    unembedFonts = 1;
    discardThumbnails = 1;
    flateUnfilteredStreams = 1;
    lzwToFlate = 1;
    removeInvalidObjects = 1;
    removeInvalidBookmarks = 1;
}

void OptimizerSettings::ApplyPreset(int presetNumber) {
    if (presetNumber < 0 || presetNumber >= kPresetCount)
        presetNumber = kStandardPreset;
    const PresetRow& row = kPresets[presetNumber];
    preset = presetNumber;
    colorImageJpeg = row.colorImageJpeg;
    monoImageCcitt = row.monoImageCcitt;
    jpegQuality = row.jpegQuality;
    downsampleDpi = row.downsampleDpi;
    downsampleAboveDpi = row.downsampleAboveDpi;
    replaceOnlyIfSmaller = presetNumber == kLosslessPreset ? 0 : 1;
}

int OptimizerSettings::CountEnabled(int category) const {
    if (category < 0 || category >= kCategoryCount)
        return 0;
    // Images are counted by what is done to them, not by their option range. The replace switch
    // adds one only when something else is active: Standard gives 3 + 1 = 4, and Lossless gives 0.
    if (category == kImagesCategory) {
        const int active = On(colorImageJpeg) + On(monoImageCcitt) + (downsampleDpi > 0 ? 1 : 0);
        return active > 0 ? active + On(replaceOnlyIfSmaller) : 0;
    }
    int count = 0;
    for (int option = kCategories[category].firstOption; option <= kCategories[category].lastOption; ++option)
        count += On(*OptionField(option));
    return count;
}

void OptimizerSettings::SetCategoryEnabled(int category, bool on) {
    if (category < 0 || category >= kCategoryCount)
        return;
    // Returns before the custom mark below, so the preset stays selected. Switching images off
    // sets the preset to -1, so off and on again ends at Standard, even when High was chosen
    // before.
    if (category == kImagesCategory && on) {
        ApplyPreset(preset >= 0 && preset < kPresetCount ? preset : kStandardPreset);
        return;
    }
    if (category == kImagesCategory) {
        colorImageJpeg = 0;
        monoImageCcitt = 0;
        downsampleDpi = 0;
        replaceOnlyIfSmaller = 0;
    } else {
        for (int option = kCategories[category].firstOption; option <= kCategories[category].lastOption; ++option)
            *OptionField(option) = on ? 1 : 0;
    }
    preset = kCustomPreset;
}

uint32_t OptimizerSettings::DestructiveMask() const {
    uint32_t mask = 0;
    for (size_t bit = 0; bit < std::size(kDestructive); ++bit) {
        if (this->*kDestructive[bit].field)
            mask |= 1u << bit;
    }
    return mask;
}

void OptimizerSettings::ToEngineOptions(PdfOptimizeOptions* options) const {
    if (!options)
        return;
    // Fields of the record that are not assigned below reach the engine as 0.
    std::memset(options, 0, sizeof *options);
    options->colorImageMode = colorImageJpeg ? kEngineJpeg : 0;
    options->monoImageMode = monoImageCcitt ? kEngineCcittGroup4 : 0;
    options->jpegQuality = jpegQuality;
    options->targetDpi = downsampleDpi;
    options->thresholdDpi = downsampleAboveDpi;
    options->replaceOnlySmaller = On(replaceOnlyIfSmaller);
    options->compressUnfiltered = On(flateUnfilteredStreams);
    options->lzwToFlate = On(lzwToFlate);
    // The names differ between the two sides here: the switch for invalid objects drives the
    // engine's removal of unreferenced ones.
    options->removeUnreferenced = On(removeInvalidObjects);
    options->unembedFonts = On(unembedFonts);
    options->discardJavaScript = On(discardJavaScript);
    options->discardThumbnails = On(discardThumbnails);
    options->discardOutputIntents = On(discardPrintSettings);
    options->discardOutlines = On(discardBookmarks);
    options->discardEmbeddedFiles = On(discardAttachments);
    options->discardPieceInfo = On(discardPrivateData);
    options->discardMetadata = On(discardMetadata);
    options->discardAcroForm = On(discardFormFields);
    options->discardXRef = On(discardExternalXrefs);
    options->flattenWidgets = On(flattenFormFields);
    options->flattenAnnotations = On(flattenAnnotations);
    options->removeInvalidBookmarks = On(removeInvalidBookmarks);
    options->removeInvalidLinks = On(removeInvalidLinks);
    options->removeInvalidDests = On(removeUnreferencedDests);
}

// Option numbers start at 1 and the table at 0. CountEnabled and SetCategoryEnabled use the
// pointer without a null test, which holds as long as the ranges in kCategories stay within 1 to
// 19.
int32_t* OptimizerSettings::OptionField(int option) {
    if (option < 1 || option > kOptionCount)
        return nullptr;
    return &(this->*kOptionFields[option - 1]);
}

// Shares the lookup above, which only takes an address; the result is const again for the caller.
const int32_t* OptimizerSettings::OptionField(int option) const {
    return const_cast<OptimizerSettings*>(this)->OptionField(option);
}

// Compares raw bytes, which works because the fields are all int32_t with no padding between them.
// The preset number counts too, and switches holding 1 and 2 differ although both are on.
bool operator==(const OptimizerSettings& a, const OptimizerSettings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Other numbers fall back to 0, which also keeps the table lookups below in range.
int CategoryIconIndex(int category) { return category >= 1 && category < kCategoryCount ? category : 0; }

unsigned CategoryTitleId(int category) { return kCategories[CategoryIconIndex(category)].title; }

unsigned CategorySubtitleId(int category) { return kCategories[CategoryIconIndex(category)].subtitle; }

unsigned PresetTitleId(int preset) {
    return kPresets[preset >= 0 && preset < kPresetCount ? preset : kStandardPreset].title;
}

unsigned PresetSubtitleId(int preset) {
    return kPresets[preset >= 0 && preset < kPresetCount ? preset : kStandardPreset].subtitle;
}

int ListDestructiveItems(uint32_t mask, unsigned* ids, int capacity) {
    int written = 0;
    // Stops at capacity, so the answer can be lower than the number of set bits; bits past the
    // table are ignored.
    for (size_t bit = 0; bit < std::size(kDestructive) && written < capacity; ++bit) {
        if (mask & (1u << bit))
            ids[written++] = kDestructive[bit].text;
    }
    return written;
}
