// From opening a corpus file to its first page painted: the engine's page viewer renders the
// first page at fit width and the view is drawn onto a 32-bit window-format bitmap, as the
// page view paints it. `mutool draw` of the same page at the same width runs in the same
// program for scale (its time includes starting its process); the ratio of each file is
// printed as the minimum and median of the two run in turn; --rounds=N sets how many pairs.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"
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

bool OpenToFirstPagePainted(size_t index) {
    const std::string path = CorpusFile(index);
    {
        render_test::DocumentPtr probe = render_test::OpenDocument(path);
        IPDF_Page* first = probe->LoadPage(0);
        const float zoom = static_cast<float>(kPageWidth) / first->GetWidth();
        first->Release();
        ViewerFixture f = OpenViewer(path, kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, zoom), kViewWidth,
                                     kViewHeight);
        IPDF_DIBitmap* view = f.viewer->RenderView(0);
        IPDF_DIBitmap* window = PDSDK_NewDIBitmap(kBitmapRgb32, view->GetWidth(), view->GetHeight());
        IPDF_FxgeDevice* device = PDSDK_CreateFxgeDevice();
        device->AttachBitmap(window);
        device->DrawBitmap(view, 0, 0, 0);
        device->Release();
        window->Release();
    }
    return true;
}

bool MutoolDrawFirstPage(size_t index) {
    return bench::RunProcess(
        {"mutool", "draw", "-q", "-w", std::to_string(kPageWidth), "-F", "pnm", "-o", "/dev/null", CorpusFile(index), "1"});
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    for (size_t i = 0; i < kFiles.size(); ++i)
        bench::CompareInterleaved(std::string("first page painted / mutool draw, ") + kFiles[i],
                                  [i] { return OpenToFirstPagePainted(i); }, [i] { return MutoolDrawFirstPage(i); },
                                  rounds);
    return 0;
}
