// What the program tells the user, as the user reads it: counts worded for one and for many,
// headlines that name what was done, and failures that name what failed.
#include <gtest/gtest.h>

#include <QString>

#include <vector>

#include "base/lang/LanguageLayer.h"
#include "base/resources/SplitPartsText.h"
#include "base/resources/StringTable.h"
#include "batch/BatchStatusCard.h"
#include "document/SignedFields.h"
#include "pages/ExportImagesCommand.h"
#include "pages/PageImageExport.h"
#include "plugins/ui/PluginRunTexts.h"
#include "security/SecurityTexts.h"
#include "security/redaction/RedactionTexts.h"
#include "security/signatures/SignatureTexts.h"

namespace {

// Compares finished user texts with the full English wording expected, so a changed word, space or
// full stop fails a case. Where a text function takes a structure instead of a number, small
// helpers build the least input that yields the wanted count and pass back the one text of
// interest. The tests then run tables of named or numbered cases through a loop of non-fatal
// checks, so one wrong text does not hide the others. Nothing is opened, signed or exported on the
// way.
QString FileCount(int files) {
    batch::StatusCardInput input;
    input.files = files;
    return batch::DescribeStatusCard(input).third;
}

// Only the list of written names is filled, since its length is what the summary is expected to
// count. For 2 it holds page1.png and page2.png. The folder is just text for the sentence, and the
// helper itself writes no image.
QString ImagesWritten(int images) {
    PageImagesExportResult result;
    for (int i = 0; i < images; ++i)
        result.written << QStringLiteral("page%1.png").arg(i + 1);
    return ExportSummary(result, QStringLiteral("/out"));
}

// The summary of signatures, changed ones marked as changed after signing.
QString SignatureSummaryOf(int signatures, int changed) {
    // Creates default fields first, so those not marked below keep their default icon.
    std::vector<SignedField> fields(static_cast<size_t>(signatures));
    // Marks from the front: with 3 signatures and 2 changed, indexes 0 and 1 are marked and 2 is
    // left. The changed count must not exceed the number of signatures, or the loop would write
    // past the vector.
    for (int i = 0; i < changed; ++i)
        fields[static_cast<size_t>(i)].icon = StatusIcon::ChangedAfterSigning;
    return SummarizeSignatures(fields).text;
}

// Texts with two counts are tried as 1 with 2 and as 2 with 1, which proves that each noun follows
// its own number. Zero takes the plural, as in "0 pages".
TEST(WordedTexts, CountsAreWordedForOneAndForMany) {
    using redaction_texts::AppliedSummaryText;
    using redaction_texts::FigureCaption;
    using redaction_texts::ResultSummaryText;
    // The shown texts are computed while this table is built, before the loop starts. The
    // rewriting cases use section(u':', 1), which drops everything up to the first colon and keeps
    // the rest, including the space after it; the wording before the colon is therefore not
    // checked here.
    const struct {
        const char* name;
        QString shown;
        QString expected;
    } cases[] = {
        {"one file", FileCount(1), QStringLiteral("1 file")},
        {"three files", FileCount(3), QStringLiteral("3 files")},
        {"one image", ImagesWritten(1), QStringLiteral("1 image written to the folder /out")},
        {"ten images", ImagesWritten(10), QStringLiteral("10 images written to the folder /out")},
        {"one mark, two objects", AppliedSummaryText(1, 2),
         QStringLiteral("1 mark applied, 2 objects deleted for good.")},
        {"two marks, one object", AppliedSummaryText(2, 1),
         QStringLiteral("2 marks applied, 1 object deleted for good.")},
        {"one mark on one page", ResultSummaryText(1, 1), QStringLiteral("1 mark applied on 1 page.")},
        {"three marks on two pages", ResultSummaryText(3, 2), QStringLiteral("3 marks applied on 2 pages.")},
        {"one marked page", redaction_texts::PageCountText(1), QStringLiteral("1 page")},
        {"no marked pages", redaction_texts::PageCountText(0), QStringLiteral("0 pages")},
        {"one mark figure", FigureCaption(1, redaction_texts::kFigureMark, redaction_texts::kFigureMarks),
         QStringLiteral("mark")},
        {"no objects figure", FigureCaption(0, redaction_texts::kFigureObject, redaction_texts::kFigureObjects),
         QStringLiteral("objects removed")},
        {"one split part", SplitPartsWrittenText(1, QStringLiteral("/out")),
         QStringLiteral("1 file written to the folder /out")},
        {"four split parts", SplitPartsWrittenText(4, QStringLiteral("/out")),
         QStringLiteral("4 files written to the folder /out")},
        {"one signature broken by redaction", redaction_texts::SignaturesInvalidatedText(1),
         QStringLiteral("1 existing digital signature will be invalidated.")},
        {"two signatures broken by redaction", redaction_texts::SignaturesInvalidatedText(2),
         QStringLiteral("2 existing digital signatures will be invalidated.")},
        {"one signature broken by rewriting", signature_texts::RewriteSignedDocumentText(1).section(u':', 1),
         QStringLiteral(
             " its digital signature will no longer be valid, and it cannot be restored.\r\n\r\nSave anyway?")},
        {"three signatures broken by rewriting", signature_texts::RewriteSignedDocumentText(3).section(u':', 1),
         QStringLiteral(
             " its 3 digital signatures will no longer be valid, and they cannot be restored.\r\n\r\nSave anyway?")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.name;
}

// Covers no changed signature, one and several, because the note has its own wording for one ("one
// of the signatures was made") and puts the number in for more ("2 of the signatures were made").
TEST(WordedTexts, TheSignatureSummaryCountsItsSignaturesAndTheChangedOnes) {
    const struct {
        int signatures;
        int changed;
        const char* opening;
        const char* changedNote;  // empty: no note
    } cases[] = {
        {1, 0, "This document contains 1 digital signature:", ""},
        {1, 1, "This document contains 1 digital signature:",
         "Note: the document was changed after one of the signatures was made."},
        {3, 2, "This document contains 3 digital signatures:",
         "Note: the document was changed after 2 of the signatures were made."},
    };
    for (const auto& c : cases) {
        const QString text = SignatureSummaryOf(c.signatures, c.changed);
        // Checks just the start, leaving the list that follows the colon free to vary.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.opening))) << text.toStdString();
        // Compares two truth values, so the check fails both when a note is missing and when one
        // appears unasked. The next check can't do the second part: an empty note is contained in
        // any text.
        EXPECT_EQ(text.contains(QStringLiteral("Note: the document was changed")), *c.changedNote != '\0')
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.changedNote))) << text.toStdString();
        // Guards against the shortcut "signature(s)", which the checks above would miss in the
        // later part of the text.
        EXPECT_FALSE(text.contains(QStringLiteral("(s)"))) << text.toStdString();
    }
}

