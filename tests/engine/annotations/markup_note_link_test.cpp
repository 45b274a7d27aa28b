// Text markup, carets, notes and links: the geometry their points write, the hit tests, the
// appearance streams they build, and their targets (destinations, web addresses, files).
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "IPDF_PageText.h"
#include "annot_fixture.h"
#include "annotations/dict_access.h"
#include "annotations/markup_appearance.h"
#include "core/mupdf_guard.h"
#include "engine/save/saved_pdf.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

using namespace annot_test;
namespace da = pdsdk::annot;

// A page holding one annotation whose dictionary is given as raw PDF text. Entries in others
// become further objects after it: the page is object 3 and the annotation object 4, so the first
// of them is 5, which the name tree test relies on. The document is declared before the page, so
// the page is released first; annot is a plain pointer that this struct does not release.
struct OneAnnot {
    DocumentPtr document;
    Owned<IPDF_Page> page;
    IPDF_Annot* annot = nullptr;

    explicit OneAnnot(const std::string& body, const std::vector<std::string>& others = {})
        : document(OpenPdf(PageWithAnnots({body}, "one.pdf", others))) {
        page.reset(document->LoadPage(0));
        annot = page->GetAnnotList()->GetAnnot(0);
    }
};

// A new annotation of the type on a blank page.
struct NewAnnot {
    // Declared before the page, since members are destroyed in reverse order and the page has to
    // go before its document.
    DocumentPtr document;
    Owned<IPDF_Page> page;
    IPDF_Annot* annot = nullptr;

    explicit NewAnnot(int type) : document(OpenPdf(PageWithAnnots({}, "new.pdf"))) {
        page.reset(document->LoadPage(0));
        // The new annotation has no geometry yet; the tests set colour, opacity and border first
        // and then call SetPoints, which also builds the appearance.
        annot = page->GetAnnotList()->CreateAnnot(type);
    }
};

// Takes the points by value so that pointers to non-const elements can be passed on; they point
// into this local copy and are valid only during the call. The flag is passed through as the third
// argument, where a highlight expects its sub kind.
int SetPoints(IPDF_Annot* annot, std::vector<FloatPoint> points, int flag = 0) {
    std::vector<FloatPoint*> pointers;
    for (FloatPoint& p : points)
        pointers.push_back(&p);
    return annot->SetPoints(pointers.data(), static_cast<int>(pointers.size()), flag);
}

void ExpectNumbers(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop below
    // from indexing past the shorter vector.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    // The tolerance absorbs the rounding of coordinates that passed through float, such as 710.6.
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << what << " " << i;
}

