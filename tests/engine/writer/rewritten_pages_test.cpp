// Pages written back by GenerateContent and saved draw and read as they did: what a hidden
// layer holds stays hidden, text under a tiny scale, turned or not, keeps its place, hairline
// rules still draw, a content stream that is also a form keeps drawing as that form, and a
// large page written again and again gains nothing. Each saved copy is checked with MuPDF's rendering
// and with what `mutool draw -F stext` reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "render_compare.h"
#include "round_trip.h"
#include "implementation/document.h"
#include "support/test_env.h"

using namespace writer_test;

namespace {

// Anti-aliasing may move a few edge pixels when numbers are rounded to six digits.
constexpr double kNoise = 0.002;

const std::string kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// The document's pages parsed and written back with GenerateContent, then saved.
std::filesystem::path RewrittenCopy(const std::filesystem::path& original) {
    LoadedDocument doc(original);
    EXPECT_TRUE(doc.Loaded());
    for (int i = 0; i < doc.PageCount(); ++i)
        doc.EditPage(i, nullptr);
    const std::filesystem::path saved = pelcaro_test::NewTempFolder("rewritten") / "saved.pdf";
    EXPECT_TRUE(doc.SaveTo(saved));
    return saved;
}

// A number as content streams write it, with every digit that counts: fixed point, no
// trailing zeros.
std::string Fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.12f", value);
    std::string out = text;
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.')
        out.pop_back();
    return out;
}

}  // namespace

TEST(RewrittenPage, HiddenLayersStayHiddenAndShownOnesShown) {
    struct Kind {
        const char* name;
        std::string drawing;  // what the layer draws before its caption
    };
    const Kind kinds[] = {
        {"text", "BT /F1 24 Tf 20 150 Td (SECRET) Tj ET"},
        {"path", "1 0 0 rg 20 130 100 60 re f"},
        {"image", "q 100 0 0 60 20 130 cm /Im1 Do Q"},
        {"form", "/Fm1 Do"},
    };
    for (const bool shown : {false, true}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(shown ? "shown" : "hidden") + " layer, " + kind.name);
            // The layer's drawing and its caption sit between text outside every layer.
            const std::string content = "BT /F1 18 Tf 20 250 Td (BEFORE) Tj ET /OC /L BDC " + kind.drawing +
                                        " BT /F1 12 Tf 20 100 Td (CAPTION) Tj ET EMC "
                                        "BT /F1 18 Tf 20 20 Td (AFTER) Tj ET";
            const std::string catalog = std::string("<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R] ") +
                                        "/D << /" + (shown ? "ON" : "OFF") + " [6 0 R] >> >> >>";
            const std::filesystem::path original = PdfOfObjects(
                "layer", {catalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources "
                          "<< /Font << /F1 5 0 R >> /Properties << /L 6 0 R >> "
                          "/XObject << /Im1 7 0 R /Fm1 8 0 R >> >> >>",
                          StreamObject("", content), kHelvetica, "<< /Type /OCG /Name (Layer) >>",
                          StreamObject("/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 "
                                       "/ColorSpace /DeviceGray",
                                       std::string("\x00\x80\x80\x00", 4)),
                          StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 300 300] "
                                       "/Resources << /Font << /F1 5 0 R >> >>",
                                       "0 0 1 rg 20 130 100 60 re f BT /F1 24 Tf 150 150 Td (INFORM) Tj ET")});
            const std::string before = MuPdfText(original, 0);
            ASSERT_EQ(before.find("CAPTION") != std::string::npos, shown) << before;

            const std::filesystem::path saved = RewrittenCopy(original);
            EXPECT_EQ(MuPdfText(saved, 0), before);
            EXPECT_LE(DifferingShare(RenderPage(original, 0), RenderPage(saved, 0)), kNoise);
        }
    }
}

TEST(RewrittenPage, TextUnderATinyScaleKeepsItsBox) {
    for (const double degrees : {0.0, 30.0}) {
        for (const double scale : {1.0, 1e-3, 4e-4, 3e-4, 2e-4, 1e-4, 5e-5, 2e-5, 1e-5}) {
            SCOPED_TRACE("scale " + Fixed(scale) + ", turned by " + Fixed(degrees));
            // The text stands at (60, 150) on the page, turned with the matrix.
            const double cosine = std::cos(degrees * M_PI / 180) * scale;
            const double sine = std::sin(degrees * M_PI / 180) * scale;
            const double x = (60 * cosine + 150 * sine) / (scale * scale);
            const double y = (150 * cosine - 60 * sine) / (scale * scale);
            const std::string content = "q " + Fixed(cosine) + " " + Fixed(sine) + " " + Fixed(-sine) + " " +
                                        Fixed(cosine) + " 0 0 cm BT /F1 " + Fixed(24 / scale) + " Tf " + Fixed(x) +
                                        " " + Fixed(y) + " Td (Tiny) Tj ET Q";
            const std::filesystem::path original =
                HandMadePdf("tiny", content, "<< /Font << /F1 5 0 R >> >>", {kHelvetica});
            const std::vector<ReadLine> before = MuPdfLines(original, 0);
            ASSERT_EQ(before.size(), 1u);
            ASSERT_EQ(before[0].text, "Tiny");

            const std::vector<ReadLine> after = MuPdfLines(RewrittenCopy(original), 0);
            ASSERT_EQ(after.size(), 1u);
            EXPECT_EQ(after[0].text, "Tiny");
            EXPECT_NEAR(after[0].box.x0, before[0].box.x0, 0.01);
            EXPECT_NEAR(after[0].box.y0, before[0].box.y0, 0.01);
            EXPECT_NEAR(after[0].box.x1, before[0].box.x1, 0.01);
            EXPECT_NEAR(after[0].box.y1, before[0].box.y1, 0.01);
        }
    }
}

