// Pages per second of the in-place translation (the page's paragraphs read, one marked-up
// request to a loopback service that answers at once, the translated lines written and the
// content regenerated), beside pdftotext reading the text of the same 50 pages, the tool a
// user would pick to get a file's text. The two run interleaved, A B A B, for the rounds
// asked (five at least); the minimum and median of the time ratio are printed.
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "cloud/ApiClient.h"
#include "cloud/ServiceHub.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/fake_translation.h"
#include "support/loopback_service.h"
#include "support/pdf_builder.h"
#include "translate-compare/translate/InPlaceTranslation.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

double TranslateAll(IAiService& ai, const fs::path& file) {
    const auto start = Clock::now();
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    if (document->LoadFromFile(file.c_str(), 0) != kLoadSuccess) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        std::exit(1);
    }
    for (int i = 0; i < kPages; ++i) {
        QString error;
        if (!translate::TranslateParagraphsInPlace(ai, nullptr, document.get(), i, document.get(), nullptr, 7, 0,
                                                   kFrenchKey, &error)) {
            std::fprintf(stderr, "page %d was not translated: %s\n", i + 1, qPrintable(error));
            std::exit(1);
        }
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double ReadWithPdftotext(const fs::path& file) {
    const auto start = Clock::now();
    const std::string command = "pdftotext '" + file.string() + "' /dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "pdftotext failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
    const fs::path folder = fs::temp_directory_path() / "pelcaro-bench-translate";
    fs::create_directories(folder);
    const fs::path file = MakeFile(folder);
    pelcaro_test::LoopbackService service;
    pelcaro_test::FakeTranslation translator(service);
    cloud::ApiClient::Instance().SetBaseUrl(QString::fromStdString(service.BaseUrl()));
    cloud::ApiClient::Instance().SetSessionToken(QStringLiteral("bench-token"));
    PDF_LoadSDK();
    {
        std::unique_ptr<ServiceHub> hub = CreateServiceHub();
        std::vector<double> translated;
        std::vector<double> read;
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            translated.push_back(TranslateAll(*hub->GetAiService(), file));
            read.push_back(ReadWithPdftotext(file));
            ratios.push_back(translated.back() / read.back());
        }
        std::printf("in-place translation: %.1f pages/s (median of %d rounds)\n", kPages / Median(translated), rounds);
        std::printf("pdftotext reading:    %.1f pages/s (median)\n", kPages / Median(read));
        std::printf("time ratio translation / pdftotext: min %.2f, median %.2f\n",
                    *std::min_element(ratios.begin(), ratios.end()), Median(ratios));
    }
    PDF_UnLoadSDK();
    fs::remove_all(folder);
    return 0;
}