// One quadrilateral from (left, bottom) to (right, top): upper-left, upper-right,
// lower-left, lower-right.
std::vector<FloatPoint> Quad(float left, float bottom, float right, float top) {
    return {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
}

TEST(TextMarkup, PointsWriteRectQuadPointsAndBorder) {
    NewAnnot area(kAnnotHighlight);
    // The sub kind travels in the flag argument and is stored in the dictionary as the AreaHi
    // entry.
    ASSERT_EQ(SetPoints(area.annot, Quad(10, 5, 110, 20), kSubKindAreaHighlight), 1);
    EXPECT_EQ(da::Bytes(da::Get(area.annot->GetDict(), "AreaHi")), "AreaHi");
    EXPECT_EQ(area.annot->GetSubKind(), kSubKindAreaHighlight);
    // For a highlight, /Rect is the bare bounding box of the points; an underline's reaches 1
    // lower to hold its line.
    ExpectNumbers(NumbersOf(area.annot, "Rect"), {10, 5, 110, 20}, "Rect");
    ExpectNumbers(NumbersOf(area.annot, "QuadPoints"), {10, 20, 110, 20, 10, 5, 110, 5}, "QuadPoints");
    ExpectNumbers(NumbersOf(area.annot, "Border"), {0, 0, 1}, "Border");

    NewAnnot empty(kAnnotStrikeOut);
    // No points is valid input: the call still returns 1 and writes a zero /Rect and an empty
    // /QuadPoints array rather than leaving either out.
    ASSERT_EQ(SetPoints(empty.annot, {}), 1);
    ExpectNumbers(NumbersOf(empty.annot, "Rect"), {0, 0, 0, 0}, "empty Rect");
    EXPECT_EQ(da::Length(da::Get(empty.annot->GetDict(), "QuadPoints")), 0);

    // Nine numbers make four whole points (9 / 2 = 4); the unpaired last number is ignored.
    OneAnnot odd("<< /Type /Annot /Subtype /Underline /Rect [0 0 9 9] /QuadPoints [1 2 3 4 5 6 7 8 9] >>");
    EXPECT_EQ(odd.annot->GetPointCount(), 4);
    // Every slot starts at -1, so a slot that GetPoints did not write can be told from one it
    // filled.
    std::vector<FloatPoint> read(10, FloatPoint{-1, -1});
    std::vector<FloatPoint*> pointers;
    for (FloatPoint& p : read)
        pointers.push_back(&p);
    // The result is a success flag, not the number of points read. Asking for ten fills slots 0 to
    // 3, the last with (7, 8), and slot 4 keeps its -1.
    EXPECT_EQ(odd.annot->GetPoints(pointers.data(), 10), 1);
    EXPECT_FLOAT_EQ(read[3].x, 7);
    EXPECT_FLOAT_EQ(read[3].y, 8);
    EXPECT_FLOAT_EQ(read[4].x, -1);
}

TEST(TextMarkup, CaretBoxFromTheInsertionPoint) {
    NewAnnot caret(kAnnotCaret);
    // Both points share x = 100, so the width of the box cannot come from them: it is 5.5 wide and
    // centred there, 100 - 2.75 = 97.25 to 102.75. Its top, 693.95, lies below the lower point.
    ASSERT_EQ(SetPoints(caret.annot, {{100, 710.6f}, {100, 700.2f}}), 1);
    ExpectNumbers(NumbersOf(caret.annot, "Rect"), {97.25, 685.7, 102.75, 693.95}, "Rect");
    // /RD insets the drawing by 1.1 on each side. That leaves 5.5 - 2.2 = 3.3 across, which is
    // where the path checked below ends, with its peak at half of that, 1.65.
    ExpectNumbers(NumbersOf(caret.annot, "RD"), {1.1, 1.1, 1.1, 1.1}, "RD");
    const std::string content = AppearanceText(caret.annot);
    EXPECT_NE(content.find("/XTTrans gs"), std::string::npos) << content;
    EXPECT_NE(content.find("1.0999 w"), std::string::npos) << content;
    EXPECT_NE(content.find("1.6500 5.4995 l"), std::string::npos) << content;
    EXPECT_NE(content.find("3.3000 0 l S"), std::string::npos) << content;
}

TEST(TextMarkup, HitTestsFollowTheQuadrilaterals) {
    const std::string quad = "/QuadPoints [0 10 10 10 0 0 10 0]";
    OneAnnot highlight("<< /Type /Annot /Subtype /Highlight /Rect [-20 -20 30 30] " + quad + " >>");
    struct Case {
        float x, y;
        // The quadrilateral covers 0 to 10 both ways, but its edges are half open: x = 10 and y =
        // 0 count as inside, x = 0 and y = 10 do not. Of two quadrilaterals that share an edge, a
        // point on that edge therefore hits just one. The point (20, 20) is inside /Rect and still
        // misses, because /QuadPoints decides.
        bool hit;
    } cases[] = {{5, 5, true},   {10, 5, true},  {5, 0, true},    {10, 0, true}, {0, 5, false},
                 {5, 10, false}, {0, 10, false}, {10, 10, false}, {0, 0, false}, {20, 20, false}};
    for (const Case& c : cases)
        EXPECT_EQ(highlight.annot->HitTest(c.x, c.y), c.hit ? 1 : 0) << c.x << "," << c.y;

    // A note is tested against /Rect itself, and here the upper edges count: (30, 30) hits and
    // (31, 30) misses.
    OneAnnot note("<< /Type /Annot /Subtype /Text /Rect [-20 -20 30 30] >>");
    EXPECT_EQ(note.annot->HitTest(20, 20), 1);
    EXPECT_EQ(note.annot->HitTest(30, 30), 1);
    EXPECT_EQ(note.annot->HitTest(31, 30), 0);
    // A link uses /Rect only while it has no /QuadPoints. With them, the same point (20, 20) no
    // longer hits.
    OneAnnot plainLink("<< /Type /Annot /Subtype /Link /Rect [-20 -20 30 30] >>");
    EXPECT_EQ(plainLink.annot->HitTest(20, 20), 1);
    OneAnnot quadLink("<< /Type /Annot /Subtype /Link /Rect [-20 -20 30 30] " + quad + " >>");
    EXPECT_EQ(quadLink.annot->HitTest(20, 20), 0);
    EXPECT_EQ(quadLink.annot->HitTest(5, 5), 1);
}

TEST(TextMarkup, CornersSpanTheFirstAndLastQuadrilateral) {
    OneAnnot two(
        "<< /Type /Annot /Subtype /Squiggly /Rect [0 0 200 200] /QuadPoints "
        "[10 120 90 120 10 100 90 100 20 60 150 60 20 40 150 40] >>");
    FloatPoint start{}, end{};
    // The start is the left edge of the first quadrilateral at half its height, (10, (120 + 100) /
    // 2 = 110); the end is the right edge of the last one at half its height, (150, (60 + 40) / 2
    // = 50).
    two.annot->GetCorners(&start, &end);
    EXPECT_FLOAT_EQ(start.x, 10);
    EXPECT_FLOAT_EQ(start.y, 110);
    EXPECT_FLOAT_EQ(end.x, 150);
    EXPECT_FLOAT_EQ(end.y, 50);
}

// Calls the content builder directly, with no annotation or document, so the exact operators can
// be compared.
TEST(MarkupAppearance, EachKindDrawsItsMark) {
    const std::vector<double> quad = {10, 20, 110, 20, 10, 5, 110, 5};
    // Colours hold red in the lowest byte, so 0x00FFFF is red and green without blue and comes out
    // as 1 1 0. The quadrilateral lists lower-left before lower-right, but the path visits
    // lower-right first; in the stored order the outline would cross itself.
    const std::string highlight = da::MarkupQuadContent(kAnnotHighlight, quad, 0, 0x00FFFF);
    EXPECT_EQ(highlight,
              "/TransGs gs 1.000000 1.000000 0.000000 rg 10.000000 20.000000 m 110.000000 20.000000 l "
              "110.000000 5.000000 l 10.000000 5.000000 l h f\n");
    const std::string underline = da::MarkupQuadContent(kAnnotUnderline, quad, 0, 0xFF0000);
    // The line is 1 wide and centred half a unit under the bottom edge, 5 - 0.5 = 4.5, so it
    // covers 4 to 5 and just touches the quadrilateral.
    EXPECT_NE(underline.find("1 w 10.000000 4.500000 m 110.000000 4.500000 l S\n Q\n"), std::string::npos);
    const std::string strike = da::MarkupQuadContent(kAnnotStrikeOut, quad, 0, 0xFF0000);
    // The line sits two fifths of the way up: the quadrilateral is 15 high, and 5 + 0.4 * 15 = 11.
    EXPECT_NE(strike.find("10.000000 11.000000 m 110.000000 11.000000 l"), std::string::npos) << strike;
    // The squiggle's line width depends on the height of the quadrilateral: 16 high gives 2, and 4
    // high, below, gives 1.
    const std::string tall = da::MarkupQuadContent(kAnnotSquiggly, {0, 16, 100, 16, 0, 0, 100, 0}, 0, 0);
    EXPECT_NE(tall.find("2.000000 w 1 J 1 j\n 2.000 M\n"), std::string::npos) << tall;
    const std::string low = da::MarkupQuadContent(kAnnotSquiggly, {0, 4, 100, 4, 0, 0, 100, 0}, 0, 0);
    EXPECT_NE(low.find("1.000000 w"), std::string::npos) << low;
}

// Rebuilding an underline's appearance keeps /Rect where the first build put it: 1 below
// the text, not 1 lower at each rebuild.
TEST(MarkupAppearance, RebuildingIsIdempotent) {
    NewAnnot underline(kAnnotUnderline);
    underline.annot->SetColor(0x0000FF);
    ASSERT_EQ(SetPoints(underline.annot, Quad(10, 5, 110, 20)), 1);
    // The bottom is 5 - 1 = 4, which makes room for the line under the text. If each build lowered
    // the stored /Rect again, the three rebuilds below would take it to 1.
    ExpectNumbers(NumbersOf(underline.annot, "Rect"), {10, 4, 110, 20}, "first");
    const std::string first = AppearanceText(underline.annot);
    for (int i = 0; i < 3; ++i)
        underline.annot->GenerateAppearance();
    ExpectNumbers(NumbersOf(underline.annot, "Rect"), {10, 4, 110, 20}, "rebuilt");
    EXPECT_EQ(AppearanceText(underline.annot), first);
}

TEST(MarkupAppearance, HighlightBlendsAndCarriesOpacity) {
    NewAnnot highlight(kAnnotHighlight);
    // Opacity is set before the points because SetPoints builds the appearance that has to carry
    // it.
    highlight.annot->SetOpacity(0.5f);
    ASSERT_EQ(SetPoints(highlight.annot, Quad(10, 5, 110, 20)), 1);
    pdf_obj* normal = da::Get(da::Get(highlight.annot->GetDict(), "AP"), "N");
    // TransGs is the name the highlight's content selects with its gs operator, so the resource
    // must be stored under that same name to take effect. Multiply lets the text under the mark
    // show through.
    pdf_obj* state = da::Get(da::Get(da::Get(normal, "Resources"), "ExtGState"), "TransGs");
    EXPECT_TRUE(da::NameIs(da::Get(state, "BM"), "Multiply"));
    // CA applies to stroking and ca to filling. A highlight is filled, so ca is the one that
    // shows, but both are written. The value 0.5 is exact in float, which makes an exact
    // comparison possible here.
    EXPECT_DOUBLE_EQ(da::Number(da::Get(state, "CA")), 0.5);
    EXPECT_DOUBLE_EQ(da::Number(da::Get(state, "ca")), 0.5);
    EXPECT_TRUE(da::NameIs(da::Get(da::Get(normal, "Group"), "S"), "Transparency"));
}

TEST(NoteAppearance, ColoursIconsAndTurns) {
    NewAnnot plain(kAnnotText);
    // The two points are opposite corners in any order: here x runs from 300 down to 280, and
    // /Rect still comes out with its smaller values first.
    ASSERT_EQ(SetPoints(plain.annot, {{300, 500}, {280, 520}}), 1);
    ExpectNumbers(NumbersOf(plain.annot, "Rect"), {280, 500, 300, 520}, "Rect");
    // 28 = 4 + 8 + 16, the PDF flags Print, NoZoom and NoRotate, which a note gets without being
    // asked.
    EXPECT_EQ(plain.annot->GetFlags(), 28);
    EXPECT_TRUE(da::NameIs(da::Get(plain.annot->GetDict(), "Name"), "NoteName"));
    const std::string normal = AppearanceText(plain.annot);
    // With no colour set, the fill is yellow and the outline black. Searching backwards from
    // position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(normal.rfind("1.000000 1.000000 0.000000 rg\n0.000000 0.000000 0.000000 RG\n", 0), 0u) << normal;
    EXPECT_EQ(normal.substr(normal.size() - 3), "B*\n");
    // At full opacity no graphics state is selected; the half-transparent note below does select
    // one.
    EXPECT_EQ(normal.find(" gs"), std::string::npos);
    EXPECT_TRUE(da::IsStream(da::Get(da::Get(plain.annot->GetDict(), "AP"), "D")));

    NewAnnot coloured(kAnnotText);
    // Packs red 200, green 100 and blue 50 from the lowest byte up; the shifts bind tighter than
    // the bitwise or.
    coloured.annot->SetColor(200 | 100 << 8 | 50 << 16);
    coloured.annot->SetOpacity(0.5f);
    ASSERT_EQ(SetPoints(coloured.annot, {{0, 0}, {20, 30}}), 1);
    const std::string text = AppearanceText(coloured.annot);
    // The expected operators are computed with six fixed decimals, the format of the appearance,
    // instead of being typed in as rounded fractions.
    std::ostringstream fill, stroke;
    fill << std::fixed;
    fill.precision(6);
    fill << 200 / 255.0 << ' ' << 100 / 255.0 << ' ' << 50 / 255.0 << " rg";
    stroke << std::fixed;
    stroke.precision(6);
    // Each channel of the outline lies 96 away from that of the fill: 200 goes down to 104, while
    // 100 and 50 go up to 196 and 146.
    stroke << 104 / 255.0 << ' ' << 196 / 255.0 << ' ' << 146 / 255.0 << " RG";
    EXPECT_EQ(text.rfind(fill.str(), 0), 0u) << text;
    EXPECT_NE(text.find(stroke.str()), std::string::npos) << text;
    EXPECT_NE(text.find("/NorvaRes gs"), std::string::npos);

    // A turn of -270 degrees is the same as 90, so the BBox swaps the sides of the 20 by 30 /Rect.
    // The matrix sends (x, y) to (y, 30 - x): the BBox corner (0, 0) lands on (0, 30) and (30, 20)
    // on (20, 0), which fills the upright rectangle exactly.
    OneAnnot turned("<< /Type /Annot /Subtype /Text /Rect [0 0 20 30] /Rotate -270 /Name /Comment >>");
    turned.annot->GenerateAppearance();
    pdf_obj* stream = da::Get(da::Get(turned.annot->GetDict(), "AP"), "N");
    ExpectNumbers(da::Numbers(da::Get(stream, "BBox")), {0, 0, 30, 20}, "BBox");
    ExpectNumbers(da::Numbers(da::Get(stream, "Matrix")), {0, -1, 1, 0, 0, 30}, "Matrix");
    // /F 16 is the NoRotate flag. The BBox still has its sides swapped, but the matrix stays the
    // identity, so the drawing is not turned.
    OneAnnot fixed("<< /Type /Annot /Subtype /Text /Rect [0 0 20 30] /Rotate 90 /F 16 >>");
    fixed.annot->GenerateAppearance();
    stream = da::Get(da::Get(fixed.annot->GetDict(), "AP"), "N");
    ExpectNumbers(da::Numbers(da::Get(stream, "BBox")), {0, 0, 30, 20}, "fixed BBox");
    ExpectNumbers(da::Numbers(da::Get(stream, "Matrix")), {1, 0, 0, 1, 0, 0}, "fixed Matrix");
}

TEST(LinkAppearance, BorderStyles) {
    OneAnnot solid("<< /Type /Annot /Subtype /Link /Rect [100 200 150 220] /C [1 0 0] /BS << /W 1 /S /S >> >>");
    solid.annot->GenerateAppearance();
    // The path is written in page coordinates, x, y, width and height straight from /Rect, and not
    // relative to the annotation's corner.
    EXPECT_EQ(AppearanceText(solid.annot), "q\n1 0 0 RG\n1 w\n0 J\n0 j\n100 200 50 20 re S\nQ\n");
    pdf_obj* stream = da::Get(da::Get(solid.annot->GetDict(), "AP"), "N");
    // The BBox is /Rect grown by the border width of 1 on every side, so the outer half of the
    // stroke is not clipped. The matrix then moves its lower-left corner (99, 199) to the origin.
    ExpectNumbers(da::Numbers(da::Get(stream, "BBox")), {99, 199, 151, 221}, "BBox");
    ExpectNumbers(da::Numbers(da::Get(stream, "Matrix")), {1, 0, 0, 1, -99, -199}, "Matrix");

    // The style asks for dashes without giving a /D pattern, so 3 on and 3 off is used.
    OneAnnot dashed("<< /Type /Annot /Subtype /Link /Rect [0 0 50 20] /Border [0 0 2] /BS << /S /D /W 2 >> >>");
    dashed.annot->GenerateAppearance();
    EXPECT_NE(AppearanceText(dashed.annot).find("[3 3] 0 d\n"), std::string::npos) << AppearanceText(dashed.annot);

    // The underline style draws one edge only. With a turn of 90 degrees that is the right edge, x
    // = 50 from y = 0 to 20, instead of the bottom one.
    OneAnnot turned("<< /Type /Annot /Subtype /Link /Rect [0 0 50 20] /Rotate 90 /BS << /S /U /W 1 >> >>");
    turned.annot->GenerateAppearance();
    EXPECT_NE(AppearanceText(turned.annot).find("50 0 m\n50 20 l\nS\n"), std::string::npos);

    NewAnnot made(kAnnotLink);
    // Writing a link's points replaces its flags: the 2 set here becomes 4 (Print), not 6. Flags
    // meant to last have to be set after the points.
    made.annot->SetFlags(2);
    ASSERT_EQ(SetPoints(made.annot, Quad(10, 10, 60, 30)), 1);
    EXPECT_EQ(made.annot->GetFlags(), 4);
    EXPECT_TRUE(da::NameIs(da::Get(made.annot->GetDict(), "H"), "N"));
}

// The targets of links. Setting a destination replaces an older /Dest, which would
// otherwise still be read first, and names the page by reference.
TEST(LinkTargets, DestinationsAreWrittenAsGoToActionsToPages) {
    const auto path = pelcaro_test::NewTempFolder("dest") / "dest.pdf";
    // Written out by hand because the test needs three pages. /Kids lists objects 3, 5 and 6, so
    // those are page indexes 0, 1 and 2, and object 4 is the link.
    pelcaro_test::WriteFile(
        path, pelcaro_test::RawPdf(
                  {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 5 0 R 6 0 R] /Count 3 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>",
                   "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest [5 0 R /XYZ 72 720 null] >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>"}));
    DocumentPtr document = OpenPdf(path);
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_Annot* link = page->GetAnnotList()->GetAnnot(0);
    PDSDK_Destination dest{};
    ASSERT_EQ(link->GetDestination(&dest), 1);
    // /Dest names object 5, the second entry of /Kids, hence index 1. The null zoom is reported as
    // 0.
    EXPECT_EQ(dest.pageIndex, 1);
    EXPECT_EQ(dest.fitType, kFitXYZ);
    EXPECT_FLOAT_EQ(dest.coordinate1, 72);
    EXPECT_FLOAT_EQ(dest.coordinate2, 720);
    EXPECT_FLOAT_EQ(dest.coordinate3, 0);

    link->SetDestination(PDSDK_Destination{2, kFitH, 500, 0, 0, 0});
    EXPECT_FALSE(da::Has(link->GetDict(), "Dest"));
    PDSDK_Destination read{};
    ASSERT_EQ(link->GetDestination(&read), 1);
    EXPECT_EQ(read.pageIndex, 2);
    EXPECT_EQ(read.fitType, kFitH);
    EXPECT_FLOAT_EQ(read.coordinate1, 500);

    // Reading the saved copy with qpdf checks what is really in the file, independently of the
    // engine's own getters.
    auto pdf = ReadWithQpdf(SaveCopy(document.get(), "dest-saved.pdf"));
    std::vector<QPDFObjectHandle> pages = pdf->getAllPages();
    QPDFObjectHandle action = pages.at(0).getKey("/Annots").getArrayItem(0).getKey("/A");
    EXPECT_TRUE(action.isIndirect());
    EXPECT_EQ(action.getKey("/S").getName(), "/GoTo");
    QPDFObjectHandle target = action.getKey("/D").getArrayItem(0);
    // Only a reference has an object number to compare. Page index 2 counts from zero, so the
    // target must be the third page.
    ASSERT_TRUE(target.isIndirect());
    EXPECT_EQ(target.getObjectID(), pages.at(2).getObjectID());
    EXPECT_EQ(action.getKey("/D").getArrayItem(1).getName(), "/FitH");
}

