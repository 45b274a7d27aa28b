// Pages parsed into the object model and, for scale, interpreted by MuPDF into a device
// that does nothing (fz_run_page): the corpus page with the most objects, and a small page
// of forms nested six deep, each drawn eight times (8^6 drawings: seven deep would pass the
// engine's budget of objects a page holds, and the engine would stop where MuPDF goes on). The two run in turn and the minimum
// and median of their ratio is printed; --rounds=N sets how many pairs.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IPDF_Page.h"
#include "core/mupdf_guard.h"
#include "core/objects/pdf_page.h"
#include "nested_forms_page.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "implementation/page.h"
#include "support/interleaved_ratio.h"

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
        PageContentObjects model(&static_cast<DocumentImpl*>(document)->ModelFonts(), loaded->GetPageDict());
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

constexpr int kNestingDepth = 6;

PageInMemory& NestedForms() {
    static PageInMemory nested(objects_test::NestedForms(kNestingDepth).Bytes());
    return nested;
}

// Parses per timed run of the corpus page, so that one run lasts long enough to time; the
// nested forms take long enough once.
constexpr int kParsesPerRun = 20;
constexpr int kNestedParsesPerRun = 1;

bool ParseIntoModel(IPDF_Document* document, IPDF_Page* page, int parses) {
    auto* engineDocument = static_cast<DocumentImpl*>(document);
    bool complete = true;
    for (int i = 0; i < parses; ++i) {
        PageContentObjects model(&engineDocument->ModelFonts(), page->GetPageDict());
        model.ParseContent();
        complete = complete && model.IsComplete() && model.CountObjects() >= 0;
    }
    return complete;
}

bool RunInMuPdf(IPDF_Page* page, int parses) {
    fz_context* ctx = pdsdk::Ctx();
    fz_page* muPage = &static_cast<PageImpl*>(page)->MuPage()->super;
    bool ran = true;
    for (int i = 0; i < parses; ++i) {
        fz_device* device = nullptr;
        ran = pdsdk::TryMu(ctx,
                           [&] {
                               device = fz_new_device_of_size(ctx, sizeof(fz_device));
                               fz_run_page_contents(ctx, muPage, device, fz_identity, nullptr);
                               fz_close_device(ctx, device);
                           }) &&
              ran;
        fz_drop_device(ctx, device);
    }
    return ran;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    BusiestPage& busiest = Busiest();
    if (!busiest.page) {
        std::printf("corpus page not found\n");
        return 1;
    }
    bench::CompareInterleaved(
        "page parse / MuPDF run into an empty device, page " + std::to_string(busiest.index + 1) + " of " + kFile +
            " (" + std::to_string(busiest.objects) + " objects)",
        bench::Kind::kInProcess, [&] { return ParseIntoModel(busiest.document, busiest.page, kParsesPerRun); },
        [&] { return RunInMuPdf(busiest.page, kParsesPerRun); }, rounds);
    PageInMemory& nested = NestedForms();
    if (!nested.page) {
        std::printf("nested forms page did not load\n");
        return 1;
    }
    bench::CompareInterleaved(
        "page parse / MuPDF run, forms nested " + std::to_string(kNestingDepth) + " deep", bench::Kind::kInProcess,
        [&] { return ParseIntoModel(nested.document, nested.page, kNestedParsesPerRun); },
        [&] { return RunInMuPdf(nested.page, kNestedParsesPerRun); }, rounds);
    return 0;
}
