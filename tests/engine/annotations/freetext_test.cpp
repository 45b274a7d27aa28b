// Text boxes, typewriter lines and callouts: the /DA colour operator, the box geometry and
// callout layout, the appearance stream, text replaced through SetText (Latin and Chinese),
// and snapshots for undo; what is saved passes qpdf, reads in pdftotext and draws in Poppler
// as through the engine.
#include <gtest/gtest.h>

#include <regex>

#include "IPDF_Paragraph.h"
#include "pdsdk_freetext_frame.h"
#include "annot_fixture.h"
#include "annotations/default_appearance.h"
#include "annotations/dict_access.h"
#include "engine/save/saved_pdf.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

using namespace annot_test;
namespace da = pdsdk::annot;

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kNotoSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kChineseCharset = 134;

std::string DaOf(IPDF_Annot* annot) { return da::Bytes(da::Get(annot->GetDict(), "DA")); }
// A new text box spanning the two corners, its text black; null when it cannot be made.
IPDF_Annot* NewBlackTextBox(IPDF_Page* page, FloatPoint first, FloatPoint second) {
    FloatPoint* points[2] = {&first, &second};
    IPDF_Annot* box = page->GetAnnotList()->CreateAnnot(kAnnotFreeText);
    if (!box || box->SetPoints(points, 2, 0) != 1)
        return nullptr;
    box->SetColor(0x000000);
    return box;
}

// A page holding one FreeText dictionary with the given entries.
DocumentPtr BoxPage(const std::string& entries, const std::string& name) {
    return OpenPdf(PageWithAnnots({"<< /Type /Annot /Subtype /FreeText " + entries + " >>"}, name));
}

// A snapshot brings back the box's own style with its text: the /DA colour, the frame colour,
// the fill, the opacity and the frame width, which the appearance alone does not carry.
TEST(FreeTextState, ASnapshotBringsBackTheBoxStyle) {
    DocumentPtr document = BoxPage("/Rect [10 10 100 60] /DA (/Helv 12 Tf 0 g)", "state-style.pdf");
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Annot* box = page->GetAnnotList()->GetAnnot(0);
    PdfFreeTextState* plain = box->GetFreeTextState();
    ASSERT_NE(plain, nullptr);
    box->SetColor(0x0000FF);
    box->SetInteriorColor(0x00FF00);
    box->SetOpacity(0.5f);
    box->SetBorderWidth(3);
    PDSDK_SetFreeTextFrameColor(box, 0x00FFFF);
    PdfFreeTextState* styled = box->GetFreeTextState();

    box->SetFreeTextState(plain);
    int color = -1;
    ASSERT_EQ(box->GetColor(&color), 1);
    EXPECT_EQ(color, 0x000000);
    EXPECT_FALSE(da::Has(box->GetDict(), "C"));
    EXPECT_EQ(box->GetInteriorColor(&color), 0);
    EXPECT_FALSE(da::Has(box->GetDict(), "CA"));
    EXPECT_EQ(box->GetBorderWidth(), 1);

    box->SetFreeTextState(styled);
    ASSERT_EQ(box->GetColor(&color), 1);
    EXPECT_EQ(color, 0x0000FF);
    ASSERT_EQ(PDSDK_GetFreeTextFrameColor(box, &color), 1);
    EXPECT_EQ(color, 0x00FFFF);
    ASSERT_EQ(box->GetInteriorColor(&color), 1);
    EXPECT_EQ(color, 0x00FF00);
    EXPECT_NEAR(box->GetOpacity(), 0.5, 0.001);
    EXPECT_EQ(box->GetBorderWidth(), 3);
    PDSDK_ReleaseFreeTextState(plain);
    PDSDK_ReleaseFreeTextState(styled);
}

