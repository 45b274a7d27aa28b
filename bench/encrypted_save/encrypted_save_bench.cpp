// Saving the busiest corpus file with AES-256 (revision 6) through the engine (open, attach a
// creator, save to a new file with object streams, as the file has them) beside
// `qpdf --encrypt USER OWNER 256` writing the same file (qpdf keeps object streams),
// the command started as a process of its own each time. Prints the engine's time over qpdf's;
// run with --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "pdsdk.h"
#include "support/engine_handles.h"

extern char** environ;

namespace {

const char kFile[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
// The security qpdf's command below gives: revision 6, every permission, metadata encrypted.
constexpr PDSDK_StandardSecurityInfo kAes256{-4, "owner", "user", kCipherAesRevision6, 32, 1};

std::string OutputPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("pelcaro-bench-") + name + ".pdf")).string();
}

void EngineSave(benchmark::State& state) {
    const std::string out = OutputPath("engine-aes256");
    PDF_LoadSDK();
    for (auto _ : state) {
        pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
        IPDF_Creator* creator = PDSDK_NewCreator();
        const bool saved = document->LoadFromFile(kFile, 0) == kLoadSuccess && creator->Attach(document.get(), kCreatorObjectStreams) &&
                           creator->SetStandardSecurity(kAes256) &&
                           creator->SaveToFile(out.c_str(), nullptr, nullptr) == kSaveDone;
        creator->Release();
        if (!saved)
            state.SkipWithError("the engine did not save the file");
    }
    if (!std::getenv("PELCARO_BENCH_KEEP_OUTPUT"))
        std::filesystem::remove(out);
}

void QpdfEncrypt(benchmark::State& state) {
    const std::string out = OutputPath("qpdf-aes256");
    std::vector<std::string> args{"qpdf", "--encrypt", "user", "owner", "256", "--", kFile, out};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, "qpdf", nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("qpdf did not write the file");
            break;
        }
    }
    std::filesystem::remove(out);
}

BENCHMARK(EngineSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(QpdfEncrypt)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Keeps the median time of each benchmark over its repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.times["EngineSave"];
    const double qpdf = reporter.times["QpdfEncrypt"];
    if (engine > 0 && qpdf > 0)
        std::printf("AES-256 save / qpdf --encrypt: %.2f\n", engine / qpdf);
    benchmark::Shutdown();
    return 0;
}
