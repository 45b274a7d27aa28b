// Hand signatures: a picture made into a one-page signature document with a soft mask, and
// that signature placed on pages as a fill-and-sign object.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "IPDF_PageObject.h"
#include "core/mupdf_guard.h"
#include "document-tools/luminance_mask.h"
#include "engine/save/saved_pdf.h"
#include "engine/writer/image_files.h"
#include "page_pixels.h"
#include "pdsdk.h"
#include "sign_session.h"
#include "support/param_names.h"
#include "support/pdf_builder.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "test_pictures.h"

namespace signer_test {
namespace {

namespace fs = std::filesystem;
using pdsdk::Ctx;
using pdsdk::TryMu;
using pelcaro_test::NewTempFolder;
using pelcaro_test::ReadFile;

// A signature document made from the picture file, saved and opened again as the program
// keeps it; null when PrepareDocument fails.
DocumentPtr SignatureDocument(const fs::path& picture, const fs::path& saved) {
    Released<IPDF_Signer> signer(PDSDK_CreateSigner());
    DocumentPtr document(PDSDK_NewDocument());
    // Only 1 counts as success; any other result means that no signature page was made.
    if (signer->PrepareDocumentUtf8(picture.c_str(), document.get()) != 1)
        return nullptr;
    // Going through a file makes the tests see what was really written, not objects still held in
    // memory.
    if (save_test::Save(document.get(), saved, 0) != kSaveDone)
        return nullptr;
    return save_test::Open(saved);
}

// The first image XObject of the file's first page, decoded by MuPDF: its soft mask's grey
// levels at some points (as fractions of its size), or -1 when there is no soft mask.
std::vector<int> SoftMaskSamples(const fs::path& path, const std::vector<std::pair<double, double>>& points) {
    fz_context* ctx = Ctx();
    // The value -1 stays in place when the picture has no mask or when MuPDF fails on the way, so
    // callers need no separate error check.
    std::vector<int> samples(points.size(), -1);
    // These three are declared outside the lambda so they can be dropped after an error too.
    // MuPDF's drop functions accept null, which covers the ones never loaded.
    pdf_document* doc = nullptr;
    fz_image* mask = nullptr;
    fz_pixmap* pixels = nullptr;
    TryMu(ctx, [&] {
        doc = pdf_open_document(ctx, path.c_str());
        pdf_obj* xobjects = pdf_dict_getp(ctx, pdf_lookup_page_obj(ctx, doc, 0), "Resources/XObject");
        // Index 0 takes the first entry of the resources, whatever its name.
        pdf_obj* softMask = pdf_dict_get(ctx, pdf_dict_get_val(ctx, xobjects, 0), PDF_NAME(SMask));
        if (!pdf_is_stream(ctx, softMask))
            return;
        mask = pdf_load_image(ctx, doc, softMask);
        // The null arguments ask for the whole image at its full size, without a part or a scale.
        pixels = fz_get_pixmap_from_image(ctx, mask, nullptr, nullptr, nullptr, nullptr);
        for (size_t i = 0; i < points.size(); ++i) {
            // Multiplying by the width less one keeps 1.0 on the last pixel: at 240 pixels, 1
            // gives 239 and 0.5 gives 119.
            const int x = static_cast<int>(points[i].first * (pixels->w - 1));
            const int y = static_cast<int>(points[i].second * (pixels->h - 1));
            // Rows are stride bytes apart and pixels n bytes apart. The first component of a mask
            // is its grey level.
            samples[i] = pixels->samples[static_cast<size_t>(y) * pixels->stride + x * pixels->n];
        }
    });
    fz_drop_pixmap(ctx, pixels);
    fz_drop_image(ctx, mask);
    pdf_drop_document(ctx, doc);
    return samples;
}

// Near black sRGB is divided by 12.92 and rounded: 6 gives 0.46, so 0, and 7 gives 0.54, so 1.
// Higher up the curve is a power of 2.4, which takes 128 down to 55.
TEST(LuminanceMask, TheTableMapsSrgbToLinearLight) {
    const std::array<uint8_t, 256>& table = pdsdk::SrgbToLinearTable();
    EXPECT_EQ(std::vector<int>(table.begin(), table.begin() + 8), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(std::vector<int>(table.end() - 4, table.end()), (std::vector<int>{248, 250, 253, 255}));
    EXPECT_EQ(table[128], 55);
}

// Pixel sizes go in and page sizes in points come out.
struct PageSizeCase {
    const char* name;
    bool jpeg;
    int pixelWidth;
    int pixelHeight;
    float width;
    float height;
};

void PrintTo(const PageSizeCase& c, std::ostream* os) { *os << c.name; }

// The instances run under the prefix Pictures/, which keeps them apart from the plain tests below
// that use the same suite name.
class SignatureDocuments : public ::testing::TestWithParam<PageSizeCase> {};

TEST_P(SignatureDocuments, ThePageIsThePictureAt120PixelsPerInch) {
    const PageSizeCase& c = GetParam();
    const auto folder = NewTempFolder("page-size");
    const fs::path picture = folder / (c.jpeg ? "sign.jpg" : "sign.png");
    pelcaro_test::WriteFile(picture, c.jpeg ? SignatureJpeg(c.pixelWidth, c.pixelHeight)
                                            : writer_test::PngBytes(c.pixelWidth, c.pixelHeight, 0x202020));
    DocumentPtr document = SignatureDocument(picture, folder / "signature.pdf");
    ASSERT_TRUE(document);
    ASSERT_EQ(document->GetPageCount(), 1);
    Released<IPDF_Page> page(document->LoadPage(0));
    PageRect media{}, crop{};
    ASSERT_TRUE(page->GetMediaBox(&media));
    ASSERT_TRUE(page->GetCropBox(&crop));
    // A point is 1/72 inch, so pixels * 72 / 120 is the size: 240 x 120 becomes 144 x 72 and 100 x
    // 100 becomes 60 x 60. The crop box must not cut any of it off.
    EXPECT_EQ(media.right - media.left, c.width);
    EXPECT_EQ(media.top - media.bottom, c.height);
    EXPECT_EQ(crop.right - crop.left, c.width);
    EXPECT_EQ(crop.top - crop.bottom, c.height);
    // The picture fills the page.
    page->ParseContent();
    ASSERT_EQ(page->CountObjects(), 1);
    PageRect bounds{};
    // The object's own bounds are compared as well, since a page of the right size could still
    // hold a picture drawn smaller.
    page->GetObject(0)->GetBounds(&bounds);
    EXPECT_EQ(bounds.right - bounds.left, c.width);
    EXPECT_EQ(bounds.top - bounds.bottom, c.height);
    EXPECT_EQ(save_test::QpdfCheck(folder / "signature.pdf"), 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, SignatureDocuments,
                         ::testing::Values(PageSizeCase{"jpeg_240_by_120", true, 240, 120, 144, 72},
                                           PageSizeCase{"png_100_square", false, 100, 100, 60, 60}),
                         pelcaro_test::CaseName());

// JPEG has no transparency, so the mask is derived from the brightness: the lighter a pixel, the
// less of it shows.
TEST(SignatureDocuments, APhotographOnWhitePaperGetsAMaskThatHidesThePaper) {
    const auto folder = NewTempFolder("photo");
    const fs::path picture = folder / "photo.jpg";
    pelcaro_test::WriteFile(picture, SignatureJpeg(240, 120));
    const fs::path saved = folder / "signature.pdf";
    ASSERT_TRUE(SignatureDocument(picture, saved));

    std::string list;
    ASSERT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", saved.string()}, &list), 0);
    // The picture must still be stored as JPEG in RGB at its full size, so it was not decoded and
    // packed again.
    EXPECT_TRUE(std::regex_search(list, std::regex(R"(\bimage\s+240\s+120\s+rgb\b.*\bjpeg\b)"))) << list;
    // The mask is a second image of the same size, in grey.
    EXPECT_TRUE(std::regex_search(list, std::regex(R"(\bsmask\s+240\s+120\s+gray\b)"))) << list;
    // Paper (the corners) is transparent, the stroke (the middle) opaque.
    const std::vector<int> mask = SoftMaskSamples(saved, {{0, 0}, {1, 1}, {0.5, 0.5}});
    // The paper has to vanish completely, while the stroke gets some room for the small errors of
    // JPEG compression.
    EXPECT_EQ(mask[0], 0);
    EXPECT_EQ(mask[1], 0);
    EXPECT_GE(mask[2], 240);
}

TEST(SignatureDocuments, APictureWithTransparencyKeepsItsOwnMask) {
    const auto folder = NewTempFolder("alpha");
    const fs::path picture = folder / "white.png";
    // The last argument is the alpha value, 128 of 255, on pure white.
    pelcaro_test::WriteFile(picture, writer_test::PngBytes(50, 40, 0xFFFFFF, 128));
    const fs::path saved = folder / "signature.pdf";
    ASSERT_TRUE(SignatureDocument(picture, saved));
    // A mask of the brightness would hide white entirely; the picture's own alpha is half.
    const std::vector<int> mask = SoftMaskSamples(saved, {{0.5, 0.5}});
    // Had the brightness been used the value would be near 0, and without a mask it would be -1;
    // both fail here.
    EXPECT_NEAR(mask[0], 128, 2);
}

TEST(SignatureDocuments, NoPictureMeansNoPage) {
    const auto folder = NewTempFolder("no-picture");
    pelcaro_test::WriteFile(folder / "empty.jpg", "");
    pelcaro_test::WriteFile(folder / "text.png", "not a picture");
    // One signer serves all the calls, so a failed picture must not stop it from handling the next
    // one.
    Released<IPDF_Signer> signer(PDSDK_CreateSigner());
    for (const char* name : {"empty.jpg", "text.png", "missing.png"}) {
        DocumentPtr document(PDSDK_NewDocument());
        // Failure is reported as 0, and the document must not be left with an empty page. The file
        // missing.png was never written.
        EXPECT_EQ(signer->PrepareDocument((folder / name).u16string().c_str(), document.get()), 0) << name;
        EXPECT_EQ(document->GetPageCount(), 0) << name;
    }
    EXPECT_EQ(signer->PrepareDocument((folder / "empty.jpg").u16string().c_str(), nullptr), 0);
    // A document that holds a PDF already is left alone.
    pelcaro_test::WriteFile(folder / "sign.jpg", SignatureJpeg(60, 30));
    DocumentPtr held(PDSDK_NewDocument());
    ASSERT_EQ(held->CreateNew(100, 100, 2), 1);
    // The picture is a good one this time, so the refusal can only come from the two pages already
    // in the document.
    EXPECT_EQ(signer->PrepareDocumentUtf8((folder / "sign.jpg").c_str(), held.get()), 0);
    EXPECT_EQ(held->GetPageCount(), 2);
}

// A blank page to place signatures on, opened from its file.
DocumentPtr BlankTarget(const fs::path& folder) {
    return save_test::Open(pelcaro_test::PdfBuilder().AddPage(pelcaro_test::TestPage{}).WriteTo(folder / "target.pdf"));
}

// A signature document made from a photograph of a signature, and a blank target page.
struct Placing {
    // Members are destroyed in reverse order, so the page is released before the target document
    // it belongs to. Keep page below target.
    fs::path folder;
    DocumentPtr signature;
    DocumentPtr target;
    Released<IPDF_Page> page;
    Released<IPDF_Signer> signer = Released<IPDF_Signer>(PDSDK_CreateSigner());

    Placing(const std::string& hint, int pixelWidth, int pixelHeight) : folder(NewTempFolder(hint)) {
        pelcaro_test::WriteFile(folder / "photo.jpg", SignatureJpeg(pixelWidth, pixelHeight));
        // This may be null when the picture fails. A constructor can't use assertions that return,
        // so the tests check signature and page themselves.
        signature = SignatureDocument(folder / "photo.jpg", folder / "signature.pdf");
        target = BlankTarget(folder);
        // Without a target the page stays null, which the tests' first check catches.
        if (target)
            page.reset(target->LoadPage(0));
    }
    // The pointer returned is not released by the tests. Position and size are in page points,
    // with x and y at the lower left corner.
    IPDF_PageObject* Place(float x, float y, int width, int height) {
        return signer->AddFillSignObject(page.get(), x, y, width, height, signature.get());
    }
};

// The rectangle reaches from 100, 500 to 280, 580. At 180 x 80 it is flatter than the 240 x 120
// picture, which is stretched to fill it and not fitted inside.
TEST(FillSignObjects, ASignatureCoversItsRectangleAndIsFoundAgainAfterSaving) {
    Placing placing("place", 240, 120);
    ASSERT_TRUE(placing.signature && placing.page);
    IPDF_Page* page = placing.page.get();
    IPDF_PageObject* placed = placing.Place(100, 500, 180, 80);
    ASSERT_NE(placed, nullptr);
    // The middle of the rectangle must lead back to the very object that was placed.
    EXPECT_EQ(page->GetFillSignObject(190, 540), placed);
    PageRect bounds{};
    placed->GetBounds(&bounds);
    EXPECT_NEAR(bounds.left, 100, 0.01);
    EXPECT_NEAR(bounds.bottom, 500, 0.01);
    EXPECT_NEAR(bounds.right, 280, 0.01);
    EXPECT_NEAR(bounds.top, 580, 0.01);

    const fs::path saved = placing.folder / "placed.pdf";
    ASSERT_EQ(save_test::Save(placing.target.get(), saved, 0), kSaveDone);
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    DocumentPtr reopened = save_test::Open(saved);
    ASSERT_TRUE(reopened);
    Released<IPDF_Page> reopenedPage(reopened->LoadPage(0));
    // After reopening, the object can be recognised only by what was saved in the file. The point
    // at x = 300 is past the right edge at 280 and must find nothing.
    EXPECT_NE(reopenedPage->GetFillSignObject(190, 540), nullptr);
    EXPECT_EQ(reopenedPage->GetFillSignObject(300, 540), nullptr);

    // The stroke shows where the picture has it; the paper around it and the rest of the
    // page stay white.
    const PagePixels pixels = RenderFirstPage(saved);
    ASSERT_GT(pixels.width, 0);
    // One sample at the middle of the stroke and one towards its lower left end, so a signature
    // drawn upside down or mirrored would be noticed.
    EXPECT_TRUE(pixels.DarkAt(190, 540));
    EXPECT_TRUE(pixels.DarkAt(125, 522));
    // Five points in from the left and from the top edge there is only paper, which the mask must
    // hide, or a white or grey box would show.
    EXPECT_EQ(pixels.At(105, 540), 0xFFFFFF);
    EXPECT_EQ(pixels.At(190, 575), 0xFFFFFF);
    for (int y = 0; y < pixels.height; y += 2)
        for (int x = 0; x < pixels.width; x += 2) {
            // Every second point of the page is tried, and those inside the rectangle are left to
            // the samples above.
            const bool inside = x >= 100 && x < 280 && y >= 500 && y < 580;
            if (!inside) {
                // The assertion stops at the first dark point, so a stray mark gives one message
                // and not thousands.
                ASSERT_FALSE(pixels.DarkAt(x + 0.5, y + 0.5)) << x << ", " << y;
            }
        }
}

TEST(FillSignObjects, EachObjectCarriesTheFillAndSignFormsAndTheNextAssetId) {
    Placing placing("assets", 120, 60);
    ASSERT_TRUE(placing.signature && placing.page);
    ASSERT_TRUE(placing.Place(100, 500, 180, 80));
    ASSERT_TRUE(placing.Place(300, 100, 90, 40));
    const fs::path saved = placing.folder / "placed.pdf";
    ASSERT_EQ(save_test::Save(placing.target.get(), saved, 0), kSaveDone);

    // The searches below work on the raw bytes. They need the dictionaries to be written
    // uncompressed and without spaces between a key and its value.
    const std::string file = ReadFile(saved);
    std::vector<int> assets;
    const std::regex assetId(R"(/AssetID\(NativeSignature(\d+)\))");
    for (auto it = std::sregex_iterator(file.begin(), file.end(), assetId); it != std::sregex_iterator(); ++it)
        assets.push_back(std::stoi((*it)[1]));
    ASSERT_EQ(assets.size(), 2u);
    // Objects need not be written in the order they were placed, so the numbers are sorted before
    // they are compared.
    std::sort(assets.begin(), assets.end());
    // Only the step of one is fixed; where the numbering starts is left open.
    EXPECT_EQ(assets[1], assets[0] + 1);
    // Each placed signature brings one form of each kind, so two signatures give two of each.
    for (const char* subtype : {"/Subtype/initials", "/Subtype/excludedFields", "/Subtype/page"}) {
        size_t count = 0;
        // Starting one character further on each time finds the next occurrence, until find gives
        // npos.
        for (size_t at = file.find(subtype); at != std::string::npos; at = file.find(subtype, at + 1))
            ++count;
        EXPECT_EQ(count, 2u) << subtype;
    }
    EXPECT_NE(file.find("/FieldColor[0 0 0]"), std::string::npos);
    EXPECT_NE(file.find("/ProcSet[/PDF/ImageC]"), std::string::npos);

    fz_context* ctx = Ctx();
    std::string content;
    pdf_document* doc = nullptr;
    TryMu(ctx, [&] {
        doc = pdf_open_document(ctx, saved.c_str());
        // The page content may be compressed, so MuPDF decodes it first; a search in the raw file
        // could miss the operators.
        fz_buffer* buffer =
            pdf_load_stream(ctx, pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, 0), PDF_NAME(Contents)));
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        // The bytes are copied out before the buffer that holds them is dropped.
        content.assign(reinterpret_cast<char*>(data), size);
        fz_drop_buffer(ctx, buffer);
    });
    pdf_drop_document(ctx, doc);
    // The image fills the unit square, so the matrix holds width and height as the scale and then
    // the lower left corner: 180 x 80 at 100, 500.
    EXPECT_NE(content.find("180 0 0 80 100 500 cm"), std::string::npos) << content;
    EXPECT_NE(content.find("90 0 0 40 300 100 cm"), std::string::npos) << content;
}

// A source page drawing images of its own making: a 2 x 2 image in an indexed colour space
// kept as an object of its own, then a red one.
std::string IndexedImageSource() {
    // Four bytes are 2 x 2 pixels at 8 bits, all with index 0, the first palette entry 00AA00. The
    // whole image is therefore green.
    const std::string indexed(4, '\0');
    // The image refers to its colour space as object 6. A copy of the image alone would leave that
    // reference leading nowhere or to an unrelated object of the target.
    return pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R"
        " /Resources << /XObject << /Green 5 0 R /Red 7 0 R >> >> >>",
        pelcaro_test::RawStream("q 50 0 0 50 0 0 cm /Green Do Q q 50 0 0 50 50 50 cm /Red Do Q"),
        pelcaro_test::RawStream(indexed,
                                "/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8"
                                " /ColorSpace 6 0 R"),
        "[/Indexed /DeviceRGB 1 <00AA00FFFFFF>]",
        pelcaro_test::RawStream("\xCC\x00\x00",
                                "/Type /XObject /Subtype /Image /Width 1 /Height 1"
                                " /BitsPerComponent 8 /ColorSpace /DeviceRGB"),
    });
}

