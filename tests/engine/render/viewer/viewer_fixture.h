// A document of ten Letter pages, each with a coloured square in its middle, shown by a
// viewer with a test host at 72 dpi, so that a page is 612 x 792 pixels at zoom 1.
#pragma once

#include <memory>

#include "IPDF_Viewer.h"
#include "render_support.h"
#include "test_host.h"

struct ViewerFixture {
    render_test::DocumentPtr document;
    std::unique_ptr<TestHost> host;
    std::unique_ptr<IPDF_Viewer> viewer;
};

ViewSetupRecord ViewSetup(int layoutMode, int columns, float zoom);
// The ten-page document (made once per run).
const std::filesystem::path& TenPages();
// A viewer of kind over the file, set up, sized and shown from its first page.
ViewerFixture OpenViewer(const std::filesystem::path& file, int kind, const ViewSetupRecord& setup, int width = 800,
                         int height = 600);
// The colour (0xRRGGBB) of a pixel of a view bitmap.
uint32_t ViewPixel(const IPDF_DIBitmap& bitmap, int x, int y);
