// The scanner dialog's own texts that the program's string table does not hold: the duplex,
// paper and quality choices, the scanning, creating and done screens.
#pragma once

#include <QString>

#include "base/resources/FeatureTexts.h"

namespace scanner_texts {

enum : unsigned {
    kDuplex = 35453,
    kScanBothSides = 35454,
    kFeederOnly = 35455,
    kPaperSize = 35462,
    kPaperWholeArea = 35463,
    kPaperA4 = 35464,
    kPaperLetter = 35465,
    kPaperLegal = 35466,
    kPaperA5 = 35467,
    kPaperCustom = 35468,
    kCustomSize = 35469,
    kMillimetres = 35470,
    kImageQuality = 35471,
    kQualityHigh = 35472,
    kQualityStandard = 35473,
    kQualitySmall = 35474,
    kBilevelAlwaysG4 = 35475,
    kCancel = 35492,
    kCancelScan = 35494,
    kReceivingPage = 35496,
    kWaitingForScanner = 35497,
    kPagesScannedCount = 35498,
    kPagesScannedAbout = 35509,
    kFinishAndCreate = 35514,
    kCreatingPdf = 35516,
    kMergingPages = 35517,
    kCompressingBilevel = 35518,
    kPreparingDocument = 35519,
    kOriginalsUntouched = 35522,
    kPdfCreated = 35523,
    kAddedToDocument = 35524,
    kNewDocumentNotSaved = 35525,
    kPagesInserted = 35526,
    kSaveHint = 35531,
    kUndoHint = 35532,
    kSaveLater = 35533,
    kSave = 35534,
    kDone = 35535,
    kPagesLabel = 35536,
    kSizeLabel = 35537,
    kTimeLabel = 35538,
    kFailedToCreate = 35549,
    kClose = 35550,
    kRetry = 35551,
    kPagesStillAvailable = 35553,
    kNoPagesScanned = 35559,
};

}  // namespace scanner_texts

// The language pack's text of the id, else its English text; "%s" and "%d" of a pack read as
// %1, %2, ... in their order.
QString ScannerText(unsigned id);
// The English defaults of the table.
std::span<const EnglishText> ScannerEnglishTexts();
