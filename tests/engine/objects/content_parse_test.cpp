// Hand-made pages parsed into the object model: objects, bounds, colours and states.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "hand_made_pdf.h"
#include "core/objects/font.h"
#include "core/objects/form_object.h"
#include "core/objects/image_object.h"
#include "core/objects/path_object.h"
#include "core/objects/shading_object.h"
#include "core/objects/text_object.h"
#include "support/param_names.h"

using namespace objects_test;

namespace {

// Stands for "do not check the fill colour". The packed colours expected here are non-negative, so
// it cannot be mistaken for one of them; black, for example, is 0.
constexpr int kAnyColor = -2;

// What one top-level object of the page must report. The box holds left, bottom, right and top in
// page space with y upwards, after the clip has been applied.
struct Expected {
    PageObject::Type type;
    fz_rect visible;
    // Packed with red in the lowest byte and blue in the highest of three, so pure red is 0x0000FF
    // and pure blue is 0xFF0000.
    int fillRGB = kAnyColor;
};

// The objects are listed in drawing order, and only those of the page itself: a form counts as one
// object whatever it contains.
struct ParseCase {
    const char* name;
    HandMadePage page;
    std::vector<Expected> objects;
    bool needsBackgroundAlpha = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it a failure would dump the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// The strings below are extra objects of a page. The first one a page lists is object 6 and the
// next is object 7, so their order in the list must match the references written in the resources.
const std::string kOcg = "<< /Type /OCG /Name (Layer) >>";
const std::string kExtGState = "<< /ca 0.5 /CA 0.25 /BM /Screen /LW 3 >>";
// Runs from red at x = 0 to blue at x = 100 and is not extended past either end. The clip used
// with it, x from 10 to 90, lies inside that range.
const std::string kAxial =
    "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] "
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>";
// A tint of 0 is white and 1 is red, with linear steps between: 0.5 gives (1, 0.5, 0.5), expected
// as red 0xFF with green and blue 0x80.
const std::string kSpot =
    "[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >>]";
// Refers to the inner form as 7 0 R, so a page that uses it must list kInnerForm right after it.
const std::string kOuterForm = Stream(
    "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 10 10] /Resources << /XObject << /Fm2 7 0 R >> "
    ">>",
    "/Fm2 Do");
const std::string kInnerForm =
    Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Matrix [2 0 0 2 0 0]", "1 0 0 rg 0 0 10 10 re f");

// Carries the parameter only. The plain tests below share the suite name but not this class, so
// GetParam is not available to them.
class ContentParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ContentParse, GivesTheObjectsWithTheirBoundsAndColours) {
    const ParseCase& c = GetParam();
    OpenedPage opened(c.page);
    ASSERT_TRUE(opened.Loaded());
    PageContentObjects& page = opened.Model();
    // Fatal on a mismatch, since the loop uses the page's index to read the expected list.
    ASSERT_EQ(page.CountObjects(), static_cast<int>(c.objects.size()));
    for (int i = 0; i < page.CountObjects(); ++i) {
        SCOPED_TRACE(i);
        const PageObject* object = page.GetObjectByIndex(i);
        const Expected& want = c.objects[i];
        EXPECT_EQ(object->GetType(), want.type);
        const fz_rect got = object->GetVisibleBounds();
        // Half a unit of slack on each side allows for rounding but would still catch a missing
        // clip or matrix in these cases.
        EXPECT_NEAR(got.x0, want.visible.x0, 0.5);
        EXPECT_NEAR(got.y0, want.visible.y0, 0.5);
        EXPECT_NEAR(got.x1, want.visible.x1, 0.5);
        EXPECT_NEAR(got.y1, want.visible.y1, 0.5);
        // The colour record is a pointer that may be null, so it is tested before the fill is
        // read.
        if (want.fillRGB != kAnyColor) {
            ASSERT_NE(object->ColorState(), nullptr);
            EXPECT_EQ(object->ColorState()->fillRGB, want.fillRGB);
        }
    }
    EXPECT_EQ(page.NeedsBackgroundAlpha(), c.needsBackgroundAlpha);
}

// The expected boxes can be worked out by hand. The clip 10 10 50 50 cuts the large rectangle to
// 10..60; after Q the line is drawn with the default width 1, which adds 0.5 around 20..40, and
// with the default black fill. The image is the unit square scaled to 20 by 10 and moved to (5,
// 5). The inner form's 10-unit square doubles to 20, then moves by 10 and by 20, giving 30..50. A
// shading has no outline of its own, so its box is the clip.
INSTANTIATE_TEST_SUITE_P(
    HandMadePages, ContentParse,
    testing::Values(
        ParseCase{"PathUnderAClip",
                  {"q 10 10 50 50 re W n 0 0 1 rg 0 0 100 100 re f Q 20 20 m 40 40 l S"},
                  {{PageObject::kPath, {10, 10, 60, 60}, 0xFF0000}, {PageObject::kPath, {19.5, 19.5, 40.5, 40.5}, 0}}},
        ParseCase{"InlineImage",
                  {"q 20 0 0 10 5 5 cm BI /W 2 /H 1 /CS /RGB /BPC 8 ID \x01\x02\x03\x04\x05\x06 EI Q"},
                  {{PageObject::kImage, {5, 5, 25, 15}}}},
        ParseCase{"FormInsideForm",
                  {"q 1 0 0 1 20 20 cm /Fm1 Do Q", "/XObject << /Fm1 6 0 R >>", {kOuterForm, kInnerForm}},
                  {{PageObject::kForm, {30, 30, 50, 50}}}},
        ParseCase{"ShadingFillsItsClip",
                  {"q 10 10 80 40 re W n /Sh0 sh Q", "/Shading << /Sh0 6 0 R >>", {kAxial}},
                  {{PageObject::kShading, {10, 10, 90, 50}}}},
        ParseCase{
            "SpotAndDeviceColours",
            {"/CS0 cs 0.5 scn 0 0 10 10 re f 0 1 0 RG 1 0 0 rg 0 0 5 5 re B", "/ColorSpace << /CS0 6 0 R >>", {kSpot}},
            {{PageObject::kPath, {0, 0, 10, 10}, 0xFF | 0x80 << 8 | 0x80 << 16},
             {PageObject::kPath, {-0.5, -0.5, 5.5, 5.5}, 0x0000FF}}},
        ParseCase{"BlendModeThatNeedsAlpha",
                  {"/G1 gs 0 0 10 10 re f", "/ExtGState << /G1 6 0 R >>", {kExtGState}},
                  {{PageObject::kPath, {0, 0, 10, 10}, 0}},
                  true}),
    pelcaro_test::CaseName());

TEST(ContentParse, InlineImageKeepsItsDictionaryAndData) {
    OpenedPage opened(HandMadePage{"BI /W 2 /H 1 /CS /RGB /BPC 8 /F /AHx ID 010203040506> EI"});
    const PageImageObject* image = opened.Model().GetObjectByIndex(0)->AsImage();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->Image()->IsInline());
    fz_context* ctx = pdsdk::Ctx();
    pdf_obj* dict = image->Image()->Dict();
    // The content uses the short inline names W, CS, RGB, F and AHx; the dictionary must answer to
    // the full names that an image XObject would use.
    EXPECT_EQ(pdf_dict_get_int(ctx, dict, PDF_NAME(Width)), 2);
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, dict, PDF_NAME(ColorSpace))), "DeviceRGB");
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Filter))), "ASCIIHexDecode");
    // The pointer borrows the buffer's own storage, so it is not freed here and is valid only
    // while the image keeps the buffer.
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, image->Image()->InlineData(), &data);
    // Two RGB pixels are 6 bytes, so 12 hex digits and the closing mark make 13 characters. The
    // data must still be encoded, and whatever follows the mark before EI is not compared.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size).substr(0, 13), "010203040506>");
    EXPECT_EQ(image->Image()->Width(), 2);
}