// Green stands first in the resources and is also drawn first, so it is the picture expected; Red
// must not be taken.
TEST(FillSignObjects, TheFirstPictureIsCopiedWithEverythingItRefersTo) {
    const auto folder = NewTempFolder("deep-copy");
    pelcaro_test::WriteFile(folder / "source.pdf", IndexedImageSource());
    DocumentPtr target = BlankTarget(folder);
    Released<IPDF_Page> page(target->LoadPage(0));
    {
        // The source is closed at the end of this block, before the target is saved. The copy must
        // therefore not depend on the source document any more.
        DocumentPtr source = save_test::Open(folder / "source.pdf");
        ASSERT_TRUE(source);
        Released<IPDF_Signer> signer(PDSDK_CreateSigner());
        ASSERT_TRUE(signer->AddFillSignObject(page.get(), 100, 100, 200, 200, source.get()));
    }
    const fs::path saved = folder / "placed.pdf";
    ASSERT_EQ(save_test::Save(target.get(), saved, 0), kSaveDone);
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    const PagePixels pixels = RenderFirstPage(saved);
    ASSERT_GT(pixels.width, 0);
    // The rectangle spans 100 to 300 both ways, so this is its middle. Exact green shows that the
    // palette came along and that the first image was chosen.
    EXPECT_EQ(pixels.At(200, 200), 0x00AA00);
    // A point outside the rectangle: the source's own placement at the page corner, 50 x 50
    // points, must not be copied with the picture.
    EXPECT_EQ(pixels.At(50, 50), 0xFFFFFF);
}

