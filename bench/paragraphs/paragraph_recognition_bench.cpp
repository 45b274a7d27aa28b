// Every page of the corpus: its page objects recognised as paragraphs, beside MuPDF building its
// structured text of the same page (which includes interpreting the content). Run one file's pages with
// --benchmark_filter=<file name>.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "core/mupdf_guard.h"
#include "core/objects/pdf_page.h"
#include "paragraphs/para_recognizer.h"
#include "sdk/document.h"
#include "sdk/page.h"

namespace {

namespace fs = std::filesystem;

// A corpus document open for the whole run, with its loaded pages.
struct OpenDocument {
    IPDF_Document* document = nullptr;
    std::vector<IPDF_Page*> pages;

    ~OpenDocument() {
        for (IPDF_Page* page : pages)
            page->Release();
        if (document)
            PDSDK_ReleaseDocument(document);
    }
};

void Recognize(benchmark::State& state, IPDF_Document* document, IPDF_Page* page) {
    // The page objects are read once: recognition reads them and changes nothing.
    auto* impl = static_cast<CPDSDK_DocumentImpl*>(document);
    CPDF_Page model(&impl->ModelFonts(), page->GetPageDict());
    model.ParseContent();
    size_t blocks = 0;
    for (auto _ : state) {
        CParaRecognizer recognizer(&model, false);
        recognizer.Recognize();
        blocks = recognizer.Blocks().size();
        benchmark::DoNotOptimize(blocks);
    }
    state.counters["paragraphs"] = static_cast<double>(blocks);
}

void MuPdfStructuredText(benchmark::State& state, IPDF_Page* page) {
    fz_context* ctx = pdsdk::Ctx();
    pdf_page* mu = static_cast<CPDSDK_PageImpl*>(page)->MuPage();
    int blocks = 0;
    for (auto _ : state) {
        fz_stext_page* text = nullptr;
        pdsdk::TryMu(ctx, [&] { text = fz_new_stext_page_from_page(ctx, &mu->super, nullptr); });
        blocks = 0;
        for (fz_stext_block* block = text ? text->first_block : nullptr; block; block = block->next)
            ++blocks;
        benchmark::DoNotOptimize(blocks);
        fz_drop_stext_page(ctx, text);
    }
    state.counters["blocks"] = blocks;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> files;
    if (fs::is_directory(PELCARO_CORPUS_DIR))
        for (const auto& entry : fs::recursive_directory_iterator(PELCARO_CORPUS_DIR))
            if (entry.path().extension() == ".pdf")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::unique_ptr<OpenDocument>> documents;
    for (const fs::path& file : files) {
        auto open = std::make_unique<OpenDocument>();
        open->document = PDSDK_NewDocument();
        if (open->document->LoadFromFile(file.c_str(), 0) != kLoadSuccess)
            continue;
        const std::string name = file.filename().string();
        for (int index = 0; index < open->document->GetPageCount(); ++index) {
            IPDF_Page* page = open->document->LoadPage(index);
            if (!page)
                continue;
            open->pages.push_back(page);
            const std::string label = name + "/" + std::to_string(index);
            IPDF_Document* document = open->document;
            benchmark::RegisterBenchmark(("Recognize/" + label).c_str(),
                                         [document, page](benchmark::State& s) { Recognize(s, document, page); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("MuPdfStructuredText/" + label).c_str(),
                                         [page](benchmark::State& s) { MuPdfStructuredText(s, page); })
                ->Unit(benchmark::kMicrosecond);
        }
        documents.push_back(std::move(open));
    }
    if (documents.empty())
        std::fprintf(stderr, "the corpus folder %s is absent: nothing to measure\n", PELCARO_CORPUS_DIR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
