/*
 * Holds the English wording of the redaction windows and builds the sentences that change with a
 * count. RedactionText hands a string number and kTexts to FeatureText, and the sentence builders
 * fetch their wording through it too, so a language pack can replace the frame of a sentence as
 * well as its one and many forms. Counted phrases are finished first and then put into the
 * surrounding sentence as ready text. No function here keeps state between calls.
 */
#include "security/redaction/RedactionTexts.h"

#include <algorithm>

#include "base/resources/CountText.h"
#include "base/resources/FeatureTexts.h"

namespace redaction_texts {

namespace {

// The rows do not run in number order (kKindInternationalPhone, 37193, stands before kScan,
// 37141), so a search of this table must not assume that it is sorted. The markers in a row are a
// contract with its callers: kResultSummary is given two values and kPageNotErased one, and a
// marker dropped from the text loses its value. The forms for one, such as "1 mark", spell the
// number out and have no %1.
constexpr EnglishText kTexts[] = {
    {kRedactionTitle, "Redaction"},
    {kNoMarks, "No redaction marks. Drag over text or draw a rectangle on the page."},
    {kClearAllQuestion, "Clear all redaction marks?"},
    {kNotPermitted, "This document does not allow modifications, so redactions cannot be applied."},
    {kApplyFailed, "Failed to apply redactions (error %1)."},
    {kMarkedCount, "Marked: %1 on %2"},
    {kSignaturesInvalidated, "%1 existing digital signatures will be invalidated."},
    {kReportTitle, "Pelcaro Redaction Report"},
    {kReportTime, "Time: %1"},
    {kReportSource, "Source file: %1"},
    {kReportMarks, "Marks applied: %1"},
    {kReportPages, "Pages covered: %1"},
    {kReportObjects, "Objects removed (page content and annotations): %1"},
    {kReportNote,
     "Note: the cover blocks and overlay text were written into the page content; save the document and reopen it to "
     "check."},
    {kApplyTitle, "Apply Redactions"},
    {kRange, "Range"},
    {kAllPages, "All pages"},
    {kCurrentPage, "Current page"},
    {kCreateBackup, "Create a backup copy"},
    {kRemoveMetadata, "Remove metadata"},
    {kRemoveHidden, "Remove attachments and bookmarks"},
    {kCannotUndo,
     "This cannot be undone. Text and images inside the marks, and comments and form fields reaching into them, will "
     "be permanently deleted."},
    {kApply, "Apply"},
    {kCancel, "Cancel"},
    {kApplyingTitle, "Applying Redactions"},
    {kApplying, "Applying redactions..."},
    {kResultTitle, "Redactions applied"},
    {kResultSummary, "%1 applied on %2."},
    {kResultObjects,
     "Objects removed (page content and annotations): %1\nThe cover blocks and overlay text have been written into the "
     "page content."},
    {kResultHint, "Save the document and reopen it to check the result."},
    {kSaveCopy, "Save copy"},
    {kExportReport, "Export report"},
    {kDone, "Done"},
    {kCopySaved, "Copy saved:\n%1"},
    {kCopyFailed, "The copy could not be saved."},
    {kReportExported, "The report was exported."},
    {kReportFailed, "The report could not be exported."},
    {kBackupFailed, "The backup copy could not be created, so nothing was applied."},
    {kPageNotErased,
     "Page %1 could not be read completely or written again, so no redaction was applied: every mark stays and the "
     "document is unchanged."},
    {kReportFilter, "Text (*.txt)"},
    {kSearchTitle, "Search and Redact"},
    {kKindLiteral, "Custom text"},
    {kKindIdCard, "ID card number (18 digits, the last may be X)"},
    {kKindMobile, "Mobile number (China: 11 digits from 13 to 19)"},
    {kKindBankCard, "Bank card number (16 to 19 digits)"},
    {kKindEmail, "E-mail address (name@domain)"},
    {kKindInternationalPhone, "Phone number with + and country code"},
    {kKindGroupedPhone, "Phone number in groups (9 to 12 digits)"},
    {kScan, "Scan"},
    {kMarkSelected, "Mark selected"},
    {kSearchHint, "Choose a type and press Scan; the finds become marks first, nothing is deleted here."},
    {kEnterText, "Enter the text to find."},
    {kNoFinds, "Nothing matching was found."},
    {kFinds, "%1 found, all selected; press Mark selected to add them as marks."},
    {kFindLine, "Page %1 · %2"},
    {kScanning, "%1 found so far; searching page %2 of %3…"},
    {kScanStoppedByEdit, "The document changed while it was searched; press Scan again."},
    {kNoCopyToScan, "The document could not be prepared for searching; nothing was scanned."},
    {kAppearanceTitle, "Redaction Appearance"},
    {kPreview, "Result preview"},
    {kFill, "Fill"},
    {kBlack, "Black"},
    {kWhite, "White"},
    {kRed, "Red"},
    {kGrey, "Grey"},
    {kOverlayText, "Overlay text"},
    {kSize, "Size"},
    {kAlign, "Align"},
    {kAlignLeft, "Left"},
    {kAlignCentre, "Centre"},
    {kAlignRight, "Right"},
    {kPending, "pending"},
    {kPagesMarking, "%1  ·  marking"},
    {kMarkingWarning,
     "While marking, the content stays visible and can be copied. It is deleted for good only when you apply the "
     "marks."},
    {kAppearanceCard, "Appearance"},
    {kApplyToAll, "Apply to all"},
    {kMoreAppearance, "More appearance settings…"},
    {kMarkList, "Marks"},
    {kEmptyTitle, "No redaction marks yet"},
    {kEmptyHint, "Drag over text with Redact, or draw a rectangle on an empty area."},
    {kStartMarking, "Start marking"},
    {kArea, "Area"},
    {kTextMark, "Text"},
    {kSearchMark, "Search result"},
    {kPageMark, "Whole page"},
    {kImageMark, "Image"},
    {kClearAll, "Clear all"},
    {kApplyRedactions, "Apply redactions"},
    {kAppliedSummary, "%1 applied, %2 deleted for good."},
    {kFigureMarks, "marks"},
    {kFigurePages, "pages"},
    {kFigureObjects, "objects removed"},
    {kViewReport, "View full report"},
    {kContinueMarking, "Continue marking"},
    {kBackupNote, "Cannot be undone. Backup of the original:"},
    {kBackupKept,
     "A backup copy of the file as it was before, \"%1\", is in the folder \"%2\". It still holds everything that "
     "was redacted, readable by anyone who opens it."},
    {kDeleteBackup, "Delete backup copy"},
    {kBackupDeleted, "The backup copy \"%1\" was deleted."},
    {kBackupNotDeleted, "The backup copy \"%1\" could not be deleted: %2"},
    {kDefaultOverlay, "Redacted"},
    {kPresetConfidential, "Confidential"},
    {kPresetRedacted, "REDACTED"},
    {kPresetExemption, "Exemption code"},
    {kExemptionText, "Exemption 5 U.S.C. § 552(b)(6)"},
    {kOneMark, "1 mark"},
    {kMarkCount, "%1 marks"},
    {kOneObject, "1 object"},
    {kObjectCount, "%1 objects"},
    {kFigureMark, "mark"},
    {kFigurePage, "page"},
    {kFigureObject, "object removed"},
    {kOnePage, "1 page"},
    {kPageCount, "%1 pages"},
    {kSignatureInvalidated, "1 existing digital signature will be invalidated."},
};

}  // namespace

// Returns the template with its markers still in it; callers that have values fill them in
// afterwards with arg. A number added to the header needs a row in kTexts as well, since its
// English default comes from there.
QString RedactionText(unsigned id) {
    // The pack's texts use the program's "%s" and "%d"; the defaults above are Qt's numbered ones.
    return FeatureText(id, kTexts, true);
}

// Both forms are fetched before CountText picks one. With the defaults, 1 gives "1 mark" and 5
// gives "5 marks".
QString MarkCountText(int marks) { return CountText(marks, RedactionText(kOneMark), RedactionText(kMarkCount)); }

// Gives a phrase without a full stop, so that ResultSummaryText can set it inside its own
// sentence.
QString PageCountText(int pages) { return CountText(pages, RedactionText(kOnePage), RedactionText(kPageCount)); }

QString SignaturesInvalidatedText(int signatures) {
    // Both forms are whole sentences, not a noun set into a shared frame, so a translation can
    // change other words along with the count.
    return CountText(signatures, RedactionText(kSignatureInvalidated), RedactionText(kSignaturesInvalidated));
}

QString ResultSummaryText(int marks, int pages) {
    // One arg call with both phrases replaces %1 and %2 in a single pass, so a translation may put
    // them in either order. With the defaults, 3 marks on 1 page give "3 marks applied on 1 page."
    return RedactionText(kResultSummary).arg(MarkCountText(marks), PageCountText(pages));
}

QString AppliedSummaryText(int marks, int objects) {
    // Each count chooses its own form: with the defaults, 2 marks and 1 object give "2 marks
    // applied, 1 object deleted for good."
    return RedactionText(kAppliedSummary)
        .arg(MarkCountText(marks), CountText(objects, RedactionText(kOneObject), RedactionText(kObjectCount)));
}

// Takes string numbers instead of texts and looks up just the chosen one. The captions do not
// contain the figure, so the caller has to show it separately. Zero takes the other text, as 4
// does: FigureCaption(0, kFigurePage, kFigurePages) gives "pages" with the defaults.
QString FigureCaption(int figure, unsigned oneText, unsigned otherText) {
    return RedactionText(figure == 1 ? oneText : otherText);
}

// The span points into kTexts, which has static storage, so it stays valid while the program runs
// and nothing is copied.
std::span<const EnglishText> RedactionEnglishTexts() { return kTexts; }

}  // namespace redaction_texts
