// One object through IPDF_PageObject and its views: geometry, colours, images, paths, forms.
#include <gtest/gtest.h>

#include <cmath>

#include "IPDF_DIBitmap.h"
#include "IPDF_PageObject.h"
#include "hand_made_pdf.h"
#include "pdsdk.h"
#include "core/mupdf_guard.h"
#include "core/objects/image_object.h"
#include "implementation/page_object.h"
#include "core/text_encoding.h"
#include "support/test_env.h"

using namespace objects_test;

namespace {

// A 4 x 2 RGB image, red on the left half and blue on the right, Flate-compressed.
std::string RedBlueImage() {
    // The explicit length of 12 (four pixels of three bytes) is needed because the literal holds
    // zero bytes; without it the string would end after the first 0xFF.
    const std::string rows = std::string("\xFF\x00\x00\xFF\x00\x00\x00\x00\xFF\x00\x00\xFF", 12);
    const std::string pixels = rows + rows;
    fz_context* ctx = pdsdk::Ctx();
    size_t size = 0;
    unsigned char* deflated = nullptr;
    pdsdk::TryMu(ctx, [&] {
        deflated = fz_new_deflated_data(ctx, &size, reinterpret_cast<const unsigned char*>(pixels.data()),
                                        pixels.size(), FZ_DEFLATE_DEFAULT);
    });
    // The compressed bytes are copied before the MuPDF allocation is freed.
    std::string data(reinterpret_cast<char*>(deflated), size);
    fz_free(ctx, deflated);
    return Stream(
        "/Type /XObject /Subtype /Image /Width 4 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
        "/Filter /FlateDecode",
        data);
}

// placement is a cm operator that maps the image's unit square onto the page: "100 0 0 50 20 30
// cm" covers x 20 to 120 and y 30 to 80.
HandMadePage ImagePage(const std::string& placement) {
    return HandMadePage{"q " + placement + " /Im0 Do Q", "/XObject << /Im0 6 0 R >>", {RedBlueImage()}};
}

PageRect Bounds(IPDF_PageObject* object) {
    PageRect r{};
    object->GetBounds(&r);
    return r;
}

void ExpectRect(const PageRect& got, float left, float bottom, float right, float top) {
    EXPECT_NEAR(got.left, left, 0.01);
    EXPECT_NEAR(got.bottom, bottom, 0.01);
    EXPECT_NEAR(got.right, right, 0.01);
    EXPECT_NEAR(got.top, top, 0.01);
}

// Parsing has to come before GetObject. The tests do not release this object, unlike the children
// they get from a form view.
IPDF_PageObject* First(OpenedPage& opened) {
    opened.Page()->ParseContent();
    return opened.Page()->GetObject(0);
}

TEST(PageObject, RotateKeepsTheCentre) {
    OpenedPage opened(HandMadePage{"50 50 100 50 re f"});
    IPDF_PageObject* rect = First(opened);
    rect->Rotate(90);
    // The rectangle spans 50 to 150 by 50 to 100, so its centre is (100, 75). Turned by 90 degrees
    // it is 50 wide and 100 high around that point: 75 to 125 by 25 to 125.
    ExpectRect(Bounds(rect), 75, 25, 125, 125);
}

TEST(PageObject, GeometryOperationsOfImages) {
    OpenedPage opened(ImagePage("100 0 0 50 20 30 cm"));
    IPDF_PageObject* object = First(opened);
    IPDF_ImageObject* image = object->AsImageObject();
    ASSERT_NE(image, nullptr);
    // A mirrored image fills the same box, so bounds alone cannot tell whether the second flip
    // undid the first; the matrix can. It is copied by value here and is not affected by the
    // flips.
    const fz_matrix before = static_cast<PageObjectImpl*>(object)->Object()->AsImage()->Matrix();
    image->FlipHorizontal();
    ExpectRect(Bounds(object), 20, 30, 120, 80);
    image->FlipHorizontal();
    const fz_matrix after = static_cast<PageObjectImpl*>(object)->Object()->AsImage()->Matrix();
    EXPECT_FLOAT_EQ(after.a, before.a);
    EXPECT_FLOAT_EQ(after.e, before.e);

    image->FitToRect(20, 30, 220, 80);
    ExpectRect(Bounds(object), 20, 30, 220, 80);
    // The two arguments are a shift added to the present placement: left goes from 20 to 10 and
    // bottom from 30 to 35, with the size unchanged.
    object->SetMatrix(-10, 5);
    ExpectRect(Bounds(object), 10, 35, 210, 85);
}

TEST(PageObject, BoundsAreLimitedToAClipThatOverlaps) {
    OpenedPage opened(ImagePage("100 0 0 50 20 30 cm"));
    IPDF_PageObject* object = First(opened);
    object->AsImageObject()->ClipToRect(40, 40, 60, 50);
    ExpectRect(Bounds(object), 40, 40, 60, 50);
    // This clip does not touch the image at all. The bounds then fall back to the whole image box
    // instead of becoming empty.
    object->AsImageObject()->ClipToRect(300, 300, 310, 310);
    ExpectRect(Bounds(object), 20, 30, 120, 80);
}

TEST(PageObject, ImageDataBitmapAndFile) {
    OpenedPage opened(ImagePage("40 0 0 20 0 0 cm"));
    IPDF_ImageObject* image = First(opened)->AsImageObject();
    EXPECT_EQ(image->GetFilterType(), 0);
    EXPECT_EQ(image->GetPixelWidth(), 4);
    EXPECT_EQ(image->GetPixelHeight(), 2);
    // A null buffer asks for the size. It is that of the decoded samples, 24 bytes, not of the
    // Flate data in the file.
    EXPECT_EQ(image->GetStreamData(nullptr, 0), 4 * 2 * 3);
    std::vector<uint8_t> samples(24);
    EXPECT_EQ(image->GetStreamData(samples.data(), 24), 24);
    EXPECT_EQ(samples[0], 0xFF);
    EXPECT_EQ(samples[8], 0xFF);  // the blue of the third pixel

    // Bitmaps hold B G R: left red, right blue; a negative width mirrors them.
    IPDF_DIBitmap* bitmap = image->GetBitmap(4, 2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetBuffer()[2], 0xFF);
    bitmap->Release();
    IPDF_DIBitmap* mirrored = image->GetBitmap(-4, 2);
    ASSERT_NE(mirrored, nullptr);
    // Mirrored, the first pixel is a blue one, and blue is the first byte of a pixel.
    EXPECT_EQ(mirrored->GetBuffer()[0], 0xFF);
    mirrored->Release();

    const auto path = pelcaro_test::NewTempFolder("image") / "saved.png";
    EXPECT_EQ(image->SaveToFileW(pdsdk::Utf8ToUtf16(path.string()).c_str()), 1);
    const std::string saved = pelcaro_test::ReadFile(path);
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved.substr(0, 2), "\xFF\xD8");  // a JPEG whatever the extension
    // Loading works from the content, as the file is named .png but holds a JPEG.
    IPDF_DIBitmap* reread = PDSDK_LoadDIBitmap(pdsdk::Utf8ToUtf16(path.string()).c_str());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetWidth(), 4);
    reread->Release();
}

