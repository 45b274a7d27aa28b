// Image objects copied as XML and pasted back: attributes, the image files and their
// folder, transparency, and the elements and files the reader refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "core/objects/image_object.h"
#include "implementation/page_object.h"
#include "core/text_encoding.h"
#include "implementation/xml/engine_temp_folder.h"
#include "implementation/xml/image_pixels.h"
#include "support/pdf_builder.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "xml_test_util.h"

namespace {

using pelcaro_test::PdfBuilder;
using pelcaro_test::TestImage;
using pelcaro_test::TestPage;

// Opens a document from memory and parses its first page. The bytes are a member so that the
// memory handed to LoadFromMemory lasts as long as the document. If loading fails the page stays
// null and FirstOfType finds nothing, which the tests catch with their check on the image.
class OpenedImagePage {
public:
    explicit OpenedImagePage(std::string bytes) : bytes_(std::move(bytes)) {
        document_ = PDSDK_NewDocument();
        if (document_->LoadFromMemory(bytes_.data(), static_cast<uint32_t>(bytes_.size())) == kLoadSuccess)
            page_ = document_->LoadPage(0);
        if (page_)
            page_->ParseContent();
    }
    // The page is released before the document it came from.
    ~OpenedImagePage() {
        if (page_)
            page_->Release();
        PDSDK_ReleaseDocument(document_);
    }

