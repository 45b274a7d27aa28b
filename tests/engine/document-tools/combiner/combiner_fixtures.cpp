/*
 * Makes the combiner tests' inputs from nothing but code. The image writers put a file at the
 * given path and hand the path back, so a call can stand directly in an append; the PDF functions
 * return the bytes and leave the writing to the caller. The tests compare sizes, page numbers and
 * titles exactly, so a change here has to be followed there.
 */
#include "engine/document-tools/combiner/combiner_fixtures.h"

#include <mupdf/fitz.h>

#include <vector>

#include "core/mupdf_guard.h"
#include "engine/save/saved_pdf.h"
#include "pdf-extensions/jpeg_provider.h"
#include "support/pdf_builder.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"

namespace combiner_test {

fs::path WriteJpeg(const fs::path& path, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    // Squares of 16 pixels alternate: (0, 0) gives 220 and (16, 0) gives 40.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>((x / 16 + y / 16) % 2 ? 40 : 220);
    FX_JpegSource source;
    source.pixels = pixels.data();
    source.width = width;
    source.height = height;
    // One byte per pixel and no padding, so a row is width bytes long.
    source.pitch = width;
    source.bitsPerPixel = 8;
    std::vector<uint8_t> jpeg;
    pdsdk::EngineJpegProvider()->Encode(source, &jpeg, 75, nullptr, 0);
    pelcaro_test::WriteFile(path, std::string(jpeg.begin(), jpeg.end()));
    return path;
}

fs::path WritePng(const fs::path& path, int width, int height) {
    fz_context* ctx = pdsdk::Ctx();
    fz_pixmap* pixmap = nullptr;
    // The pixmap is declared outside the lambda so that the drop below can reach it;
    // fz_drop_pixmap accepts null.
    pdsdk::TryMu(ctx, [&] {
        pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), width, height, nullptr, 0);
        fz_clear_pixmap_with_value(ctx, pixmap, 0x80);
        fz_save_pixmap_as_png(ctx, pixmap, path.c_str());
    });
    fz_drop_pixmap(ctx, pixmap);
    return path;
}

std::string ThreePagesWithOutline() {
    pelcaro_test::PdfBuilder builder;
    for (const char* word : {"one", "two", "three"})
        builder.AddPage(save_test::WordPage(word));
    builder.SetOutline({{"A", 0, {{"A1", 0, {}}, {"A2", 1, {}}, {"A3", 2, {}}}}, {"B", 2, {}}});
    return builder.Bytes();
}

std::string FivePagesWithEveryDestination() {
    // This text serves as objects 3 to 7, so the 0-based page index is the object number minus 3:
    // 6 0 R is page 3.
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>";
    // An object's number is its place in this list, so an object put in the middle shifts every
    // reference after it. XYZ and FitB name their page by index, the other page destinations by
    // reference.
    return pelcaro_test::RawPdf(
        {
            /* 1 */ "<< /Type /Catalog /Pages 2 0 R /Outlines 8 0 R /Names << /Dests << /Names [(chapter) [6 0 R /FitH "
                    "500]] >> >> >>",
            /* 2 */ "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 >>",
            /* 3 */ page,
            page,
            page,
            page,
            page,
            /* 8 */ "<< /Type /Outlines /First 9 0 R /Last 16 0 R /Count 8 >>",
            /* 9 */
            "<< /Title (FitR) /Parent 8 0 R /Next 11 0 R /First 10 0 R /Last 10 0 R /Count 1 "
            "/Dest [5 0 R /FitR 10 20 300 400] >>",
            /* 10 */ "<< /Title (Child) /Parent 9 0 R /Dest [7 0 R /Fit] >>",
            /* 11 */ "<< /Title (XYZ) /Parent 8 0 R /Prev 9 0 R /Next 12 0 R /Dest [0 /XYZ 72 720 0] >>",
            /* 12 */ "<< /Title (FitB) /Parent 8 0 R /Prev 11 0 R /Next 13 0 R /Dest [1 /FitB] >>",
            /* 13 */ "<< /Title (Keep) /Parent 8 0 R /Prev 12 0 R /Next 14 0 R /Dest [3 0 R /XYZ null null null] >>",
            /* 14 */
            "<< /Title (Remote) /Parent 8 0 R /Prev 13 0 R /Next 15 0 R "
            "/A << /S /GoToR /F (other.pdf) /D [0 /Fit] >> >>",
            /* 15 */
            "<< /Title (Web) /Parent 8 0 R /Prev 14 0 R /Next 16 0 R /A << /S /URI /URI (https://example.org/) >> >>",
            /* 16 */ "<< /Title (Named) /Parent 8 0 R /Prev 15 0 R /Dest (chapter) >>",
        });
}

}  // namespace combiner_test
