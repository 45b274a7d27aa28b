// Pages per second of the in-place translation (the page's paragraphs read, one marked-up
// request to a loopback service that answers at once, the translated lines written and the
// content regenerated), beside MuPDF reading the structured text of the same 50 pages in this
// process, the least that reading them costs. The two run in turn, A B A B after a warm-up
// pair, for the rounds asked (--rounds=N); the minimum and median of the time ratio are
// printed with each side's pages per second.
#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "cloud/ApiClient.h"
#include "cloud/ServiceHub.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/fake_translation.h"
#include "support/interleaved_ratio.h"
#include "support/loopback_service.h"
#include "support/mupdf_drawing.h"
#include "support/pdf_builder.h"
#include "translate-compare/translate/InPlaceTranslation.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 50;
constexpr int kFrenchKey = 13;

// Each page: a heading and three paragraphs of four lines.
fs::path MakeFile(const fs::path& folder) {
    pelcaro_test::PdfBuilder builder;
    for (int p = 0; p < kPages; ++p) {
        pelcaro_test::TestPage page;
        page.texts.push_back({72, 740, 18, "Chapter " + std::to_string(p + 1)});
        for (int block = 0; block < 3; ++block)
            for (int line = 0; line < 4; ++line)
                page.texts.push_back({72, 680.0f - block * 120 - line * 14, 11,
                                      "The quick brown fox jumps over the lazy dog, line " + std::to_string(line + 1)});
        builder.AddPage(page);
    }
    return builder.WriteTo(folder / "fifty.pdf");
}

bool TranslateAll(IAiService& ai, const fs::path& file) {
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    if (document->LoadFromFile(file.c_str(), 0) != kLoadSuccess) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        return false;
    }
    for (int i = 0; i < kPages; ++i) {
        QString error;
        if (!translate::TranslateParagraphsInPlace(ai, nullptr, document.get(), i, document.get(), nullptr, 7, 0,
                                                   kFrenchKey, &error)) {
            std::fprintf(stderr, "page %d was not translated: %s\n", i + 1, qPrintable(error));
            return false;
        }
    }
    return true;
}

// MuPDF opens the file on the context and reads every page's structured text.
bool ReadWithMuPdf(fz_context* ctx, const fs::path& file) {
    fz_document* document = nullptr;
    fz_stext_page* text = nullptr;
    const std::string path = file.string();
    const bool read = bench::MuPdfTry(ctx, [&] {
        document = fz_open_document(ctx, path.c_str());
        for (int i = 0; i < kPages; ++i) {
            text = fz_new_stext_page_from_page_number(ctx, document, i, nullptr);
            fz_drop_stext_page(ctx, text);
            text = nullptr;
        }
    });
    fz_drop_stext_page(ctx, text);
    fz_drop_document(ctx, document);
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const fs::path folder = fs::temp_directory_path() / "pelcaro-bench-translate";
    fs::create_directories(folder);
    const fs::path file = MakeFile(folder);
    pelcaro_test::LoopbackService service;
    pelcaro_test::FakeTranslation translator(service);
    cloud::ApiClient::Instance().SetBaseUrl(QString::fromStdString(service.BaseUrl()));
    cloud::ApiClient::Instance().SetSessionToken(QStringLiteral("bench-token"));
    PDF_LoadSDK();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    {
        std::unique_ptr<ServiceHub> hub = CreateServiceHub();
        const bench::RatioFigures figures = bench::CompareInterleaved(
            "50 pages: in-place translation / MuPDF reading their text", bench::Kind::kInProcess,
            [&] { return TranslateAll(*hub->GetAiService(), file); }, [&] { return ReadWithMuPdf(ctx, file); }, rounds);
        if (figures.complete)
            std::printf("  translation %.1f pages/s, MuPDF reading %.1f pages/s (medians)\n",
                        kPages / figures.medianSecondsA, kPages / figures.medianSecondsB);
    }
    fz_drop_context(ctx);
    PDF_UnLoadSDK();
    fs::remove_all(folder);
    return 0;
}
