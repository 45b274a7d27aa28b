// The content writer's operator grammar on object lists built by hand.
#include <gtest/gtest.h>

#include <sstream>

#include "pdf-extensions/content_writer.h"
#include "core/objects/shading_object.h"
#include "writer_fixture.h"

using namespace writer_test;

namespace {

const PaintColor kBlack = PaintColor::Gray(0);

// The operators of interest in the order they appear, separated by spaces.
std::string Skeleton(const std::string& content) {
    // Tokens are split at white space, so a test's text must not contain one of these names as a
    // word of its own, or it would be counted as an operator.
    static const char* const kKept[] = {"q", "Q",  "BT", "ET", "W",   "W*",  "re", "f",
                                        "S", "Tj", "TJ", "Do", "BMC", "BDC", "EMC"};
    std::istringstream in(content);
    std::string token, skeleton;
    while (in >> token) {
        // "(Hello) Tj" and "TD(Hello)" keep the operator as its own token.
        for (const char* kept : kKept)
            if (token == kept)
                skeleton += (skeleton.empty() ? "" : " ") + token;
    }
    return skeleton;
}

// One "/Artifact BMC" sequence.
SharedContentMark ArtifactMarks() {
    ContentMarkData marks;
    auto item = std::make_shared<ContentMarkItem>();
    item->tag = "Artifact";
    marks.items.push_back(item);
    return SharedContentMark::Make(std::move(marks));
}

}  // namespace

// The text differs from the path in its fill colour alone, so the stroke colour is not written
// again. Its place goes into TD, while Tm stays the identity.
TEST(ContentWriter, WorkedExample) {
    WriterPage page;
    const SharedColorState pathColors = Colors(PaintColor::Rgb(1, 0, 0), kBlack);
    page.AddRect(10, 10, 100, 50, pathColors);
    ColorStateData textColors = *pathColors;
    textColors.SetFillColor(kBlack);
    page.AddText("Hello", 72, 700, 12, SharedColorState::Make(textColors));

    EXPECT_EQ(page.Written(),
              "/DeviceRGB cs 1 0 0 scn /DeviceGray CS 0 SCN 10 10 100 50 re\n"
              "f \n"
              "q\n"
              "BT\n"
              "/DeviceGray cs 0 scn /RWF1 12 Tf 1 0 0 1 0 0 Tm 72 700 TD(Hello) Tj\n"
              "ET\n"
              "Q\n");
}

// The rectangle ends the block, since no path may be painted between BT and ET; the third text
// opens a new one.
TEST(ContentWriter, TextRunsShareOneBlockUntilAnotherObject) {
    WriterPage page;
    const SharedColorState colors = Colors(kBlack, kBlack);
    page.AddText("One", 10, 700, 12, colors);
    page.AddText("Two", 10, 686, 12, colors);
    page.AddRect(10, 10, 5, 5, colors);
    page.AddText("Three", 10, 672, 12, colors);
    EXPECT_EQ(Skeleton(page.Written()), "q BT Tj Tj ET Q re f q BT Tj ET Q");
}

// A clip can only be undone by Q, so it gets a q of its own. The two rectangles under a share one
// level, b closes it and opens another, the rectangle without a clip is drawn outside, and the
// second b must set its clip anew.
TEST(ContentWriter, ClipsLiveInTheirOwnLevelsAndAreClosedAtTheEnd) {
    WriterPage page;
    const SharedColorState colors = Colors(kBlack, kBlack);
    auto clipTo = [](float x) {
        ClipPathData data;
        data.paths.push_back({});
        data.paths.back().path.AppendRect(x, 0, 50, 50);
        return SharedClipPath::Make(std::move(data));
    };
    const SharedClipPath a = clipTo(0), b = clipTo(100);
    for (const SharedClipPath* clip : {&a, &a, &b, static_cast<const SharedClipPath*>(nullptr), &b})
        page.AddRect(10, 10, 5, 5, colors).States().clipPath = clip ? *clip : SharedClipPath();
    EXPECT_EQ(Skeleton(page.Written()), "q re W re f re f Q q re W re f Q re f q re W re f Q");
}

// The form's matrix maps x to 2x + 10 and y to 2y + 20. The inverse written first, 0.5x - 5 and
// 0.5y - 10, cancels it.
TEST(ContentWriter, FormContentUndoesTheFormMatrix) {
    WriterPage page;
    pdf_obj* stream = page.Pdf().AddStream("0 0 m");
    pdf_obj* dict = pdf_resolve_indirect(page.Pdf().Ctx(), stream);
    pdf_dict_put(page.Pdf().Ctx(), dict, PDF_NAME(Matrix), page.Pdf().Parse("[2 0 0 2 10 20]"));
    pdf_dict_put(page.Pdf().Ctx(), dict, PDF_NAME(BBox), page.Pdf().Parse("[0 0 10 10]"));
    FormContentObjects form(&page.Fonts(), stream, nullptr);
    ContentWriter writer(&form);
    ASSERT_TRUE(writer.WritePage());
    EXPECT_EQ(page.Pdf().StreamText(stream), "0.5 0 0 0.5 -5 -10 cm q\r Q ");
}

