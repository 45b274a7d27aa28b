// Bold and italic of pieces: recognising them, switching them through variant faces of the
// family or synthetically, and the charset a variant face is asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/fonts/font_names.h"
#include "core/objects/font.h"
#include "paragraphs/char_classes.h"
#include "paragraphs/span_style.h"
#include "recognized_page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

// Builds small pages from content streams, lets recognition turn them into pieces, and asks a
// piece about its style. The switching tests change a piece through SetBold and SetItalic and read
// the result off its text object: another font where the family has a bold face, a stroke or a
// skewed matrix where it has none. Two tests call FindStyledFont directly to see which faces count
// as variants, one of them on a PDF read whole from disk. The rest check the charset and code page
// of a text and the recognition of Chinese.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ParaTextPiece& FirstPiece(Recognized& page) { return *page.Block(0).lines.front()->FirstPiece(); }

// The sources of style are tried apart: /F2 has a bold face, 2 Tr fills and strokes the glyphs of
// the regular /F1, and the 0.3 in the Tm matrix slants them. The plain page guards against answers
// that are true for everything.
TEST(FontStyle, BoldAndItalicComeFromTheFaceTheNameOrTheDrawing) {
    Recognized bold("BT /F2 12 Tf 20 150 Td (Bold) Tj ET");
    Recognized stroked("BT /F1 12 Tf 2 Tr 20 150 Td (Stroked) Tj ET");
    Recognized slanted("BT /F1 12 Tf 1 0 0.3 1 20 150 Tm (Slanted) Tj ET");
    Recognized plain("BT /F1 12 Tf 20 150 Td (Plain) Tj ET");
    EXPECT_TRUE(FirstPiece(bold).IsBold());
    EXPECT_TRUE(FirstPiece(stroked).IsBold());
    EXPECT_TRUE(FirstPiece(slanted).IsItalic());
    EXPECT_FALSE(FirstPiece(plain).IsBold());
    EXPECT_FALSE(FirstPiece(plain).IsItalic());
}

TEST(FontStyle, BoldSwitchesToTheFamilysBoldFaceAndBackToTheSameFont) {
    Recognized page("BT /F1 12 Tf 20 150 Td (Regular) Tj ET");
    ParaTextPiece& piece = FirstPiece(page);
    const PdfFont* regular = piece.TextObject()->Font();
    piece.SetBold(true);
    EXPECT_TRUE(piece.IsBold());
    EXPECT_NE(piece.TextObject()->Font(), regular);
    EXPECT_TRUE(piece.TextObject()->Font()->FaceIsBold());
    // Mode 0 is a plain fill, so the boldness comes from the new face with no stroke added on top.
    EXPECT_EQ(piece.TextObject()->RenderMode(), 0);
    // The regular font is held here while the bold one is in use; after SetBold(false) the test
    // expects that very object back, not just an equal face.
    EXPECT_EQ(piece.savedFont.get(), regular);
    piece.SetBold(false);
    EXPECT_EQ(piece.TextObject()->Font(), regular);
    EXPECT_FALSE(piece.IsBold());
    EXPECT_EQ(piece.Text(), u"Regular");
}

TEST(FontStyle, AFamilyWithoutStyledFacesIsStyledSynthetically) {
    Recognized page("BT /F4 14 Tf 20 150 Td (ab) Tj ET");
    ParaTextPiece& piece = FirstPiece(page);
    const PdfFont* font = piece.TextObject()->Font();
    piece.SetBold(true);
    EXPECT_EQ(piece.TextObject()->Font(), font);
    EXPECT_EQ(piece.TextObject()->RenderMode(), 2);
    EXPECT_FLOAT_EQ(piece.TextObject()->GraphState()->lineWidth, 14.0f / 35);
    piece.SetBold(false);
    EXPECT_EQ(piece.TextObject()->RenderMode(), 0);
    piece.SetItalic(true);
    EXPECT_FLOAT_EQ(piece.TextObject()->TextState()->matrix.c, 0.3333f);
    EXPECT_TRUE(piece.IsItalic());
    piece.SetItalic(false);
    EXPECT_FALSE(piece.IsItalic());
}

TEST(FontStyle, AVariantFaceMustBeOfTheSameFamily) {
    Recognized page("BT /F1 12 Tf 20 150 Td (Sans) Tj ET BT /F4 12 Tf 20 100 Td (ab) Tj ET");
    // The texts stand 50 units apart and must form two blocks, or Block(1) below would have
    // nothing to return.
    ASSERT_EQ(page.recognizer->Blocks().size(), 2u);
    const PdfFont& sans = *page.Block(0).lines.front()->FirstPiece()->TextObject()->Font();
    const PdfFont& dingbats = *page.Block(1).lines.front()->FirstPiece()->TextObject()->Font();
    const std::shared_ptr<PdfFont> bold = FindStyledFont(page.page.Model(), sans, 0, true, false);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->FamilyName(), sans.FamilyName());
    EXPECT_TRUE(bold->FaceIsBold());
    // The dingbats family has no bold face: what the system offers for it is not bold.
    const std::shared_ptr<PdfFont> noBold = FindStyledFont(page.page.Model(), dingbats, 0, true, false);
    // Either result will do: no font at all, or one whose face is not bold.
    EXPECT_TRUE(!noBold || !noBold->FaceIsBold());
}

TEST(FontStyle, AFaceOfAnotherFamilyIsNoVariant) {
    // The document embeds its TeX fonts; the system has no face of their family, and the face
    // fontconfig falls back to belongs to another one.
    objects_test::OpenedPage document(
        ReadFile((pelcaro_test::CorpusLocation() / "001-trivial/minimal-document.pdf").c_str()));
    if (!document.Loaded())
        GTEST_SKIP() << "the corpus folder " << pelcaro_test::CorpusLocation() << " is absent";
    ParaRecognizer recognizer(&document.Model(), false);
    recognizer.Recognize();
    ASSERT_FALSE(recognizer.Blocks().empty());
    const PdfFont& embedded = *recognizer.Blocks().front()->lines.front()->FirstPiece()->TextObject()->Font();
    // A precondition: with a font that is not embedded, the null result below would say nothing
    // about this case.
    ASSERT_TRUE(embedded.IsEmbedded());
    EXPECT_EQ(FindStyledFont(document.Model(), embedded, 0, true, false), nullptr);
}

TEST(FontStyle, VariantFacesAreAskedForWithTheCharsetOfTheText) {
    struct Case {
        const char16_t* text;
        int charset;
        int codePage;
    };
    // In "1 中文" the leading digit and space would fit charset 0, yet the ideographs decide and
    // give 134.
    for (const Case& c : {Case{u"Привет", 204, 1251}, Case{u"plain ASCII", 0, 1252}, Case{u"1 中文", 134, 936},
                          Case{u"Ğ", 162, 1254}, Case{u"ě", 238, 1250}, Case{u"αβ", 161, 1253}}) {
        EXPECT_EQ(CharsetByText(c.text), c.charset);
        EXPECT_EQ(pdsdk::CharsetToCodePage(c.charset), c.codePage);
    }
}

TEST(FontStyle, ChineseTextIsCJK) {
    // The hex string holds two-byte codes, 4E2D and 6587, for 中文.
    Recognized chinese("BT /C1 12 Tf 20 150 Td <4E2D6587> Tj ET");
    Recognized latin("BT /F1 12 Tf 20 150 Td (abc) Tj ET");
    EXPECT_TRUE(FirstPiece(chinese).IsCJK());
    EXPECT_FALSE(FirstPiece(latin).IsCJK());
}

}  // namespace
