// The signature field's appearance: the picture fitted into its box, the box drawn at least
// 200 x 150 and scaled by viewers into the field.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/objects/form_object.h"
#include "document-tools/form_building.h"
#include "document-tools/signature_appearance.h"
#include "engine/save/saved_pdf.h"
#include "engine/writer/image_files.h"
#include "page_pixels.h"
#include "sign_session.h"
#include "support/param_names.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"

namespace signer_test {
namespace {

namespace fs = std::filesystem;
using pdsdk::Ctx;
using pdsdk::TryMu;
using pelcaro_test::NewTempFolder;

// In the expected matrix a and d are the drawn width and height, and e and f the lower left
// corner, because a PDF image fills the unit square before it is transformed.
struct PlacementCase {
    const char* name;
    int pixelWidth;
    int pixelHeight;
    float boxWidth;
    float boxHeight;
    fz_matrix expected;
};

// GoogleTest finds this by the type's namespace and prints the case name instead of the raw bytes
// of the structure.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PicturePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PicturePlacement, ThePictureFitsFlushRightAndCentredVertically) {
    const PlacementCase& c = GetParam();
    // Sizes and offsets come out as whole numbers, which is why the checks below can compare
    // floats exactly.
    const fz_matrix m = pdsdk::PlacePictureInBox(c.pixelWidth, c.pixelHeight, c.boxWidth, c.boxHeight);
    EXPECT_EQ(m.a, c.expected.a);
    EXPECT_EQ(m.b, 0);
    EXPECT_EQ(m.c, 0);
    EXPECT_EQ(m.d, c.expected.d);
    EXPECT_EQ(m.e, c.expected.e);
    EXPECT_EQ(m.f, c.expected.f);
}

// Wide: scale 200 / 400 = 0.5 gives 200 x 50, with (150 - 50) / 2 = 50 below. Tall: scale 150 /
// 400 = 0.375 gives 37.5, cut to 37, and 200 - 37 = 163 puts it flush right. The 40 x 30 picture
// is enlarged five times.
INSTANTIATE_TEST_SUITE_P(Boxes, PicturePlacement,
                         ::testing::Values(PlacementCase{"wide", 400, 100, 200, 150, {200, 0, 0, 50, 0, 50}},
                                           PlacementCase{"tall", 100, 400, 200, 150, {37, 0, 0, 150, 163, 0}},
                                           PlacementCase{"same_shape", 40, 30, 200, 150, {200, 0, 0, 150, 0, 0}}),
                         pelcaro_test::CaseName());

// Name and content are set apart so that a case can give a file an extension that doesn't fit its
// bytes. The number of objects is what the form holds afterwards: 1 for a picture taken, 0 for one
// refused.
struct ImageFileCase {
    const char* name;
    const char* fileName;
    enum class Content { kJpeg, kPng, kEmpty, kNone } content;
    int objects;
};

void PrintTo(const ImageFileCase& c, std::ostream* os) { *os << c.name; }

class PictureFiles : public ::testing::TestWithParam<ImageFileCase> {};

TEST_P(PictureFiles, AreTakenByExtensionAndReadByContent) {
    const ImageFileCase& c = GetParam();
    const auto folder = NewTempFolder("pictures");
    const fs::path path = folder / c.fileName;
    // For kNone no branch writes anything, so the path names a file that does not exist.
    if (c.content == ImageFileCase::Content::kJpeg)
        pelcaro_test::WriteFile(path, writer_test::JpegBytes(40, 20, 0x3366CC));
    else if (c.content == ImageFileCase::Content::kPng)
        pelcaro_test::WriteFile(path, writer_test::PngBytes(40, 20, 0x3366CC));
    else if (c.content == ImageFileCase::Content::kEmpty)
        pelcaro_test::WriteFile(path, "");

    fz_context* ctx = Ctx();
    pdf_document* doc = nullptr;
    // MuPDF reports errors by jumping out of the call, so calls that can fail run inside TryMu,
    // whose result tells whether they finished.
    ASSERT_TRUE(TryMu(ctx, [&] { doc = pdf_create_document(ctx); }));
    // Declared before the fonts and the form, so it is destroyed after them and the document
    // outlives what was built on it.
    const pdsdk::PdfDocumentPtr held(doc);
    DocumentFonts fonts;
    // The fonts object has to know its document before a form is made with it.
    fonts.Bind(doc);
    pdf_obj* dict = nullptr;
    ASSERT_TRUE(TryMu(ctx, [&] {
        dict = pdf_new_dict(ctx, doc, 2);
        pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), fz_make_rect(0, 0, 200, 150));
    }));
    std::shared_ptr<FormContentObjects> form = pdsdk::AddFormXObject(&fonts, doc, dict);
    // This gives up the test's own reference from pdf_new_dict. It stands before the check, so the
    // reference is dropped even when no form was made.
    pdf_drop_obj(ctx, dict);
    ASSERT_TRUE(form);
    pdsdk::AddImageFileToForm(doc, *form, path.string(), 1.0f, fz_make_rect(0, 0, 200, 150));
    // A file that is refused, empty or missing must leave the form without any object, not with a
    // broken one.
    EXPECT_EQ(form->CountObjects(), c.objects);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PictureFiles,
    ::testing::Values(ImageFileCase{"upper_case_jpg", "sign.JPG", ImageFileCase::Content::kJpeg, 1},
                      ImageFileCase{"jpeg", "sign.jpeg", ImageFileCase::Content::kJpeg, 1},
                      ImageFileCase{"png", "sign.png", ImageFileCase::Content::kPng, 1},
                      ImageFileCase{"jpeg_named_png", "sign.Png", ImageFileCase::Content::kJpeg, 1},
                      ImageFileCase{"png_named_gif", "sign.gif", ImageFileCase::Content::kPng, 1},
                      ImageFileCase{"picture_named_txt", "sign.txt", ImageFileCase::Content::kPng, 0},
                      ImageFileCase{"no_extension", "signature", ImageFileCase::Content::kPng, 0},
                      ImageFileCase{"empty_file", "empty.jpg", ImageFileCase::Content::kEmpty, 0},
                      ImageFileCase{"missing_file", "missing.png", ImageFileCase::Content::kNone, 0}),
    pelcaro_test::CaseName());

