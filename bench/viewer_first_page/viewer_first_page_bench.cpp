// From opening a corpus file to its first page painted, inside this process: the engine's
// page viewer renders the first page at fit width and the view is drawn onto a 32-bit
// window-format bitmap, as the page view paints it; beside it MuPDF opens the same file and
// draws its first page at the same width and place into a 32-bit pixmap of the view's size,
// as `mutool draw` would without starting a process. Both keep their library's context from
// run to run, and neither keeps the document. The ratio of each file is printed as the
// minimum and median of the two run in turn; --rounds=N sets how many pairs.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "core/mupdf_guard.h"
#include "pdsdk.h"
#include "support/interleaved_ratio.h"
#include "viewer_fixture.h"

namespace {

constexpr std::array<const char*, 3> kFiles = {
    "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    "003-pdflatex-image/pdflatex-image.pdf",
    "023-cmyk-image/cmyk-image.pdf",
};

std::string CorpusFile(size_t index) { return std::string(PELCARO_CORPUS_DIR "/") + kFiles[index]; }

// The view's size; the page fills its width less the two side margins.
constexpr int kViewWidth = 900;
constexpr int kViewHeight = 1100;
constexpr int kMargin = 8;
constexpr int kPageWidth = kViewWidth - 2 * kMargin;

// The zoom that fits the file's first page into the view's width, found once before the
// runs: the program knows the page's size from opening the file, so it is not timed again.
float FitWidthZoom(size_t index) {
    render_test::DocumentPtr probe = render_test::OpenDocument(CorpusFile(index));
    IPDF_Page* first = probe->LoadPage(0);
    const float zoom = static_cast<float>(kPageWidth) / first->GetWidth();
    first->Release();
    return zoom;
}

bool OpenToFirstPagePainted(size_t index, float zoom) {
    ViewerFixture f = OpenViewer(CorpusFile(index), kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, zoom),
                                 kViewWidth, kViewHeight);
    IPDF_DIBitmap* view = f.viewer->RenderView(0);
    IPDF_DIBitmap* window = PDSDK_NewDIBitmap(kBitmapRgb32, view->GetWidth(), view->GetHeight());
    IPDF_FxgeDevice* device = PDSDK_CreateFxgeDevice();
    device->AttachBitmap(window);
    device->DrawBitmap(view, 0, 0, 0);
    device->Release();
    window->Release();
    return true;
}

bool MuPdfFirstPage(size_t index) {
    fz_context* ctx = pdsdk::Ctx();
    fz_document* document = nullptr;
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    const std::string path = CorpusFile(index);
    const bool drawn = pdsdk::TryMu(ctx, [&] {
        document = fz_open_document(ctx, path.c_str());
        page = fz_load_page(ctx, document, 0);
        const fz_rect bounds = fz_bound_page(ctx, page);
        const float scale = kPageWidth / (bounds.x1 - bounds.x0);
        const fz_matrix ctm = fz_concat(fz_translate(-bounds.x0, -bounds.y0), fz_scale(scale, scale));
        const fz_irect view{0, 0, kViewWidth, kViewHeight};
        pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_bgr(ctx), view, nullptr, 1);
        fz_clear_pixmap_with_value(ctx, pixmap, 0xFF);
        device = fz_new_draw_device(ctx, fz_translate(kMargin, kMargin), pixmap);
        fz_run_page(ctx, page, device, ctm, nullptr);
        fz_close_device(ctx, device);
    });
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, document);
    return drawn;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    for (size_t i = 0; i < kFiles.size(); ++i) {
        const float zoom = FitWidthZoom(i);
        bench::CompareInterleaved(
            std::string("first page painted: engine viewer / MuPDF, ") + kFiles[i], bench::Kind::kInProcess,
            [i, zoom] { return OpenToFirstPagePainted(i, zoom); }, [i] { return MuPdfFirstPage(i); }, rounds);
    }
    return 0;
}
