/*
 * Holds the English wording of the scanner dialog and answers requests for a text by its id.
 * ScannerText hands the id and the table to the shared FeatureText lookup, which supplies the
 * wording to show. The table is fixed at compile time and the same rows serve both functions, so a
 * changed default reaches both.
 */
#include "scan-ocr/ScannerTexts.h"

#include "base/resources/FeatureTexts.h"

namespace {

// Every id of the header's enum has one row here, in the same ascending order; a new id needs its
// row as well. %1 is left for the caller to fill with QString::arg, so kReceivingPage with 3
// becomes "Receiving page 3…". Keep the marker when rewording: arg() on a text without one leaves
// the value out.
constexpr EnglishText kScannerEnglishTexts[] = {
    {scanner_texts::kDuplex, "Duplex"},
    {scanner_texts::kScanBothSides, "Scan both sides"},
    {scanner_texts::kFeederOnly, "Feeder only"},
    {scanner_texts::kPaperSize, "Paper size"},
    {scanner_texts::kPaperWholeArea, "Auto (full page)"},
    {scanner_texts::kPaperA4, "A4 (210 × 297 mm)"},
    {scanner_texts::kPaperLetter, "Letter (8.5 × 11 in)"},
    {scanner_texts::kPaperLegal, "Legal (8.5 × 14 in)"},
    {scanner_texts::kPaperA5, "A5 (148 × 210 mm)"},
    {scanner_texts::kPaperCustom, "Custom…"},
    {scanner_texts::kCustomSize, "Custom size"},
    {scanner_texts::kMillimetres, "mm"},
    {scanner_texts::kImageQuality, "Image quality"},
    {scanner_texts::kQualityHigh, "High (JPEG 90)"},
    {scanner_texts::kQualityStandard, "Standard (JPEG 75)"},
    {scanner_texts::kQualitySmall, "Small (JPEG 55)"},
    {scanner_texts::kBilevelAlwaysG4, "Black & white is always CCITT G4"},
    {scanner_texts::kCancel, "Cancel"},
    {scanner_texts::kCancelScan, "Cancel scan"},
    {scanner_texts::kReceivingPage, "Receiving page %1…"},
    {scanner_texts::kWaitingForScanner, "Waiting for the scanner…"},
    {scanner_texts::kPagesScannedCount, "%1 pages scanned"},
    {scanner_texts::kPagesScannedAbout, "pages scanned · about %1"},
    {scanner_texts::kFinishAndCreate, "Finish and create PDF"},
    {scanner_texts::kCreatingPdf, "Creating PDF…"},
    {scanner_texts::kMergingPages, "Merging %1 scanned pages"},
    {scanner_texts::kCompressingBilevel, "Compressing black & white images (CCITT G4)"},
    {scanner_texts::kPreparingDocument, "Preparing document"},
    {scanner_texts::kOriginalsUntouched, "The original scans are not modified."},
    {scanner_texts::kPdfCreated, "PDF created"},
    {scanner_texts::kAddedToDocument, "Added to the document"},
    {scanner_texts::kNewDocumentNotSaved, "The new document is open but has not been saved to disk."},
    {scanner_texts::kPagesInserted, "%1 scanned pages were inserted at the end of the current document."},
    {scanner_texts::kSaveHint, "Press Ctrl+S to choose a save location; you can also edit, annotate or recognize text."},
    {scanner_texts::kUndoHint, "Press Ctrl+Z to undo this insertion; changes are written to disk only after saving."},
    {scanner_texts::kSaveLater, "Save later"},
    {scanner_texts::kSave, "Save…"},
    {scanner_texts::kDone, "Done"},
    {scanner_texts::kPagesLabel, "Pages"},
    {scanner_texts::kSizeLabel, "Size"},
    {scanner_texts::kTimeLabel, "Time"},
    {scanner_texts::kFailedToCreate, "Failed to create PDF"},
    {scanner_texts::kClose, "Close"},
    {scanner_texts::kRetry, "Retry"},
    {scanner_texts::kPagesStillAvailable, "The %1 scanned pages are still available. You can retry creating the PDF."},
    {scanner_texts::kNoPagesScanned, "No pages were scanned."},
};

}  // namespace

// Returns the text with its markers still in place; a caller showing a count or size has to apply
// arg() itself.
QString ScannerText(unsigned id) { return FeatureText(id, kScannerEnglishTexts, true); }

// The span is a view of the table, not a copy. The table has static storage, so the view stays
// valid as long as the program runs, and its elements are const.
std::span<const EnglishText> ScannerEnglishTexts() { return kScannerEnglishTexts; }
