// 200 rectangles spread over the pages of the largest readable corpus file (117 pages; the two
// larger files are a damaged one with no readable page and a one-page image): each page's
// share erased in one call, a cover block added per rectangle and the page's content written
// once. The file is read again for every run, so each run starts from the untouched pages.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"

namespace {

const char kFile[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
constexpr int kMarks = 200;
constexpr std::array<int, 4> kCornerKinds{6, 2, 2, 3};

std::string FileBytes() {
    std::ifstream in(kFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ApplyMarks(benchmark::State& state) {
    const std::string bytes = FileBytes();
    if (bytes.empty()) {
        state.SkipWithError("corpus file not found");
        return;
    }
    for (auto _ : state) {
        IPDF_Document* document = PDSDK_NewDocument();
        if (document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0) {
            state.SkipWithError("corpus file does not load");
            PDSDK_ReleaseDocument(document);
            return;
        }
        const int pages = document->GetPageCount();
        int erased = 0;
        for (int index = 0; index < pages; ++index) {
            IPDF_Page* page = document->LoadPage(index);
            const float width = page->GetWidth();
            const float height = page->GetHeight();
            std::vector<PageRect> rects;
            for (int mark = index; mark < kMarks; mark += pages) {
                const float top = height - 40 - static_cast<float>((mark / pages) % 20) * (height - 80) / 20;
                rects.push_back(PageRect{40, top - 14, width / 2, top});
            }
            if (!rects.empty()) {
                page->ParseContent();
                erased += page->EraseObjectsInRects(rects.data(), static_cast<int>(rects.size()));
                for (const PageRect& r : rects) {
                    const std::array<FloatPoint, 4> corners{FloatPoint{r.left, r.bottom}, FloatPoint{r.right, r.bottom},
                                                            FloatPoint{r.right, r.top}, FloatPoint{r.left, r.top}};
                    page->AddPathObject(0, -1, 0x111318, corners.data(), kCornerKinds.data(), 4);
                }
                page->GenerateContent();
            }
            page->Release();
        }
        benchmark::DoNotOptimize(erased);
        document->Close(0);
        PDSDK_ReleaseDocument(document);
        if (erased <= 0) {
            state.SkipWithError("nothing was erased");
            break;
        }
    }
}

BENCHMARK(ApplyMarks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