    IPDF_Page* Page() const { return page_; }
    // Searches in the page's object order and returns null when there is no page or no object of
    // the type. The tests use the result without releasing it.
    IPDF_PageObject* FirstOfType(int type) const {
        for (int i = 0; page_ && i < page_->CountObjects(); ++i)
            if (page_->GetObject(i)->GetType() == type)
                return page_->GetObject(i);
        return nullptr;
    }

private:
    std::string bytes_;
    IPDF_Document* document_ = nullptr;
    IPDF_Page* page_ = nullptr;
};

// The image has 4 x 4 pixels of one colour, placed 200 x 100 units large at (50, 60). The stroked
// line adds a path object, which gives the tests something on the page that is not an image.
std::string ImagePage(uint32_t rgb, int alpha) {
    TestPage page;
    page.images.push_back(TestImage{50, 60, 200, 100, 4, 4, rgb, alpha});
    page.extraContent = "0 0 1 RG 10 10 m 100 100 l S\n";
    return PdfBuilder().AddPage(page).Bytes();
}

// Reads the image's own pixels with a default look and takes nothing else from the object. A
// failure gives an empty result, so callers check the width or size before they index the pixels.
pdsdk::RgbaPixels PixelsOf(IPDF_PageObject* object) {
    const PageImageObject* image = PageObjectImpl::From(object)->Object()->AsImage();
    return pdsdk::RenderImagePixels(*image->Image(), pdsdk::ImageLook{}).value_or(pdsdk::RgbaPixels{});
}

// A pasted object belongs to the caller and is given back through Release, not delete.
struct PasteReleaser {
    void operator()(IPDF_PageObject* object) const { object->Release(); }
};
using PastedObject = std::unique_ptr<IPDF_PageObject, PasteReleaser>;

TEST(ImageObjectXml, CopiesAndPastesAnImageAtTheGivenOrigin) {
    OpenedImagePage opened(ImagePage(0xFF0000, 255));
    IPDF_PageObject* image = opened.FirstOfType(kPageObjectImage);
    ASSERT_TRUE(image);
    EXPECT_EQ(opened.FirstOfType(kPageObjectPath)->ToXml(u"ImgObjPath"), nullptr);

    // Only the last part of the path counts: the folders named here are dropped, and the file is
    // expected under the same name in the engine's temporary folder.
    XmlHandle element(image->ToXml(u"/somewhere/else/ImgObjA1B2.tmp"));
    ASSERT_TRUE(element);
    EXPECT_STREQ(element->GetTagName(), "ImageObject");
    EXPECT_EQ(element->GetAttributeInteger("Type"), 34944);
    // The unit square of the image is scaled by a and d to 200 x 100 and moved by e and f to (50,
    // 60).
    const std::pair<const char*, float> matrix[] = {{"a", 200}, {"b", 0}, {"c", 0}, {"d", 100}, {"e", 50}, {"f", 60}};
    for (const auto& [name, value] : matrix)
        EXPECT_EQ(element->GetAttributeFloat(name), value) << name;
    const std::filesystem::path file = pdsdk::Utf16ToUtf8(element->GetAttribute("ImgData"));
    EXPECT_EQ(file, *pdsdk::EngineTempFolder() / "ImgObjA1B2.tmp");
    EXPECT_EQ(element->HasAttribute("ImgMask"), 0);  // an opaque image needs no alpha file

    // The element survives the clipboard as text.
    XmlHandle pasted = ParseXml(SerializeXml(element.get()));
    ASSERT_TRUE(pasted);
    // The last two arguments replace the origin and leave the size alone: 300 + 200 gives a right
    // edge of 500, and 400 + 100 a top of 500.
    PastedObject object(PDSDK_NewPageObjectFromXML(pasted.get(), opened.Page(), 300, 400));
    ASSERT_TRUE(object);
    PageRect bounds{};
    ASSERT_EQ(object->GetBounds(&bounds), 1);
    EXPECT_FLOAT_EQ(bounds.left, 300);
    EXPECT_FLOAT_EQ(bounds.bottom, 400);
    EXPECT_FLOAT_EQ(bounds.right, 500);
    EXPECT_FLOAT_EQ(bounds.top, 500);
    const pdsdk::RgbaPixels pixels = PixelsOf(object.get());
    ASSERT_EQ(pixels.width, 4);
    // The colours pass through a JPEG file, which is lossy, hence the margin of 3. The alpha must
    // be exact because no alpha file was written.
    EXPECT_NEAR(pixels.rgba[0], 255, 3);
    EXPECT_NEAR(pixels.rgba[1], 0, 3);
    EXPECT_EQ(pixels.rgba[3], 255);
}

TEST(ImageObjectXml, TransparencySurvivesTheCopy) {
    OpenedImagePage opened(ImagePage(0x00FF00, 96));
    IPDF_PageObject* image = opened.FirstOfType(kPageObjectImage);
    ASSERT_TRUE(image);
    // Half the fill opacity on top of the image's own soft mask.
    PageObjectImpl::From(image)->Object()->States().generalState.MakePrivate().fillAlpha = 0.5f;
    // A bare file name works as well as the full path of the test above.
    XmlHandle element(image->ToXml(u"ImgObjAlpha"));
    ASSERT_TRUE(element);
    ASSERT_EQ(element->HasAttribute("ImgMask"), 1);
    PastedObject object(PDSDK_NewPageObjectFromXML(element.get(), opened.Page(), 0, 0));
    ASSERT_TRUE(object);
    // The pixels are read without the pasted object's opacity, so an alpha of 48 shows that the
    // soft mask and the fill opacity were merged into the image itself.
    const pdsdk::RgbaPixels pixels = PixelsOf(object.get());
    // 4 x 4 pixels of 4 bytes each make 64.
    ASSERT_EQ(pixels.rgba.size(), 64u);
    EXPECT_NEAR(pixels.rgba[1], 255, 3);
    EXPECT_NEAR(pixels.rgba[3], 48, 3);  // 96 x 128 / 255
}

// A stencil mask has no colours of its own, so the copy has to take them from the fill colour,
// here blue, and turn the unpainted samples into transparent pixels.
TEST(ImageObjectXml, StencilMasksAreWrittenInTheirFillColour) {
    // An 8 x 1 image mask: the first four samples are 0 (painted), the last four 1.
    const std::string pdf = pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
        "/Resources << /XObject << /Im1 5 0 R >> >> >>",
        pelcaro_test::RawStream("q 0 0 1 rg 80 0 0 10 10 10 cm /Im1 Do Q"),
        pelcaro_test::RawStream(
            std::string(1, '\x0F'),
            "/Type /XObject /Subtype /Image /Width 8 /Height 1 /ImageMask true /BitsPerComponent 1"),
    });
    OpenedImagePage opened(pdf);
    IPDF_PageObject* image = opened.FirstOfType(kPageObjectImage);
    ASSERT_TRUE(image);
    XmlHandle element(image->ToXml(u"ImgObjStencil"));
    ASSERT_TRUE(element);
    PastedObject object(PDSDK_NewPageObjectFromXML(element.get(), opened.Page(), 0, 0));
    ASSERT_TRUE(object);
    const pdsdk::RgbaPixels pixels = PixelsOf(object.get());
    ASSERT_EQ(pixels.width, 8);
    EXPECT_NEAR(pixels.rgba[2], 255, 3);  // blue where painted
    EXPECT_NEAR(pixels.rgba[0], 0, 3);
    EXPECT_GT(pixels.rgba[3], 250);
    // Byte 7 * 4 + 3 = 31 is the alpha of the eighth and last pixel, whose sample is 1.
    EXPECT_LT(pixels.rgba[7 * 4 + 3], 5);  // clear where not
}

