// The texts of redaction by string number: the language pack's text, else the English default
// of the table in RedactionTexts.cpp. Numbered arguments are Qt's %1, %2.
#pragma once

#include <QString>

#include "base/resources/FeatureTexts.h"

namespace redaction_texts {

enum : unsigned {
    kRedactionTitle = 34900,
    kNoMarks = 34904,
    kClearAllQuestion = 34907,
    kNotPermitted = 34908,
    kApplyFailed = 34910,
    kMarkedCount = 34920,
    kSignaturesInvalidated = 34926,
    kReportTitle = 37101,
    kReportTime = 37102,
    kReportSource = 37103,
    kReportMarks = 37104,
    kReportPages = 37105,
    kReportObjects = 37106,
    kReportNote = 37107,
    kApplyTitle = 37108,
    kRange = 37109,
    kAllPages = 37110,
    kCurrentPage = 37111,
    kCreateBackup = 37112,
    kRemoveMetadata = 37113,
    kRemoveHidden = 37115,
    kCannotUndo = 37116,
    kApply = 37117,
    kCancel = 37118,
    kApplyingTitle = 37119,
    kApplying = 37120,
    kResultTitle = 37121,
    kResultSummary = 37122,
    kResultObjects = 37123,
    kResultHint = 37124,
    kSaveCopy = 37125,
    kExportReport = 37126,
    kDone = 37127,
    kCopySaved = 37128,
    kCopyFailed = 37129,
    kReportExported = 37130,
    kReportFailed = 37131,
    kBackupFailed = 37132,
    kPageNotErased = 37133,
    kReportFilter = 37134,
    kSearchTitle = 37135,
    kKindLiteral = 37136,
    kKindIdCard = 37137,
    kKindMobile = 37138,
    kKindBankCard = 37139,
    kKindEmail = 37140,
    kScan = 37141,
    kMarkSelected = 37142,
    kSearchHint = 37143,
    kEnterText = 37144,
    kNoFinds = 37145,
    kFinds = 37146,
    kFindLine = 37147,
    kAppearanceTitle = 37148,
    kPreview = 37149,
    kFill = 37150,
    kBlack = 37151,
    kWhite = 37152,
    kRed = 37153,
    kGrey = 37154,
    kOverlayText = 37155,
    kSize = 37156,
    kAlign = 37157,
    kAlignLeft = 37158,
    kAlignCentre = 37159,
    kAlignRight = 37160,
    kPending = 37161,
    kPagesMarking = 37162,
    kMarkingWarning = 37163,
    kAppearanceCard = 37164,
    kApplyToAll = 37165,
    kMoreAppearance = 37166,
    kMarkList = 37167,
    kEmptyTitle = 37168,
    kEmptyHint = 37169,
    kStartMarking = 37170,
    kArea = 37171,
    kTextMark = 37172,
    kClearAll = 37173,
    kApplyRedactions = 37174,
    kAppliedSummary = 37175,
    kFigureMarks = 37176,
    kFigurePages = 37177,
    kFigureObjects = 37178,
    kViewReport = 37179,
    kContinueMarking = 37180,
    kBackupNote = 37181,
    kDefaultOverlay = 37182,
    kPresetConfidential = 37183,
    kPresetRedacted = 37184,
    kPresetExemption = 37185,
    kExemptionText = 37186,
    kSearchMark = 37190,
    kPageMark = 37191,
    kImageMark = 37192,
    kKindInternationalPhone = 37193,
    kKindGroupedPhone = 37194,
    kScanning = 37195,
    kScanStoppedByEdit = 37196,
    kNoCopyToScan = 37197,
    kBackupKept = 37198,
    kDeleteBackup = 37199,
    kBackupDeleted = 37977,
    kBackupNotDeleted = 37978,
    kOneMark = 37925,
    kMarkCount = 37926,
    kOneObject = 37927,
    kObjectCount = 37928,
    kFigureMark = 37929,
    kFigurePage = 37930,
    kFigureObject = 37931,
    kOnePage = 37974,
    kPageCount = 37975,
    kSignatureInvalidated = 37950,
};

QString RedactionText(unsigned id);
// The summary after applying: the marks applied and the content objects removed, each worded
// for its count.
QString AppliedSummaryText(int marks, int objects);
// A count of marks or of pages, worded for one or for many.
QString MarkCountText(int marks);
QString PageCountText(int pages);
// The warning that applying breaks the document's signatures, worded for their count.
QString SignaturesInvalidatedText(int signatures);
// The result notice's first line: the marks applied on their pages, each worded for its count.
QString ResultSummaryText(int marks, int pages);
// The caption under a figure of the result: the one-text for 1, else the other.
QString FigureCaption(int figure, unsigned oneText, unsigned otherText);
// The English defaults of the table.
std::span<const EnglishText> RedactionEnglishTexts();

}  // namespace redaction_texts