TEST(FreeTextColor, DefaultAppearanceColourOperators) {
    struct Case {
        const char* da;
        int color;
        int kind;
    } cases[] = {
        {"/Helv 12 Tf 0 g", 0x000000, da::kDaColorGray},
        {"/Helv 12 Tf 0.5 g", 0x7F7F7F, da::kDaColorGray},
        {"/Helv 9 Tf 1 0 0.5 rg", 0x7F00FF, da::kDaColorRgb},
        {"0 0 0 1 k /Helv 9 Tf", 0x000000, da::kDaColorCmyk},
        {"0 0 0 0 k", 0xFFFFFF, da::kDaColorCmyk},
    };
    for (const Case& c : cases) {
        int color = -1, kind = -1;
        EXPECT_TRUE(da::DefaultAppearanceText(c.da).GetColor(color, kind)) << c.da;
        EXPECT_EQ(color, c.color) << c.da;
        EXPECT_EQ(kind, c.kind) << c.da;
    }
    int untouched = 7, kind = 7;
    EXPECT_FALSE(da::DefaultAppearanceText("/Helv 12 Tf").GetColor(untouched, kind));
    EXPECT_EQ(untouched, 7);

    DocumentPtr document = BoxPage("/Rect [10 10 100 60] /DA (/Helv 12 Tf 0 g)", "da.pdf");
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Annot* box = page->GetAnnotList()->GetAnnot(0);
    ASSERT_EQ(box->GetType(), kAnnotFreeText);
    int color = -1;
    EXPECT_EQ(box->GetColor(&color), 1);
    EXPECT_EQ(color, 0);
    box->SetColor(0x0000FF);
    EXPECT_EQ(DaOf(box), "/Helv 12 Tf  1 0 0 rg");
    EXPECT_EQ(box->GetColor(&color), 1);
    EXPECT_EQ(color, 0x0000FF);
    // The colour of /DA is the text colour; /C stays as it was.
    EXPECT_FALSE(da::Has(box->GetDict(), "C"));
    da::PutLiteral(box->GetDict(), "DA", "/Helv 12 Tf");
    EXPECT_EQ(box->GetColor(&color), 0);
    box->SetColor(0x00FF00);
    EXPECT_EQ(DaOf(box), "/Helv 12 Tf 0 1 0 rg");
}

// The font operator of /DA is replaced where it stands, whatever spaces surround it, or put
// before a /DA that has none.
TEST(FreeTextColor, DefaultAppearanceFontOperator) {
    const struct {
        const char* da;
        const char* written;
    } cases[] = {
        {"/Helv 12 Tf 0 g", "/F2 9.5 Tf 0 g"},
        {"0 0 1 rg\n/Cour  7 Tf", "0 0 1 rg\n/F2 9.5 Tf"},
        {" 0 0 0 rg", "/F2 9.5 Tf 0 0 0 rg"},
        {"0 g", "/F2 9.5 Tf 0 g"},
        {"", "/F2 9.5 Tf"},
    };
    for (const auto& c : cases) {
        da::DefaultAppearanceText appearance(c.da);
        appearance.SetFont("F2", 9.5f);
        EXPECT_EQ(appearance.Text(), c.written) << c.da;
        std::string name;
        float size = 0;
        ASSERT_TRUE(appearance.GetFont(name, size)) << c.da;
        EXPECT_EQ(name, "F2");
        EXPECT_FLOAT_EQ(size, 9.5f);
    }
    std::string name = "kept";
    float size = 3;
    EXPECT_FALSE(da::DefaultAppearanceText("0 g 12 Tf").GetFont(name, size));
    EXPECT_EQ(name, "kept");
}

