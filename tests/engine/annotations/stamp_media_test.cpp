// Stamps (their design keys and appearance), the standard icons of attachments, sounds and
// movies, and AnnotationKit squares with their image and kept data.
#include <gtest/gtest.h>

#include <algorithm>

#include "annot_fixture.h"
#include "annotations/dict_access.h"
#include "annotations/stamp_appearance.h"
#include "core/mupdf_guard.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "support/test_env.h"

namespace {

using namespace annot_test;
namespace da = pdsdk::annot;

// A one-page document with its first page loaded and that page's annotation list. Each string
// passed in becomes one annotation dictionary in the file; tests that pass none add theirs with
// CreateAnnot. The members are destroyed in reverse order, so the page goes before the document it
// was loaded from. The list is a plain pointer obtained from the page and is not owned here, so it
// must not be used once the page is gone.
struct Page {
    DocumentPtr document;
    Owned<IPDF_Page> page;
    IPDF_AnnotList* list = nullptr;

    explicit Page(const std::vector<std::string>& annots = {}) : document(OpenPdf(PageWithAnnots(annots, "page.pdf"))) {
        page.reset(document->LoadPage(0));
        list = page->GetAnnotList();
    }
};

// The dictionary holds only the text, so the colour, line width, caps and font checked below are
// what GenerateAppearance falls back to.
TEST(Stamps, DesignReadFromTheFileWithDefaults) {
    Page page({"<< /Type /Annot /Subtype /Stamp /Rect [50 50 200 100] /VktStampText (APPROVED) >>"});
    IPDF_Annot* stamp = page.list->GetAnnot(0);
    ASSERT_EQ(stamp->GetType(), kAnnotStamp);
    stamp->GenerateAppearance();
    const std::string content = AppearanceText(stamp);
    // A red outline with rounded ends (radius half the height) and the text in Helvetica.
    EXPECT_EQ(content.rfind("1.0000 0.0000 0.0000 RG\n2.5000 w 1 J 1 j 4 M\n", 0), 0u) << content;
    EXPECT_NE(content.find("/F1 23.00 Tf (APPROVED) Tj"), std::string::npos) << content;
    // The stream names its font only as /F1, so the form's own resources must define that name or
    // the text could not be shown.
    pdf_obj* normal = da::Get(da::Get(stamp->GetDict(), "AP"), "N");

    EXPECT_TRUE(
        da::NameIs(da::Get(da::Get(da::Get(da::Get(normal, "Resources"), "Font"), "F1"), "BaseFont"), "Helvetica"));
}

// Follows a stamp from SetStampProperties through saving and reopening. Besides drawing, the call
// must store the design in the annotation's dictionary, because after the reload nothing else is
// left to draw from.
TEST(Stamps, PropertiesAreKeptAndDrawnAgainAfterReload) {
    Page page;
    IPDF_Annot* stamp = page.list->CreateAnnot(kAnnotStamp);
    stamp->SetRect(PageRect{40, 150, 260, 220});
    stamp->SetStampProperties("REVIEWED", "check", 1, 1, 0x00FF00, "by Ana, 2026-01-02");
    int color = 0;
    // Green is the middle byte, so this value reads the same in either byte order. The tests that
    // pass 0x0000FF and get red show that the lowest byte is red.
    EXPECT_EQ(stamp->GetColor(&color), 1);
    EXPECT_EQ(color, 0x00FF00);
    EXPECT_EQ(NumbersOf(stamp, "C"), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(std::u16string(stamp->GetContents()), u"REVIEWED");
    // GenerateAppearance has not been called yet: SetStampProperties builds the stream itself.
    const std::string content = AppearanceText(stamp);
    EXPECT_NE(content.find("(REVIEWED) Tj"), std::string::npos);
    EXPECT_NE(content.find("(by Ana, 2026-01-02) Tj"), std::string::npos);
    // Filled: the frame in the colour, the details in white.
    EXPECT_NE(content.find("0.0000 1.0000 0.0000 rg\n"), std::string::npos);
    EXPECT_NE(content.find("1.0000 1.0000 1.0000 RG"), std::string::npos);

    const auto saved = SaveCopy(page.document.get(), "stamp.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    DocumentPtr reopened = OpenPdf(saved);
    Owned<IPDF_Page> again(reopened->LoadPage(0));
    IPDF_Annot* read = again->GetAnnotList()->GetAnnot(0);
    ASSERT_EQ(read->GetType(), kAnnotStamp);
    EXPECT_EQ(da::Bytes(da::Get(read->GetDict(), "VktStampIcon")), "check");
    EXPECT_EQ(da::Number(da::Get(read->GetDict(), "VktStampShape")), 1);
    // Rebuilds from the stored keys alone. Equal text means that no part of the design was lost or
    // rounded on its way through the file.
    read->GenerateAppearance();
    EXPECT_EQ(AppearanceText(read), content);

    // The two renderers may smooth edges differently, so the images are compared within limits
    // instead of for equality: a small mean difference, and fewer than one pixel in a hundred that
    // differs strongly.
    const render_test::RgbImage engine = RenderWithEngine(again.get(), 96);
    const render_test::RgbImage poppler = RenderWithPoppler(saved, 96);
    const render_test::Difference d = render_test::Compare(engine, poppler);
    EXPECT_LT(d.meanAbsolute, 1.5);
    EXPECT_LT(d.strongFraction, 0.01);
}

TEST(Stamps, WithoutTextTheStandardIconIsDrawn) {
    Page page;
    IPDF_Annot* stamp = page.list->CreateAnnot(kAnnotStamp);
    stamp->SetRect(PageRect{0, 0, 100, 50});
    stamp->SetStampProperties("", "cross", 0, 0, 0x0000FF, "");
    const std::string content = AppearanceText(stamp);
    // With an empty text the requested "cross" is not what appears: a frame and a three-point line
    // are drawn. The frame is inset by 6 on each side, so a 100 by 50 rectangle leaves 88 by 38.
    // The colour 0x0000FF comes out as red.
    EXPECT_EQ(content,
              "1.000 0.000 0.000 RG\n1 w 0 J 1 j\n6.00 6.00 88.00 38.00 re S\n"
              "13.20 25.00 m 42.00 37.00 l 86.80 13.00 l S\n");
}

// A line with a character that Helvetica lacks keeps the characters Helvetica has when no
// face for the rest is installed.
TEST(Stamps, EveryCharacterGetsAFontThatHasIt) {
    Page page({"<< /Type /Annot /Subtype /Stamp /Rect [0 0 200 50] >>"});
    IPDF_Annot* stamp = page.list->GetAnnot(0);
    // The builder is called directly with a design, not through the annotation, so that the test
    // decides which Chinese font is on offer and does not depend on the fonts installed.
    pdf_document* doc = pdf_get_bound_document(pdsdk::Ctx(), stamp->GetDict());
    da::StampDesign design;
    design.text = "Caf\xC3\xA9 \xE5\xAE\xA1";  // "Café " and a Chinese character
    da::BuildStampAppearance(doc, stamp->GetDict(), design, nullptr);
    const std::string content = AppearanceText(stamp);
    // The é is written as the single byte E9 and the space after it stays. The Chinese character
    // is left out without ending the line, and no second font is named.
    EXPECT_NE(content.find("/F1 23.00 Tf (Caf\xE9 ) Tj"), std::string::npos) << content;
    EXPECT_EQ(content.find("/F2"), std::string::npos);

    // The encoder returns the GB2312 bytes C9 F3 for U+5BA1 and an empty string for other
    // characters, which marks them as not covered.
    da::StampCjkFont cjk{page.page->GetPageDict(),
                         [](char32_t c) { return c == 0x5BA1 ? std::string("\xC9\xF3") : std::string(); }};
    da::BuildStampAppearance(doc, stamp->GetDict(), design, &cjk);
    const std::string both = AppearanceText(stamp);
    // The line is split into runs by font within one text object: Helvetica takes "Café " as a
    // literal string, then F2 takes the remaining character as hex, at the same size.
    EXPECT_NE(both.find("/F1 23.00 Tf (Caf\xE9 ) Tj /F2 23.00 Tf <C9F3> Tj ET"), std::string::npos) << both;
}

TEST(Stamps, ChineseTextUsesAnInstalledFace) {
    Page page;
    IPDF_Annot* stamp = page.list->CreateAnnot(kAnnotStamp);
    stamp->SetRect(PageRect{40, 150, 260, 220});
    stamp->SetStampProperties("\xE5\xAE\xA1\xE6\xA0\xB8 OK", "", 0, 0, 0x0000FF, "");
    const std::string content = AppearanceText(stamp);
    pdf_obj* fonts = da::Get(da::Get(da::Get(da::Get(stamp->GetDict(), "AP"), "N"), "Resources"), "Font");
    // F2 is in the resources only if a face was found. Without one the checks below have nothing
    // to examine, so the test is skipped and does not fail.
    if (!da::IsDict(da::Get(fonts, "F2")))
        GTEST_SKIP() << "no Simplified-Chinese face is installed";
    EXPECT_NE(content.find("/F2 "), std::string::npos) << content;
    // Neighbouring characters of one font share a run: both Chinese characters form one four-byte
    // string, and the text then returns to F1 for " OK".
    EXPECT_NE(content.find("<C9F3BACB> Tj /F1 "), std::string::npos) << content;
    // Two-byte codes need a composite font; a simple font reads one byte per character.
    EXPECT_TRUE(da::NameIs(da::Get(da::Get(fonts, "F2"), "Subtype"), "Type0"));
    const auto saved = SaveCopy(page.document.get(), "cjk-stamp.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
}

TEST(Stamps, MovingKeepsTheAppearanceAndResizingRebuildsIt) {
    Page page;
    IPDF_Annot* stamp = page.list->CreateAnnot(kAnnotStamp);
    stamp->SetRect(PageRect{0, 0, 100, 40});
    stamp->SetStampProperties("OK", "", 0, 0, 0x0000FF, "");
    const std::string before = AppearanceText(stamp);
    // The size stays 100 by 40. A viewer maps the form's box onto /Rect, so changing /Rect alone
    // moves the drawing and the stream can stay as it is.
    stamp->Move(10, 10);
    EXPECT_EQ(NumbersOf(stamp, "Rect"), (std::vector<double>{10, 10, 110, 50}));
    EXPECT_EQ(AppearanceText(stamp), before);
    // Now 200 by 80. Stretching the old stream would scale its lines and text too, so a new one is
    // expected.
    stamp->SetRect(PageRect{10, 10, 210, 90});
    EXPECT_NE(AppearanceText(stamp), before);
    FloatPoint a{}, b{};
    // A stamp reports two corners, so an array with room for one point gets 0 and not a partial
    // answer.
    FloatPoint* one[] = {&a};
    EXPECT_EQ(stamp->GetPoints(one, 1), 0);
    FloatPoint* two[] = {&a, &b};
    EXPECT_EQ(stamp->GetPoints(two, 2), 2);
    EXPECT_FLOAT_EQ(b.x, 210);
    // The point is exactly the upper right corner, so the edges count as part of the stamp.
    EXPECT_EQ(stamp->HitTest(210, 90), 1);
}

TEST(IconAppearances, AttachmentsSoundsAndMovies) {
    Page page({"<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 20 30] >>",
               "<< /Type /Annot /Subtype /Sound /Rect [0 0 0 0] /C [0 0 1] >>",
               "<< /Type /Annot /Subtype /Movie /Rect [0 0 50 50] >>"});
    IPDF_Annot* clip = page.list->GetAnnot(0);
    clip->GenerateAppearance();
    // The attachment has no /C and is drawn in red; the sound below has one and is drawn in its
    // blue.
    EXPECT_EQ(AppearanceText(clip),
              "1.000 0.000 0.000 RG\n1 w 0 J 1 j\n2.40 0.96 15.20 21.00 re S\n"
              "6.00 5.28 8.00 16.50 re S\n");
    IPDF_Annot* sound = page.list->GetAnnot(1);
    sound->GenerateAppearance();
    // The sound's rectangle is empty, which would leave nothing to draw in, so the icon gets a box
    // of 24 by 24.
    EXPECT_EQ(da::Numbers(da::Get(da::Get(da::Get(sound->GetDict(), "AP"), "N"), "BBox")),
              (std::vector<double>{0, 0, 24, 24}));
    EXPECT_EQ(AppearanceText(sound).rfind("0.000 0.000 1.000 RG", 0), 0u);
    IPDF_Annot* movie = page.list->GetAnnot(2);
    movie->GenerateAppearance();
    EXPECT_NE(AppearanceText(movie).find(" l f\n"), std::string::npos);
}

// Poppler draws no sound or movie annotation; mutool reads those.
TEST(IconAppearances, SurviveSaveAndRenderAlike) {
    for (int type : {kAnnotFileAttachment, kAnnotSound, kAnnotMovie}) {
        SCOPED_TRACE(type);
        Page page;
        IPDF_Annot* annot = page.list->CreateAnnot(type);
        ASSERT_NE(annot, nullptr);
        annot->SetRect(PageRect{100, 100, 160, 180});
        annot->SetColor(0x804020);
        annot->SetContents(u"media", false);
        annot->GenerateAppearance();
        const std::string appearance = AppearanceText(annot);
        const auto saved = SaveCopy(page.document.get(), "icon.pdf");
        EXPECT_EQ(save_test::QpdfCheck(saved), 0);
        DocumentPtr reopened = OpenPdf(saved);
        Owned<IPDF_Page> again(reopened->LoadPage(0));
        IPDF_Annot* read = again->GetAnnotList()->GetAnnot(0);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetType(), type);
        EXPECT_EQ(std::u16string(read->GetContents()), u"media");
        EXPECT_EQ(AppearanceText(read), appearance);
        const render_test::RgbImage engine = RenderWithEngine(again.get(), 96);
        const render_test::RgbImage other =
            type == kAnnotFileAttachment ? RenderWithPoppler(saved, 96) : RenderWithMutool(saved, 96);
        ASSERT_EQ(other.width, engine.width);
        EXPECT_LT(render_test::Compare(engine, other).meanAbsolute, 1.0);
        // Two blank pages would also pass the comparison above. Comparing with an all-white image
        // of the same size proves that the icon left visible marks.
        const render_test::Difference blank = render_test::Compare(
            engine, render_test::RgbImage{engine.width, engine.height, std::vector<uint8_t>(engine.rgb.size(), 255)});
        EXPECT_GT(blank.strongFraction, 0.0005);
    }
}

// A bitmap of the given grey levels, 24 bits a pixel.
Owned<IPDF_DIBitmap> GreyBitmap(int width, int height, const std::vector<uint8_t>& levels) {
    Owned<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb, width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The levels run on row by row and repeat when used up. With a width of 4 and four
            // levels each row is the same, so in the test below pixel 2 of any row is 128.
            const uint32_t v = levels[(y * width + x) % levels.size()];
            // The same level goes into all three colours, so their order in memory does not
            // matter.
            bitmap->SetPixel(x, y, 0xFF000000u | v << 16 | v << 8 | v);
        }
    return bitmap;
}

TEST(KitSquares, ImageAppearanceAndKeptData) {
    Page page;
    IPDF_Annot* kit = page.list->CreateAnnot(kAnnotKitSquare);
    ASSERT_NE(kit, nullptr);
    Owned<IPDF_DIBitmap> bitmap = GreyBitmap(4, 4, {255, 0, 128, 255});
    const std::string data = "producer\0data";
    kit->SetAKExtras(bitmap.get(), reinterpret_cast<const uint8_t*>(data.data()), static_cast<int>(data.size()), 20, 30,
                     100, 50);
    // SetAKExtras converts the caller's bitmap in place, from sRGB to linear light: 128/255 is
    // about 0.502, which becomes about 0.216, or 55 of 255. The offset is three bytes a pixel
    // times pixel 2.
    EXPECT_EQ(bitmap->GetBuffer()[2 * 3], 55);  // 128 made linear
    // The last four arguments are left, bottom, width and height, while /Rect stores corners: 20 +
    // 100 = 120 and 30 + 50 = 80.
    EXPECT_EQ(NumbersOf(kit, "Rect"), (std::vector<double>{20, 30, 120, 80}));
    EXPECT_EQ(da::Number(da::Get(kit->GetDict(), "Flag")), 708);
    EXPECT_FALSE(da::Has(kit->GetDict(), "F"));
    EXPECT_EQ(da::Number(da::Get(da::Get(kit->GetDict(), "BS"), "W")), 0);
    // The stream starts at 0 0 and not at 20 30, as the position is held by /Rect. An image fills
    // a unit square, so the matrix scales it to 100 by 50.
    EXPECT_EQ(AppearanceText(kit),
              "q 0 0 100.000 50.000 re W n /Perceptual ri q 100.000 0 0 50.000 0 0 cm /Im1 Do Q Q ");
    // Without a buffer the call returns the size needed; the second call then copies the bytes.
    EXPECT_EQ(kit->GetAKExtras(nullptr, 0), static_cast<int>(data.size()));
    std::string read(data.size(), '\0');
    EXPECT_EQ(kit->GetAKExtras(reinterpret_cast<uint8_t*>(read.data()), static_cast<int>(read.size())),
              static_cast<int>(data.size()));
    EXPECT_EQ(read, data);
    const int stream = da::ObjectNumber(da::Get(da::Get(kit->GetDict(), "AP"), "N"));
    // Setting the image again keeps the stream's object number, and passing no data clears what
    // was kept before, so the size asked for next is 0.
    kit->SetAKExtras(bitmap.get(), nullptr, 0, 20, 30, 100, 50);
    EXPECT_EQ(da::ObjectNumber(da::Get(da::Get(kit->GetDict(), "AP"), "N")), stream);
    EXPECT_EQ(kit->GetAKExtras(nullptr, -1), 0);
    // Other changes leave the image alone.
    const std::string image = AppearanceText(kit);
    // SetRect redraws a stamp, but here the picture exists only in its stream and could not be
    // drawn again from other keys.
    kit->SetRect(PageRect{0, 0, 50, 50});
    kit->GenerateAppearance();
    EXPECT_EQ(AppearanceText(kit), image);

    const auto saved = SaveCopy(page.document.get(), "kit.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    DocumentPtr reopened = OpenPdf(saved);
    Owned<IPDF_Page> again(reopened->LoadPage(0));
    EXPECT_EQ(again->GetAnnotList()->GetAnnot(0)->GetType(), kAnnotKitSquare);
    const render_test::RgbImage engine = RenderWithEngine(again.get(), 72);
    const render_test::RgbImage poppler = RenderWithPoppler(saved, 72);
    EXPECT_LT(render_test::Compare(engine, poppler).meanAbsolute, 1.0);
}

}  // namespace