// Each refused element differs from an accepted one in a single respect, its tag or its image
// file, so a null result can be put down to that change.
TEST(ImageObjectXml, ReaderRefusesOtherElementsAndFilesOutsideItsFolder) {
    OpenedImagePage opened(ImagePage(0xFF0000, 255));
    XmlHandle element(opened.FirstOfType(kPageObjectImage)->ToXml(u"ImgObjGood"));
    ASSERT_TRUE(element);
    const std::string good = SerializeXml(element.get());
    const std::filesystem::path goodFile = pdsdk::Utf16ToUtf8(element->GetAttribute("ImgData"));

    // The copy is a proper image file, so only its place outside the folder can be the reason for
    // refusing it.
    const auto outside = pelcaro_test::NewTempFolder("outside") / "copy.jpg";
    pelcaro_test::CopyWritable(goodFile, outside);
    // The link itself lies in the right folder and leads to a proper image, so looking at the
    // folder part of the path is not enough to refuse it; the link has to be resolved.
    const auto link = goodFile.parent_path() / "ImgObjLink";
    std::filesystem::create_symlink(outside, link);
    pelcaro_test::WriteFile(goodFile.parent_path() / "ImgObjText", "not a JPEG");

    // Parses the good text afresh for each variant, so no change carries over to the next one.
    auto withFile = [&](const std::string& path) {
        XmlHandle changed = ParseXml(good);
        changed->SetAttributeW("ImgData", pdsdk::Utf8ToUtf16(path).c_str());
        return SerializeXml(changed.get());
    };
    auto withTag = [&](const std::string& tag) {
        XmlHandle changed = ParseXml(good);
        changed->SetTagName(tag.c_str());
        return SerializeXml(changed.get());
    };
    const std::pair<const char*, std::string> refused[] = {
        {"tag in lower case", withTag("imageobject")},
        {"longer tag", withTag("ImageObjects")},
        {"shorter tag", withTag("ImageObjec")},
        {"file outside the folder", withFile(outside.string())},
        {"link out of the folder", withFile(link.string())},
        {"relative path", withFile("ImgObjGood")},
        {"climbing out of the folder", withFile((goodFile.parent_path() / ".." / "x.jpg").string())},
        {"not a JPEG", withFile((goodFile.parent_path() / "ImgObjText").string())},
        {"missing file", withFile((goodFile.parent_path() / "ImgObjGone").string())},
        {"no file", withFile("")},
    };
    for (const auto& [name, xml] : refused) {
        XmlHandle candidate = ParseXml(xml);
        // The text must still parse as XML; otherwise the null below would not come from the
        // reader's own checks.
        ASSERT_TRUE(candidate) << name;
        EXPECT_EQ(PDSDK_NewPageObjectFromXML(candidate.get(), opened.Page(), 0, 0), nullptr) << name;
    }
    // This also serves as a control: it goes through the same helper and names the same file as
    // the refused tags, yet is accepted.
    XmlHandle accepted = ParseXml(withTag("p:ImageObject"));  // a prefix is not part of the local tag
    PastedObject object(PDSDK_NewPageObjectFromXML(accepted.get(), opened.Page(), 0, 0));
    EXPECT_TRUE(object);
    // The element that was just accepted gives nothing without a page to paste into.
    EXPECT_EQ(PDSDK_NewPageObjectFromXML(accepted.get(), nullptr, 0, 0), nullptr);
}

TEST(ImageObjectXml, AFailedWriteGivesNoElement) {
    OpenedImagePage opened(ImagePage(0xFF0000, 255));
    IPDF_PageObject* image = opened.FirstOfType(kPageObjectImage);
    // A folder now holds the name the image file would get, so the file cannot be created and
    // ToXml has to return null instead of an element pointing to nothing.
    std::filesystem::create_directories(*pdsdk::EngineTempFolder() / "ImgObjBlocked");
    EXPECT_EQ(image->ToXml(u"ImgObjBlocked"), nullptr);
    // The last part of this path is no usable file name, and the next call passes no path at all;
    // both must end in null as well.
    EXPECT_EQ(image->ToXml(u".."), nullptr);
    EXPECT_EQ(image->ToXml(nullptr), nullptr);
}

}  // namespace