TEST(ContentParse, NestedFormsKeepTheirObjectListsAndMatrices) {
    OpenedPage opened(
        HandMadePage{"q 1 0 0 1 20 20 cm /Fm1 Do Q", "/XObject << /Fm1 6 0 R >>", {kOuterForm, kInnerForm}});
    const PageFormObject* outer = opened.Model().GetObjectByIndex(0)->AsForm();
    ASSERT_NE(outer, nullptr);
    // The matrix in force at Do and the form's own /Matrix are kept apart: 20 comes from the cm
    // operator and 10 from the form, not 30 in either place.
    EXPECT_EQ(outer->Matrix().e, 20);
    EXPECT_EQ(outer->Form()->FormMatrix().e, 10);
    ASSERT_EQ(outer->Form()->CountObjects(), 1);
    const PageFormObject* inner = outer->Form()->GetObjectByIndex(0)->AsForm();
    ASSERT_NE(inner, nullptr);
    // Objects of a form are in its space after /Matrix: the CTM starts at the form's matrix.
    EXPECT_EQ(inner->Matrix().e, 10);
    const PagePathObject* path = inner->Form()->GetObjectByIndex(0)->AsPath();
    ASSERT_NE(path, nullptr);
    // Neither form sets a cm, so the factor 2 is the inner form's /Matrix alone. The offsets of
    // the outer levels do not enter the path's matrix.
    EXPECT_EQ(path->Matrix().a, 2);
    EXPECT_EQ(path->ColorState()->fillRGB, 0x0000FF);
    // The form's dictionary must still be the reference to object 7; a resolved or copied
    // dictionary would have no such number.
    EXPECT_EQ(pdf_to_num(pdsdk::Ctx(), inner->Form()->HolderDict()), 7);
}