// The frame is drawn in /C, else in the text colour of /DA, else in red; other annotations
// have no frame colour to read or write.
TEST(FreeTextColor, FrameColourComesFromTheAnnotationColourFirst) {
    const struct {
        const char* entries;
        int frame;
        const char* stroke;
    } cases[] = {
        {"/C [1 0 0] /DA (/Helv 12 Tf 0 g)", 0x0000FF, "1.000 0.000 0.000 RG \n"},
        {"/C [0 1 0]", 0x00FF00, "0.000 1.000 0.000 RG \n"},
        {"/DA (/Helv 12 Tf 0 0 1 rg)", 0xFF0000, "0.000 0.000 1.000 RG \n"},
        {"/DA (/Helv 12 Tf)", 0x0000FF, "1.000 0.000 0.000 RG \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        DocumentPtr document = BoxPage(std::string("/Rect [0 0 100 40] ") + c.entries, "frame-colour.pdf");
        Owned<IPDF_Page> page(document->LoadPage(0));
        IPDF_Annot* box = page->GetAnnotList()->GetAnnot(0);
        int color = -1;
        ASSERT_EQ(PDSDK_GetFreeTextFrameColor(box, &color), 1);
        EXPECT_EQ(color, c.frame);
        box->GenerateAppearance();
        EXPECT_NE(AppearanceText(box).find(c.stroke), std::string::npos) << AppearanceText(box);
    }
    DocumentPtr document =
        OpenPdf(PageWithAnnots({"<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] /C [0 0 1] >>"}, "square.pdf"));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Annot* square = page->GetAnnotList()->GetAnnot(0);
    int untouched = 7;
    EXPECT_EQ(PDSDK_GetFreeTextFrameColor(square, &untouched), 0);
    EXPECT_EQ(untouched, 7);
    EXPECT_EQ(PDSDK_SetFreeTextFrameColor(square, 0x00FF00), 0);
    EXPECT_EQ(NumbersOf(square, "C"), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(PDSDK_GetFreeTextFrameColor(nullptr, &untouched), 0);
}

// Text and frame keep colours of their own: the text colour goes to /DA, the frame's to /C,
// setting one leaves the other, and the saved file read by qpdf says both, with border and
// callout line stroked in the frame colour.
TEST(FreeTextColor, TextAndFrameColoursAreSavedApart) {
    DocumentPtr document = BoxPage(
        "/Rect [0 0 100 40] /IT /FreeTextCallout /CL [-50 20 -50 20] "
        "/DA (/Helv 12 Tf 0 g)",
        "text-and-frame.pdf");
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Annot* box = page->GetAnnotList()->GetAnnot(0);
    ASSERT_EQ(PDSDK_SetFreeTextFrameColor(box, 0xFF0000), 1);  // blue frame
    box->SetColor(0x00FF00);                                   // green text
    box->GenerateAppearance();
    int color = -1;
    ASSERT_EQ(box->GetColor(&color), 1);
    EXPECT_EQ(color, 0x00FF00);
    ASSERT_EQ(PDSDK_GetFreeTextFrameColor(box, &color), 1);
    EXPECT_EQ(color, 0xFF0000);

    auto saved = ReadWithQpdf(SaveCopy(document.get(), "text-and-frame-saved.pdf"));
    const std::vector<int> numbers = AnnotObjectNumbers(*saved);
    ASSERT_EQ(numbers.size(), 1u);
    QPDFObjectHandle annot = saved->getObjectByID(numbers[0], 0);
    EXPECT_NE(annot.getKey("/DA").getUTF8Value().find("0 1 0 rg"), std::string::npos)
        << annot.getKey("/DA").getUTF8Value();
    EXPECT_EQ(annot.getKey("/C").unparse(), "[ 0 0 1 ]");
    const std::string look = NormalAppearanceData(*saved, numbers[0]);
    EXPECT_NE(look.find("0.000 0.000 1.000 RG \n1 w\n"), std::string::npos) << look;
    EXPECT_NE(look.find("0.000 0.000 1.000 RG\n1 w\n-50 20 m\n"), std::string::npos) << look;
    EXPECT_EQ(look.find("0.000 1.000 0.000 RG"), std::string::npos) << look;
}

TEST(FreeTextGeometry, InnerRectIntentsCalloutAndHitTests) {
    DocumentPtr document = BoxPage("/Rect [0 0 100 50] /RD [1 2 3 4] /IT /FreeTextcallout", "geometry.pdf");
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Annot* box = page->GetAnnotList()->GetAnnot(0);
    LibraryOrderRect inner = box->GetInnerRect();
    EXPECT_FLOAT_EQ(inner.left, 1);
    EXPECT_FLOAT_EQ(inner.right, 97);
    EXPECT_FLOAT_EQ(inner.bottom, 2);
    EXPECT_FLOAT_EQ(inner.top, 46);
    da::PutNumbers(box->GetDict(), "RD", {70, 0, 60, 0});
    inner = box->GetInnerRect();
    EXPECT_FLOAT_EQ(inner.left, 55);
    EXPECT_FLOAT_EQ(inner.right, 55);
    PageRect text{};
    ASSERT_EQ(box->GetTextRect(&text), 1);
    EXPECT_EQ(box->GetTextRect(nullptr), 0);

    // Intents: the name is matched exactly.
    EXPECT_EQ(box->GetFreeTextIntent(), kFreeTextBox);
    box->SetFreeTextIntent(5);
    EXPECT_EQ(da::Bytes(da::Get(box->GetDict(), "IT")), "FreeText");
    box->SetFreeTextIntent(kFreeTextTypewriter);
    EXPECT_EQ(box->GetFreeTextIntent(), kFreeTextTypewriter);

    // A /CL of two numbers still gives the start point.
    da::PutNumbers(box->GetDict(), "CL", {12, 13});
    float x = 0, y = 0;
    EXPECT_EQ(box->GetCalloutPoint(&x, &y), 1);
    EXPECT_FLOAT_EQ(x, 12);
    EXPECT_FLOAT_EQ(y, 13);
    // Moving a callout takes its start along and shortens /CL until it is laid out again.
    da::PutNumbers(box->GetDict(), "CL", {10, 10, 40, 30, 50, 30});
    box->Move(10, 5);
    EXPECT_EQ(NumbersOf(box, "CL"), (std::vector<double>{20, 15, 20, 15}));
    EXPECT_EQ(NumbersOf(box, "Rect"), (std::vector<double>{10, 5, 110, 55}));

    // The corner is on the box but outside its text area (inside the border).
    box->SetBorderWidth(1);
    EXPECT_EQ(box->HitTest(10, 5), 1);
    EXPECT_EQ(box->HitTestTextArea(10, 5), 0);
    EXPECT_EQ(box->HitTestTextArea(12, 7), 1);
    EXPECT_EQ(box->HitTest(9.9f, 5), 0);
}

TEST(FreeTextAppearance, BoxBorderOpacityAndCallout) {
    DocumentPtr document = BoxPage("/Rect [0 0 100 40] /DA (/Helv 12 Tf 0 0 1 rg)", "look.pdf");
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Annot* box = page->GetAnnotList()->GetAnnot(0);
    box->SetBorderWidth(3);
    box->SetInteriorColor(0xFFFFFF);
    box->GenerateAppearance();
    std::string content = AppearanceText(box);
    EXPECT_NE(content.find("1.000 1.000 1.000 rg \n6 6 88 28 re f\nQ\n"), std::string::npos) << content;
    EXPECT_NE(content.find("0.000 0.000 1.000 RG \n3 w\n4.5 4.5 91 31 re S\nQ\n"), std::string::npos) << content;
    EXPECT_EQ(content.find("gs"), std::string::npos);

    // A typewriter line draws neither fill nor border.
    box->SetFreeTextIntent(kFreeTextTypewriter);
    box->GenerateAppearance();
    EXPECT_EQ(AppearanceText(box).find(" re "), std::string::npos);
    box->SetFreeTextIntent(kFreeTextBox);

    // Too narrow for its border: filled in the text colour instead.
    box->SetRect(PageRect{0, 0, 10, 40});
    box->GenerateAppearance();
    content = AppearanceText(box);
    EXPECT_NE(content.find("q\n0.000 0.000 1.000 rg \n3 3 4 34 re f\nQ\n"), std::string::npos) << content;
    box->SetRect(PageRect{0, 0, 100, 40});

    box->SetOpacity(0.9995f);
    box->GenerateAppearance();
    EXPECT_EQ(AppearanceText(box).find("gs"), std::string::npos);
    box->SetOpacity(0.5f);
    box->GenerateAppearance();
    EXPECT_EQ(AppearanceText(box).rfind("q\n/FtOpacity gs\n", 0), 0u);
    pdf_obj* state =
        da::Get(da::Get(da::Get(da::Get(da::Get(box->GetDict(), "AP"), "N"), "Resources"), "ExtGState"), "FtOpacity");
    EXPECT_DOUBLE_EQ(da::Number(da::Get(state, "CA")), 0.5);
    EXPECT_DOUBLE_EQ(da::Number(da::Get(state, "ca")), 0.5);
    box->SetOpacity(1);

    // A callout whose start lies left of the box: the knee 10 left of the box's left edge,
    // the end on it, both at the middle height; /Rect takes in the start point.
    box->SetFreeTextIntent(kFreeTextCallout);
    box->SetCalloutPoint(-50, 20);
    box->GenerateAppearance();
    EXPECT_EQ(NumbersOf(box, "CL"), (std::vector<double>{-50, 20, -7, 20, 3, 20}));
    const std::vector<double> rect = NumbersOf(box, "Rect");
    EXPECT_DOUBLE_EQ(rect[0], -53);
    EXPECT_EQ(NumbersOf(box, "RD"), (std::vector<double>{53, 3, 3, 3}));
    content = AppearanceText(box);
    EXPECT_NE(content.find("-50 20 m\n-7 20 l\n3 20 l S\n"), std::string::npos) << content;
    // Laid out again, the callout stays where it is.
    box->GenerateAppearance();
    EXPECT_EQ(NumbersOf(box, "Rect"), rect);
    // A start inside the box, right of its middle, takes the right side.
    box->SetCalloutPoint(80, 20);
    box->GenerateAppearance();
    EXPECT_EQ(NumbersOf(box, "CL"), (std::vector<double>{80, 20, 107, 20, 97, 20}));
}

// The part of an image inside a rectangle of pixels.
render_test::RgbImage Crop(const render_test::RgbImage& image, int x0, int y0, int x1, int y1) {
    render_test::RgbImage out{x1 - x0, y1 - y0, {}};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                out.rgb.push_back(image.rgb[(static_cast<size_t>(y) * image.width + x) * 3 + c]);
    return out;
}

bool Dark(const render_test::RgbImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return false;
    const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
    return p[0] < 128 && p[1] < 128 && p[2] < 128;
}

int DarkPixels(const render_test::RgbImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            dark += Dark(image, x, y);
    return dark;
}

// The share of a's dark pixels with no dark pixel of b within one pixel: renderers place
// glyphs on the pixel grid a little differently (one rounds baselines to whole pixels), so
// the ink is compared, not the grey levels.
double InkMissing(const render_test::RgbImage& a, const render_test::RgbImage& b) {
    int dark = 0, missing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!Dark(a, x, y))
                continue;
            ++dark;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = Dark(b, x + dx, y + dy);
            missing += !near;
        }
    return dark ? static_cast<double>(missing) / dark : 1.0;
}

