/*
 * Builds the ten-page document and the viewer set-ups that the viewer tests start from, and reads
 * single pixels back.
 */
#include "viewer_fixture.h"

#include "pdsdk.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"

ViewSetupRecord ViewSetup(int layoutMode, int columns, float zoom) {
    return ViewSetupRecord{layoutMode, columns, kZoomCustom, zoom, 0, 0, 0, 0, 8, 8, 8, 0, 0, 0};
}

const std::filesystem::path& TenPages() {
    static const std::filesystem::path file = [] {
        pelcaro_test::PdfBuilder builder;
        for (int i = 0; i < 10; ++i) {
            pelcaro_test::TestPage page;
            page.texts.push_back({72, 720, 24, "Page " + std::to_string(i + 1)});
            // Red rises by 0.1 a page, so the squares differ in colour. The corner centres them:
            // (612 - 300) / 2 = 156 and (792 - 300) / 2 = 246.
            page.extraContent = std::to_string(0.1 * i) + " 0.4 0.8 rg 156 246 300 300 re f\n";
            builder.AddPage(page);
        }
        return builder.WriteTo(pelcaro_test::NewTempFolder("viewer") / "ten-pages.pdf");
    }();
    return file;
}

ViewerFixture OpenViewer(const std::filesystem::path& file, int kind, const ViewSetupRecord& setup, int width,
                         int height) {
    // Members are destroyed in reverse order, so the viewer goes before the host and the document
    // it was given.
    ViewerFixture f;
    f.document = render_test::OpenDocument(file);
    f.host = std::make_unique<TestHost>(f.document.get());
    f.viewer.reset(PDSDK_NewViewer());
    f.viewer->Initialize(f.host.get(), kind);
    f.viewer->SetupView(72, 72, setup);
    f.viewer->SetClientSize(width, height);
    f.viewer->GoToPage(0, 0);
    return f;
}

uint32_t ViewPixel(const IPDF_DIBitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.GetBuffer() + static_cast<size_t>(y) * bitmap.GetPitch() + x * (bitmap.GetBpp() / 8);
    // Bytes are stored blue, green, red, so the last one becomes the high part of 0xRRGGBB.
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}
