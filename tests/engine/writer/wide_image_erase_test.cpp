// Erasing part of an image tens of thousands of pixels wide keeps the soft mask of the pixels
// that remain, sample for sample.
#include <gtest/gtest.h>

#include <string>

#include "IPDF_Page.h"
#include "core/mupdf_guard.h"
#include "round_trip.h"
#include "implementation/document.h"

using namespace writer_test;

namespace {

constexpr int kWidth = 50000;  // x * kWidth passes 2^31 from x = 42950 on

uint8_t MaskValue(int x) { return static_cast<uint8_t>(1 + x % 254); }

// The decoded soft mask of the page's image XObject that is not object skip.
std::string OtherImageMask(LoadedDocument& doc, int skip) {
    std::string mask;
    fz_context* ctx = pdsdk::Ctx();
    fz_buffer* buffer = nullptr;
    pdsdk::TryMu(ctx, [&] {
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc.Doc().Pdf(), 0);
        pdf_obj* xobjects = pdf_dict_getp(ctx, page, "Resources/XObject");
        for (int i = 0; i < pdf_dict_len(ctx, xobjects) && !buffer; ++i) {
            pdf_obj* image = pdf_dict_get_val(ctx, xobjects, i);
            if (pdf_to_num(ctx, image) != skip && pdf_dict_get(ctx, image, PDF_NAME(SMask)))
                buffer = pdf_load_stream(ctx, pdf_dict_get(ctx, image, PDF_NAME(SMask)));
        }
    });
    const pdsdk::FzBufferPtr held(buffer);
    if (buffer) {
        unsigned char* bytes = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &bytes);
        mask.assign(reinterpret_cast<const char*>(bytes), size);
    }
    return mask;
}

}  // namespace

TEST(WideImageErase, SoftMaskOfTheRemainingPixelsIsKept) {
    std::string maskData(kWidth, '\0');
    for (int x = 0; x < kWidth; ++x)
        maskData[x] = static_cast<char>(MaskValue(x));
    const std::string size = "/Width " + std::to_string(kWidth) + " /Height 1 /BitsPerComponent 8";
    // The image fills the page's width, 300 units: the rectangle covers its first fifth.
    const auto file =
        HandMadePdf("wide", "q 300 0 0 10 0 100 cm /Im0 Do Q", "<< /XObject << /Im0 5 0 R >> >>",
                    {StreamObject("/Type /XObject /Subtype /Image /ColorSpace /DeviceGray " + size + " /SMask 6 0 R",
                                  std::string(kWidth, '\x40')),
                     StreamObject("/Type /XObject /Subtype /Image /ColorSpace /DeviceGray " + size, maskData)});
    LoadedDocument doc(file);
    ASSERT_TRUE(doc.Loaded());
    const PageRect left{0, 0, 60, 300};
    int erased = -1;
    doc.EditPage(0, [&](IPDF_Page& page) { erased = page.EraseObjectsInRects(&left, 1); });
    EXPECT_EQ(erased, 1) << "the image is counted once, and replaced by its remaining pixels";

    const std::string mask = OtherImageMask(doc, 5);
    ASSERT_EQ(mask.size(), static_cast<size_t>(kWidth));
    int wrong = 0;
    for (int x = 0; x < kWidth; ++x) {
        const uint8_t expected = x < kWidth / 5 ? 0 : MaskValue(x);
        wrong += static_cast<uint8_t>(mask[x]) != expected;
    }
    EXPECT_EQ(wrong, 0);
}