// Text put into boxes replaces what they held, is saved in their appearance and /Contents,
// and every reader shows it as the engine does; a snapshot brings back the box as it was.
TEST(FreeTextText, SetTextSavesLatinAndChineseTextThatOtherReadersShow) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}, "typed.pdf"));
    ASSERT_TRUE(document);
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Font* latin = document->LoadFontFromFile(kDejaVuSans, 0, 0);
    IPDF_Font* chinese = document->LoadFontFromFile(kNotoSansCjk, kChineseCharset, 0);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(chinese, nullptr);
    struct Box {
        IPDF_Font* font;
        std::u16string text;
        FloatPoint corners[2];
    } boxes[] = {{latin, u"Quarterly review\nfinal draft", {{30, 200}, {200, 260}}},
                 {chinese, u"\u5BA1\u9605\u610F\u89C1", {{30, 60}, {200, 120}}}};
    for (Box& b : boxes) {
        IPDF_Annot* annot = page->GetAnnotList()->CreateAnnot(kAnnotFreeText);
        ASSERT_NE(annot, nullptr);
        FloatPoint* corners[2] = {&b.corners[0], &b.corners[1]};
        ASSERT_EQ(annot->SetPoints(corners, 2, 0), 1);
        EXPECT_EQ(annot->GetSubKind(), kSubKindTextBox);
        annot->SetColor(0x000000);
        annot->SetInteriorColor(0xE0FFFF);
        annot->SetTextUtf8("first words", b.font, 14, 0x000000, 40, 250);
        PdfFreeTextState* before = annot->GetFreeTextState();
        ASSERT_NE(before, nullptr);
        const std::string firstLook = AppearanceText(annot);
        annot->SetText(b.text.c_str(), b.font, 14, 0x000000, b.corners[0].x + 6, b.corners[1].y - 6);
        EXPECT_EQ(std::u16string(annot->GetContents()), b.text);
        // The box holds the text with its margins.
        PageRect area{};
        annot->GetTextRect(&area);
        EXPECT_NEAR(area.left, b.corners[0].x + 6, 0.01);
        EXPECT_NEAR(area.top, b.corners[1].y - 6, 0.01);

        // Undo and redo through snapshots.
        PdfFreeTextState* after = annot->GetFreeTextState();
        const std::string typed = AppearanceText(annot);
        annot->SetFreeTextState(before);
        EXPECT_EQ(AppearanceText(annot), firstLook);
        EXPECT_EQ(std::u16string(annot->GetContents()), u"first words");
        annot->SetFreeTextState(after);
        EXPECT_EQ(AppearanceText(annot), typed);
        PDSDK_ReleaseFreeTextState(before);
        PDSDK_ReleaseFreeTextState(after);
        // A regeneration keeps the text where it is.
        annot->GenerateAppearance();
        PageRect again{};
        annot->GetTextRect(&again);
        EXPECT_NEAR(again.left, area.left, 0.01);
        EXPECT_NEAR(again.top, area.top, 0.01);
    }
    PDSDK_ReleaseFreeTextState(nullptr);

    const auto saved = SaveCopy(document.get(), "typed-saved.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    std::string text;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-q", "-enc", "UTF-8", saved.string(), "-"}, &text), 0);
    EXPECT_NE(text.find("Quarterly review"), std::string::npos) << text;
    EXPECT_NE(text.find("final draft"), std::string::npos) << text;
    EXPECT_NE(text.find("\u5BA1\u9605\u610F\u89C1"), std::string::npos) << text;

    DocumentPtr reopened = OpenPdf(saved);
    Owned<IPDF_Page> read(reopened->LoadPage(0));
    ASSERT_EQ(read->GetAnnotList()->GetCount(), 2);
    EXPECT_EQ(std::u16string(read->GetAnnotList()->GetAnnot(1)->GetContents()), boxes[1].text);
    constexpr int kDpi = 96;
    const render_test::RgbImage engine = RenderWithEngine(read.get(), kDpi);
    const render_test::RgbImage poppler = RenderWithPoppler(saved, kDpi);
    ASSERT_EQ(engine.width, poppler.width);
    ASSERT_EQ(engine.height, poppler.height);
    for (int i = 0; i < 2; ++i) {
        // The text area in pixels, rows from the top of the 300-unit page.
        PageRect area{};
        read->GetAnnotList()->GetAnnot(i)->GetTextRect(&area);
        const double scale = kDpi / 72.0;
        const int x0 = static_cast<int>(area.left * scale), x1 = static_cast<int>(area.right * scale);
        const int y0 = static_cast<int>((300 - area.top) * scale), y1 = static_cast<int>((300 - area.bottom) * scale);
        const render_test::RgbImage ours = Crop(engine, x0, y0, x1, y1);
        const render_test::RgbImage theirs = Crop(poppler, x0, y0, x1, y1);
        // Text is drawn, the same glyphs in the same places in both renderings.
        const int dark = DarkPixels(ours);
        EXPECT_GT(dark, 100) << i;
        EXPECT_NEAR(DarkPixels(theirs), dark, dark / 5) << i;
        EXPECT_LT(InkMissing(ours, theirs), 0.02) << i;
        EXPECT_LT(InkMissing(theirs, ours), 0.02) << i;
    }
}

