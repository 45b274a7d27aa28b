// A text-heavy corpus page inside this process: its page text built through the engine beside
// MuPDF building its structured text of the same page, and a case-insensitive search of the
// built text beside MuPDF's fz_search_stext_page over its own; the pairs run in turn after a
// warm-up pair and the minimum and median of their ratio are printed. Then a megabyte of XML
// parsed and serialised, which has no counterpart: its minimum and median times are printed.
// --rounds=N sets how many pairs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "core/mupdf_guard.h"
#include "IPDF_XmlElement.h"
#include "pdsdk.h"
#include "implementation/page.h"
#include "support/interleaved_ratio.h"

namespace {

const char kFile[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
constexpr int kPage = 9;
constexpr char16_t kWord[] = u"raum";
constexpr char kWordUtf8[] = "raum";
// Searches per timed run, so that one run lasts long enough to time.
constexpr int kSearchesPerRun = 200;
constexpr int kMaxHits = 64;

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
    ~TextPage() {
        if (page)
            page->Release();
        PDSDK_ReleaseDocument(document);
    }
    TextPage(const TextPage&) = delete;
    TextPage& operator=(const TextPage&) = delete;

    fz_page* MuPage() const { return &static_cast<PageImpl*>(page)->MuPage()->super; }
};

bool EngineBuildText(const TextPage& page) {
    IPDF_PageText* text = page.page->CreatePageText();
    const bool built = text && text->Load() && text->CountChars() > 0;
    if (text)
        text->Release();
    return built;
}

bool MuPdfBuildText(const TextPage& page) {
    fz_context* ctx = pdsdk::Ctx();
    fz_stext_page* stext = nullptr;
    const bool built = pdsdk::TryMu(ctx, [&] { stext = fz_new_stext_page_from_page(ctx, page.MuPage(), nullptr); });
    fz_drop_stext_page(ctx, stext);
    return built;
}

bool EngineSearch(IPDF_PageText& text) {
    int matches = 0;
    for (int i = 0; i < kSearchesPerRun; ++i) {
        matches = 0;
        if (text.FindStart(kWord, 0, 0))
            while (text.FindNext())
                ++matches;
    }
    return matches > 0;
}

bool MuPdfSearch(fz_stext_page* stext) {
    fz_context* ctx = pdsdk::Ctx();
    fz_quad quads[kMaxHits];
    int matches = 0;
    for (int i = 0; i < kSearchesPerRun; ++i)
        pdsdk::TryMu(ctx, [&] { matches = fz_search_stext_page(ctx, stext, kWordUtf8, nullptr, quads, kMaxHits); });
    return matches > 0;
}

void TimeXml(int rounds) {
    std::string xml = "<Annots>";
    while (xml.size() < (1 << 20))
        xml += "<Annot Type=\"Square\" Rect=\"10.5,20,110,220\" Contents=\"a &amp; b\">text &lt;here&gt;</Annot>\r\n";
    xml += "</Annots>";
    std::vector<double> seconds;
    for (int round = 0; round <= rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        IPDF_XmlElement* root = PDSDK_ParseXmlFromBuf(xml.data(), static_cast<int>(xml.size()));
        root->Serialize(nullptr, -1);
        root->Release();
        if (round > 0)  // the first run warms up
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("1 MB of XML parsed and serialised [in process, no counterpart]: min %.1f ms, median %.1f ms\n",
                *std::min_element(seconds.begin(), seconds.end()) * 1000, bench::Median(seconds) * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    PDF_LoadSDK();
    {
        const TextPage page;
        if (!page.page) {
            std::printf("corpus page not found: %s\n", kFile);
            return 1;
        }
        bench::CompareInterleaved(
            "page text built: engine / MuPDF structured text", bench::Kind::kInProcess,
            [&] { return EngineBuildText(page); }, [&] { return MuPdfBuildText(page); }, rounds);

        IPDF_PageText* text = page.page->CreatePageText();
        text->Load();
        fz_context* ctx = pdsdk::Ctx();
        fz_stext_page* stext = nullptr;
        pdsdk::TryMu(ctx, [&] { stext = fz_new_stext_page_from_page(ctx, page.MuPage(), nullptr); });
        bench::CompareInterleaved(
            "search of the built text: engine / MuPDF", bench::Kind::kInProcess, [&] { return EngineSearch(*text); },
            [&] { return MuPdfSearch(stext); }, rounds);
        fz_drop_stext_page(ctx, stext);
        text->Release();
    }
    TimeXml(rounds);
    PDF_UnLoadSDK();
    return 0;
}
