#include "view/PendingFeatures.h"

#include "view/PageViewCommandIds.h"

namespace {

using namespace view_commands;

constexpr char kNoConversion[] = "Conversion through the cloud service is not available in this version.";
constexpr char kNoRecognition[] = "Text recognition is not available in this version.";
constexpr char kNoPageTools[] = "Page organising tools are not available in this version.";
constexpr char kNoSecurity[] = "Password protection and redaction are not available in this version.";
constexpr char kNoCompare[] = "Document comparison and translation are not available in this version.";
constexpr char kNoBatch[] = "Creating and combining files is not available in this version.";
constexpr char kNoPageDesign[] = "Watermarks, backgrounds, headers and footers are not available in this version.";
constexpr char kNoReplace[] = "Replacing text is not available in this version.";

struct PendingFeature {
    int first;
    int last;
    const char* reason;
};

constexpr PendingFeature kPending[] = {
    {kConvertToWord, kConvertToExcel, kNoConversion},
    {kCloudOcr, kCloudOcr, kNoConversion},
    {kTextRecognize, kTextRecognize, kNoRecognition},
    {kDoubleLayer, kDoubleLayer, kNoRecognition},
    {kExportJpeg, kExportTiff, kNoPageTools},
    {kExportGif, kExportGif, kNoPageTools},
    {kCropSplit, kCropSplit, kNoPageTools},
    {kNewBlankDocument, kCreateFromFiles, kNoBatch},
    {kCreatePdf, kCreatePdf, kNoBatch},
    {kCombine, kCombine, kNoBatch},
    {kCompress, kCompress, kNoBatch},
    {kPassword, kRemovePassword, kNoSecurity},
    {kRedactMarkPage, kRedactPanel, kNoSecurity},
    {kCompare, kCompare, kNoCompare},
    {kSideBySide, kTranslateDocument, kNoCompare},
    {kWatermarkAdd, kBatesRemove, kNoPageDesign},
    {kEditReplace, kEditReplace, kNoReplace},
};

}  // namespace

const char* PendingFeatureReason(int id) {
    for (const PendingFeature& feature : kPending) {
        if (id >= feature.first && id <= feature.last)
            return feature.reason;
    }
    return nullptr;
}
