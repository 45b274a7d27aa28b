// A text-heavy corpus page: its page text built and searched case-insensitively through the
// engine, and the same search with MuPDF's fz_search_stext_page for scale. Then a megabyte
// of XML parsed and serialised.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "iVkt_XmlElement.h"
#include "pdsdk.h"
#include "core/mupdf_guard.h"
#include "sdk/page.h"

namespace {

const char kFile[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
constexpr int kPage = 9;
constexpr char16_t kWord[] = u"raum";

struct TextPage {
    std::string bytes;
    IPDF_Document* document = nullptr;
    IPDF_Page* page = nullptr;

    TextPage() {
        std::ifstream in(kFile, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        document = PDSDK_NewDocument();
        if (!bytes.empty() && document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())) == 0)
            page = document->LoadPage(kPage);
    }
};

TextPage& Page() {
    static TextPage page;
    return page;
}

void LoadPageText(benchmark::State& state) {
    if (!Page().page) {
        state.SkipWithError("corpus page not found");
        return;
    }
    for (auto _ : state) {
        IPDF_PageText* text = Page().page->CreatePageText();
        text->Load();
        benchmark::DoNotOptimize(text->CountChars());
        text->Release();
    }
}

void EngineSearch(benchmark::State& state) {
    if (!Page().page) {
        state.SkipWithError("corpus page not found");
        return;
    }
    IPDF_PageText* text = Page().page->CreatePageText();
    text->Load();
    int matches = 0;
    for (auto _ : state) {
        matches = 0;
        if (text->FindStart(kWord, 0, 0))
            while (text->FindNext())
                ++matches;
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = matches;
    text->Release();
}

void MuPdfSearch(benchmark::State& state) {
    if (!Page().page) {
        state.SkipWithError("corpus page not found");
        return;
    }
    fz_context* ctx = pdsdk::Ctx();
    pdf_page* page = static_cast<CPDSDK_PageImpl*>(Page().page)->MuPage();
    fz_stext_page* stext = nullptr;
    pdsdk::TryMu(ctx, [&] { stext = fz_new_stext_page_from_page(ctx, &page->super, nullptr); });
    fz_quad quads[64];
    int matches = 0;
    for (auto _ : state) {
        pdsdk::TryMu(ctx, [&] { matches = fz_search_stext_page(ctx, stext, "raum", nullptr, quads, 64); });
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = matches;
    fz_drop_stext_page(ctx, stext);
}

void ParseAndSerializeXml(benchmark::State& state) {
    std::string xml = "<Annots>";
    while (xml.size() < (1 << 20))
        xml += "<Annot Type=\"Square\" Rect=\"10.5,20,110,220\" Contents=\"a &amp; b\">text &lt;here&gt;</Annot>\r\n";
    xml += "</Annots>";
    for (auto _ : state) {
        iVkt_XmlElement* root = PDSDK_ParseXmlFromBuf(xml.data(), static_cast<int>(xml.size()));
        benchmark::DoNotOptimize(root->Serialize(nullptr, -1));
        root->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}

}  // namespace

BENCHMARK(LoadPageText);
BENCHMARK(EngineSearch);
BENCHMARK(MuPdfSearch);
BENCHMARK(ParseAndSerializeXml);
BENCHMARK_MAIN();