TEST(RewrittenPage, HairlineRulesStillDraw) {
    // Rules of no height or no width drawn with "re", alone and several in one path, and a
    // figure of lines enclosing nothing, which draws nothing before or after.
    const std::filesystem::path original =
        HandMadePdf("rules",
                    "0 0 0 rg 20 250.5 260 0 re f 20 200.5 260 0 re 20 180.5 260 0 re f 150.5 20 0 140 re f "
                    "20 100.5 m 280 100.5 l 280 100.5 l 20 100.5 l h f",
                    "<< >>");
    const Rendering before = RenderPage(original, 0);
    for (const float y : {250.5f, 200.5f, 180.5f})
        ASSERT_NE(ColorAt(before, 100, y), 0xFFFFFF) << "the rule at " << y << " draws";
    ASSERT_EQ(ColorAt(before, 100, 100.5f), 0xFFFFFF);

    const Rendering after = RenderPage(RewrittenCopy(original), 0);
    EXPECT_EQ(DifferingShare(before, after, 4), 0);
}

TEST(RewrittenPage, ContentStreamThatIsAlsoAFormKeepsDrawingAsTheForm) {
    // Page 1 shows stream 4 as its content; page 2 draws the same stream as a form, with the
    // form's own resources.
    const std::filesystem::path original = PdfOfObjects(
        "shared-form",
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
         "/Resources << /Font << /F1 5 0 R >> /XObject << /Fm 4 0 R >> >> >>",
         StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources << /Font << /F1 6 0 R >> >>",
                      "BT /F1 24 Tf 20 150 Td (SHARED) Tj ET 1 0 0 rg 20 20 50 50 re f"),
         kHelvetica, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 8 0 R /Resources << /XObject << /Fm 4 0 R >> "
         ">> >>",
         StreamObject("", "q 1 0 0 1 0 -100 cm /Fm Do Q")});

    LoadedDocument doc(original);
    ASSERT_TRUE(doc.Loaded());
    doc.EditPage(0, [&](IPDF_Page& page) {
        ASSERT_NE(page.AddTextObject(u"ADDED", 20, 250, doc.Doc().AddStandardFont("Times-Roman", 1), 24, 0), nullptr);
    });
    const std::filesystem::path saved = pelcaro_test::NewTempFolder("shared-form") / "saved.pdf";
    ASSERT_TRUE(doc.SaveTo(saved));

    std::string report;
    EXPECT_TRUE(QpdfAccepts(saved, &report)) << report;
    EXPECT_EQ(MuPdfText(saved, 0), "SHAREDADDED");
    EXPECT_EQ(MuPdfText(saved, 1), MuPdfText(original, 1));
    EXPECT_EQ(DifferingShare(RenderPage(original, 1), RenderPage(saved, 1)), 0);
}

TEST(RewrittenPage, LargePageWrittenAgainGainsNothing) {
    // More objects than the writer searches the resources for: text and squares that switch
    // between two fill opacities, so every square after text sets all its transparency anew.
    constexpr int kPairs = 2600;
    std::string content;
    for (int i = 0; i < kPairs; ++i) {
        const std::string x = std::to_string(i % 50 * 6), y = std::to_string(i / 50 * 5);
        content += "/G" + std::to_string(i % 2) + " gs BT /F1 4 Tf " + x + " " + y + " Td (a) Tj ET 1 0 0 rg " + x +
                   " " + y + " 3 3 re f\n";
    }
    const std::filesystem::path original =
        HandMadePdf("large", content, "<< /Font << /F1 5 0 R >> /ExtGState << /G0 << /ca 1 >> /G1 << /ca 0.5 >> >> >>",
                    {kHelvetica});

    LoadedDocument doc(original);
    ASSERT_TRUE(doc.Loaded());
    fz_context* ctx = pdsdk::Ctx();
    const int read = pdf_xref_len(ctx, doc.Doc().Pdf());
    std::vector<int> objects, entries;
    for (int write = 0; write < 3; ++write) {
        doc.EditPage(0, nullptr);
        objects.push_back(pdf_xref_len(ctx, doc.Doc().Pdf()));
        pdf_obj* resources = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc.Doc().Pdf(), 0), PDF_NAME(Resources));
        entries.push_back(pdf_dict_len(ctx, pdf_dict_get(ctx, resources, PDF_NAME(Font))) +
                          pdf_dict_len(ctx, pdf_dict_get(ctx, resources, PDF_NAME(ExtGState))));
    }
    // A square after text sets all its transparency: one new state for each opacity; the
    // file has the others, and the font.
    EXPECT_LE(objects[0], read + 2);
    EXPECT_LE(entries[0], 1 + 2 + 2);
    EXPECT_EQ(objects[1], objects[0]);
    EXPECT_EQ(objects[2], objects[0]);
    EXPECT_EQ(entries[1], entries[0]);
    EXPECT_EQ(entries[2], entries[0]);

    const std::filesystem::path saved = pelcaro_test::NewTempFolder("large") / "saved.pdf";
    ASSERT_TRUE(doc.SaveTo(saved));
    EXPECT_LE(DifferingShare(RenderPage(original, 0), RenderPage(saved, 0)), kNoise);
}
