// Pages parsed, written back by the content writer and saved look as they did, pass qpdf's
// check and give the same text.
#include <gtest/gtest.h>

#include "IPDF_Page.h"
#include "render_compare.h"
#include "round_trip.h"
#include "support/test_env.h"

using namespace writer_test;

namespace {

// Anti-aliasing may move a few edge pixels when numbers are rounded to six digits.
constexpr double kNoise = 0.002;

// Regenerates the pages inside one open document, saves once, then compares the saved file with
// the untouched original, page by page. A failed ASSERT returns from this function only, so the
// test that called it goes on with its next document.
void ExpectRoundTrip(const std::filesystem::path& original, const std::string& password = "") {
    LoadedDocument doc(original, password);
    ASSERT_TRUE(doc.Loaded());
    const int pages = doc.PageCount();
    // EXPECT rather than ASSERT: a page the writer stored nothing for is reported, and the
    // remaining pages are still rewritten, saved and compared.
    for (int i = 0; i < pages; ++i)
        EXPECT_TRUE(doc.RegeneratePage(i)) << "page " << i + 1;
    const std::filesystem::path saved = pelcaro_test::NewTempFolder("roundtrip") / "saved.pdf";
    ASSERT_TRUE(doc.SaveTo(saved));

    // The saved file is held to qpdf's check only where the original passes it, because a corpus
    // file that was already damaged says nothing about the writer. The report is filled for the
    // saved file alone and printed on failure.
    std::string report;
    // A file that lost its page tree and every page is saved as a sound document without pages.
    if (pages == 0 || QpdfAccepts(original, nullptr, password)) {
        EXPECT_TRUE(QpdfAccepts(saved, &report, password)) << report;
    }
    for (int i = 0; i < pages; ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        // Both renderings are made from files on disk with the same function and password, so a
        // difference between them comes from regenerating and saving.
        const Rendering before = RenderPage(original, i, password);
        const Rendering after = RenderPage(saved, i, password);
        // A page that could not be drawn has no pixels, and comparing two such renderings would
        // prove nothing.
        ASSERT_FALSE(before.rgb.empty());
        EXPECT_LE(DifferingShare(before, after), kNoise);
        // Text is compared exactly, with no allowance for noise. It also covers what pixels cannot
        // show: the word shown in render mode 3 of the hand-made cases leaves no mark on the page,
        // so only its text tells whether it was kept.
        EXPECT_EQ(ExtractText(saved, i, password), ExtractText(original, i, password));
    }
}

// One page to build: its content stream, its resources dictionary and the further objects these
// refer to.
struct HandMadeCase {
    const char* name;
    std::string content;
    std::string resources;
    // The order matters, since the resources name these by number: the first is 5 0 R, the second
    // 6 0 R. In the case of a form with its own matrix the form is 5 and the font 6.
    std::vector<std::string> objects;
};

// Helvetica is one of the standard PDF fonts, so the dictionary needs no embedded font file.
const std::string kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// Many cases draw something after a state ends, so that lost or leaking state becomes visible. The
// green square of the clip case spans 10 to 40, outside the first clip of 50 to 250, and would
// vanish if that clip outlived its Q. In the alpha case GS0 restores opacity 1 and Normal, without
// which the last square would come out half transparent.
std::vector<HandMadeCase> HandMadeCases() {
    return {
        {"kerned text with spacing and scaling",
         "BT /F1 14 Tf 2 Tc 3 Tw 120 Tz 20 200 Td [(Wor) -300 (ld) 50 (!)] TJ 0 -20 Td (Second line) Tj "
         "0 -20 Td (a \\(b\\) c) Tj ET",
         "<< /Font << /F1 5 0 R >> >>",
         {kHelvetica}},
        {"text under rotating and scaling matrices",
         "q 0.8 0.3 -0.3 0.8 60 40 cm BT /F1 12 Tf 2 0 0 1 10 10 Tm (Turned) Tj ET Q "
         "q 2 0 0 2 0 0 cm BT /F1 9 Tf 20 100 Td (Doubled) Tj 0 -12 Td (Again) Tj ET Q "
         "q 1 0 0 -1 0 300 cm BT /F1 10 Tf 1 0 0 -1 20 40 Tm (Flipped) Tj ET Q",
         "<< /Font << /F1 5 0 R >> >>",
         {kHelvetica}},
        {"rise and render modes",
         "BT /F1 24 Tf 20 120 Td 5 Ts 1 Tr 0 0 1 RG 1 w (Outline) Tj -5 Ts 0 Tr 1 0 0 rg (Fill) Tj 2 Tr 0 -40 Td "
         "(Both) Tj 3 Tr (Hidden) Tj ET",
         "<< /Font << /F1 5 0 R >> >>",
         {kHelvetica}},
        {"clips with both fill rules",
         "q 50 50 200 200 re W n 1 0 0 rg 0 0 300 300 re f Q "
         "q 0 0 m 300 300 l 300 0 l h W* n 0 0 1 rg 20 20 260 260 re 80 80 140 140 re f* Q "
         "0 1 0 rg 10 10 30 30 re f",
         "<< >>",
         {}},
        {"dashes caps joins and curves",
         "4 w 1 J 2 j [6 3] 2 d 20 20 m 100 200 150 20 280 150 c S [] 0 d 0 J 0 j 10 M "
         "20 250 m 150 280 l 280 250 l S 0.5 0.2 0.8 RG 8 w 2 J 50 60 m 250 60 l S",
         "<< >>",
         {}},
        {"text clip",
         "BT /F1 60 Tf 7 Tr 20 120 Td (CLIP) Tj ET 0 0.6 0 rg 0 0 300 300 re f",
         "<< /Font << /F1 5 0 R >> >>",
         {kHelvetica}},
        {"constant alpha and blend mode",
         "1 0 0 rg 20 20 150 150 re f /GS1 gs 0 0 1 rg 100 100 150 150 re f /GS0 gs 0 1 0 rg 10 200 40 40 re f",
         "<< /ExtGState << /GS1 << /ca 0.5 /BM /Multiply >> /GS0 << /ca 1 /BM /Normal >> >> >>",
         {}},
        {"soft mask set under a scaling matrix",
         "q 2 0 0 2 0 0 cm /SM gs 1 0 0 rg 0 0 150 150 re f Q",
         "<< /ExtGState << /SM << /SMask << /S /Luminosity /G 5 0 R >> >> >> >>",
         {StreamObject(
             "/Type /XObject /Subtype /Form /BBox [0 0 150 150] /Group << /S /Transparency /CS /DeviceGray >>",
             "1 g 0 0 75 150 re f 0.5 g 75 0 75 150 re f")}},
        {"form with its own matrix",
         "q 1 0 0 1 30 40 cm /Fm1 Do Q 0 0 1 rg 200 200 50 50 re f",
         "<< /XObject << /Fm1 5 0 R >> /Font << /F1 6 0 R >> >>",
         {StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 100] /Matrix [1 0 0 1 10 10] "
                       "/Resources << /Font << /F1 6 0 R >> >>",
                       "1 0 0 rg 0 0 100 50 re f BT /F1 12 Tf 5 60 Td (Form) Tj ET"),
          kHelvetica}},
        {"inline image whose data holds the end marker",
         "q 200 0 0 50 50 50 cm BI /W 4 /H 1 /BPC 8 /CS /G ID\n EI \nEI Q 1 0 0 rg 10 10 20 20 re f",
         "<< >>",
         {}},
        {"axial shading under a clip",
         "q 50 50 200 200 re W n /Sh1 sh Q",
         "<< /Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [50 0 250 0] "
         "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> /Extend [true true] >> >> >>",
         {}},
        {"tiling pattern fill",
         "/Pattern cs /P1 scn 20 20 260 260 re f",
         "<< /Pattern << /P1 5 0 R >> >>",
         {StreamObject(
             "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 /Resources << >>",
             "1 0 0 rg 0 0 10 10 re f")}},
        {"marked content and optional content",
         "/Span <</MCID 0>> BDC BT /F1 12 Tf 20 200 Td (Tagged) Tj ET EMC /OC /oc1 BDC 0 0 1 rg 20 20 50 50 re f EMC "
         "/Artifact BMC 1 0 0 rg 100 20 50 50 re f EMC",
         "<< /Font << /F1 5 0 R >> /Properties << /oc1 6 0 R >> >>",
         {kHelvetica, "<< /Type /OCG /Name (Layer) >>"}},
        {"spot colour",
         "/CS0 cs 0.5 scn 0 0 100 100 re f 0 1 0 RG 1 0 0 rg 150 150 50 50 re B",
         "<< /ColorSpace << /CS0 [/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] "
         "/C1 [1 0 0] /N 1 >>] >> >>",
         {}},
        {"form inside a form, both with matrices",
         "q 1 0 0 1 20 20 cm /Fm1 Do Q",
         "<< /XObject << /Fm1 5 0 R >> >>",
         {StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 10 10] "
                       "/Resources << /XObject << /Fm2 6 0 R >> >>",
                       "/Fm2 Do 0 0 1 rg 60 60 30 30 re f"),
          StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Matrix [2 0 0 2 0 0]",
                       "1 0 0 rg 0 0 10 10 re f")}},
        {"line width and blend mode from an ExtGState",
         "0 0 1 rg 40 40 150 150 re f 2 0 0 2 0 0 cm /G1 gs 1 0 0 rg 0 0 1 RG 10 10 60 60 re B",
         "<< /ExtGState << /G1 << /ca 0.5 /CA 0.25 /BM /Screen /LW 3 >> >> >>",
         {}},
        {"indexed colour space and an image",
         "/CS1 cs 1 sc 20 20 100 100 re f q 100 0 0 100 150 150 cm /Im1 Do Q",
         "<< /ColorSpace << /CS1 [/Indexed /DeviceRGB 1 <FF000000FF00>] >> /XObject << /Im1 5 0 R >> >>",
         {StreamObject("/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray",
                       "\x01\xfe\xfe\x01")}},
    };
}

}  // namespace

// The trace puts the case's name into each failure message, as the checks themselves sit in a
// shared function.
TEST(RoundTrip, HandMadeContent) {
    for (const HandMadeCase& c : HandMadeCases()) {
        SCOPED_TRACE(c.name);
        ExpectRoundTrip(HandMadePdf("case", c.content, c.resources, c.objects));
    }
}

TEST(RoundTrip, Corpus) {
    PELCARO_REQUIRE_CORPUS();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pelcaro_test::CorpusDir())) {
        // The comparison is case sensitive, so a file ending in .PDF is passed over, as are
        // folders and other files without the extension.
        if (entry.path().extension() != ".pdf")
            continue;
        // The renderer the pages are compared with draws no page of a file whose page tree is
        // lost.
        if (entry.path() == pelcaro_test::CorpusDir() / pelcaro_test::kCorpusLostPageTree)
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        // One file, known by its name, needs a password to open; the rest get an empty one. The
        // same password then serves for loading, qpdf, rendering and text extraction, for the
        // original as well as the saved file.
        const bool locked = entry.path().filename() == "libreoffice-writer-password.pdf";
        ExpectRoundTrip(entry.path(), locked ? "openpassword" : "");
    }
}
