// Renders every page of the shared corpus at 150 dpi, once through the engine (a render
// context on a fresh page: content recorded into a display list, drawn in bands, then the
// annotations) and once through MuPDF directly (fz_run_page into a draw device, as
// `mutool draw` does), the two in turn, and prints the minimum and median of the engine's
// time over MuPDF's. A third contender draws pages whose display lists are already
// recorded, as the viewer does when it renders again. --rounds=N sets how many pairs.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "core/mupdf_guard.h"
#include "support/interleaved_ratio.h"

namespace {

constexpr int kDpi = 150;
constexpr RenderOptionRecord kOptions{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};

struct CorpusDocument {
    std::string path;
    std::string password;
    IPDF_Document* engine = nullptr;
    fz_document* mupdf = nullptr;
    std::vector<IPDF_Page*> keptPages;  // for the run with recorded display lists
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
            all.push_back(std::move(d));
        }
        return all;
    }();
    return documents;
}

void RenderThroughEngine(IPDF_Page* page) {
    const int width = static_cast<int>(std::lround(page->GetWidth() * kDpi / 72));
    const int height = static_cast<int>(std::lround(page->GetHeight() * kDpi / 72));
    IPDF_DIBitmap* bitmap = PDSDK_NewDIBitmap(kBitmapRgb, width, height);
    bitmap->Clear(0xFFFFFFFF);
    IPDF_Matrix* matrix = PDSDK_NewMatrix(1, 0, 0, 1, 0, 0);
    page->GetDisplayMatrix(matrix, 0, 0, width, height, 0);
    IPDF_RenderContext* context = PDSDK_NewRenderContext();
    context->AddPageLayer(page, matrix);
    context->RenderToBitmap(bitmap, matrix, kOptions);
    context->Release();
    matrix->Release();
    bitmap->Release();
}

bool EngineCorpus() {
    for (const CorpusDocument& d : Corpus())
        for (int i = 0; i < d.engine->GetPageCount(); ++i) {
            IPDF_Page* page = d.engine->LoadPage(i);
            RenderThroughEngine(page);
            page->Release();
        }
    return true;
}

bool EngineRecordedCorpus() {
    for (const CorpusDocument& d : Corpus())
        for (IPDF_Page* page : d.keptPages)
            RenderThroughEngine(page);
    return true;
}

bool MuPdfCorpus() {
    fz_context* ctx = pdsdk::Ctx();
    for (const CorpusDocument& d : Corpus()) {
        int count = 0;
        pdsdk::TryMu(ctx, [&] { count = fz_count_pages(ctx, d.mupdf); });
        for (int i = 0; i < count; ++i) {
            fz_page* page = nullptr;
            fz_pixmap* pixmap = nullptr;
            fz_device* device = nullptr;
            pdsdk::TryMu(ctx, [&] {
                page = fz_load_page(ctx, d.mupdf, i);
                const fz_rect bounds = fz_bound_page(ctx, page);
                const fz_matrix ctm = fz_transform_page(bounds, kDpi, 0);
                pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx),
                                                 fz_round_rect(fz_transform_rect(bounds, ctm)), nullptr, 0);
                fz_clear_pixmap_with_value(ctx, pixmap, 0xFF);
                device = fz_new_draw_device(ctx, fz_identity, pixmap);
                fz_run_page(ctx, page, device, ctm, nullptr);
                fz_close_device(ctx, device);
            });
            fz_drop_device(ctx, device);
            fz_drop_pixmap(ctx, pixmap);
            fz_drop_page(ctx, page);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    if (Corpus().empty()) {
        std::printf("shared corpus not found at %s\n", PELCARO_CORPUS_DIR);
        return 0;
    }
    bench::CompareInterleaved("corpus at 150 dpi: engine / MuPDF", EngineCorpus, MuPdfCorpus, rounds);
    bench::CompareInterleaved("corpus at 150 dpi, display lists recorded: engine / MuPDF", EngineRecordedCorpus,
                              MuPdfCorpus, rounds);
    for (CorpusDocument& d : Corpus()) {
        for (IPDF_Page* page : d.keptPages)
            page->Release();
        fz_drop_document(pdsdk::Ctx(), d.mupdf);
        PDSDK_ReleaseDocument(d.engine);
    }
    return 0;
}
