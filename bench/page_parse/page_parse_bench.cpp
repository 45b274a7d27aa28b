// The corpus page with the most objects, parsed into the object model and, for scale,
// interpreted by MuPDF into a device that does nothing (fz_run_page).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "IPDF_Page.h"
#include "pdsdk.h"
#include "sdk/document.h"
#include "core/mupdf_guard.h"
#include "core/objects/pdf_page.h"
#include "sdk/page.h"

namespace {

const char kFile[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";

struct BusiestPage {
    std::string bytes;
    IPDF_Document* document = nullptr;
    IPDF_Page* page = nullptr;
    int index = -1;
    int objects = 0;

    BusiestPage() {
        std::ifstream in(kFile, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        document = PDSDK_NewDocument();
        if (bytes.empty() || document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0)
            return;
        for (int i = 0; i < document->GetPageCount(); ++i) {
            const int count = CountObjects(i);
            if (count > objects) {
                objects = count;
                index = i;
            }
        }
        page = document->LoadPage(index);
    }

    int CountObjects(int pageIndex) {
        IPDF_Page* loaded = document->LoadPage(pageIndex);
        CPDF_Page model(&static_cast<CPDSDK_DocumentImpl*>(document)->ModelFonts(), loaded->GetPageDict());
        model.ParseContent();
        loaded->Release();
        return model.CountObjects();
    }
};

BusiestPage& Busiest() {
    static BusiestPage busiest;
    return busiest;
}

void ModelParse(benchmark::State& state) {
    BusiestPage& busiest = Busiest();
    if (!busiest.page) {
        state.SkipWithError("corpus page not found");
        return;
    }
    auto* document = static_cast<CPDSDK_DocumentImpl*>(busiest.document);
    for (auto _ : state) {
        CPDF_Page model(&document->ModelFonts(), busiest.page->GetPageDict());
        model.ParseContent();
        benchmark::DoNotOptimize(model.CountObjects());
    }
    state.counters["objects"] = busiest.objects;
    state.counters["page"] = busiest.index;
}

void MuPdfRun(benchmark::State& state) {
    BusiestPage& busiest = Busiest();
    if (!busiest.page) {
        state.SkipWithError("corpus page not found");
        return;
    }
    fz_context* ctx = pdsdk::Ctx();
    fz_page* page = &static_cast<CPDSDK_PageImpl*>(busiest.page)->MuPage()->super;
    for (auto _ : state) {
        fz_device* device = nullptr;
        pdsdk::TryMu(ctx, [&] {
            device = fz_new_device_of_size(ctx, sizeof(fz_device));
            fz_run_page_contents(ctx, page, device, fz_identity, nullptr);
            fz_close_device(ctx, device);
        });
        fz_drop_device(ctx, device);
    }
}

BENCHMARK(ModelParse)->Unit(benchmark::kMillisecond);
BENCHMARK(MuPdfRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