TEST(LinkTargets, NamedDestinationsThroughTheNameTree) {
    // The extra objects are numbered 5, 6 and 7: a root with two leaves. /Limits gives the first
    // and last name a leaf may hold, and chapter1 sorts between c and d, so the lookup has to go
    // to the second leaf.
    OneAnnot link("<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest (chapter1) >>",
                  {"<< /Kids [6 0 R 7 0 R] >>", "<< /Limits [(a) (b)] /Names [(a) [3 0 R /Fit]] >>",
                   "<< /Limits [(c) (d)] /Names [(chapter1) [3 0 R /FitV 40]] >>"});
    // The hand-made catalog has no /Names: give it the tree of objects 5 to 7.
    pdf_document* doc = pdf_get_bound_document(pdsdk::Ctx(), link.annot->GetDict());
    // Filled inside the lambda below. MuPDF reports errors by a long jump, so the calls that may
    // raise one run within TryMu.
    pdf_obj* root = nullptr;
    pdsdk::TryMu(pdsdk::Ctx(),
                 [&] { root = pdf_dict_get(pdsdk::Ctx(), pdf_trailer(pdsdk::Ctx(), doc), PDF_NAME(Root)); });
    pdf_obj* names = da::EnsureDict(root, "Names");
    // The _drop form takes over the new reference, so nothing has to be released here.
    pdsdk::TryMu(pdsdk::Ctx(),
                 [&] { pdf_dict_puts_drop(pdsdk::Ctx(), names, "Dests", pdf_new_indirect(pdsdk::Ctx(), doc, 5, 0)); });
    PDSDK_Destination dest{};
    ASSERT_EQ(link.annot->GetDestination(&dest), 1);
    // Object 3 is the only page, hence index 0. The two names use different fit types, so the type
    // read back shows which leaf was reached.
    EXPECT_EQ(dest.pageIndex, 0);
    EXPECT_EQ(dest.fitType, kFitV);
    EXPECT_FLOAT_EQ(dest.coordinate1, 40);
    // A name that is not in the tree is refused with 0; a known one, found this time in the first
    // leaf, is accepted.
    EXPECT_EQ(link.annot->SetNamedDestination(u"nowhere"), 0);
    EXPECT_EQ(link.annot->SetNamedDestination(u"a"), 1);
    PDSDK_Destination named{};
    ASSERT_EQ(link.annot->GetDestination(&named), 1);
    EXPECT_EQ(named.fitType, kFitFit);
}

