// Pages parsed into the object model and, for scale, interpreted by MuPDF into a device
// that does nothing (fz_run_page): the corpus page with the most objects, and a small page
// of forms nested seven deep, each drawn eight times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IPDF_Page.h"
#include "pdsdk.h"
#include "sdk/document.h"
#include "core/mupdf_guard.h"
#include "core/objects/pdf_page.h"
#include "sdk/page.h"
#include "nested_forms_page.h"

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

// A page loaded from bytes held for the document's life.
struct PageInMemory {
    std::string bytes;
    IPDF_Document* document = nullptr;
    IPDF_Page* page = nullptr;

    explicit PageInMemory(std::string pdf) : bytes(std::move(pdf)), document(PDSDK_NewDocument()) {
        if (document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())) == 0)
            page = document->LoadPage(0);
    }
};

PageInMemory& NestedForms() {
    static PageInMemory nested(objects_test::NestedForms(7).Bytes());
    return nested;
}

void ParseIntoModel(benchmark::State& state, IPDF_Document* document, IPDF_Page* page) {
    auto* engineDocument = static_cast<CPDSDK_DocumentImpl*>(document);
    bool complete = true;
    for (auto _ : state) {
        CPDF_Page model(&engineDocument->ModelFonts(), page->GetPageDict());
        model.ParseContent();
        complete = model.IsComplete();
        benchmark::DoNotOptimize(model.CountObjects());
    }
    state.counters["complete"] = complete;
}

void RunInMuPdf(benchmark::State& state, IPDF_Page* page) {
    fz_context* ctx = pdsdk::Ctx();
    fz_page* muPage = &static_cast<CPDSDK_PageImpl*>(page)->MuPage()->super;
    for (auto _ : state) {
        fz_device* device = nullptr;
        pdsdk::TryMu(ctx, [&] {
            device = fz_new_device_of_size(ctx, sizeof(fz_device));
            fz_run_page_contents(ctx, muPage, device, fz_identity, nullptr);
            fz_close_device(ctx, device);
        });
        fz_drop_device(ctx, device);
    }
}

void ModelParse(benchmark::State& state) {
    BusiestPage& busiest = Busiest();
    if (!busiest.page) {
        state.SkipWithError("corpus page not found");
        return;
    }
    ParseIntoModel(state, busiest.document, busiest.page);
    state.counters["objects"] = busiest.objects;
    state.counters["page"] = busiest.index;
}

void MuPdfRun(benchmark::State& state) {
    BusiestPage& busiest = Busiest();
    if (!busiest.page) {
        state.SkipWithError("corpus page not found");
        return;
    }
    RunInMuPdf(state, busiest.page);
}

void ModelParseNestedForms(benchmark::State& state) {
    PageInMemory& nested = NestedForms();
    if (!nested.page) {
        state.SkipWithError("nested forms page did not load");
        return;
    }
    ParseIntoModel(state, nested.document, nested.page);
}

void MuPdfRunNestedForms(benchmark::State& state) {
    PageInMemory& nested = NestedForms();
    if (!nested.page) {
        state.SkipWithError("nested forms page did not load");
        return;
    }
    RunInMuPdf(state, nested.page);
}

BENCHMARK(ModelParse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(MuPdfRun)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ModelParseNestedForms)->Unit(benchmark::kMillisecond);
BENCHMARK(MuPdfRunNestedForms)->Unit(benchmark::kMillisecond);

// Keeps the best time of each benchmark over its repetitions (the machine may be busy with
// other work), so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const double time = run.GetAdjustedRealTime();
            const auto found = times.find(run.run_name.function_name);
            if (found == times.end() || time < found->second)
                times[run.run_name.function_name] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto model = reporter.times.find("ModelParse");
    const auto mupdf = reporter.times.find("MuPdfRun");
    if (model != reporter.times.end() && mupdf != reporter.times.end() && mupdf->second > 0)
        std::printf("page parse / MuPDF run into an empty device: %.2f\n", model->second / mupdf->second);
    benchmark::Shutdown();
    return 0;
}