// The box text is edited in place through its paragraph, as the text box tool types: an
// empty box offers one empty line at the top of its text area; typed text is saved in the
// appearance and /Contents and read by pdftotext.
TEST(FreeTextText, ParagraphEditsTheBoxText) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}, "edited.pdf"));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Font* latin = document->LoadFontFromFile(kDejaVuSans, 0, 0);
    ASSERT_NE(latin, nullptr);
    IPDF_Annot* box = NewBlackTextBox(page.get(), {30, 200}, {270, 260});
    ASSERT_NE(box, nullptr);

    IPDF_Paragraph* paragraph = box->GetParagraph();
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(box->GetParagraph(), paragraph);
    EXPECT_EQ(std::u16string(paragraph->GetText(-1, -1)), u"");
    PageRect area{};
    box->GetTextRect(&area);
    float quad[8];
    paragraph->GetBBox(quad);
    // The paragraph's box keeps a margin of 2 around its line.
    EXPECT_NEAR(quad[0], area.left - 2, 0.01);
    EXPECT_NEAR(quad[5], area.top + 2, 0.01);
    ASSERT_GT(paragraph->InsertText(0, latin, 12, 0x000000, u"Hello", 0, 0, 0, nullptr), 0);
    box->GenerateAppearance();
    EXPECT_EQ(std::u16string(box->GetContents()), u"Hello");

    // Over the new appearance the text is found again and typed on.
    paragraph = box->GetParagraph();
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(std::u16string(paragraph->GetText(-1, -1)), u"Hello");
    ASSERT_GT(paragraph->InsertText(paragraph->GetCharCount() - 1, latin, 12, 0x000000, u" world", 0, 0, 0, nullptr),
              0);
    box->GenerateAppearance();
    EXPECT_EQ(std::u16string(box->GetContents()), u"Hello world");

    const auto saved = SaveCopy(document.get(), "edited-saved.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    std::string text;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-q", "-enc", "UTF-8", saved.string(), "-"}, &text), 0);
    EXPECT_NE(text.find("Hello world"), std::string::npos) << text;
}

