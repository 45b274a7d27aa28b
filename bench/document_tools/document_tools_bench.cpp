// The document tools on real files, each beside qpdf started as a process of its own:
// - Optimize (images to JPEG at 150 dpi above 225 dpi, 1-bit images to CCITT, Flate for
//   unfiltered and LZW streams, unreferenced objects swept) and a save with object streams,
//   for the largest corpus files, beside
//   `qpdf --optimize-images --recompress-flate --object-streams=generate`;
// - combining ten corpus files with an outline per file and saving, beside
//   `qpdf --empty --pages FILES -- OUT`.
// Each pair runs in turn and the minimum and median of the ratio are printed with the sizes of
// the files written; the engine's files are kept when PELCARO_BENCH_KEEP_OUTPUT is set.
// --rounds=N sets how many pairs.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "IPDF_Combinner.h"
#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_Optimizer.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/interleaved_ratio.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLargest{
    PELCARO_CORPUS_DIR "/018-base64-image/base64image.pdf",
    PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    PELCARO_CORPUS_DIR "/023-cmyk-image/cmyk-image.pdf",
};

const std::vector<std::string> kTen{
    PELCARO_CORPUS_DIR "/001-trivial/minimal-document.pdf",
    PELCARO_CORPUS_DIR "/003-pdflatex-image/pdflatex-image.pdf",
    PELCARO_CORPUS_DIR "/004-pdflatex-4-pages/pdflatex-4-pages.pdf",
    PELCARO_CORPUS_DIR "/006-pdflatex-outline/pdflatex-outline.pdf",
    PELCARO_CORPUS_DIR "/010-pdflatex-forms/pdflatex-forms.pdf",
    PELCARO_CORPUS_DIR "/011-google-doc-document/google-doc-document.pdf",
    PELCARO_CORPUS_DIR "/014-outlines/mistitled_outlines_example.pdf",
    PELCARO_CORPUS_DIR "/019-grayscale-image/grayscale-image.pdf",
    PELCARO_CORPUS_DIR "/022-pdfkit/pdfkit.pdf",
    PELCARO_CORPUS_DIR "/026-latex-multicolumn/multicolumn.pdf",
};

std::string OutputPath(const std::string& name) {
    return (fs::temp_directory_path() / ("pelcaro-bench-" + name + ".pdf")).string();
}

bool RunQpdf(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    // qpdf answers 3 for a file it wrote with warnings.
    return posix_spawnp(&child, "qpdf", nullptr, nullptr, argv.data(), environ) == 0 && waitpid(child, &status, 0) == child &&
           WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
}

bool Save(IPDF_Document* document, const std::string& out) {
    pelcaro_test::Released<IPDF_Creator> creator(PDSDK_NewCreator());
    return creator->Attach(document, kCreatorObjectStreams) && creator->SaveToFile(out.c_str(), nullptr, nullptr) == kSaveDone;
}

PdfOptimizeOptions CompressionOptions() {
    PdfOptimizeOptions options{};
    options.colorImageMode = 1;
    options.monoImageMode = 2;
    options.jpegQuality = 75;
    options.targetDpi = 150;
    options.thresholdDpi = 225;
    options.replaceOnlySmaller = 1;
    options.compressUnfiltered = 1;
    options.lzwToFlate = 1;
    options.removeUnreferenced = 1;
    return options;
}

bool EngineOptimize(const std::string& file, const std::string& out) {
    const PdfOptimizeOptions options = CompressionOptions();
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    pelcaro_test::Released<IPDF_Optimizer> optimizer(PDSDK_NewOptimizer());
    PdfOptimizeResult result{};
    return document->LoadFromFile(file.c_str(), 0) == kLoadSuccess &&
           optimizer->Optimize(document.get(), &options, &result, nullptr) == kOptimizeDone && Save(document.get(), out);
}

bool EngineCombine(const std::string& out) {
    pelcaro_test::Released<IPDF_Combinner> combiner(PDSDK_NewPDFCombinner());
    for (const std::string& file : kTen)
        if (combiner->AddFileUtf8(file.c_str(), fs::path(file).stem().c_str(), nullptr) != 0)
            return false;
    return combiner->MergeOutlines(1) == 1 && Save(combiner->GetDocument(), out);
}

// Prints the sizes of the two files written and removes them (the engine's is kept when
// PELCARO_BENCH_KEEP_OUTPUT is set).
void Finish(const std::string& engineOut, const std::string& qpdfOut) {
    std::error_code ec;
    const std::uintmax_t engineBytes = fs::file_size(engineOut, ec);
    const std::uintmax_t qpdfBytes = fs::file_size(qpdfOut, ec);
    std::printf("  bytes written: A %ju, B %ju\n", engineBytes, qpdfBytes);
    if (!std::getenv("PELCARO_BENCH_KEEP_OUTPUT"))
        fs::remove(engineOut, ec);
    fs::remove(qpdfOut, ec);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    PDF_LoadSDK();
    for (const std::string& file : kLargest) {
        const std::string engineOut = OutputPath("optimized-" + fs::path(file).stem().string());
        const std::string qpdfOut = OutputPath("qpdf-optimized");
        bench::CompareInterleaved("optimize and save " + fs::path(file).filename().string() + " / qpdf",
                                  [&] { return EngineOptimize(file, engineOut); },
                                  [&] {
                                      return RunQpdf({"qpdf", "--optimize-images", "--recompress-flate",
                                                      "--object-streams=generate", file, qpdfOut});
                                  },
                                  rounds);
        Finish(engineOut, qpdfOut);
    }
    const std::string engineOut = OutputPath("combined");
    const std::string qpdfOut = OutputPath("qpdf-combined");
    std::vector<std::string> args{"qpdf", "--empty", "--pages"};
    args.insert(args.end(), kTen.begin(), kTen.end());
    args.insert(args.end(), {"--", qpdfOut});
    bench::CompareInterleaved("combine ten files with outlines and save / qpdf --empty --pages",
                              [&] { return EngineCombine(engineOut); }, [&] { return RunQpdf(args); }, rounds);
    Finish(engineOut, qpdfOut);
    return 0;
}