TEST(ContentParse, EveryRenderModeIsKeptAndClippingModesClipWhatFollows) {
    for (int mode = 0; mode < 8; ++mode) {
        SCOPED_TRACE(mode);
        // There is no q or Q around the text, so a clip it adds at ET is still in force when the
        // rectangle is painted.
        OpenedPage opened(
            HandMadePage{"BT /F1 10 Tf " + std::to_string(mode) + " Tr 20 100 Td (Hi) Tj ET 0 0 200 200 re f"});
        PageContentObjects& page = opened.Model();
        ASSERT_EQ(page.CountObjects(), 2);
        const PageTextObject* text = page.GetObjectByIndex(0)->AsText();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->RenderMode(), mode);
        EXPECT_EQ(text->GetUnicodeText(), u"Hi");
        const ClipPathData* clip = page.GetObjectByIndex(1)->ClipPath();
        // Modes 0 to 3 fill, stroke, do both or paint nothing; modes 4 to 7 do the same and also
        // add the glyphs to the clip.
        if (mode < 4) {
            EXPECT_EQ(clip, nullptr);
        } else {
            ASSERT_NE(clip, nullptr);
            // One text object between BT and ET makes one group, and that group holds the text
            // itself, so it can be read back from the clip.
            ASSERT_EQ(clip->textGroups.size(), 1u);
            EXPECT_EQ(clip->textGroups[0][0]->GetUnicodeText(), u"Hi");
        }
    }
}

