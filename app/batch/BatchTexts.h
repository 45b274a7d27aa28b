// The texts of the multi-file task dialog by string number: the language pack's text, else
// the English default of this table.
#pragma once

#include <QString>

#include "base/resources/FeatureTexts.h"

namespace batch_texts {

// Being unscoped and based on unsigned, the names pass to BatchText without a cast. The value
// selects the language pack's text and the name ties it to the English default, so changing a
// value points to another pack text while the default stays the same. The numbers have gaps, as
// between 34368 and 34370, so they cannot serve as array indexes.
enum : unsigned {
    kPdfToWordTitle = 34031,
    kWordFormat = 34366,
    kExcelFormat = 34367,
    kPowerPointFormat = 34368,
    kTextFormat = 34370,
    kPngFormat = 34371,
    kJpgFormat = 34372,
    kSinglePdfEach = 34373,
    kAllIntoOne = 34374,
    kCombinePdf = 34375,
    kSplitByPages = 34376,
    kSplitByBookmarks = 34377,
    kSplitBySize = 34378,
    kAddWatermark = 34379,
    kUpdateWatermark = 34380,
    kRemoveWatermark = 34381,
    kAddBackground = 34382,
    kUpdateBackground = 34383,
    kRemoveBackground = 34384,
    kAddHeaderFooter = 34385,
    kUpdateHeaderFooter = 34386,
    kRemoveHeaderFooter = 34387,
    kAddBates = 34388,
    kUpdateBates = 34389,
    kRemoveBates = 34390,
    kOcrSearchableImage = 34391,
    kOcrEditableText = 34392,
    kLevelMaximum = 34393,
    kLevelHigh = 34394,
    kLevelMedium = 34395,
    kLevelLow = 34396,
    kOutputFormatCaption = 34397,
    kCreateModeCaption = 34398,
    kOcrTypeCaption = 34399,
    kCombineCaption = 34400,
    kSplitModeCaption = 34401,
    kCompressQualityCaption = 34402,
    kPageDesignCaption = 34403,
    kMaxValueNeeded = 34409,
    kMaxSize = 34410,
    // The patterns in brackets are part of the text, so a translation has to carry the file
    // extensions as well.
    kCreateFilter = 34411,
    kEmptyListHint = 34412,
    kProcessing = 34731,
    kDone = 34732,
    kOpenOutputFolder = 34733,
    // The English default holds both %1 and %2, so two values have to be filled in.
    kRecognizing = 35609,
    kSomeDone = 35610,
    kAllDone = 35611,
    kSomeFailed = 35612,
    kFileCount = 35613,
    // Separate from kFileCount because that pattern would read "1 files" for a single file; this
    // one has no placeholder.
    kOneFile = 37920,
    kSameFolderAsSources = 35614,
    kMergeCaption = 35624,
    kOnePdfPerFile = 35625,
    kMergeIntoOnePdf = 35626,
    kDoubleLayerMergedName = 35629,
    kPdfAndImagesFilter = 35630,
    // Texts of this program's own.
    kWaitingToStart = 37720,
    kMaxPages = 37721,
    kMegabytes = 37722,
    kOutput = 37723,
    kSameAsOriginFolder = 37724,
    kAddFiles = 37725,
    kAddFile = 37726,
    kAddFolder = 37727,
    kAddCurrentFile = 37728,
    kOutputFolderEmpty = 37729,
    kNoServiceTool = 37730,
    kNoConvertService = 37731,
    kFileRefused = 37732,
    kSaveFailed = 37733,
    kNoFreeName = 37734,
    kCannotOpen = 37735,
    kNeedsPassword = 37736,
    kNothingWritten = 37737,
    kCancelled = 37738,
    // Takes the failed count as %1 and the number of files as %2; the English default ends in a
    // colon, ready for a list to follow.
    kSomeFilesFailed = 37739,
    kOutputFolderUnwritable = 37740,
    kNoDesigner = 37741,
    kNotAnImage = 37742,
    kRunFailedTitle = 37743,
};

// The text of the string number; an unknown number gives an empty text.
QString BatchText(unsigned id);
// The English defaults of the table.
std::span<const EnglishText> BatchEnglishTexts();

}  // namespace batch_texts
