// Renders every page of the shared corpus at 150 dpi, once through the engine (a render
// context on a fresh page: content recorded into a display list, drawn in bands, then the
// annotations) and once through MuPDF directly (fz_run_page into a draw device, as
// `mutool draw` does), the two in turn, and prints the minimum and median of the engine's
// time over MuPDF's. Then both draw pages whose display lists are already recorded, as a
// viewer does when it renders a page again: the engine's kept pages, and MuPDF's
// fz_display_list of every page recorded once. --rounds=N sets how many pairs.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "core/mupdf_guard.h"
#include "pdsdk.h"
#include "support/engine_drawing.h"
#include "support/interleaved_ratio.h"
#include "support/mupdf_drawing.h"

namespace {

constexpr int kDpi = 150;

struct CorpusDocument {
    std::string path;
    std::string password;
    IPDF_Document* engine = nullptr;
    fz_document* mupdf = nullptr;
    std::vector<IPDF_Page*> keptPages;  // for the runs with recorded display lists
    std::vector<bench::MuPdfDisplayList> keptLists;
};

std::vector<CorpusDocument>& Corpus() {
    static std::vector<CorpusDocument> documents = [] {
        std::vector<CorpusDocument> all;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(PELCARO_CORPUS_DIR, error)) {
            if (entry.path().extension() != ".pdf")
                continue;
            CorpusDocument d;
            d.path = entry.path().string();
            if (d.path.find("password") != std::string::npos)
                d.password = "openpassword";
            d.engine = PDSDK_NewDocument();
            if (d.engine->LoadFromFile(d.path.c_str(), 0) == kLoadPassword) {
                d.engine->SetPassword(d.password.c_str());
                d.engine->LoadFromFile(d.path.c_str(), 0);
            }
            fz_context* ctx = pdsdk::Ctx();
            pdsdk::TryMu(ctx, [&] {
                d.mupdf = fz_open_document(ctx, d.path.c_str());
                if (fz_needs_password(ctx, d.mupdf))
                    fz_authenticate_password(ctx, d.mupdf, d.password.c_str());
            });
            for (int i = 0; i < d.engine->GetPageCount(); ++i)
                d.keptPages.push_back(d.engine->LoadPage(i));
            int count = 0;
            pdsdk::TryMu(ctx, [&] { count = fz_count_pages(ctx, d.mupdf); });
            for (int i = 0; i < count; ++i)
                d.keptLists.push_back(bench::MuPdfRecordPage(ctx, d.mupdf, i));
            all.push_back(std::move(d));
        }
        return all;
    }();
    return documents;
}

bool EngineCorpus() {
    for (const CorpusDocument& d : Corpus())
        for (int i = 0; i < d.engine->GetPageCount(); ++i) {
            IPDF_Page* page = d.engine->LoadPage(i);
            bench::EngineDrawPage(*page, kDpi);
            page->Release();
        }
    return true;
}

bool EngineRecordedCorpus() {
    for (const CorpusDocument& d : Corpus())
        for (IPDF_Page* page : d.keptPages)
            bench::EngineDrawPage(*page, kDpi);
    return true;
}

bool MuPdfCorpus() {
    fz_context* ctx = pdsdk::Ctx();
    for (const CorpusDocument& d : Corpus()) {
        int count = 0;
        pdsdk::TryMu(ctx, [&] { count = fz_count_pages(ctx, d.mupdf); });
        // A damaged page MuPDF cannot draw is skipped, as the engine skips it.
        for (int i = 0; i < count; ++i)
            bench::MuPdfDrawPage(ctx, d.mupdf, i, kDpi);
    }
    return true;
}

bool MuPdfRecordedCorpus() {
    fz_context* ctx = pdsdk::Ctx();
    for (const CorpusDocument& d : Corpus())
        // A page MuPDF could not record is skipped, as the engine skips it.
        for (const bench::MuPdfDisplayList& list : d.keptLists)
            if (list)
                bench::MuPdfDrawList(ctx, list.get(), kDpi);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    if (Corpus().empty()) {
        std::printf("shared corpus not found at %s\n", PELCARO_CORPUS_DIR);
        return 0;
    }
    bench::CompareInterleaved("corpus at 150 dpi: engine / MuPDF", bench::Kind::kInProcess, EngineCorpus, MuPdfCorpus,
                              rounds);
    bench::CompareInterleaved("corpus at 150 dpi, display lists recorded: engine / MuPDF", bench::Kind::kInProcess,
                              EngineRecordedCorpus, MuPdfRecordedCorpus, rounds);
    for (CorpusDocument& d : Corpus()) {
        for (IPDF_Page* page : d.keptPages)
            page->Release();
        d.keptLists.clear();
        fz_drop_document(pdsdk::Ctx(), d.mupdf);
        PDSDK_ReleaseDocument(d.engine);
    }
    return 0;
}
