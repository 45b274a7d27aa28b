// A text watermark on every page of the largest corpus file:
// - the engine: load, stamp through the page designer page by page (parse, add, regenerate
//   the content), save;
// - qpdf, started as a process of its own: `qpdf FILE --overlay MARK --repeat=1 -- OUT` with a
//   one-page PDF of the same watermark that the engine made once beforehand.
// Each benchmark reports the size of the file it wrote as the counter "bytes".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

const std::string kLargest = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
constexpr float kA4Width = 595.0f;
constexpr float kA4Height = 842.0f;

struct DesignerDestroy {
    void operator()(IPDF_PageDesigner* designer) const { designer->Destroy(); }
};
using DesignerPtr = std::unique_ptr<IPDF_PageDesigner, DesignerDestroy>;

std::string OutputPath(const std::string& name) {
    return (fs::temp_directory_path() / ("pelcaro-bench-" + name + ".pdf")).string();
}

void Finish(benchmark::State& state, const std::string& out) {
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(fs::file_size(out, ec));
    fs::remove(out, ec);
}

bool Save(IPDF_Document* document, const std::string& out) {
    pelcaro_test::Released<IPDF_Creator> creator(PDSDK_NewCreator());
    return creator->Attach(document, kCreatorObjectStreams) && creator->SaveToFile(out.c_str(), nullptr, nullptr) == kSaveDone;
}

void SetUpWatermark(IPDF_PageDesigner& designer) {
    constexpr int type = IPDF_PageDesigner::kWatermark;
    designer.SetSource(type, IPDF_PageDesigner::kSourceText, u"CONFIDENTIAL", nullptr, nullptr, 0);
    designer.SetScaleRotationOpacity(type, -0.5f, 45.0f, 0.5f);
    designer.SetPageRange(type, -1, -1, 1, 1);
}

// Stamps the watermark on every page of the document; false when a page fails.
bool StampEveryPage(IPDF_Document* document) {
    DesignerPtr designer(document->CreatePageDesigner());
    SetUpWatermark(*designer);
    for (int index = 0; index < document->GetPageCount(); ++index) {
        pelcaro_test::Released<IPDF_Page> page(document->LoadPage(index));
        if (!page)
            return false;
        if (!page->IsParsed())
            page->ParseContent();
        designer->AddToPage(page.get(), index, IPDF_PageDesigner::kWatermark);
        page->GenerateContent();
    }
    return true;
}

void EngineStamp(benchmark::State& state) {
    const std::string out = OutputPath("watermarked");
    PDF_LoadSDK();
    for (auto _ : state) {
        pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
        if (document->LoadFromFile(kLargest.c_str(), 0) != kLoadSuccess || !StampEveryPage(document.get()) ||
            !Save(document.get(), out)) {
            state.SkipWithError("the engine did not stamp and save the file");
            break;
        }
    }
    state.SetLabel(fs::path(kLargest).filename().string());
    Finish(state, out);
}

void QpdfOverlay(benchmark::State& state) {
    const std::string mark = OutputPath("one-page-watermark");
    const std::string out = OutputPath("qpdf-watermarked");
    PDF_LoadSDK();
    pelcaro_test::DocumentPtr blank(PDSDK_NewDocument());
    if (!blank->CreateNew(kA4Width, kA4Height, 1) || !StampEveryPage(blank.get()) || !Save(blank.get(), mark)) {
        state.SkipWithError("the engine did not make the one-page watermark");
        return;
    }
    for (auto _ : state) {
        // qpdf answers 3 for a file it wrote with warnings.
        const int status = pelcaro_test::RunCommand("qpdf '" + kLargest + "' --overlay '" + mark + "' --repeat=1 -- '" + out + "'");
        if (status != 0 && status != 3) {
            state.SkipWithError("qpdf did not write the file");
            break;
        }
    }
    state.SetLabel(fs::path(kLargest).filename().string());
    Finish(state, out);
    std::error_code ec;
    fs::remove(mark, ec);
}

BENCHMARK(EngineStamp)->Unit(benchmark::kMillisecond);
BENCHMARK(QpdfOverlay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
