/*
 * Turns a string number into its built-in English text by binary search in a constant table. The
 * rows pair the numbers declared in the header with UTF-8 literals, and a compile-time check keeps
 * them in the order the search depends on. CompareResourceString is the only way in; it builds a
 * new QString on each call and changes no state. To add a text, declare its number in the header
 * and put the row where its value belongs, not simply at the end.
 */
#include "base/resources/CompareStringTable.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the table. The text points to a string literal, so it lives as long as the program
// and is not freed. Marks such as %1 are stored as they are; figures like the 40 pages are plain
// words of the text and do not follow any setting.
struct CompareString {
    unsigned id;
    const char* text;  // UTF-8
};

// Sorted by number.
constexpr CompareString kCompareStrings[] = {
    {strings::kCompareTitle, "Document Compare"},
    {strings::kCompareChooseTwo, "Please choose two documents to compare."},
    {strings::kCompareOldCannotRead, "The old document does not exist or cannot be read."},
    {strings::kCompareOldNotPdf, "The old document is not a valid PDF."},
    {strings::kCompareOldPassword, "The old document is password protected. Please unlock it first."},
    {strings::kCompareOldFailed, "Failed to open the old document."},
    {strings::kCompareNewCannotRead, "The new document does not exist or cannot be read."},
    {strings::kCompareNewNotPdf, "The new document is not a valid PDF."},
    {strings::kCompareNewPassword, "The new document is password protected. Please unlock it first."},
    {strings::kCompareNewFailed, "Failed to open the new document."},
    {strings::kComparePageNumber, "Page %1"},
    {strings::kCompareDeleted, "Deleted"},
    {strings::kCompareAdded, "Added"},
    {strings::kCompareModified, "Modified"},
    {strings::kCompareNoDifferences, "No differences found"},
    {strings::kCompareReportExported, "The report has been exported."},
    {strings::kCompareAnalyzing, "Analyzing..."},
    {strings::kAiCompareFailed, "AI compare failed."},
    {strings::kCompareAiSummary, "AI Summary"},
    {strings::kCompareRisks, "Risks"},
    {strings::kCompareSignInFirst, "Please sign in before using AI compare."},
    {strings::kCompareSameFile, "The two documents are the same. Please choose a different one."},
    {strings::kCompareOldDocument, "Old document"},
    {strings::kCompareNewDocument, "New document"},
    {strings::kCompareDocuments, "Compared documents"},
    {strings::kCompareMode, "Compare mode"},
    {strings::kCompareFilters, "Filters"},
    {strings::kCompareBasic, "Basic compare"},
    {strings::kCompareAi, "AI compare"},
    {strings::kCompareBasicText, "Character-level alignment in seconds; documents never leave this machine."},
    {strings::kCompareAiText, "Understands rewrites and intent; produces a summary, categories and risks."},
    {strings::kCompareBasicExamples, "Invoices, reports, word-by-word contracts"},
    {strings::kCompareAiExamples, "Long tenders, bilingual contracts, unknown edits"},
    {strings::kCompareLocal, "Local"},
    {strings::kCompareOnline, "Online"},
    {strings::kCompareIgnoreCase, "Ignore case"},
    {strings::kCompareIgnoreSpaces, "Ignore spaces"},
    {strings::kCompareIgnorePunctuation, "Ignore punctuation"},
    {strings::kCompareIgnoreHeaderFooter, "Ignore header / footer"},
    {strings::kCompareBandsNote, "Excludes the top 8% / bottom 6% of each page"},
    {strings::kCompareChangeFile, "Change"},
    {strings::kComparePrivacyNote,
     "Privacy: AI compare sends the text of the first 40 pages of both documents, in parts, to the AI service of your "
     "account. You are asked before the first AI compare."},
    {strings::kCompareCancel, "Cancel"},
    {strings::kCompareStart, "Start"},
    {strings::kComparePages, "%1 pages"},
    {strings::kCompareBasicFooter, "Local compare runs on this machine; documents never leave it"},
    {strings::kCompareModeHint,
     "The two modes complement each other: one answers \"what changed\", the other \"what it means\""},
    {strings::kCompareMergedExported, "The merged PDF has been exported."},
    {strings::kCompareMergedFailed, "Failed to export the PDF."},
    {strings::kCompareCopyNotAllowed,
     "One of the documents does not allow copying its text, so it cannot be sent for AI compare."},
    {strings::kCompareAiConsent,
     "AI compare sends the text of the first 40 pages of both documents to the AI service. Send it now?"},
    {strings::kCompareUnsavedNote, "Unsaved changes are not included: the files are compared as saved on disk."},
    {strings::kCompareReportFailed, "Failed to export the report."},
    {strings::kCompareComparing, "Comparing..."},
    {strings::kCompareSideBySide, "Side by side"},
    {strings::kCompareRevision, "Revision"},
    {strings::kCompareRegions, "Region highlight"},
    {strings::kCompareExportReport, "Export report"},
    {strings::kCompareClose, "Close compare"},
    {strings::kCompareChangeList, "Change list"},
    {strings::kCompareAiAnalysis, "AI analysis"},
    {strings::kCompareChangeCount, "%1 changes"},
    {strings::kCompareTotals, "Deleted %1 · Added %2 · Modified %3"},
    {strings::kCompareAll, "All"},
    {strings::kCompareExportNotAllowed,
     "One of the documents does not allow copying its content, so the comparison cannot be exported."},
    {strings::kCompareExportMergedChoice, "Merged PDF with highlights and notes (*.pdf)"},
    {strings::kCompareExportReportChoice, "Plain-text report of the changes (*.txt)"},
    {strings::kCompareOnePage, "1 page"},
    {strings::kCompareOneChange, "1 change"},
};
// Stops the build when a row is out of order, since the binary search could then miss texts that
// are present. Two rows with the same number pass this check, but the search would only ever
// return the first of them, so each number must be used once.
static_assert(std::is_sorted(std::begin(kCompareStrings), std::end(kCompareStrings),
                             [](const CompareString& a, const CompareString& b) { return a.id < b.id; }));

}  // namespace

// Returns the text with its %1, %2 and %3 still in it; the caller fills them in. For
// kCompareTotals that takes three values in the order deleted, added, modified.
QString CompareResourceString(unsigned id) {
    // Gives the first row whose number is not below id. The comparison takes the row first and the
    // number second, as std::lower_bound requires.
    const auto found = std::lower_bound(std::begin(kCompareStrings), std::end(kCompareStrings), id,
                                        [](const CompareString& entry, unsigned key) { return entry.id < key; });
    // The end test must come first, because a number above the last row gives the end iterator,
    // which may not be dereferenced. The second test catches gaps: 35017 has no row, so the search
    // lands on 35019, the numbers differ and the result is empty. For 35020 they agree and the
    // result is "Analyzing...".
    if (found == std::end(kCompareStrings) || found->id != id)
        return QString();
    // The literals are UTF-8 and not all plain ASCII: the middle dots in kCompareTotals take two
    // bytes each and would come out as two characters if read as Latin-1.
    return QString::fromUtf8(found->text);
}