TEST(PageObject, ColourSettersChangeTheColourItself) {
    OpenedPage opened(HandMadePage{"1 0 0 rg 0 0 1 RG 0 0 10 10 re B"});
    IPDF_PageObject* object = First(opened);
    // Colours are packed with red in the lowest byte: the fill "1 0 0 rg" reads as 0x0000FF and
    // the stroke "0 0 1 RG" as 0xFF0000.
    EXPECT_EQ(object->GetFillColor(), 0x0000FF);
    EXPECT_EQ(object->GetStrokeColor(), 0xFF0000);
    EXPECT_EQ(object->SetFillColor(0x00FF00), 1);
    EXPECT_EQ(object->GetFillColor(), 0x00FF00);
    // Looks beneath the packed value: the setter must also replace the colour space and components
    // of the fill, and leave the stroke alone.
    const PaintColor& fill = static_cast<PageObjectImpl*>(object)->Object()->ColorState()->fill;
    EXPECT_EQ(fill.space.family, ColorFamily::kDeviceRGB);
    EXPECT_EQ(fill.components, (ColorComponentList{0, 1, 0}));
    EXPECT_EQ(object->GetStrokeColor(), 0xFF0000);
}

TEST(PageObject, CopyStateFromAnotherKindChangesNothing) {
    OpenedPage opened(HandMadePage{"BT /F1 12 Tf 10 10 Td (Text) Tj ET 0 0 5 5 re f"});
    IPDF_Page* page = opened.Page();
    page->ParseContent();
    IPDF_PageObject* text = page->GetObject(0);
    const PageRect before = Bounds(text);
    // A path's state does not fit a text object, so the call returns 0 and the text keeps its
    // place.
    EXPECT_EQ(text->CopyStateFrom(page->GetObject(1)), 0);
    ExpectRect(Bounds(text), before.left, before.bottom, before.right, before.top);
    EXPECT_EQ(text->AsPathObject(), nullptr);
}

