// Flattening: appearances drawn into the page where a reader shows them, the annotations
// gone from the page and flattened widgets gone from the form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document-tools/form_placement.h"
#include "engine/document-tools/optimizer/optimizer_fixtures.h"
#include "engine/document-tools/tool_test_support.h"
#include "engine/save/saved_pdf.h"
#include "support/raw_pdf.h"

namespace {

using namespace optimizer_test;
using namespace tools_test;

// Appearances whose drawing shows which way up they are.
const char kMarked[] = "0 0.6 0 rg 0 0 100 50 re f 1 1 0 rg 0 0 30 20 re f";
// The red 20 by 10 corner sits at the form's origin. A square looks the same after any quarter
// turn, so only this corner shows in the rendered page that the form was placed the wrong way
// round.
const char kMarkedSquare[] = "0 0 0.8 rg 0 0 60 60 re f 1 0 0 rg 0 0 20 10 re f";

// The three parts are the annotation's own entries, the entries of its appearance form and the
// form's drawing. Rectangle and box are both 100 by 50, so this one is placed without scaling,
// moved by (20, 20).
TestAnnot Square() {
    return {"/Subtype /Square /Rect [20 20 120 70]", "/BBox [0 0 100 50]", "1 0 0 rg 5 5 90 40 re f"};
}
TestAnnot Link() { return {"/Subtype /Link /Rect [150 20 200 40] /Border [0 0 0] /Dest [3 0 R /Fit]", "", ""}; }
// Flag value 2 is the PDF Hidden flag: a reader does not show this annotation. If it were drawn
// into the page, its blue square would appear in the output and fail the page comparison.
TestAnnot Hidden() {
    return {"/Subtype /Square /Rect [250 250 300 300] /F 2", "/BBox [0 0 50 50]", "0 0 1 rg 0 0 50 50 re f"};
}
// The matrix takes (x, y) to (-y, x), so the 100 by 50 box spans -50 to 0 across and 0 to 100 up.
// That is the size of the rectangle, which leaves a scale of 1 and a shift of (200, 100).
TestAnnot QuarterTurn() {
    return {"/Subtype /Stamp /Rect [150 100 200 200]", "/BBox [0 0 100 50] /Matrix [0 1 -1 0 0 0]", kMarked};
}
// Turned by 45 degrees, the 60-point box spans 84.85 both ways, from -42.43 to 42.43 across.
// Filling the 100-point rectangle needs a scale of about 1.179, so this case joins a turn with an
// enlargement.
TestAnnot EighthTurn() {
    return {"/Subtype /Stamp /Rect [250 40 350 140]", "/BBox [0 0 60 60] /Matrix [0.7071 0.7071 -0.7071 0.7071 0 0]",
            kMarkedSquare};
}
TestAnnot NoteWithPopup() {
    return {"/Subtype /Text /Rect [360 360 380 380] /Contents (Note)", "/BBox [0 0 20 20]",
            "1 0.8 0 rg 0 0 20 20 re f"};
}
// The owner is the 0-based position of the popup's note in the list given to AnnotatedPagePdf, so
// putting an annotation before the note means changing this number too.
TestAnnot Popup(int owner) {
    TestAnnot popup{"/Subtype /Popup /Rect [300 300 390 350] /Open false", "", ""};
    popup.popupFor = owner;
    return popup;
}
// The appearance takes /Helv from its own resources, which name object 4 by number. It therefore
// depends on the order in which AnnotatedPagePdf writes its objects.
TestAnnot TextField() {
    return {"/Subtype /Widget /FT /Tx /T (Name) /V (Ann) /Rect [20 300 160 330]",
            "/BBox [0 0 140 30] /Resources << /Font << /Helv 4 0 R >> >>",
            "0 0 1 RG 1 1 138 28 re S BT /Helv 12 Tf 0 g 4 10 Td (Ann) Tj ET"};
}
// The widget has neither /T nor /FT of its own. With inGroup set, the form lists a parent field
// named Group instead, which lets a test see what happens to a parent once its only widget is
// flattened.
TestAnnot GroupedField() {
    TestAnnot field{"/Subtype /Widget /Rect [20 340 160 370]", "/BBox [0 0 140 30]", "0.9 0.5 0.1 rg 0 0 140 30 re f"};
    field.inGroup = true;
    return field;
}
// With apStates the normal appearance is a set of named states rather than a single form. This is
// the one widget here that flattening is expected to leave on the page.
TestAnnot CheckBox() {
    TestAnnot box{"/Subtype /Widget /FT /Btn /T (Check) /V /On /Rect [200 300 220 320]", "/BBox [0 0 20 20]",
                  "0 g 2 2 16 16 re f"};
    box.apStates = true;
    return box;
}

// The subtypes of a page's annotations, in order.
std::vector<std::string> AnnotTypes(const QpdfObjects& objects) {
    std::vector<std::string> types;
    const Json::Value page = objects.Pages().at(0);
    // A page without /Annots gives a null value, over which the loop runs zero times, so a fully
    // flattened page answers with an empty list.
    for (const Json::Value& ref : page["/Annots"])
        types.push_back(objects.Resolve(ref)["/Subtype"].asString());
    return types;
}

// Reads only the top level of the form's /Fields and does not go down into children, so a grouped
// widget shows up under its parent's name. Text strings come back with the "u:" prefix of qpdf's
// JSON.
std::vector<std::string> FieldNames(const QpdfObjects& objects) {
    std::vector<std::string> names;
    const Json::Value form = objects.Catalog("/AcroForm");
    for (const Json::Value& ref : form["/Fields"])
        names.push_back(objects.Resolve(ref)["/T"].asString());
    return names;
}

// Starting from NoMeasures keeps the other passes out, so whatever differs in the output comes
// from flattening.
PdfOptimizeOptions Flatten(bool widgets, bool annotations) {
    PdfOptimizeOptions options = NoMeasures();
    options.flattenWidgets = widgets ? 1 : 0;
    options.flattenAnnotations = annotations ? 1 : 0;
    return options;
}

// The expected values are scale x, scale y, shift x and shift y, applied after the form's matrix.
// For the half turn the box lands on -100 to 0 by -50 to 0; the scale is 1, and the shift is 10 +
// 100 = 110 and 10 + 50 = 60.
TEST(FormPlacement, TheTransformedBoxIsMappedOntoTheRectangle) {
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* name;
        fz_rect rect;
        fz_rect box;
        fz_matrix matrix;
        doctools::FormPlacement expected;
    };
    const std::vector<Case> cases{
        {"upright", {200, 300, 400, 400}, {0, 0, 100, 50}, fz_identity, {2, 2, 200, 300}},
        {"quarter turn", {0, 0, 50, 100}, {0, 0, 100, 50}, {0, 1, -1, 0, 0, 0}, {1, 1, 50, 0}},
        {"half turn", {10, 10, 110, 60}, {0, 0, 100, 50}, {-1, 0, 0, -1, 0, 0}, {1, 1, 110, 60}},
        // The box turned by 45 degrees spans 141.42 both ways; at that size it is placed 1:1.
        {"eighth turn", {0, 0, 141.4214f, 141.4214f}, {0, 0, 100, 100}, {r, r, -r, r, 0, 0}, {1, 1, 70.7107f, 0}},
        {"box moved by the matrix", {0, 0, 100, 50}, {0, 0, 100, 50}, {1, 0, 0, 1, 30, 40}, {1, 1, -30, -40}},
    };
    for (const Case& c : cases) {
        const std::optional<doctools::FormPlacement> placement =
            doctools::ComputeFormPlacement(c.rect, c.box, c.matrix);
        // Has to be an ASSERT, because the lines below read through the optional.
        ASSERT_TRUE(placement) << c.name;
        // The tolerance covers float rounding and the cut-off decimals of the eighth turn, such as
        // 141.4214.
        EXPECT_NEAR(placement->sx, c.expected.sx, 1e-3) << c.name;
        EXPECT_NEAR(placement->sy, c.expected.sy, 1e-3) << c.name;
        EXPECT_NEAR(placement->tx, c.expected.tx, 1e-3) << c.name;
        EXPECT_NEAR(placement->ty, c.expected.ty, 1e-3) << c.name;
    }
    // A box of no width would need a scale of 10 / 0, so there is no placement, and the caller has
    // to handle the empty answer.
    EXPECT_FALSE(doctools::ComputeFormPlacement({0, 0, 10, 10}, {0, 0, 0, 50}, fz_identity));
}

