// The optimizer's choices: four presets, nineteen switches in five categories
// and the image settings, the options that remove content for good, and the
// record handed to the engine.
#pragma once

#include <cstdint>

#include "IPDF_Optimizer.h"

namespace optimizer {

constexpr int kCategoryCount = 5;
constexpr int kPresetCount = 4;
constexpr int kOptionCount = 19;
constexpr int kCustomPreset = -1;
constexpr int kStandardPreset = 1;
constexpr int kLosslessPreset = 3;

enum Category : int {
    kImagesCategory = 0,
    kFontsCategory = 1,
    kDiscardObjectsCategory = 2,
    kUserDataCategory = 3,
    kCleanUpCategory = 4,
};

// Colour image mode and monochrome image mode as the engine counts them.
constexpr int32_t kEngineJpeg = 1;
constexpr int32_t kEngineCcittGroup4 = 3;

// The downsampling targets offered, in list order; 0 is "No downsampling".
constexpr int kDownsampleChoices[] = {0, 72, 96, 150, 200, 300};
constexpr int kThresholdAfterChoosingDpi = 225;
constexpr int kMaxThresholdDpi = 2400;

}  // namespace optimizer

struct OptimizerSettings {
    int32_t preset;
    int32_t colorImageJpeg;
    int32_t monoImageCcitt;
    int32_t jpegQuality;
    int32_t downsampleDpi;
    int32_t downsampleAboveDpi;
    int32_t replaceOnlyIfSmaller;
    int32_t unembedFonts;
    int32_t flattenFormFields;
    int32_t flattenAnnotations;
    int32_t discardThumbnails;
    int32_t discardBookmarks;
    int32_t discardJavaScript;
    int32_t discardPrintSettings;
    int32_t discardMetadata;
    int32_t discardFormFields;
    int32_t discardAttachments;
    int32_t discardPrivateData;
    int32_t discardExternalXrefs;
    int32_t flateUnfilteredStreams;
    int32_t lzwToFlate;
    int32_t removeInvalidObjects;
    int32_t removeInvalidBookmarks;
    int32_t removeInvalidLinks;
    int32_t removeUnreferencedDests;

    void Reset();
    // A preset outside 0 to 3 counts as "Standard"; every preset but "Lossless"
    // replaces an image only when that makes the file smaller.
    void ApplyPreset(int presetNumber);
    int CountEnabled(int category) const;
    void SetCategoryEnabled(int category, bool on);
    uint32_t DestructiveMask() const;
    void ToEngineOptions(PdfOptimizeOptions* options) const;

    // The switch of option 1 to 19 (the numbers the option rows register); null
    // for others.
    int32_t* OptionField(int option);
    const int32_t* OptionField(int option) const;
};

bool operator==(const OptimizerSettings& a, const OptimizerSettings& b);

int CategoryIconIndex(int category);
unsigned CategoryTitleId(int category);
unsigned CategorySubtitleId(int category);
unsigned PresetTitleId(int preset);
unsigned PresetSubtitleId(int preset);
// The text ids of the mask's set bits in bit order, at most capacity of them;
// answers how many were written.
int ListDestructiveItems(uint32_t mask, unsigned* ids, int capacity);
