// The page analysis that hands out paragraphs, the write-back of forms that hold paragraph
// text, and the read-only table view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IPDF_Creator.h"
#include "analysed_page.h"
#include "paragraphs/para_recognizer.h"
#include "implementation/paragraph/para_impl.h"
#include "implementation/paragraph/para_undo.h"
#include "implementation/paragraph/struct_analyser.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "nested_forms_page.h"

using namespace paragraphs_test;

namespace {

// The baselines lie 70 units apart at a font size of 12, far enough for each line to become a
// paragraph of its own.
const std::string kThreeParagraphs =
    "BT /F1 12 Tf 20 180 Td (first) Tj ET BT /F1 12 Tf 20 110 Td (second) Tj ET "
    "BT /F1 12 Tf 20 40 Td (third) Tj ET";

TEST(StructAnalyser, APointJustOutsideABlockStillHitsIt) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (Hello) Tj ET");
    ASSERT_EQ(page.analyser->CountParagraphs(), 1);
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    const ParaQuad box = paragraph->Block().box;
    // Half way up the box, so that the horizontal distance alone decides the hit.
    const float middle = (box.Top() + box.Bottom()) / 2;
    // The two points bracket the tolerance: 1.5 units to the left of the box still hits, 2.5 units
    // no longer does.
    EXPECT_EQ(page.analyser->GetParagraphAtPoint({box.Left() - 1.5f, middle}), paragraph);
    EXPECT_EQ(page.analyser->GetParagraphAtPoint({box.Left() - 2.5f, middle}), nullptr);
}

TEST(StructAnalyser, TakingOutTheSecondOfThreeParagraphsLeavesTwoAndTheThirdMovesUp) {
    AnalysedPage page(kThreeParagraphs);
    ASSERT_EQ(page.analyser->CountParagraphs(), 3);
    // Kept to show that the third paragraph stays the same object and merely changes its index
    // from 2 to 1.
    IPDF_Paragraph* third = page.Paragraph(2);
    ParagraphInfo info{};
    // Despite its name, this call also takes the paragraph out of the analyser and its text off
    // the page. What remains of it is the block copy in info.
    ASSERT_EQ(page.analyser->GetParagraphInfo(page.Paragraph(1), &info), 1);
    EXPECT_EQ(page.analyser->CountParagraphs(), 2);
    EXPECT_EQ(page.Paragraph(1), third);
    EXPECT_EQ(info.paragraphIndex, 1);
    EXPECT_EQ(info.objectIndex, 1);
    ASSERT_TRUE(info.blockCopy);
    EXPECT_EQ(static_cast<ParaBlock*>(info.blockCopy)->Text(), u"second");
    // The copy belongs to the caller, who has to release it, and its text must be read before
    // that.
    PDSDK_ReleaseParagraphBlock(info.blockCopy);
    EXPECT_EQ(page.WrittenText(), u"first|third|");
}

TEST(StructAnalyser, ADeletedParagraphComesBackAtItsIndexAndGoesAgainOnRedo) {
    AnalysedPage page(kThreeParagraphs);
    auto* analyser = static_cast<LogicalStructAnalyser*>(page.analyser.get());
    // The cast in the next statement relies on these arguments yielding a DeleteParaUndoItem.
    pelcaro_test::Released<IPDF_ParaUndoItem> undo(PDSDK_CreateParaUndoItem(0, 0));
    // Removal records in the item what Undo needs. Undo must bring the text back between "first"
    // and "third" in the page's content, not just at the end, and Redo must work on the restored
    // paragraph.
    ASSERT_TRUE(analyser->RemoveParagraph(analyser->Paragraph(1), static_cast<DeleteParaUndoItem*>(undo.get())));
    EXPECT_EQ(page.WrittenText(), u"first|third|");
    ASSERT_EQ(undo->Undo(analyser), 1);
    EXPECT_EQ(page.WrittenText(), u"first|second|third|");
    EXPECT_EQ(Text(page.Paragraph(1)), u"second");
    ASSERT_EQ(undo->Redo(analyser), 1);
    EXPECT_EQ(page.WrittenText(), u"first|third|");
}