TEST(FlattenPass, AnnotationsAreDrawnWhereTheyWereShown) {
    // The order matters: Popup(5) points at the sixth entry, the note.
    const fs::path in =
        WriteFixture("annots.pdf", AnnotatedPagePdf({Square(), Link(), Hidden(), QuarterTurn(), EighthTurn(),
                                                     NoteWithPopup(), Popup(5), TextField()}));
    const fs::path out = OutputPath("flat.pdf");
    const OptimizeRun run = RunOptimizer(in, Flatten(false, true), true, out);
    EXPECT_EQ(run.code, kOptimizeDone);
    // Flattening counts no saved bytes, and it is the only measure on, so the total stays zero.
    EXPECT_EQ(run.result.totalBytes, 0);
    EXPECT_EQ(save_test::QpdfCheck(out), 0);
    // The link, the hidden square and the widget stay; the note takes its popup along.
    EXPECT_EQ(AnnotTypes(QpdfObjects(out)), (std::vector<std::string>{"/Link", "/Square", "/Widget"}));
    EXPECT_LT(MeanDifference(RenderPage(in, 1, 72), RenderPage(out, 1, 72)), 0.5);
}

TEST(FlattenPass, FlattenedWidgetsLeaveTheForm) {
    const fs::path in =
        WriteFixture("fields.pdf", AnnotatedPagePdf({TextField(), GroupedField(), CheckBox(), Square()}));
    // Checks the starting point first: three top-level fields, the grouped widget seen through its
    // parent. Without this, the shorter list after flattening could pass for the wrong reason.
    ASSERT_EQ(FieldNames(QpdfObjects(in)), (std::vector<std::string>{"u:Name", "u:Check", "u:Group"}));
    const fs::path out = OutputPath("flat.pdf");
    EXPECT_EQ(RunOptimizer(in, Flatten(true, false), true, out).code, kOptimizeDone);
    EXPECT_EQ(save_test::QpdfCheck(out), 0);
    const QpdfObjects objects(out);
    // The check box has only appearance states to choose from: it stays, and so does the square.
    EXPECT_EQ(AnnotTypes(objects), (std::vector<std::string>{"/Widget", "/Square"}));
    // Group has to go along with Name: its only widget was flattened, and a parent left behind
    // would be a field with nothing on the page.
    EXPECT_EQ(FieldNames(objects), (std::vector<std::string>{"u:Check"}));
    EXPECT_LT(MeanDifference(RenderPage(in, 1, 72), RenderPage(out, 1, 72)), 0.5);
}