TEST(FillSignObjects, ASourceWithoutAPictureLeavesThePageAsItWas) {
    const auto folder = NewTempFolder("no-image");
    const fs::path source =
        pelcaro_test::PdfBuilder().AddPage(save_test::WordPage("Words only")).WriteTo(folder / "source.pdf");
    DocumentPtr signature = save_test::Open(source);
    DocumentPtr target = save_test::Open(
        pelcaro_test::PdfBuilder().AddPage(save_test::WordPage("Target")).WriteTo(folder / "target.pdf"));
    Released<IPDF_Page> page(target->LoadPage(0));
    page->ParseContent();
    // The target has words of its own, so the count before is kept and compared instead of
    // expecting zero.
    const int before = page->CountObjects();
    Released<IPDF_Signer> signer(PDSDK_CreateSigner());
    // The source has a page but no image on it. That gives null, as do a missing source and a
    // missing page in the next two calls.
    EXPECT_EQ(signer->AddFillSignObject(page.get(), 100, 100, 50, 20, signature.get()), nullptr);
    EXPECT_EQ(signer->AddFillSignObject(page.get(), 100, 100, 50, 20, nullptr), nullptr);
    EXPECT_EQ(signer->AddFillSignObject(nullptr, 100, 100, 50, 20, signature.get()), nullptr);
    // A refused call must not leave a half-made object behind on the page.
    EXPECT_EQ(page->CountObjects(), before);
    EXPECT_EQ(page->GetFillSignObject(110, 110), nullptr);
}

}  // namespace
}  // namespace signer_test