// A box saved with text names in /DA the font resource of its appearance and the size its
// text starts in, whatever its form, so that a reader drawing it again from /DA keeps them;
// the text colour stays beside them.
TEST(FreeTextText, DefaultAppearanceNamesTheFontAndSizeOfTheText) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}, "da-font.pdf"));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Font* latin = document->LoadFontFromFile(kDejaVuSans, 0, 0);
    ASSERT_NE(latin, nullptr);
    const struct {
        int intent;
        float size;
        FloatPoint corners[2];
    } cases[] = {
        {kFreeTextBox, 14, {{30, 200}, {200, 260}}},
        {kFreeTextTypewriter, 9.5f, {{30, 120}, {200, 150}}},
        {kFreeTextCallout, 20, {{100, 20}, {280, 80}}},
    };
    for (const auto& c : cases) {
        IPDF_Annot* box = NewBlackTextBox(page.get(), c.corners[0], c.corners[1]);
        ASSERT_NE(box, nullptr);
        box->SetFreeTextIntent(c.intent);
        if (c.intent == kFreeTextCallout)
            box->SetCalloutPoint(10, 10);
        box->GenerateAppearance();
        IPDF_Paragraph* paragraph = box->GetParagraph();
        ASSERT_NE(paragraph, nullptr);
        ASSERT_GT(paragraph->InsertText(0, latin, c.size, 0x000000, u"Noted", 0, 0, 0, nullptr), 0);
        box->GenerateAppearance();
    }

    const auto saved = SaveCopy(document.get(), "da-font-saved.pdf");
    std::unique_ptr<QPDF> pdf = ReadWithQpdf(saved);
    const std::vector<int> numbers = AnnotObjectNumbers(*pdf);
    ASSERT_EQ(numbers.size(), std::size(cases));
    const std::regex fontOperator(R"(/(\S+) ([0-9.]+) Tf)");
    for (size_t i = 0; i < numbers.size(); ++i) {
        QPDFObjectHandle annot = pdf->getObjectByID(numbers[i], 0);
        const std::string text = annot.getKey("/DA").getStringValue();
        std::smatch match;
        ASSERT_TRUE(std::regex_search(text, match, fontOperator)) << text;
        EXPECT_FLOAT_EQ(std::stof(match[2].str()), cases[i].size) << text;
        QPDFObjectHandle fonts = annot.getKey("/AP").getKey("/N").getDict().getKey("/Resources").getKey("/Font");
        EXPECT_TRUE(fonts.isDictionary() && fonts.hasKey("/" + match[1].str())) << text;
        EXPECT_NE(text.find("0 0 0 rg"), std::string::npos) << text;
    }
}