TEST(LinkTargets, WebAddressesFilesAndHighlighting) {
    NewAnnot link(kAnnotLink);
    link.annot->SetURI("https://example.org/a");
    EXPECT_STREQ(link.annot->GetURI(), "https://example.org/a");
    EXPECT_EQ(link.annot->GetSubKind(), kSubKindLinkToWeb);
    PDSDK_Destination dest{};
    // A web link has an action but no page to go to, so the destination query reports 0.
    EXPECT_EQ(link.annot->GetDestination(&dest), 0);

    // The launch action takes the place of the web one: afterwards GetURI returns an empty string,
    // not the old address and not null.
    link.annot->SetLaunchFile(u"C:\\docs\\report.pdf");
    EXPECT_EQ(std::u16string(link.annot->GetLaunchFile()), u"C:\\docs\\report.pdf");
    pdf_obj* action = da::Get(link.annot->GetDict(), "A");
    EXPECT_TRUE(da::NameIs(da::Get(action, "S"), "Launch"));
    EXPECT_EQ(da::Get(action, "NewWindow"), PDF_TRUE);
    EXPECT_TRUE(da::NameIs(da::Get(da::Get(action, "F"), "Type"), "Filespec"));
    EXPECT_TRUE(da::Has(da::Get(action, "F"), "UF"));
    EXPECT_STREQ(link.annot->GetURI(), "");

    // These actions also carry a file, and a /D that looks like a destination, but they are
    // neither Launch nor GoTo. The getters go by /S, so the file is not offered for launching and
    // /D is not taken for a page of this document.
    for (const char* kind : {"GoToR", "SubmitForm", "ImportData"}) {
        OneAnnot other(std::string("<< /Type /Annot /Subtype /Link /Rect [0 0 5 5] /A << /S /") + kind +
                       " /F << /Type /Filespec /F (run.sh) /UF (run.sh) >> /D [0 /Fit] >> >>");
        EXPECT_EQ(std::u16string(other.annot->GetLaunchFile()), u"") << kind;
        EXPECT_EQ(other.annot->GetDestination(&dest), 0) << kind;
    }

    // Mode 3 is written as /P; the call with 4 that follows leaves the entry at /P.
    link.annot->SetHighlightMode(3);
    EXPECT_TRUE(da::NameIs(da::Get(link.annot->GetDict(), "H"), "P"));
    link.annot->SetHighlightMode(4);
    EXPECT_TRUE(da::NameIs(da::Get(link.annot->GetDict(), "H"), "P"));
}