TEST(FlattenPass, ThePageContentIsBracketedAndStaysCompressed) {
    // The final true asks the fixture for compressed page content, which the check on each /Filter
    // below builds on.
    const fs::path in = WriteFixture("compressed.pdf", AnnotatedPagePdf({Square(), TextField()}, true));
    const fs::path out = OutputPath("flat.pdf");
    RunOptimizer(in, Flatten(true, true), true, out);
    const QpdfObjects objects(out);
    const Json::Value page = objects.Pages().at(0);
    // Accepts both outcomes, the /Annots key removed or an empty array left in its place.
    EXPECT_FALSE(page.isMember("/Annots") && page["/Annots"].size() > 0u);
    // The page's drawing now lies between added streams, so /Contents must be an array. The loop
    // below then covers the added streams as well as the original one.
    ASSERT_TRUE(page["/Contents"].isArray());
    for (const Json::Value& ref : page["/Contents"])
        EXPECT_EQ(objects.Resolve(ref)["/Filter"].asString(), "/FlateDecode");
    // The page's own resources now carry the inherited font beside the new forms.
    EXPECT_TRUE(page["/Resources"]["/Font"].isMember("/F1"));
    // Two annotations are flattened, the square and the text field, so two form names are
    // expected, numbered from 0.
    EXPECT_TRUE(page["/Resources"]["/XObject"].isMember("/Fm0"));
    EXPECT_TRUE(page["/Resources"]["/XObject"].isMember("/Fm1"));
    EXPECT_LT(MeanDifference(RenderPage(in, 1, 72), RenderPage(out, 1, 72)), 0.5);
}

TEST(FlattenPass, AuditChangesNothing) {
    const fs::path in = WriteFixture("annots.pdf", AnnotatedPagePdf({Square(), TextField()}));
    const fs::path out = OutputPath("audited.pdf");
    // The third argument is false, so the passes only measure. The file is still written, and both
    // annotations must be found in it.
    EXPECT_EQ(RunOptimizer(in, Flatten(true, true), false, out).code, kOptimizeDone);
    EXPECT_EQ(AnnotTypes(QpdfObjects(out)), (std::vector<std::string>{"/Square", "/Widget"}));
}

// Two pages with one resources dictionary between them: the flattened appearance is named in
// the first page's resources only.
TEST(FlattenPass, APageSharingItsResourcesGivesNoneOfItsAppearancesAway) {
    // The objects are numbered from 1 in list order, which the references rely on. Both pages name
    // object 5 as resources and object 6 as content, but only the first has an annotation, object
    // 7 with its appearance in object 8.
    const fs::path in = WriteFixture(
        "shared.pdf",
        pelcaro_test::RawPdf({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 5 0 R /Contents 6 0 R /Annots [7 0 R] >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 5 0 R /Contents 6 0 R >>",
            "<< /ProcSet [/PDF] >>",
            pelcaro_test::RawStream("0 0 1 rg 10 10 20 20 re f\n"),
            "<< /Type /Annot /Subtype /Square /Rect [50 50 150 100] /AP << /N 8 0 R >> >>",
            pelcaro_test::RawStream("1 0 0 rg 5 5 90 40 re f", "/Type /XObject /Subtype /Form /BBox [0 0 100 50]"),
        }));
    const fs::path out = OutputPath("flat.pdf");
    EXPECT_EQ(RunOptimizer(in, Flatten(false, true), true, out).code, kOptimizeDone);
    EXPECT_EQ(save_test::QpdfCheck(out), 0);
    const QpdfObjects objects(out);
    const std::vector<Json::Value> pages = objects.Pages();
    ASSERT_EQ(pages.size(), 2u);
    // Resolves twice because the resources, and the /XObject dictionary in them, may each be
    // written directly or as a reference.
    EXPECT_EQ(objects.Resolve(objects.Resolve(pages[0]["/Resources"])["/XObject"]).size(), 1u);
    EXPECT_TRUE(objects.Resolve(pages[1]["/Resources"])["/XObject"].isNull()) << "the second page gained a name";
    // The second page has nothing to flatten, so it must look the same even though it shared its
    // resources with a page that changed.
    EXPECT_LT(MeanDifference(RenderPage(in, 2, 72), RenderPage(out, 2, 72)), 0.5);
}

}  // namespace