// A text box from another program whose appearance has a slanted line under a full line of three
// words: a letter typed at any place of the box that pushes the last word out of the full line
// puts it on a line of its own, since the slanted line takes nothing in front of its text; no
// letter is lost or doubled and the caret stays after the letter typed.
TEST(FreeTextText, TypingAtEveryPlaceAboveASlantedLineKeepsEveryLetter) {
    const std::string appearance =
        "BT /Helv 12 Tf 2 32 Td (alpha ) Tj (bravo ) Tj (charlie) Tj ET "
        "BT /Helv 12 Tf 1 0.05 0 1 2 8 Tm (delta) Tj ET";
    const auto path = PageWithAnnots(
        {"<< /Type /Annot /Subtype /FreeText /Rect [10 10 118 60] /DA (/Helv 12 Tf 0 g) /AP << /N 5 0 R >> >>"},
        "slanted-line.pdf",
        {pelcaro_test::RawStream(appearance,
                                 "/Type /XObject /Subtype /Form /BBox [0 0 108 50] "
                                 "/Resources << /Font << /Helv 6 0 R >> >>"),
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"});
    const auto letters = [](std::u16string text) {
        std::erase_if(text, [](char16_t c) { return c == u' ' || c == u'\n'; });
        return text;
    };
    int places = 0;
    {
        DocumentPtr document = OpenPdf(path);
        Owned<IPDF_Page> page(document->LoadPage(0));
        IPDF_Paragraph* paragraph = page->GetAnnotList()->GetAnnot(0)->GetParagraph();
        ASSERT_NE(paragraph, nullptr);
        ASSERT_EQ(paragraph->GetLineCount(), 2);
        places = paragraph->GetCharCount();
    }
    for (int index = 0; index < places; ++index) {
        SCOPED_TRACE(index);
        DocumentPtr document = OpenPdf(path);
        Owned<IPDF_Page> page(document->LoadPage(0));
        IPDF_Paragraph* paragraph = page->GetAnnotList()->GetAnnot(0)->GetParagraph();
        const std::u16string before = letters(paragraph->GetText(0, index));
        const std::u16string after = letters(paragraph->GetText(index, places - 1));
        ASSERT_EQ(paragraph->InsertText(index, paragraph->GetFont(1), 12, 0, u"W", 0, 0, 0, nullptr), 1);
        EXPECT_EQ(letters(paragraph->GetText(-1, -1)), before + u"W" + after);
        EXPECT_EQ(paragraph->GetChar(paragraph->GetCaretIndex()), u'W');
    }
}

// Lines the user opened with Enter hold no text, so the appearance cannot show them; the box
// keeps them across each rebuild of its appearance, also when the box moves, until text is
// typed on them.
TEST(FreeTextText, EmptyLinesSurviveAppearanceRebuilds) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}, "lines.pdf"));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Font* latin = document->LoadFontFromFile(kDejaVuSans, 0, 0);
    ASSERT_NE(latin, nullptr);
    IPDF_Annot* box = NewBlackTextBox(page.get(), {30, 150}, {270, 260});
    ASSERT_NE(box, nullptr);
    auto lastIndex = [&] { return box->GetParagraph()->GetCharCount() - 1; };
    // The top of the caret at the end of the text.
    auto caretTop = [&] {
        float top[2] = {0, 0}, bottom[2] = {0, 0};
        box->GetParagraph()->GetCaretPoints(lastIndex(), top, bottom);
        return top[1];
    };
    ASSERT_GT(box->GetParagraph()->InsertText(0, latin, 12, 0, u"Hello", 0, 0, 0, nullptr), 0);
    box->GenerateAppearance();
    const float firstLine = caretTop();
    box->GetParagraph()->SplitAt(lastIndex(), nullptr);
    box->GenerateAppearance();
    box->GetParagraph()->SplitAt(lastIndex(), nullptr);
    box->GenerateAppearance();
    const float thirdLine = caretTop();
    EXPECT_LT(thirdLine, firstLine - 15);  // two lines down
    box->Move(5, -10);
    EXPECT_NEAR(caretTop(), thirdLine - 10, 0.5);
    ASSERT_GT(box->GetParagraph()->InsertText(lastIndex(), latin, 12, 0, u"world", 0, 0, 0, nullptr), 0);
    box->GenerateAppearance();
    EXPECT_NEAR(caretTop(), thirdLine - 10, 0.5);
    EXPECT_EQ(std::u16string(box->GetContents()), u"Hello\n\nworld");
}