TEST(ContentParse, MarkedContentEnclosesItsObjects) {
    // The first rectangle has one mark with its number written in place, the second stands inside
    // two nested marks, and the third comes after both have been closed.
    OpenedPage opened(HandMadePage{
        "/Span <</MCID 3>> BDC 0 0 10 10 re f EMC /OC /oc1 BDC /Tag BMC 10 10 5 5 re f EMC EMC 20 20 5 5 re f",
        "/Properties << /oc1 6 0 R >>",
        {kOcg}});
    PageContentObjects& page = opened.Model();
    ASSERT_EQ(page.CountObjects(), 3);
    using Kind = ContentMarkItem::ParamKind;

    const ContentMarkData* first = page.GetObjectByIndex(0)->Marks().get();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->items.size(), 1u);
    EXPECT_EQ(first->items[0]->tag, "Span");
    EXPECT_EQ(first->items[0]->kind, Kind::kMCID);
    EXPECT_EQ(first->items[0]->mcid, 3);

    const ContentMarkData* second = page.GetObjectByIndex(1)->Marks().get();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->items.size(), 2u);
    // Marks are listed from the outermost inwards: the layer named through the resources comes
    // first, then the bare tag opened inside it.
    EXPECT_EQ(second->items[0]->kind, Kind::kPropertiesResource);
    EXPECT_EQ(second->items[0]->resourceName, "oc1");
    // The name oc1 must have been looked up in the page's /Properties, not merely remembered.
    EXPECT_TRUE(pdf_is_dict(pdsdk::Ctx(), second->items[0]->properties.get()));
    EXPECT_EQ(second->items[1]->tag, "Tag");
    EXPECT_EQ(second->items[1]->kind, Kind::kNone);

    EXPECT_FALSE(page.GetObjectByIndex(2)->Marks());
}

TEST(ContentParse, ExtGStateValuesReachTheObject) {
    // The matrix doubles everything, yet the line width checked below stays 3: it is kept in user
    // space as the state gives it, not as 6.
    OpenedPage opened(HandMadePage{"2 0 0 2 0 0 cm /G1 gs 0 0 10 10 re B", "/ExtGState << /G1 6 0 R >>", {kExtGState}});
    const PageObject* object = opened.Model().GetObjectByIndex(0);
    ASSERT_NE(object->GeneralState(), nullptr);
    EXPECT_FLOAT_EQ(object->GeneralState()->fillAlpha, 0.5f);
    EXPECT_FLOAT_EQ(object->GeneralState()->strokeAlpha, 0.25f);
    EXPECT_EQ(object->GeneralState()->blendMode, "Screen");
    EXPECT_FLOAT_EQ(object->GraphState()->lineWidth, 3);
}

TEST(ContentParse, NeighboursShareUnchangedStateRecords) {
    OpenedPage opened(HandMadePage{"1 0 0 rg 0 0 5 5 re f 10 0 5 5 re f 0 0 1 rg 20 0 5 5 re f"});
    PageContentObjects& page = opened.Model();
    ASSERT_EQ(page.CountObjects(), 3);
    // The first two rectangles are drawn under the same state. Before the third only the fill
    // colour changes, so its colour record must differ while its graph state still equals that of
    // the first.
    const GraphicStates& a = page.GetObjectByIndex(0)->States();
    const GraphicStates& b = page.GetObjectByIndex(1)->States();
    const GraphicStates& c = page.GetObjectByIndex(2)->States();
    EXPECT_TRUE(a.colorState == b.colorState);
    EXPECT_FALSE(b.colorState == c.colorState);
    EXPECT_TRUE(a.graphState == c.graphState);
}

