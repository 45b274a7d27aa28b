// Pages per second of two batch runs beside the qpdf command a user would pick instead, each
// started as a process of its own:
// - combining ten corpus files into one with a bookmark per file, beside
//   `qpdf --empty --pages FILES -- OUT`;
// - compressing the three largest corpus files (the "Medium" level), beside
//   `qpdf --recompress-flate --object-streams=generate IN OUT` for each file.
// The two sides run in turn (A B A B ...) for a number of rounds (7, or the first argument, at
// least 5); the program prints each side's pages per second per round, then the minimum and the
// median of the ratio batch time / qpdf time.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "batch/BatchRun.h"
#include "pdsdk.h"

extern char** environ;

namespace {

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

const std::vector<std::string> kLargest{
    PELCARO_CORPUS_DIR "/018-base64-image/base64image.pdf",
    PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    PELCARO_CORPUS_DIR "/023-cmyk-image/cmyk-image.pdf",
};

class SilentReporter : public batch::BatchReporter {
public:
    void RowStateChanged(int, batch::RowState, const QString&) override {}
    void RowProgress(int, int) override {}
    void RunProgress(int) override {}
};

bool RunQpdf(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    // qpdf answers 3 for a file it wrote with warnings.
    return posix_spawnp(&child, "qpdf", nullptr, nullptr, argv.data(), environ) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
}

int PageCount(const std::vector<std::string>& files) {
    int pages = 0;
    for (const std::string& file : files) {
        EngineDocument document(PDSDK_NewDocument());
        if (document && document->LoadFromFile(file.c_str(), 0) == kLoadSuccess)
            pages += document->GetPageCount();
    }
    return pages;
}

std::vector<batch::BatchFile> Files(const std::vector<std::string>& paths) {
    std::vector<batch::BatchFile> files;
    for (const std::string& path : paths)
        files.push_back({QString::fromStdString(path), {}});
    return files;
}

// Seconds the work took; negative when it failed.
double Timed(const std::function<bool()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return ok ? took.count() : -1;
}

bool BatchRun(const std::vector<std::string>& paths, batch::Mode mode, const QString& operation) {
    QTemporaryDir out;
    batch::BatchSettings settings;
    settings.mode = mode;
    settings.operation = operation;
    settings.compressLevel = batch::CompressLevel::Medium;
    settings.outputFolder = out.path();
    SilentReporter reporter;
    std::atomic<bool> cancel{false};
    const batch::BatchOutcome outcome = batch::RunBatch(Files(paths), settings, reporter, cancel);
    return outcome.failed == 0 && outcome.done == static_cast<int>(paths.size());
}

bool QpdfCombine() {
    QTemporaryDir out;
    std::vector<std::string> args{"qpdf", "--empty", "--pages"};
    args.insert(args.end(), kTen.begin(), kTen.end());
    args.insert(args.end(), {"--", QDir(out.path()).filePath("combined.pdf").toStdString()});
    return RunQpdf(args);
}

bool QpdfCompress() {
    QTemporaryDir out;
    bool ok = true;
    for (size_t i = 0; i < kLargest.size(); ++i) {
        const std::string target = QDir(out.path()).filePath(QString("c%1.pdf").arg(i)).toStdString();
        ok = ok && RunQpdf({"qpdf", "--recompress-flate", "--object-streams=generate", kLargest[i], target});
    }
    return ok;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Compare(const char* name, int rounds, int pages, const std::function<bool()>& ours,
             const std::function<bool()>& theirs) {
    std::printf("%s (%d pages)\n", name, pages);
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const double a = Timed(ours);
        const double b = Timed(theirs);
        if (a <= 0 || b <= 0) {
            std::printf("  round %d failed (%s)\n", round + 1, a <= 0 ? "batch" : "qpdf");
            return;
        }
        ratios.push_back(a / b);
        std::printf("  round %d: batch %8.1f pages/s   qpdf %8.1f pages/s   ratio %.2f\n", round + 1, pages / a,
                    pages / b, a / b);
    }
    std::printf("  batch time / qpdf time: min %.2f  median %.2f\n\n",
                *std::min_element(ratios.begin(), ratios.end()), Median(ratios));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rounds = std::max(5, argc > 1 ? std::atoi(argv[1]) : 7);
    PDF_LoadSDK();
    Compare("combine ten files", rounds, PageCount(kTen),
            [] { return BatchRun(kTen, batch::Mode::Combine, "combin"); }, QpdfCombine);
    Compare("compress three files", rounds, PageCount(kLargest),
            [] { return BatchRun(kLargest, batch::Mode::Compress, "compress"); }, QpdfCompress);
    PDF_UnLoadSDK();
    return 0;
}