// Resizing the text area lays the same text into the new area: the letters keep their size
// rather than stretching with the rectangle.
TEST(FreeTextGeometry, ResizingTheTextAreaKeepsTheLetterSize) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}, "resized.pdf"));
    ASSERT_TRUE(document);
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Font* latin = document->LoadFontFromFile(kDejaVuSans, 0, 0);
    ASSERT_NE(latin, nullptr);
    IPDF_Annot* annot = page->GetAnnotList()->CreateAnnot(kAnnotFreeText);
    ASSERT_NE(annot, nullptr);
    FloatPoint corners[2] = {{30, 200}, {200, 260}};
    FloatPoint* points[2] = {&corners[0], &corners[1]};
    ASSERT_EQ(annot->SetPoints(points, 2, 0), 1);
    annot->SetText(u"Quarterly review", latin, 14, 0x000000, 36, 254);

    constexpr int kDpi = 96;
    const auto inkOfTextArea = [&] {
        PageRect area{};
        annot->GetTextRect(&area);
        const double scale = kDpi / 72.0;
        // Two pixels inside the area, clear of the border.
        return DarkPixels(Crop(RenderWithEngine(page.get(), kDpi), static_cast<int>(area.left * scale) + 2,
                               static_cast<int>((300 - area.top) * scale) + 2, static_cast<int>(area.right * scale) - 2,
                               static_cast<int>((300 - area.bottom) * scale) - 2));
    };
    const int before = inkOfTextArea();
    ASSERT_GT(before, 100);
    PageRect area{};
    annot->GetTextRect(&area);
    annot->SetTextRect(PageRect{area.left, area.bottom - 30, area.right + 120, area.top});
    PageRect resized{};
    annot->GetTextRect(&resized);
    EXPECT_NEAR(resized.right, area.right + 120, 0.5);
    EXPECT_NEAR(inkOfTextArea(), before, before / 10);
    EXPECT_EQ(std::u16string(annot->GetContents()), u"Quarterly review");
}

}  // namespace

namespace {

// A box another program wrote, its text in /Contents alone without an appearance: restyled, its
// appearance still holds the text.
TEST(FreeTextColor, ARestyledBoxFromAnotherProgramKeepsItsText) {
    for (const bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "frame colour" : "text colour");
        DocumentPtr document =
            BoxPage("/Rect [0 0 200 40] /Contents (Hello box) /DA (/Helv 16 Tf 0 g) /F 4", "restyled-from-file.pdf");
        Owned<IPDF_Page> page(document->LoadPage(0));
        IPDF_Annot* box = page->GetAnnotList()->GetAnnot(0);
        if (frame)
            PDSDK_SetFreeTextFrameColor(box, 0x00FF00);
        else
            box->SetColor(0x00FF00);
        box->GenerateAppearance();
        const std::string drawn = AppearanceText(box);
        EXPECT_TRUE(drawn.find("Tj") != std::string::npos || drawn.find("TJ") != std::string::npos) << drawn;
    }
}

}  // namespace
