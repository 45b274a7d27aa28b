// The built-in English texts of the document compare (dialog, view, exports and messages), by
// string number. ResourceString consults them after the program's main table; the numbers
// share its number space.
#pragma once

#include <QString>

namespace strings {

// The numbers are written out one by one, so adding or removing a name does not shift the others.
// The enum is unscoped, so its names stand directly in the namespace strings and must differ from
// other names there, and a value passes as unsigned without a cast. Unused numbers such as 35017,
// 35031 and 35056 give an empty text.
enum : unsigned {
    kCompareTitle = 35002,
    kCompareChooseTwo = 35003,
    kCompareOldCannotRead = 35004,
    kCompareOldNotPdf = 35005,
    kCompareOldPassword = 35006,
    kCompareOldFailed = 35007,
    kCompareNewCannotRead = 35008,
    kCompareNewNotPdf = 35009,
    kCompareNewPassword = 35010,
    kCompareNewFailed = 35011,
    // Its %1 takes the number of a page, while the %1 of kComparePages takes a count of pages.
    kComparePageNumber = 35012,
    kCompareDeleted = 35013,
    kCompareAdded = 35014,
    kCompareModified = 35015,
    kCompareNoDifferences = 35016,
    kCompareReportExported = 35019,
    kCompareAnalyzing = 35020,
    kAiCompareFailed = 35021,
    kCompareAiSummary = 35022,
    kCompareRisks = 35023,
    kCompareSignInFirst = 35024,
    kCompareSameFile = 35025,
    kCompareOldDocument = 35026,
    kCompareNewDocument = 35027,
    kCompareDocuments = 35028,
    kCompareMode = 35029,
    kCompareFilters = 35030,
    kCompareBasic = 35032,
    kCompareAi = 35033,
    kCompareBasicText = 35034,
    kCompareAiText = 35035,
    kCompareBasicExamples = 35036,
    kCompareAiExamples = 35037,
    kCompareLocal = 35038,
    kCompareOnline = 35039,
    kCompareIgnoreCase = 35040,
    kCompareIgnoreSpaces = 35041,
    kCompareIgnorePunctuation = 35042,
    kCompareIgnoreHeaderFooter = 35043,
    kCompareBandsNote = 35044,
    kCompareChangeFile = 35045,
    kComparePrivacyNote = 35050,
    kCompareCancel = 35051,
    kCompareStart = 35052,
    kComparePages = 35053,
    kCompareBasicFooter = 35054,
    kCompareModeHint = 35055,
    // This number and the next are far above their neighbours here. The table goes by value, so
    // their rows stand after that of 35074.
    kCompareExportMergedChoice = 37901,
    kCompareExportReportChoice = 37902,
    kCompareMergedExported = 35057,
    kCompareMergedFailed = 35058,
    kCompareCopyNotAllowed = 35059,
    kCompareAiConsent = 35060,
    kCompareUnsavedNote = 35061,
    kCompareReportFailed = 35062,
    kCompareComparing = 35063,
    kCompareSideBySide = 35064,
    kCompareRevision = 35065,
    kCompareRegions = 35066,
    kCompareExportReport = 35067,
    kCompareClose = 35068,
    kCompareChangeList = 35069,
    kCompareAiAnalysis = 35070,
    kCompareChangeCount = 35071,
    // Takes three values: deleted, added and modified, in that order.
    kCompareTotals = 35072,
    kCompareAll = 35073,
    kCompareExportNotAllowed = 35074,
};

}  // namespace strings

// Empty when the number has no compare text.
QString CompareResourceString(unsigned id);
