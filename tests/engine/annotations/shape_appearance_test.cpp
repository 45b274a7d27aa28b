// The appearance streams the engine writes for lines and shapes: their operators and
// numbers, the rectangle they store, and their measurement labels; written the same under a
// locale with a decimal comma.
#include <gtest/gtest.h>

#include <optional>

#include "support/decimal_comma_locale.h"

#include <clocale>

#include "annot_fixture.h"
#include "annotations/appearance_store.h"
#include "annotations/dict_access.h"
#include "support/raw_pdf.h"
#include "implementation/page.h"

namespace {

using namespace annot_test;
namespace da = pdsdk::annot;

struct Built {
    DocumentPtr document;
    Owned<IPDF_Page> page;
    IPDF_Annot* annot = nullptr;

    std::string Content() const { return AppearanceText(annot); }
    std::vector<double> Rect() const { return da::Numbers(da::Get(annot->GetDict(), "Rect")); }
};

// The annotation of body on a page, with its appearance built.
Built Build(const std::string& body) {
    Built b;
    b.document = OpenPdf(PageWithAnnots({body}));
    b.page.reset(b.document->LoadPage(0));
    b.annot = b.page->GetAnnotList()->GetAnnot(0);
    b.annot->GenerateAppearance();
    return b;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST(ShapeAppearance, SquareIsDrawnInsideItsRectangle) {
    const Built b = Build("<< /Type /Annot /Subtype /Square /Rect [100 100 200 150] /BS << /W 2 >> /C [1 0 0] >>");
    EXPECT_EQ(b.Content(),
              "1.000000 0.000000 0.000000 RG 2 w 0 J 0 j\n"
              "100.872726 100.872726 98.254547 48.254547 re S\n");
    EXPECT_EQ(b.Rect(), (std::vector<double>{100, 100, 200, 150}));
    pdf_obj* normal = da::Get(da::Get(b.annot->GetDict(), "AP"), "N");
    EXPECT_EQ(da::Numbers(da::Get(normal, "BBox")), (std::vector<double>{100, 100, 200, 150}));
    EXPECT_EQ(da::Numbers(da::Get(normal, "Matrix")), (std::vector<double>{1, 0, 0, 1, -100, -100}));
}

// A square or circle with /RD is drawn inside /Rect less /RD and keeps its /Rect, so that
// building it again gives the same appearance.
TEST(ShapeAppearance, RectangleWithDifferencesIsStableAcrossRebuilds) {
    for (const char* subtype : {"Square", "Circle"}) {
        const Built b = Build(std::string("<< /Type /Annot /Subtype /") + subtype +
                              " /Rect [100 100 200 150] /RD [5 5 5 5] /C [0 0 1] >>");
        const std::string first = b.Content();
        b.annot->GenerateAppearance();
        EXPECT_EQ(b.Content(), first) << subtype;
        EXPECT_EQ(b.Rect(), (std::vector<double>{100, 100, 200, 150})) << subtype;
    }
    const Built square = Build("<< /Type /Annot /Subtype /Square /Rect [100 100 200 150] /RD [5 5 5 5] >>");
    EXPECT_TRUE(Holds(square.Content(), "105.436363 105.436363 89.127266 39.127266 re S")) << square.Content();
}

TEST(ShapeAppearance, DashArrays) {
    struct Case {
        const char* border;
        const char* op;
    } cases[] = {
        {"/BS << /S /D /D [5] >>", "[5 5]0 d\n"},
        {"/BS << /S /D /D [] >>", "[0 0]0 d\n"},
        {"/BS << /S /D /D [1 2 3] >>", "[1 2 3 3]0 d\n"},
        {"/BS << /S /D /D [2.9 1.2] >>", "[2 1]0 d\n"},
        {"/BS << /S /D >>", "[3 3]0 d\n"},
        {"/Border [0 0 1 [4 2]]", "[4 2]0 d\n"},
    };
    for (const Case& c : cases) {
        const Built b = Build(std::string("<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] ") + c.border + " >>");
        EXPECT_TRUE(Holds(b.Content(), std::string("0 J 0 j\n") + c.op)) << c.border << "\n" << b.Content();
    }
}

TEST(ShapeAppearance, CircleClosesAndFillsWithAnInteriorColour) {
    const Built filled = Build("<< /Type /Annot /Subtype /Circle /Rect [0 0 80 40] /IC [0 1 0] >>");
    EXPECT_TRUE(Holds(filled.Content(), "0.000000 1.000000 0.000000 rg "));
    EXPECT_EQ(filled.Content().substr(filled.Content().size() - 4), "h\nB\n");
    const Built open = Build("<< /Type /Annot /Subtype /Circle /Rect [0 0 80 40] >>");
    EXPECT_EQ(open.Content().substr(open.Content().size() - 4), "h\nS\n");
}

TEST(ShapeAppearance, PolygonRectangleIsItsGrownVertexBox) {
    const Built b = Build("<< /Type /Annot /Subtype /Polygon /Rect [0 0 1 1] /Vertices [100 100 200 100 150 104] >>");
    const std::vector<double> rect = b.Rect();
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_NEAR(rect[0], 100 - 72.0 / 110, 1e-4);
    EXPECT_NEAR(rect[2], 200 + 72.0 / 110, 1e-4);
    EXPECT_NEAR(rect[3] - rect[1], 10.472727, 1e-4);  // at least 16 screen units high
    EXPECT_TRUE(
        Holds(b.Content(), "100.000000 100.000000 m\n200.000000 100.000000 l\n150.000000 104.000000 l\nh\nS\n"));
}

TEST(ShapeAppearance, MeasurementLabels) {
    const Built perimeter = Build(
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /Vertices [100 100 172 100] /IT /PerimeterDimension"
        " /LE [/None /Circle] >>");
    EXPECT_TRUE(Holds(perimeter.Content(), "Td (2.54 cm) Tj ET Q\n")) << perimeter.Content();
    EXPECT_EQ(perimeter.annot->GetStartLineEnding(), kEndingNone);  // /LE stays; the arrows are drawn
    EXPECT_EQ(Count(perimeter.Content(), "m\n"), 3);                // the line and two open arrows
    pdf_obj* font =
        da::Get(da::Get(da::Get(da::Get(da::Get(perimeter.annot->GetDict(), "AP"), "N"), "Resources"), "Font"), "F1");
    EXPECT_TRUE(da::NameIs(da::Get(font, "BaseFont"), "Helvetica"));

    const Built area = Build(
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 1 1] /Vertices [0 0 72 0 72 72 0 72]"
        " /IT /AreaDimension >>");
    EXPECT_TRUE(Holds(area.Content(), "(6.45 cm\xB2) Tj")) << area.Content();
}

// A distance line: the default leader puts the drawn line 36 below /L, open arrows at both
// ends and the distance in the gap left in the middle.
TEST(ShapeAppearance, DistanceLine) {
    const Built b = Build(
        "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [100 100 172 100] /IT /RulerDimension"
        " /C [0 0 1] >>");
    float length = 0, extension = 0;
    b.annot->GetLeaderLine(&length, &extension);
    EXPECT_EQ(length, -36);
    EXPECT_EQ(extension, 5);
    const std::string content = b.Content();
    EXPECT_TRUE(Holds(content,
                      "100.000000 100.000000 m\n100.000000 59.000000 l\n172.000000 100.000000 m\n"
                      "172.000000 59.000000 l\n"))
        << content;
    EXPECT_TRUE(Holds(content, "100.000000 64.000000 m\n")) << content;
    EXPECT_TRUE(Holds(content, "(2.54 cm) Tj")) << content;
    EXPECT_EQ(Count(content, "S\n"), 4);  // two halves and two arrows
}

TEST(ShapeAppearance, OpacityGoesThroughAGraphicsState) {
    const Built b = Build("<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] /CA 0.5 >>");
    EXPECT_TRUE(Holds(b.Content(), "/VktPDF gs ")) << b.Content();
    pdf_obj* state =
        da::Get(da::Get(da::Get(da::Get(da::Get(b.annot->GetDict(), "AP"), "N"), "Resources"), "ExtGState"), "VktPDF");
    EXPECT_FLOAT_EQ(da::Number(da::Get(state, "CA")), 0.5f);
    EXPECT_FLOAT_EQ(da::Number(da::Get(state, "ca")), 0.5f);
}

// Hit tests follow what is drawn: a distance line answers on its leader lines, which are
// drawn, and not beyond the drawn line, where nothing is.
TEST(ShapeAppearance, HitTestsFollowTheDrawing) {
    const Built line =
        Build("<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [100 100 172 100] /IT /RulerDimension >>");
    EXPECT_EQ(line.annot->HitTest(100.5f, 80), 1);  // on the leader line P1-E1
    EXPECT_EQ(line.annot->HitTest(136, 64.5f), 1);  // on the drawn line
    EXPECT_EQ(line.annot->HitTest(136, 59.5f), 0);  // between the leader ends: nothing drawn there
    const Built circle = Build("<< /Type /Annot /Subtype /Circle /Rect [100 100 200 200] >>");
    EXPECT_EQ(circle.annot->HitTest(150, 201.9f), 1);
    EXPECT_EQ(circle.annot->HitTest(150, 205), 0);
    const Built open =
        Build("<< /Type /Annot /Subtype /Polygon /Rect [0 0 300 300] /Vertices [50 50 250 50 150 250] >>");
    EXPECT_EQ(open.annot->HitTest(150, 100), 1);
    const Built filled = Build(
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 300 300] /Vertices [50 50 250 50 150 250]"
        " /IC [1 0 0] >>");
    EXPECT_EQ(filled.annot->HitTest(150, 100), 0);
    EXPECT_EQ(filled.annot->HitTest(150, 50.5f), 1);
}