TEST(StructAnalyser, ANewParagraphIsAppendedAndTakesTypedText) {
    AnalysedPage page(kThreeParagraphs);
    // The new paragraph has no text to take a font from, so one is borrowed from an existing
    // paragraph.
    IPDF_Font* font = page.Paragraph(0)->GetFont(1);
    // The point at y 60 lies between "second" at 110 and "third" at 40, yet the paragraph gets the
    // last index, 3: the index follows creation, not the place on the page.
    IPDF_Paragraph* added = page.analyser->CreateParagraph({100, 60}, 80, 14);
    ASSERT_TRUE(added);
    EXPECT_EQ(page.analyser->CountParagraphs(), 4);
    EXPECT_EQ(page.Paragraph(3), added);
    ASSERT_EQ(added->InsertText(0, font, 12, 0, u"new", 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Text(added), u"new");
    EXPECT_EQ(page.WrittenText(), u"first|second|third|new|");
}

TEST(StructAnalyser, AnalysingAnotherPageForgetsTheFirst) {
    AnalysedPage page(kThreeParagraphs);
    AnalysedPage other("BT /F1 12 Tf 20 150 Td (only) Tj ET");
    page.analyser->Analyse(other.page.Page());
    EXPECT_EQ(page.analyser->CountParagraphs(), 1);
    EXPECT_EQ(Text(page.Paragraph(0)), u"only");
    // An index past the last paragraph gives null, so no paragraph of the first page is left
    // behind the new one.
    EXPECT_EQ(page.Paragraph(1), nullptr);
}

// Two pages draw the same form XObject; editing its text on the first page leaves the second
// page showing the form as it was.
std::string TwoPagesSharingAForm() {
    const std::string form = "BT /F1 12 Tf 20 100 Td (shared words) Tj ET";
    const std::string first = "q 1 0 0 1 0 0 cm /X1 Do Q";
    const std::string second = "q 1 0 0 1 0 0 cm /X1 Do Q";
    // The position in the list gives the object number: the pages are 3 and 4, the form is 6 and
    // the page contents are 7 and 8. Both pages inherit their resources from object 2, so /X1
    // leads them to the same form.
    const std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /Resources << /Font << /F1 5 0 R >> /XObject << /X1 6 0 R >> >> "
        "/MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>",
        "<< /Type /Page /Parent 2 0 R /Contents 8 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> >> /Length " +
            std::to_string(form.size()) + " >>\nstream\n" + form + "\nendstream",
        "<< /Length " + std::to_string(first.size()) + " >>\nstream\n" + first + "\nendstream",
        "<< /Length " + std::to_string(second.size()) + " >>\nstream\n" + second + "\nendstream",
    };
    return pelcaro_test::RawPdf(bodies);
}

TEST(FormWriteBack, AFormOtherPagesDrawIsCopiedBeforeItIsWritten) {
    AnalysedPage page(TwoPagesSharingAForm(), 0);
    IPDF_Paragraph* paragraph = page.ParagraphStartingWith(u"shared");
    ASSERT_TRUE(paragraph);
    // The first seven characters are "shared " with its space, which leaves "words".
    paragraph->DeleteRange(0, 7, nullptr);
    // Writes the changed text back into the form. The page's own content is generated next, and
    // both have to happen before the document is saved.
    EXPECT_EQ(paragraph->ApplyToPage(), 1);
    page.page.Page()->GenerateContent();

    const auto folder = pelcaro_test::NewTempFolder("shared-form");
    const auto file = folder / "edited.pdf";
    pelcaro_test::Released<IPDF_Creator> creator(PDSDK_NewCreator());
    ASSERT_TRUE(creator->Attach(page.page.Document(), 12));
    ASSERT_EQ(creator->SaveToFile(file.c_str(), nullptr, nullptr), kSaveDone);
    std::string first, second;
    // Each page is read from the saved file by an outside program, so the check covers what was
    // written and not the state in memory. Page 1 must have lost "shared" while page 2 keeps both
    // words.
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-f", "1", "-l", "1", file.string(), "-"}, &first), 0);
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-f", "2", "-l", "2", file.string(), "-"}, &second), 0);
    EXPECT_EQ(first.find("shared"), std::string::npos) << first;
    EXPECT_NE(first.find("words"), std::string::npos) << first;
    EXPECT_NE(second.find("shared words"), std::string::npos) << second;
    // qpdf returns 0 when it finds neither errors nor warnings, so the copied form must also leave
    // a well-formed file.
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", file.string()}), 0);
}

// Forms that draw forms: the innermost one is drawn 8^5 = 32,768 times, and the analyser
// reads every drawing as a list of its own. MuPDF counts the references to an object in 16
// bits, so those lists must share their references to the form: a count that overflows is
// never released (LeakSanitizer tells).
TEST(StructAnalyser, FormsDrawnTensOfThousandsOfTimesKeepNoObjectOfTheFile) {
    // The argument 5 is the exponent in 8^5, the number of drawings. A lower one would stay below
    // the 65,536 values of a 16-bit count by a wider margin.
    AnalysedPage page(objects_test::NestedForms(5).Bytes(), 0);
    EXPECT_EQ(page.analyser->CountParagraphs(), 0);
}

TEST(FormWriteBack, PageTextAloneWritesNoForm) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (Hello) Tj ET");
    // Having no form to write back still counts as success, so callers need not check for forms
    // first.
    EXPECT_EQ(page.Paragraph(0)->ApplyToPage(), 1);
}

}  // namespace