TEST(WordedTexts, HeadlinesAndFailuresSayWhatHappened) {
    using security_texts::ProtectionHeadline;
    // The permission password alone expects an empty headline; QString treats null and empty as
    // equal, so either passes. In the plugin cases the reason is made into a sentence: "the plugin
    // wrote..." gains a capital and a full stop, while "Out of disk space." keeps the single stop
    // it has. Those expected texts go through fromUtf8 because of their curly quotes.
    const struct {
        const char* name;
        QString shown;
        QString expected;
    } cases[] = {
        {"open password alone", ProtectionHeadline(true, false),
         QStringLiteral("This document is successfully protected by an open password.")},
        {"both passwords", ProtectionHeadline(true, true),
         QStringLiteral("This document is successfully protected by an open password and a permission password.")},
        {"permission password alone: the hint's own headline", ProtectionHeadline(false, true), QString()},
        {"a plugin's failure",
         plugin_run_texts::RunFailureText(
             QStringLiteral("Shrinker"),
             QStringLiteral("the plugin wrote more than 4 MiB of log output and was stopped")),
         QString::fromUtf8(
             "The plugin \u201CShrinker\u201D stopped. The plugin wrote more than 4 MiB of log output and was "
             "stopped.")},
        {"a failure that is a sentence already",
         plugin_run_texts::RunFailureText(QStringLiteral("Shrinker"), QStringLiteral("Out of disk space.")),
         QString::fromUtf8("The plugin \u201CShrinker\u201D stopped. Out of disk space.")},
        {"page size unit", LoadLangString(strings::kInches), QStringLiteral("in")},
        {"the open error", LoadLangString(strings::kOpenFailed),
         QStringLiteral("Cannot open this file. Maybe it is not a supported PDF file or it has been damaged.")},
        {"the header and footer title", LoadLangString(strings::kHeaderFooterKind), QStringLiteral("Header & Footer")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.name;
}

}  // namespace