// Marks, carets, notes and links made on a page survive a save: qpdf finds the file sound,
// the values read back are the ones written, and Poppler draws them as the engine does.
TEST(MarkupRoundTrip, EveryKindSurvivesSaveAndRendersAlike) {
    struct Kind {
        const char* name;
        int type;
        // Text marks and the link take a quadrilateral, the caret the two ends of its insertion
        // line, and the note two opposite corners.
        std::vector<FloatPoint> points;
    } kinds[] = {
        {"highlight", kAnnotHighlight, Quad(40, 200, 250, 230)},
        {"underline", kAnnotUnderline, Quad(40, 150, 250, 170)},
        {"squiggly", kAnnotSquiggly, Quad(40, 100, 250, 120)},
        {"strikeout", kAnnotStrikeOut, Quad(40, 50, 250, 70)},
        {"caret", kAnnotCaret, {{150, 280}, {150, 260}}},
        {"note", kAnnotText, {{200, 200}, {224, 224}}},
        {"link", kAnnotLink, Quad(30, 30, 120, 60)},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        NewAnnot made(kind.type);
        ASSERT_NE(made.annot, nullptr);
        made.annot->SetColor(0x2040C0);
        made.annot->SetContents(u"said", false);
        // A link draws nothing but its border, so it is given one 2 wide to have something to
        // compare. Like the colour, it is set before SetPoints builds the appearance.
        if (kind.type == kAnnotLink) {
            made.annot->SetBorderStyle(kBorderSolid);
            made.annot->SetBorderWidth(2);
        }
        ASSERT_EQ(SetPoints(made.annot, kind.points), 1);
        const std::string appearance = AppearanceText(made.annot);
        // Without this, an empty appearance would equal an empty one after reopening, and the
        // comparison below would prove nothing.
        ASSERT_FALSE(appearance.empty());
        const auto saved = SaveCopy(made.document.get(), std::string(kind.name) + ".pdf");
        EXPECT_EQ(save_test::QpdfCheck(saved), 0);

        DocumentPtr reopened = OpenPdf(saved);
        Owned<IPDF_Page> page(reopened->LoadPage(0));
        ASSERT_EQ(page->GetAnnotList()->GetCount(), 1);
        IPDF_Annot* read = page->GetAnnotList()->GetAnnot(0);
        EXPECT_EQ(read->GetType(), kind.type);
        int color = 0;
        EXPECT_EQ(read->GetColor(&color), 1);
        EXPECT_EQ(color, 0x2040C0);
        EXPECT_EQ(std::u16string(read->GetContents()), u"said");
        // The condition covers both kinds: carets and notes report two points, the others the four
        // of their quadrilateral.
        EXPECT_EQ(read->GetPointCount(), kind.type == kAnnotCaret || kind.type == kAnnotText ? 2 : 4);
        EXPECT_EQ(AppearanceText(read), appearance);

        const render_test::RgbImage engine = RenderWithEngine(page.get(), 96);
        const render_test::RgbImage poppler = RenderWithPoppler(saved, 96);
        // The comparison is pixel against pixel, so it makes sense only for images of the same
        // size.
        ASSERT_EQ(poppler.width, engine.width);
        const render_test::Difference d = render_test::Compare(engine, poppler);
        EXPECT_LT(d.meanAbsolute, 1.0);
        EXPECT_LT(d.strongFraction, 0.005);
        // An all-white image of the same size. The engine's page must differ from it, or two
        // renderers that both drew nothing would count as agreeing. The threshold is low because a
        // thin line covers few pixels.
        const render_test::Difference blank = render_test::Compare(
            engine, render_test::RgbImage{engine.width, engine.height, std::vector<uint8_t>(engine.rgb.size(), 255)});
        EXPECT_GT(blank.strongFraction, 0.0005);
    }
}

