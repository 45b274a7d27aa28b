#include "view/PendingFeatures.h"

#include "base/resources/StringTable.h"
#include "view/PageViewCommandIds.h"

namespace {

using namespace view_commands;

struct PendingFeature {
    int first;
    int last;
    unsigned reason;
};

constexpr PendingFeature kPending[] = {
    {kConvertToWord, kConvertToExcel, strings::kNoConversionYet},
    {kCloudOcr, kCloudOcr, strings::kNoConversionYet},
    {kExportJpeg, kExportTiff, strings::kNoPageToolsYet},
    {kExportGif, kExportGif, strings::kNoPageToolsYet},
    {kCropSplit, kCropSplit, strings::kNoPageToolsYet},
    {kSplitPages, kSplitPages, strings::kNoPageToolsYet},
    {kExportImagesMenu, kExportImagesMenu, strings::kNoPageToolsYet},
    {kCreateFromFiles, kCreateFromFiles, strings::kNoBatchYet},
    {kCreatePdf, kCreatePdf, strings::kNoBatchYet},
    {kCombine, kCombine, strings::kNoBatchYet},
    {kCompress, kCompress, strings::kNoBatchYet},
    {kRedactMarkPage, kRedactPanel, strings::kNoSecurityYet},
    {kCompare, kCompare, strings::kNoCompareYet},
    {kTranslateDocument, kTranslateDocument, strings::kNoCompareYet},
    {kWatermarkAdd, kBatesRemove, strings::kNoPageDesignYet},
    {kHeaderFooterMenu, kWatermarkMenu, strings::kNoPageDesignYet},
    {kBackgroundMenu, kBackgroundMenu, strings::kNoPageDesignYet},
    {kBatesMenu, kBatesMenu, strings::kNoPageDesignYet},
    {kEditReplace, kEditReplace, strings::kNoReplaceYet},
};

}  // namespace

unsigned PendingFeatureReason(int id) {
    for (const PendingFeature& feature : kPending) {
        if (id >= feature.first && id <= feature.last)
            return feature.reason;
    }
    return 0;
}
