// The page tools on the largest corpus file, each beside the independent command doing the
// nearest thing:
// - a split into one file per page, beside `qpdf --split-pages`;
// - a split into parts of at most 1 MB (every part is rewritten once per page it takes, so
//   the time grows with the square of the part length), measured on its own;
// - every page exported as PNG at 96 dpi, beside `pdftoppm -png -r 96`.
// Each benchmark reports the number of files it wrote as the counter "files".
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QString>

#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "pages/PageImageExport.h"
#include "pages/SplitEngine.h"
#include "pdsdk.h"

namespace {

namespace fs = std::filesystem;

const std::string kLargest = PELCARO_CORPUS_DIR "/018-base64-image/base64image.pdf";

fs::path FreshFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("pelcaro-bench-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void CountFiles(benchmark::State& state, const fs::path& folder) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files += entry.is_regular_file();
    state.counters["files"] = files;
    fs::remove_all(folder);
}

EngineDocument OpenLargest() {
    PDF_LoadSDK();
    EngineDocument document(PDSDK_NewDocument());
    const std::u16string path = QString::fromStdString(kLargest).toStdU16String();
    if (!document || document->LoadFromFileW(path.c_str(), 0) != kLoadSuccess)
        return nullptr;
    return document;
}

SplitNaming NamingIn(const fs::path& folder) {
    SplitNaming naming;
    naming.folder = QString::fromStdString(folder.string());
    naming.baseName = QStringLiteral("part");
    return naming;
}

void BM_SplitEveryPage(benchmark::State& state) {
    EngineDocument document = OpenLargest();
    fs::path folder;
    for (auto _ : state) {
        folder = FreshFolder("split");
        SplitByPageCount(*document, QString::fromStdString(kLargest), 1, NamingIn(folder));
    }
    CountFiles(state, folder);
}

void BM_QpdfSplitPages(benchmark::State& state) {
    fs::path folder;
    for (auto _ : state) {
        folder = FreshFolder("qpdf-split");
        const std::string command = "qpdf --split-pages '" + kLargest + "' '" + (folder / "part.pdf").string() + "'";
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("qpdf failed");
    }
    CountFiles(state, folder);
}

void BM_SplitByOneMegabyte(benchmark::State& state) {
    EngineDocument document = OpenLargest();
    fs::path folder;
    for (auto _ : state) {
        folder = FreshFolder("split-size");
        SplitByFileSize(*document, QString::fromStdString(kLargest), 1, NamingIn(folder));
    }
    CountFiles(state, folder);
}

void BM_ExportPng(benchmark::State& state) {
    EngineDocument document = OpenLargest();
    const std::atomic<bool> go{false};
    fs::path folder;
    for (auto _ : state) {
        folder = FreshFolder("export");
        EngineDocumentHandle copy = CopyForExport(*document);
        ExportPageImages(*copy, QString::fromStdString(folder.string()), QStringLiteral("page"), ImageFormat::Png, go);
    }
    CountFiles(state, folder);
}

void BM_PdftoppmPng(benchmark::State& state) {
    fs::path folder;
    for (auto _ : state) {
        folder = FreshFolder("pdftoppm");
        const std::string command = "pdftoppm -png -r 96 '" + kLargest + "' '" + (folder / "page").string() + "'";
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("pdftoppm failed");
    }
    CountFiles(state, folder);
}

}  // namespace

BENCHMARK(BM_SplitEveryPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QpdfSplitPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitByOneMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdftoppmPng)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