// A colour operator colours the objects drawn after it and none drawn before, whether it
// gives another colour of the space in force, a colour of another space, or a colour of
// more components than a colour holds in place; the packed RGB follows each colour.
TEST(ContentParse, ColourOperatorsReachOnlyTheObjectsDrawnAfterThem) {
    // Five components, more than any device colour has. The tint function is object 7, listed
    // right after this colour space.
    const std::string fiveInks = "[/DeviceN [/A /B /C /D /E] /DeviceGray 7 0 R]";
    // The inputs are pushed in order, so popping four leaves the first ink as the grey value: 0.1
    // for the first colour set and 0.5 for the second.
    const std::string firstInk =
        Stream("/FunctionType 4 /Domain [0 1 0 1 0 1 0 1 0 1] /Range [0 1]", "{ pop pop pop pop }");
    OpenedPage opened(
        HandMadePage{"1 0 0 rg 0 0 1 RG 0 0 5 5 re B "
                     "0 1 0 rg 0 0 5 5 re B "
                     "0 1 0 rg 1 0 0 RG 0 0 5 5 re B "
                     "0.5 g 0 0 5 5 re f "
                     "0.25 g 0 0 5 5 re f "
                     "0 0 0 1 k 0 0 5 5 re f "
                     "0 1 1 0 k 0 0 5 5 re f "
                     "/CS0 cs 0.1 0.2 0.3 0.4 0.5 scn 0 0 5 5 re f "
                     "0.5 0.4 0.3 0.2 0.1 scn 0 0 5 5 re f",
                     "/ColorSpace << /CS0 6 0 R >>",
                     {fiveInks, firstInk}});
    PageContentObjects& page = opened.Model();
    const PaintColor red = PaintColor::Rgb(1, 0, 0);
    const PaintColor green = PaintColor::Rgb(0, 1, 0);
    const PaintColor blue = PaintColor::Rgb(0, 0, 1);
    // Fill and stroke expected for each object. The third repeats the green fill while the stroke
    // turns red; from then on only fill operators follow, so red must survive every later change
    // of fill colour and space.
    const std::vector<std::pair<PaintColor, PaintColor>> deviceColours = {
        {red, blue},
        {green, blue},
        {green, red},
        {PaintColor::Gray(0.5f), red},
        {PaintColor::Gray(0.25f), red},
        {PaintColor::Cmyk(0, 0, 0, 1), red},
        {PaintColor::Cmyk(0, 1, 1, 0), red},
    };
    // Drawn after the device colours, so the object at index 7 uses the first list and the one at
    // index 8 the second.
    const std::vector<ColorComponentList> inks = {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, {0.5f, 0.4f, 0.3f, 0.2f, 0.1f}};
    ASSERT_EQ(page.CountObjects(), static_cast<int>(deviceColours.size() + inks.size()));
    for (int i = 0; i < page.CountObjects(); ++i) {
        SCOPED_TRACE(i);
        const ColorStateData* colours = page.GetObjectByIndex(i)->ColorState();
        ASSERT_NE(colours, nullptr);
        if (static_cast<size_t>(i) < deviceColours.size()) {
            const auto& [fill, stroke] = deviceColours[i];
            EXPECT_TRUE(colours->fill == fill);
            EXPECT_TRUE(colours->stroke == stroke);
        } else {
            // DeviceN is none of the grey, RGB or CMYK device families, and all five components
            // must be kept in order.
            EXPECT_EQ(colours->fill.space.family, ColorFamily::kOther);
            EXPECT_EQ(colours->fill.components, inks[i - deviceColours.size()]);
        }
        // The packed value is computed anew from the colour beside it, so one left over from an
        // earlier operator shows up as a difference.
        EXPECT_EQ(colours->fillRGB, ColorToColorRef(colours->fill));
        EXPECT_EQ(colours->strokeRGB, ColorToColorRef(colours->stroke));
    }
}

TEST(ContentParse, BrokenContentKeepsWhatWasReadBeforeTheFault) {
    // After the first rectangle come a string no operator takes, stray closing brackets and a Do
    // whose name is not in the resources. Only the first rectangle is required; the test leaves
    // open whether the last one is read as well.
    OpenedPage opened(HandMadePage{"0 0 5 5 re f (unterminated BT /F1 12 Tf ) ] >> /Nothing Do 10 10 5 5 re f"});
    PageContentObjects& page = opened.Model();
    EXPECT_GE(page.CountObjects(), 1);
    EXPECT_EQ(page.GetObjectByIndex(0)->GetType(), PageObject::kPath);
}

}  // namespace