// The cm doubles x, so the text's 72 is written as 36. Mode 6 fills, strokes and adds to the clip;
// it is written as mode 2, fill and stroke without the clip.
TEST(ContentWriter, TextCtmIsWrittenBeforeTheTextObject) {
    WriterPage page;
    PageTextObject& text = page.AddText("Wide", 72, 700, 12, Colors(kBlack, kBlack));
    TextStateData& state = text.MutableTextState();
    state.ctm = Matrix2x2{2, 0, 0, 1};
    state.matrix = Matrix2x2{2, 0, 0, 1};
    state.renderMode = 6;
    text.CalcBoundingBox();
    const std::string out = page.Written();
    EXPECT_NE(out.find("q\n2 0 0 1 0 0 cm\nBT\n"), std::string::npos) << out;
    EXPECT_NE(out.find("2 Tr 36 700 TD(Wide) Tj"), std::string::npos) << out;
}

// The last rectangle has the same marks as the first, yet needs a BMC of its own because the
// sequence was closed in between.
TEST(ContentWriter, MarkedSequencesCloseBeforeUnmarkedObjects) {
    WriterPage page;
    const SharedColorState colors = Colors(kBlack, kBlack);
    const SharedContentMark marks = ArtifactMarks();
    page.AddRect(0, 0, 5, 5, colors).Marks() = marks;
    page.AddRect(10, 0, 5, 5, colors);
    page.AddRect(20, 0, 5, 5, colors).Marks() = marks;
    EXPECT_EQ(Skeleton(page.Written()), "BMC re f EMC re f BMC re f EMC");
}

// BMC and EMC have to nest properly with BT and ET but not with q and Q. So a change of marks ends
// the text block, and the last sequence runs from "Four" across Q to the rectangle.
TEST(ContentWriter, MarkedSequencesStayOutsideTextObjects) {
    WriterPage page;
    const SharedColorState colors = Colors(kBlack, kBlack);
    const SharedContentMark marked = ArtifactMarks();
    page.AddText("One", 10, 700, 12, colors).Marks() = marked;
    page.AddText("Two", 10, 686, 12, colors).Marks() = marked;
    page.AddText("Three", 10, 672, 12, colors);
    page.AddText("Four", 10, 658, 12, colors).Marks() = marked;
    page.AddRect(10, 10, 5, 5, colors).Marks() = marked;
    EXPECT_EQ(Skeleton(page.Written()), "q BMC BT Tj Tj ET EMC Q q BT Tj ET Q q BMC BT Tj ET Q re f EMC");
}

// The colour set by SetFillColor and fillRGB now disagree, and the packed value wins. Red sits in
// its low byte, so 0x0000FF becomes 1 0 0.
TEST(ContentWriter, ChangedPackedColourIsWhatIsWritten) {
    WriterPage page;
    ColorStateData colors;
    colors.SetFillColor(kBlack);
    colors.fillRGB = 0x0000FF;  // a setter turned the fill red
    page.AddRect(0, 0, 5, 5, SharedColorState::Make(colors));
    EXPECT_EQ(page.Written().rfind("/DeviceRGB cs 1 0 0 scn ", 0), 0u);
}

// A soft mask is fixed in the coordinates in force at its gs. The scale by 2 is therefore set
// before gs and undone by 0.5 right after, so the rectangle itself is not scaled.
TEST(ContentWriter, SoftMaskIsSetInTheCoordinatesOfItsGs) {
    WriterPage page;
    GeneralStateData state;
    state.softMask = pdsdk::PdfRef::Keep(page.Pdf().Parse("<< /S /Luminosity >>"));
    state.softMaskMatrix = fz_scale(2, 2);
    PagePathObject& rect = page.AddRect(0, 0, 5, 5, Colors(kBlack, kBlack));
    rect.States().generalState = SharedGeneralState::Make(state);
    EXPECT_EQ(page.Written().rfind(" 2 0 0 2 0 0 cm /RWE1 gs  0.5 0 0 0.5 0 0 cm ", 0), 0u);
}

// With no objects the old content must still be replaced; keeping it would bring back what was
// deleted.
TEST(ContentWriter, EmptyListEmptiesThePage) {
    WriterPage page;
    pdf_dict_put(page.Pdf().Ctx(), page.PageDict(), PDF_NAME(Contents), page.Pdf().AddStream("0 0 10 10 re f"));
    ContentWriter writer(&page.Page());
    ASSERT_TRUE(writer.WritePage());
    EXPECT_EQ(page.StoredContent(), "");
}

// The rectangle could be written, but the shading after it cannot be named as a resource. The
// write fails as a whole and the old content stays, rather than a page cut short.
TEST(ContentWriter, UnregistrableResourceStoresNothing) {
    WriterPage page;
    pdf_dict_put(page.Pdf().Ctx(), page.PageDict(), PDF_NAME(Contents), page.Pdf().AddStream("0 0 10 10 re f"));
    page.AddRect(0, 0, 5, 5, Colors(kBlack, kBlack));
    page.Page().Append(std::make_unique<PageShadingObject>());  // names no shading
    ContentWriter writer(&page.Page());
    EXPECT_FALSE(writer.WritePage());
    EXPECT_EQ(page.StoredContent(), "0 0 10 10 re f");
}