// The program runs with the user's locale: a German one must not put commas into streams.
TEST(ShapeAppearance, NumbersIgnoreTheLocale) {
    std::optional<pelcaro_test::DecimalCommaLocale> german(std::in_place);
    ASSERT_TRUE(german->Active()) << german->Problem();
    const Built b = Build(
        "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [100.5 100.25 172.75 100]"
        " /IT /RulerDimension /C [0.2 0.4 0.6] /CA 0.5 >>");
    const std::string content = b.Content();
    german.reset();
    EXPECT_EQ(content.find(','), std::string::npos) << content;
    EXPECT_TRUE(Holds(content, "0.200000 0.400000 0.600000 RG")) << content;
}

// Appearances are stored in place: a state joins the others, and writing again reuses the
// stream, so references to it elsewhere stay valid.
TEST(AppearanceStorage, StatesJoinAndStreamsAreReused) {
    DocumentPtr document = OpenPdf(PageWithAnnots(
        {"<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /AP << /N << /Off 6 0 R >> >> >>",
         "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] >>"},
        "states.pdf",
        {pelcaro_test::RawStream("0 g 0 0 10 10 re f\n", "/Type /XObject /Subtype /Form /BBox [0 0 10 10]")}));
    Owned<IPDF_Page> page(document->LoadPage(0));
    pdf_document* doc = dynamic_cast<PageImpl*>(page.get())->Pdf();
    IPDF_AnnotList* list = page->GetAnnotList();
    pdf_obj* widget = list->GetAnnot(0)->GetDict();
    const da::Box box{0, 0, 10, 10};
    ASSERT_NE(da::WriteAppearanceStream(doc, widget, "N", box, fz_identity, "1 g\n", "On"), nullptr);
    pdf_obj* states = da::Get(da::Get(widget, "AP"), "N");
    EXPECT_EQ(da::ObjectNumber(da::Get(states, "Off")), 6);
    EXPECT_GT(da::ObjectNumber(da::Get(states, "On")), 6);

    pdf_obj* square = list->GetAnnot(1)->GetDict();
    pdf_obj* first = da::WriteAppearanceStream(doc, square, "N", box, fz_translate(-1, -2), "0 g\n");
    const int number = da::ObjectNumber(first);
    pdf_obj* second = da::WriteAppearanceStream(doc, square, "N", box, fz_identity, "1 0 0 rg\n");
    EXPECT_EQ(da::ObjectNumber(second), number);
    EXPECT_EQ(AppearanceText(list->GetAnnot(1)), "1 0 0 rg\n");
    EXPECT_EQ(da::Numbers(da::Get(second, "Matrix")), (std::vector<double>{1, 0, 0, 1, 0, 0}));
    EXPECT_TRUE(da::NameIs(da::Get(second, "Subtype"), "Form"));
}

}  // namespace