TEST(PageObject, TextViewGivesTheTextAndItsOrigin) {
    OpenedPage opened(HandMadePage{"BT /F1 12 Tf 10 20 Td (Text) Tj ET"});
    IPDF_TextObject* text = First(opened)->AsTextObject();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(nullptr, 0), 4);
    char16_t buffer[8] = {};
    // The return value is the full length even when only two units fit. The zero-filled array
    // supplies the terminator that the comparison below relies on.
    EXPECT_EQ(text->GetText(buffer, 2), 4);
    EXPECT_EQ(std::u16string(buffer), u"Te");
    float x = 0, y = 0;
    text->GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 20);
}

TEST(PageObject, PathPointsInTheEnginesEncoding) {
    OpenedPage opened(HandMadePage{"10 20 30 40 re f 0 0 m 10 0 10 10 0 10 c h S"});
    IPDF_Page* page = opened.Page();
    page->ParseContent();
    IPDF_PathObject* rect = page->GetObject(0)->AsPathObject();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->IsRect(), 1);
    std::vector<int> kinds;
    for (int i = 0; i < rect->CountPoints(); ++i) {
        int kind = 0;
        FloatPoint p{};
        ASSERT_EQ(rect->GetPoint(i, &kind, &p), 1);
        kinds.push_back(kind);
    }
    // The re operator gives five points: a move, three lines, and a line back to the start that
    // carries the close flag.
    EXPECT_EQ(kinds,
              (std::vector<int>{kPathMoveTo, kPathLineTo, kPathLineTo, kPathLineTo, kPathLineTo | kPathCloseFlag}));
    int kind = 0;
    FloatPoint p{};
    // The five points have indices 0 to 4, so 5 is the first one refused.
    EXPECT_EQ(rect->GetPoint(5, &kind, &p), 0);

    IPDF_PathObject* curve = page->GetObject(1)->AsPathObject();
    EXPECT_EQ(curve->IsRect(), 0);
    // One point comes from m and three from c. The h adds no point; it sets the close flag on the
    // last curve point, (0, 10).
    ASSERT_EQ(curve->CountPoints(), 4);
    curve->GetPoint(3, &kind, &p);
    EXPECT_EQ(kind, kPathBezierTo | kPathCloseFlag);
    EXPECT_FLOAT_EQ(p.y, 10);
}

TEST(PageObject, FormChildrenAreReachedInPageSpace) {
    const std::string form =
        Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 10 10 re f 50 50 10 10 re f");
    OpenedPage opened(HandMadePage{"q 2 0 0 2 20 20 cm /Fm Do Q", "/XObject << /Fm 6 0 R >>", {form}});
    IPDF_FormObject* view = First(opened)->AsFormObject();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->CountObjects(), 2);
    IPDF_PageObject* child = view->GetObject(1);
    // The form is drawn with scale 2 and offset 20, so the child at 50 to 60 in form space lies at
    // 120 to 140 on the page.
    ExpectRect(Bounds(child), 120, 120, 140, 140);
    IPDF_PageObject* hit = view->GetObjectAtPoint(25, 25);
    ASSERT_NE(hit, nullptr);
    ExpectRect(Bounds(hit), 20, 20, 40, 40);

    // The shift is in page units, not form units: left moves from 120 to 130, where ten form units
    // would have reached 140.
    child->SetMatrix(10, 0);
    ExpectRect(Bounds(child), 130, 120, 150, 140);
    // The form's bounds are the union of its children, so they follow the moved child, and after
    // the removal below they shrink to it alone.
    ExpectRect(Bounds(opened.Page()->GetObject(0)), 20, 20, 150, 140);

    EXPECT_EQ(view->RemoveObject(hit), 1);
    EXPECT_EQ(view->CountObjects(), 1);
    ExpectRect(Bounds(opened.Page()->GetObject(0)), 130, 120, 150, 140);
    // The handle stays with the caller after its object has left the form, and is still released
    // here.
    hit->Release();
    child->Release();
}

TEST(PageObject, CloneOfAFormChildLandsWhereTheChildIsDrawn) {
    const std::string form = Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 10 10 re f");
    OpenedPage opened(HandMadePage{"q 2 0 0 2 20 20 cm /Fm Do Q", "/XObject << /Fm 6 0 R >>", {form}});
    IPDF_PageObject* child = First(opened)->AsFormObject()->GetObject(0);
    IPDF_PageObject* clone = child->Clone();
    ASSERT_EQ(opened.Page()->InsertObject(-1, clone), 1);
    // The page holds the clone directly, without the form's matrix. It can land at 20 to 40 only
    // if the clone carries the form's scale and offset in its own placement; the bare child spans
    // 0 to 10.
    ExpectRect(Bounds(clone), 20, 20, 40, 40);
    child->Release();
}

}  // namespace
