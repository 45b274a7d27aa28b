// Paragraph recognition of a page of forms that draw forms, each eight times, the innermost one
// showing a word: a few hundred bytes that put 8^levels words on the page, all on one baseline.
// Run with --benchmark_filter=NestedTextForms; levels 3 to 6 make 512 to 262,144 words.
#include <benchmark/benchmark.h>

#include <string>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "core/objects/pdf_page.h"
#include "nested_forms_page.h"
#include "paragraphs/para_recognizer.h"
#include "implementation/document.h"

namespace {

void NestedTextFormsRecognition(benchmark::State& state) {
    // The innermost form shows "ab" in Helvetica (object 5).
    const std::string pdf = objects_test::NestedForms(static_cast<int>(state.range(0)), "BT /F1 3 Tf 0 0 Td (ab) Tj ET",
                                                      "/Font << /F1 5 0 R >>")
                                .Bytes();
    IPDF_Document* document = PDSDK_NewDocument();
    if (document->LoadFromMemory(pdf.data(), static_cast<uint32_t>(pdf.size())) != kLoadSuccess) {
        state.SkipWithError("the page does not load");
        PDSDK_ReleaseDocument(document);
        return;
    }
    IPDF_Page* page = document->LoadPage(0);
    auto* impl = static_cast<DocumentImpl*>(document);
    size_t blocks = 0;
    for (auto _ : state) {
        // Recognition reads each drawing of a form as a list of its own: the page is read anew.
        PageContentObjects model(&impl->ModelFonts(), page->GetPageDict());
        model.ParseContent();
        ParaRecognizer recognizer(&model, false);
        recognizer.Recognize();
        blocks = recognizer.Blocks().size();
        benchmark::DoNotOptimize(blocks);
    }
    state.counters["words"] = static_cast<double>(1 << (3 * state.range(0)));
    page->Release();
    PDSDK_ReleaseDocument(document);
}

}  // namespace

BENCHMARK(NestedTextFormsRecognition)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