// A highlight made from the engine's own text boxes of two words covers those words where
// Poppler's pdftotext finds them.
TEST(MarkupRoundTrip, HighlightQuadsCoverTheWordsPopplerFinds) {
    PELCARO_REQUIRE_CORPUS();
    const auto source = pelcaro_test::CorpusDir() / "001-trivial/minimal-document.pdf";
    DocumentPtr document = OpenPdf(source);
    ASSERT_TRUE(document);
    Owned<IPDF_Page> page(document->LoadPage(0));
    Owned<IPDF_PageText> text(page->CreatePageText());
    ASSERT_TRUE(text);
    // The text has to be loaded before the search, and FindNext has to succeed before there are
    // match rectangles to count.
    text->Load();
    ASSERT_EQ(text->FindStart(u"ipsum dolor", 0, 0), 1);
    ASSERT_EQ(text->FindNext(), 1);
    const int rects = text->CountMatchRects();
    ASSERT_GT(rects, 0);
    std::vector<FloatPoint> points;
    for (int i = 0; i < rects; ++i) {
        PageRect r{};
        text->GetMatchRect(i, &r);
        // Quad expects left before right and bottom before top, so the edges are sorted first,
        // whichever way round the rectangle gives them.
        const std::vector<FloatPoint> q = Quad(std::min(r.left, r.right), std::min(r.bottom, r.top),
                                               std::max(r.left, r.right), std::max(r.bottom, r.top));
        // Each rectangle adds four points, so a match spread over several boxes becomes one
        // highlight with several quadrilaterals.
        points.insert(points.end(), q.begin(), q.end());
    }
    IPDF_Annot* highlight = page->GetAnnotList()->CreateAnnot(kAnnotHighlight);
    ASSERT_EQ(SetPoints(highlight, points), 1);
    const auto saved = SaveCopy(document.get(), "marked.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);

    std::string xhtml;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-bbox", saved.string(), "-"}, &xhtml), 0);
    DocumentPtr reopened = OpenPdf(saved);
    Owned<IPDF_Page> again(reopened->LoadPage(0));
    IPDF_Annot* read = again->GetAnnotList()->GetAnnot(0);
    const float height = again->GetHeight();
    // Groups 1 to 4 are xMin, yMin, xMax and yMax, and group 5 is the word. The word must run
    // right up to the closing tag, so one with a comma attached does not match.
    const std::regex word(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(\w+)<)re");
    int covered = 0;
    for (auto it = std::sregex_iterator(xhtml.begin(), xhtml.end(), word); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[5];
        if (name != "ipsum" && name != "dolor")
            continue;
        // Each side is pulled in by half a point, so small differences between the two programs'
        // boxes, or a corner on an edge that does not count, cannot fail the test.
        const float x0 = std::stof((*it)[1]) + 0.5f, x1 = std::stof((*it)[3]) - 0.5f;
        // pdftotext measures y from the top of the page and the engine from the bottom, so yMax
        // gives the lower edge. On a page 800 high, a yMax of 100 gives y0 = 800 - 100 + 0.5 =
        // 700.5.
        const float y0 = height - std::stof((*it)[4]) + 0.5f, y1 = height - std::stof((*it)[2]) - 0.5f;
        for (FloatPoint corner : {FloatPoint{x0, y0}, FloatPoint{x1, y0}, FloatPoint{x0, y1}, FloatPoint{x1, y1}})
            EXPECT_EQ(read->HitTest(corner.x, corner.y), 1) << name << " " << corner.x << "," << corner.y;
        ++covered;
        // Only the first match was highlighted, so a later occurrence of either word would not be
        // covered.
        if (covered == 2)
            break;
    }
    // Fails when the words were not found at all, in which case the loop would have checked
    // nothing.
    EXPECT_EQ(covered, 2);
}

}  // namespace

