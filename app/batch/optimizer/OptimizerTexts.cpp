/*
 * Turns a text number into the string shown on the optimizer's screens. A call first asks the
 * language layer and falls back to a built-in English table when that gives nothing, so a screen
 * still has wording for a number the current language lacks. The table is a compile-time constant
 * sorted by number, which lets the fallback use a binary search, and its order is checked during
 * compilation. Nothing is cached or changed here, so calls do not depend on each other.
 */
#include "batch/optimizer/OptimizerTexts.h"

#include <algorithm>
#include <iterator>

#include "base/lang/LanguageLayer.h"

namespace {

using namespace optimizer_texts;

// One fallback entry. The pointer refers to a string literal, which lives as long as the program,
// so an entry owns nothing and the whole table can be constexpr. A text may hold a placeholder,
// such as %1 in the one for kNoFreeName; it is returned as it stands and the caller fills it with
// QString::arg, so a rewording has to keep it.
struct Text {
    // The key of the table. LoadAppResourceText passes the same number to the language layer and
    // to the search here, so it has to mean the same text in both.
    unsigned id;
    const char* english;  // UTF-8
};

// Sorted by number.
constexpr Text kTexts[] = {
    {kCompressDocument, "Compress Document"},
    {kPresetMaximum, "Maximum compression"},
    {kPresetMaximumTagline, "Lowest quality · smallest file"},
    {kPresetStandard, "Standard"},
    {kPresetStandardTagline, "Balanced quality and size"},
    {kPresetHigh, "High quality"},
    {kPresetHighTagline, "Quality first"},
    {kPresetLossless, "Lossless"},
    {kPresetLosslessTagline, "No image recompression"},
    {kImages, "Images"},
    {kImagesSummary, "Recompress / downsample"},
    {kFonts, "Fonts"},
    {kFontsSummary, "Unembed"},
    {kDiscardObjects, "Discard objects"},
    {kDiscardObjectsSummary, "Flatten / thumbnails / bookmarks"},
    {kUserData, "User data"},
    {kUserDataSummary, "Metadata / attachments"},
    {kCleanUp, "Clean up"},
    {kCleanUpSummary, "Streams / invalid objects"},
    {kSettingsLabel, "SETTINGS"},
    {kCategoryHint,
     "Check a category to enable everything in it; click its "
     "name to see the details."},
    {kColorImages, "Color / grayscale images"},
    {kJpegTag, "JPEG"},
    {kMonochromeImages, "Monochrome images"},
    {kCcittTag, "CCITT"},
    {kCompressionLabel, "Compression"},
    {kQualityLabel, "Quality"},
    {kDownsampleLabel, "Downsample"},
    {kOnlyAbove, "only above"},
    {kDpi, "DPI"},
    {kJpegLossy, "JPEG (lossy)"},
    {kKeepExisting, "Keep existing"},
    {kCcittGroup4, "CCITT Group 4"},
    {kNoDownsampling, "No downsampling"},
    {kMonochromeNote,
     "The Fax encoder only writes G4; choosing CCITT Group 3 also produces G4. "
     "Downsampling applies to color and monochrome images alike."},
    {kReplaceOnlyIfSmaller, "Replace an image only when the file really gets smaller"},
    {kReplaceOnlyIfSmallerHint, "If the recompressed image is larger, keep the original."},
    {kUnembedFonts, "Unembed non-symbol fonts"},
    {kUnembedFontsHint,
     "Removes FontFile streams and relies on system fonts; "
     "Type0/CJK and symbol fonts are kept."},
    {kFontsFound, "Fonts found in the document"},
    {kFontsFoundTag, "Read-only · from the document"},
    {kEmbedded, "Embedded"},
    {kNotEmbedded, "Not embedded"},
    {kFontsNote,
     "Per-font selection is not available yet: the engine only has "
     "a global switch. The list just shows what is affected."},
    {kNoFonts, "No fonts to display"},
    {kFlatten, "Flatten"},
    {kCannotBeUndone, "cannot be undone"},
    {kFlattenFormFields, "Flatten form fields"},
    {kFlattenFormFieldsHint,
     "Field appearances are written into the page and "
     "fields stop being fillable."},
    {kFlattenAnnotations, "Flatten annotations"},
    {kFlattenAnnotationsHint,
     "Annotation appearances are written into the "
     "page and comments stop being editable."},
    {kFlattenWarning, "Flattening permanently changes the document; save a copy first."},
    {kDiscardObjectsGroup, "Discard objects"},
    {kPageThumbnails, "Page thumbnails"},
    {kBookmarks, "Bookmarks"},
    {kBookmarksHint, "Removes the outline and the bookmark panel."},
    {kJavaScriptActions, "JavaScript actions"},
    {kJavaScriptActionsHint, "Removes document-level scripts."},
    {kPrintSettings, "Embedded print settings"},
    {kDiscardUserData, "Discard user data"},
    {kMetadata, "Document information and metadata"},
    {kMetadataHint, "Title, author, subject, XMP metadata."},
    {kFormFields, "Form fields"},
    {kFormFieldsHint, "Removes the AcroForm; fields stop being interactive."},
    {kAttachments, "File attachments"},
    {kAttachmentsHint, "Embedded files are removed."},
    {kPrivateData, "Application private data"},
    {kPrivateDataHint, "PieceInfo and similar."},
    {kExternalXrefs, "External cross-references"},
    {kStreamsAndObjects, "Streams and objects"},
    {kUnfilteredToFlate, "Unfiltered streams → Flate"},
    {kUnfilteredToFlateHint, "Unencoded content streams are Flate-compressed."},
    {kLzwToFlate, "LZW → Flate"},
    {kLzwToFlateHint, "LZW streams are re-encoded as Flate."},
    {kRemoveInvalidObjects, "Remove invalid objects"},
    {kRemoveInvalidObjectsHint, "Removes unreferenced indirect objects."},
    {kInvalidTargets, "Invalid targets"},
    {kRemoveInvalidBookmarks, "Remove invalid bookmarks"},
    {kRemoveInvalidLinks, "Remove invalid links"},
    {kRemoveUnreferencedDests, "Remove unreferenced named destinations"},
    {kNotAnalyzed, "Not analyzed yet. Click Analyze to estimate the savings."},
    {kAnalyzing, "Analyzing…"},
    {kAnalyze, "Analyze"},
    {kDetails, "Details"},
    {kRestoreDefaults, "Restore defaults"},
    {kCancel, "Cancel"},
    {kCompressAndSave, "Compress and save…"},
    {kCompressionAnalysis, "Compression analysis"},
    {kItem, "Item"},
    {kEstimatedSaving, "Estimated saving"},
    {kShare, "Share"},
    {kImageOptimization, "Image optimization"},
    {kStreamCompression, "Stream compression"},
    {kInvalidObjects, "Invalid objects"},
    {kFontUnembedding, "Font unembedding"},
    {kDiscardedContent, "Discarded content"},
    {kFlattening, "Flattening"},
    {kCleanUpRow, "Clean-up"},
    {kTotal, "Total"},
    {kAnalysisNote,
     "Estimates come from IPDF_Optimizer::Audit; the real size is whatever the "
     "saved file turns out to be. Flattening usually saves nothing and may "
     "slightly increase the size."},
    {kCompressing, "Compressing…"},
    {kCompressingHint, "Image recompression can take a while; you can cancel at any time."},
    {kStageAnalyzing, "Analyzing document"},
    {kStageImages, "Recompressing / downsampling images"},
    {kStageStreams, "Compressing streams"},
    {kStageInvalidObjects, "Removing invalid objects"},
    {kStageFonts, "Unembedding fonts"},
    {kStageDiscarding, "Discarding content / flattening"},
    {kStageInvalidTargets, "Cleaning invalid targets"},
    {kStageSaving, "Saving document"},
    {kWaiting, "Waiting"},
    {kRunning, "Running"},
    {kStepDone, "Done"},
    {kCompressionFinished, "Compression finished"},
    {kOriginalUnchanged, "The file has been saved; the original is unchanged."},
    {kOriginal, "Original"},
    {kNewSize, "New size"},
    {kSaved, "Saved"},
    {kReduction, "Reduction"},
    {kOpenFolder, "Open folder"},
    {kOpenFile, "Open file"},
    {kOverwriteHint, "To overwrite the original, choose the same path in the save dialog."},
    {kDone, "Done"},
    {kCompressionFailed, "Compression failed"},
    {kCannotOpen, "This PDF could not be opened. It may be damaged or password-protected."},
    {kSavingFailed, "Saving failed. Check the output folder and try again."},
    {kOptimizerFailed, "Compression failed. The document was not modified."},
    {kConfirmTitle, "These settings will permanently remove content"},
    {kConfirmSubtitle, "These actions cannot be undone. Save a copy first."},
    {kAcknowledge, "I understand, continue"},
    {kBack, "Back"},
    {kContinue, "Continue"},
    {kWarnBookmarks, "Bookmarks — removed from the outline."},
    {kWarnFormFields, "Form fields — removed, fields will no longer be fillable."},
    {kWarnMetadata, "Document metadata — title, author and XMP will be cleared."},
    {kWarnAttachments, "File attachments — embedded files will be deleted."},
    {kWarnPrivateData, "Application private data — PieceInfo and similar will be deleted."},
    {kWarnFlattenFields,
     "Form fields (flatten) — appearances are written into "
     "the page, no longer editable."},
    {kWarnFlattenAnnotations,
     "Annotations (flatten) — appearances are written "
     "into the page, no longer editable."},
    {kWrongPassword,
     "This PDF needs a password, and the password it was opened with was not "
     "accepted. The document was not modified."},
    {kNoFreeName,
     "No free file name is left for the compressed copy in "
     "\"%1\". Remove older copies and try again."},
};
// Stops the build when an entry is out of order, because the binary search in LoadAppResourceText
// could then miss entries without any sign at run time. A new text therefore goes where its number
// belongs, not simply at the end. The check compares with less-than alone, so two neighbours with
// the same number pass it; the search would then return the first and the second would never be
// shown.
static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const Text& a, const Text& b) { return a.id < b.id; }));

}  // namespace

// Gives the text for a number in two steps, translation first and English second. An unknown
// number yields an empty QString rather than an error. PdfOptimizeDialog takes its title, its
// drop-down rows and its error messages from here.
QString LoadAppResourceText(unsigned id) {
    const QString text = LoadLangString(id);
    // An empty translation counts as a missing one, so a language cannot blank out a text that the
    // table holds.
    if (!text.isEmpty())
        return text;
    // Finds the first entry whose number is not below id. With entries numbered 10, 20 and 30, a
    // search for 20 stops at 20, one for 25 stops at 30 and one for 40 reaches the end. The
    // comparison takes an entry and a bare number, so no Text has to be built for the search.
    const auto found = std::lower_bound(std::begin(kTexts), std::end(kTexts), id,
                                        [](const Text& entry, unsigned key) { return entry.id < key; });
    // lower_bound also returns a place for a number that is not there, so the entry itself has to
    // be compared. The end test comes first because the end must not be dereferenced.
    if (found == std::end(kTexts) || found->id != id)
        return {};
    // The literals hold characters beyond ASCII, such as the arrow, the dash and the ellipsis, so
    // they are decoded as UTF-8; read as Latin-1, each would turn into several wrong ones.
    return QString::fromUtf8(found->english);
}