// The field at (100, 100)-(300, 180) is 200 x 80: its appearance is drawn 375 x 150.
constexpr SignRect kField{100, 100, 300, 180};

// The field is 200 x 80, below the minimum height of 150. The scale is 150 / 80 = 1.875 for both
// directions, so the box becomes 375 x 150 and keeps the field's shape.
TEST(SignatureAppearance, TheBoxIsScaledUpWhileTheFieldKeepsItsRectangle) {
    const auto folder = NewTempFolder("appearance-box");
    const fs::path source =
        pelcaro_test::PdfBuilder().AddPage(save_test::WordPage("Box")).WriteTo(folder / "plain.pdf");
    SigningSession session(source);
    ASSERT_EQ(session.Sign(folder / "signed.pdf", kField), kSignDone);

    fz_context* ctx = Ctx();
    pdf_document* doc = nullptr;
    ASSERT_TRUE(TryMu(ctx, [&] { doc = pdf_open_document(ctx, (folder / "signed.pdf").c_str()); }));
    const pdsdk::PdfDocumentPtr held(doc);
    TryMu(ctx, [&] {
        // The source has no form fields, so the new signature is the first entry. Objects fetched
        // this way are borrowed and must not be dropped.
        pdf_obj* widget = pdf_array_get(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/Fields"), 0);
        const fz_rect rect = pdf_dict_get_rect(ctx, widget, PDF_NAME(Rect));
        EXPECT_EQ(rect.x0, 100);
        EXPECT_EQ(rect.y0, 100);
        EXPECT_EQ(rect.x1, 300);
        EXPECT_EQ(rect.y1, 180);
        pdf_obj* normal = pdf_dict_getp(ctx, widget, "AP/N");
        // A failed assertion here leaves only the lambda, not the whole test.
        ASSERT_TRUE(pdf_is_stream(ctx, normal));
        const fz_rect box = pdf_dict_get_rect(ctx, normal, PDF_NAME(BBox));
        EXPECT_EQ(box.x1 - box.x0, 375);
        EXPECT_EQ(box.y1 - box.y0, 150);
        // Without a picture the inner form is there, drawn, and empty.
        pdf_obj* xobjects = pdf_dict_getp(ctx, normal, "Resources/XObject");
        ASSERT_EQ(pdf_dict_len(ctx, xobjects), 1);
        pdf_obj* inner = pdf_dict_get_val(ctx, xobjects, 0);
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, inner, PDF_NAME(Subtype)), PDF_NAME(Form)));
        // The inner form is as wide as the scaled box, not as the field.
        EXPECT_EQ(pdf_dict_get_rect(ctx, inner, PDF_NAME(BBox)).x1, 375);
        // MuPDF gives length 0 for a missing dictionary as well as for an empty one, so either
        // form of "no picture" passes.
        EXPECT_EQ(pdf_dict_len(ctx, pdf_dict_getp(ctx, inner, "Resources/XObject")), 0);
        fz_buffer* content = pdf_load_stream(ctx, normal);
        unsigned char* data = nullptr;
        // The data pointer leads into the buffer, so the text has to be built before the buffer is
        // dropped.
        const size_t size = fz_buffer_storage(ctx, content, &data);
        // Do is the operator that paints an XObject; its presence shows that the inner form is
        // used and not just listed in the resources.
        EXPECT_NE(std::string(reinterpret_cast<char*>(data), size).find(" Do"), std::string::npos);
        fz_drop_buffer(ctx, content);
    });
}

TEST(SignatureAppearance, ThePictureShowsInsideTheFieldOnly) {
    const auto folder = NewTempFolder("appearance-picture");
    const fs::path picture = folder / "name.png";
    // A picture of one flat colour lets the pixels below be compared exactly.
    pelcaro_test::WriteFile(picture, writer_test::PngBytes(400, 100, 0xCC0000));
    const fs::path source =
        pelcaro_test::PdfBuilder().AddPage(save_test::WordPage("Picture")).WriteTo(folder / "plain.pdf");
    SigningSession session(source, {}, picture.u16string());
    const fs::path output = folder / "signed.pdf";
    ASSERT_EQ(session.Sign(output, kField), kSignDone);
    ExpectSigned(output, 1);

    // 400 x 100 pixels fill the 375 x 150 box 375 x 93 from (0, 28); scaled by 200 / 375 into
    // the field, the picture covers 100..300 x 115..164.
    const PagePixels page = RenderFirstPage(output);
    ASSERT_GT(page.width, 0);
    // The samples lie just inside the left, right, lower and upper edges of the picture and at its
    // middle, so a shifted or smaller picture would miss one of them.
    EXPECT_EQ(page.At(105, 120), 0xCC0000);
    EXPECT_EQ(page.At(295, 160), 0xCC0000);
    EXPECT_EQ(page.At(200, 140), 0xCC0000);
    // The first two points are inside the field but below and above the picture, which must stay
    // unpainted. The last two are 5 points outside the field on either side.
    for (const auto& [x, y] : {std::pair{200.0, 105.0}, {200.0, 175.0}, {95.0, 140.0}, {305.0, 140.0}})
        EXPECT_EQ(page.At(x, y), 0xFFFFFF) << x << ", " << y;
}

}  // namespace
}  // namespace signer_test
