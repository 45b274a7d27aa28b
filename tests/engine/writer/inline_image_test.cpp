// Inline images written back: abbreviations, escaping and data that could end the image early.
#include <gtest/gtest.h>

#include "pdf-extensions/inline_image_writer.h"
#include "scratch_pdf.h"

using namespace pdsdk;
using writer_test::ScratchPdf;

namespace {

// Parses dict from PDF text and returns the image as it would stand in a content stream. The name
// cache starts empty on each call, and a new page is added as the resource holder when none is
// given.
std::string Written(ScratchPdf& pdf, const char* dict, std::string_view data, pdf_obj* page = nullptr) {
    std::optional<ResourceNameCache> cache;
    const ResourceHolder holder{pdf.Doc(), page ? page : pdf.AddPage(nullptr), true, 1, &cache};
    std::string out;
    EXPECT_TRUE(AppendInlineImage(out, holder, pdf.Parse(dict), data));
    return out;
}

}  // namespace

TEST(InlineImage, KeysAndNamesAreAbbreviated) {
    ScratchPdf pdf;
    // Type, Subtype and Length are dropped, since an inline image has no use for them, and the
    // other keys and names get their short forms. A filter array of one element stays an array.
    EXPECT_EQ(Written(pdf,
                      "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 "
                      "/ColorSpace /DeviceRGB /Filter [/FlateDecode] /Length 6 >>",
                      "abcdef"),
              "BI /W 2 /H 1 /BPC 8 /CS /RGB /F [ /Fl] ID\nabcdef\nEI ");
}

TEST(InlineImage, StringsAreWrittenSafely) {
    ScratchPdf pdf;
    const std::string out =
        Written(pdf, "<< /W 1 /H 1 /BPC 8 /CS [/Indexed /DeviceRGB 0 (\\)\\(\\\\)] /D [0 1] >>", "x");
    EXPECT_EQ(out, "BI /W 1 /H 1 /BPC 8 /CS [ /I /RGB 0 <29285C>] /D [ 0 1] ID\nx\nEI ");
}

TEST(InlineImage, DataHoldingTheEndMarkerIsHexWrapped) {
    ScratchPdf pdf;
    const std::string out = Written(pdf, "<< /W 3 /H 1 /BPC 8 /CS /G /F /Fl /DP << /Predictor 1 >> >>", " EI");
    // A reader could take the blank and EI in the data for the end of the image. In hex the bytes
    // become 20 45 49, closed by >. AHx comes first because filters are undone in array order, and
    // the null in DP keeps the predictor paired with Fl.
    EXPECT_EQ(out, "BI /W 3 /H 1 /BPC 8 /CS /G /F [ /AHx /Fl] /DP [ null <</Predictor 1>>] ID\n204549>\nEI ");
}

TEST(InlineImage, ColourSpaceWithReferencesBecomesAResource) {
    ScratchPdf pdf;
    pdf_obj* page = pdf.AddPage(nullptr);
    pdf_obj* profile = pdf.AddStream("icc");
    pdf_obj* dict = pdf.Parse("<< /W 1 /H 1 /BPC 8 >>");
    // The colour space array refers to a stream, and an inline image dictionary cannot hold an
    // indirect reference. The image therefore has to name a resource, here RWC1.
    pdf_dict_puts(pdf.Ctx(), dict, "CS", pdf.NewArray({PDF_NAME(ICCBased), profile}));
    std::optional<ResourceNameCache> cache;
    const ResourceHolder holder{pdf.Doc(), page, true, 1, &cache};
    std::string out;
    ASSERT_TRUE(AppendInlineImage(out, holder, dict, "x"));
    EXPECT_EQ(out, "BI /W 1 /H 1 /BPC 8 /CS /RWC1 ID\nx\nEI ");
}
