/*
 * Keeps the built-in English wording for a set of numbered dialog texts and answers a number with
 * its text. The table pairs the numbers named in BatchTexts.h with their wording; BatchText hands
 * the number and the table to FeatureText, which does the lookup, while BatchEnglishTexts gives
 * out the same table as a read-only view. Some entries carry the placeholders %1 and %2, and
 * nothing here fills them in, so the caller has to put in the values after fetching the text.
 */
#include "batch/BatchTexts.h"

#include "base/resources/FeatureTexts.h"

namespace batch_texts {

namespace {

// Sorted by number.
constexpr EnglishText kTexts[] = {
    {kPdfToWordTitle, "PDF to Word"},
    {kWordFormat, "Word (.docx)"},
    {kExcelFormat, "Excel (.xlsx)"},
    {kPowerPointFormat, "PowerPoint (.pptx)"},
    {kTextFormat, "Text (.txt)"},
    {kPngFormat, "PNG (.png)"},
    {kJpgFormat, "JPG (.jpg)"},
    {kSinglePdfEach, "Create single PDF for each file"},
    {kAllIntoOne, "All files into one"},
    {kCombinePdf, "Combine PDF"},
    {kSplitByPages, "Split by pages"},
    {kSplitByBookmarks, "Split by Top-Level bookmark"},
    {kSplitBySize, "Split by file size"},
    {kAddWatermark, "Add watermark"},
    {kUpdateWatermark, "Update watermark"},
    {kRemoveWatermark, "Remove watermark"},
    {kAddBackground, "Add background"},
    {kUpdateBackground, "Update background"},
    {kRemoveBackground, "Remove background"},
    {kAddHeaderFooter, "Add header&footer"},
    {kUpdateHeaderFooter, "Update header&footer"},
    {kRemoveHeaderFooter, "Remove header&footer"},
    {kAddBates, "Add bates"},
    {kUpdateBates, "Update bates"},
    {kRemoveBates, "Remove bates"},
    {kOcrSearchableImage, "OCR(Searchable text image)"},
    {kOcrEditableText, "OCR(Editable text)"},
    {kLevelMaximum, "Maximum"},
    {kLevelHigh, "High"},
    {kLevelMedium, "Medium"},
    {kLevelLow, "Low"},
    {kOutputFormatCaption, "Output Format:"},
    {kCreateModeCaption, "Create Mode:"},
    {kOcrTypeCaption, "OCR type:"},
    {kCombineCaption, "Combine"},
    {kSplitModeCaption, "Split mode:"},
    {kCompressQualityCaption, "Compress Quality:"},
    {kPageDesignCaption, "Page design:"},
    {kMaxValueNeeded, "Enter a maximum value above 0."},
    {kMaxSize, "Max size:"},
    {kCreateFilter,
     "PDF, office, text and image files (*.pdf *.doc *.docx *.ppt *.pptx *.xls *.xlsx *.txt *.png "
     "*.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.ofd)"},
    {kEmptyListHint, "Click 'Add Files' to add files, then click 'Start' to start batch processing."},
    {kProcessing, "Processing..."},
    {kDone, "Done"},
    {kOpenOutputFolder, "Open Output Folder"},
    {kRecognizing, "Recognizing %1 / %2"},
    {kSomeDone, "%1 / %2 done"},
    {kAllDone, "All done"},
    {kSomeFailed, "%1 failed"},
    {kFileCount, "%1 files"},
    {kOneFile, "1 file"},
    {kSameFolderAsSources, "Same folder as the source files"},
    {kMergeCaption, "Merge"},
    {kOnePdfPerFile, "One PDF per file"},
    {kMergeIntoOnePdf, "Merge into one PDF"},
    {kDoubleLayerMergedName, "DoubleLayerPDF"},
    {kPdfAndImagesFilter, "PDF and images (*.pdf *.jpg *.jpeg *.png *.bmp *.tif *.tiff)"},
    {kWaitingToStart, "Waiting to start"},
    {kMaxPages, "Max pages:"},
    {kMegabytes, "MB"},
    {kOutput, "Output"},
    {kSameAsOriginFolder, "Same as origin folder"},
    {kAddFiles, "Add Files"},
    {kAddFile, "Add File"},
    {kAddFolder, "Add Folder"},
    {kAddCurrentFile, "Add Current File"},
    {kOutputFolderEmpty, "Choose an output folder first."},
    {kNoServiceTool, "The conversion service cannot convert this kind of file."},
    {kNoConvertService, "The conversion service is not available."},
    {kFileRefused, "The file could not be read as a PDF or an image."},
    {kSaveFailed, "The output could not be saved."},
    {kNoFreeName, "Every name for the output is taken."},
    {kCannotOpen, "The file could not be opened."},
    {kNeedsPassword, "The file is protected and no password was given."},
    {kNothingWritten, "Nothing was written for this file."},
    {kCancelled, "Stopped before this file was finished."},
    {kSomeFilesFailed, "%1 of %2 files failed:"},
    {kOutputFolderUnwritable, "The output folder cannot be written to."},
    {kNoDesigner, "No page mark is set for this run."},
    {kNotAnImage, "cannot convert image to PDF"},
    {kRunFailedTitle, "Pelcaro"},
};

}  // namespace

// The lookup itself is FeatureText's; this function adds just the table. A new text therefore
// needs a number in the header's enum and an entry in the table, or the number has no English
// default. A text such as "%1 / %2 done" is a pattern: for 3 of 5 files the caller fills in 3 and
// 5 to show "3 / 5 done".
QString BatchText(unsigned id) { return FeatureText(id, kTexts, true); }

// The span refers to the table itself and copies nothing. The table has static storage, so the
// view stays valid for the whole run, and its length follows the initialiser list with no separate
// count to maintain.
std::span<const EnglishText> BatchEnglishTexts() { return kTexts; }

}  // namespace batch_texts