namespace {

// Annotations another program wrote, without appearances, get the engine's: the saved
// file is sound and Poppler draws them as the engine does.
TEST(MarkupRoundTrip, ForeignAnnotationsGetTheEnginesAppearances) {
    PELCARO_REQUIRE_CORPUS();
    DocumentPtr document = OpenPdf(pelcaro_test::CorpusDir() / "024-annotations/annotated_pdf.pdf");
    ASSERT_TRUE(document);
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_AnnotList* list = page->GetAnnotList();
    int rebuilt = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        IPDF_Annot* annot = list->GetAnnot(i);
        annot->GenerateAppearance();
        // Adds 1 for each annotation that ends up with a non-empty appearance; one that builds
        // none is passed over instead of failing the test.
        rebuilt += !AppearanceText(annot).empty();
    }
    EXPECT_GE(rebuilt, 2);
    const auto saved = SaveCopy(document.get(), "corpus-rebuilt.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    DocumentPtr reopened = OpenPdf(saved);
    // The engine draws the reopened copy, not the document in memory, so both renderers work from
    // the same saved bytes.
    Owned<IPDF_Page> again(reopened->LoadPage(0));
    // At 72 dots per inch one pixel is one point.
    const render_test::RgbImage engine = RenderWithEngine(again.get(), 72);
    const render_test::RgbImage poppler = RenderWithPoppler(saved, 72);
    ASSERT_EQ(poppler.width, engine.width);
    const render_test::Difference d = render_test::Compare(engine, poppler);
    // The limits are looser than those for a single mark on an otherwise blank page, as this is a
    // whole page from another program.
    EXPECT_LT(d.meanAbsolute, 1.5);
    EXPECT_LT(d.strongFraction, 0.01);
}

}  // namespace
