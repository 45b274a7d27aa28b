// Saving the busiest corpus file with AES-256 (revision 6) through the engine (open, attach a
// creator, save to a new file with object streams, as the file has them) beside
// `qpdf --encrypt USER OWNER 256` writing the same file (qpdf keeps object streams),
// the command started as a process of its own each time; then a full rewrite of a few files
// beside `mutool clean -gz`. The two sides run in turn; --rounds=N sets how many pairs.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"

namespace {

const char kFile[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
// Files a full rewrite is timed on: the busiest, one with images, one with outlines.
constexpr const char* kRewrittenFiles[] = {
    "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    "017-unreadable-meta-data/unreadablemetadata.pdf",
    "014-outlines/mistitled_outlines_example.pdf",
};
// The security qpdf's command below gives: revision 6, every permission, metadata encrypted.
constexpr PDSDK_StandardSecurityInfo kAes256{-4, "owner", "user", kCipherAesRevision6, 32, 1};

std::string OutputPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("pelcaro-bench-") + name + ".pdf")).string();
}

// Opens the file and saves it to out with the creator's flags, and the security when one is given.
bool EngineSave(const char* file, const std::string& out, uint32_t flags, const PDSDK_StandardSecurityInfo* security) {
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    IPDF_Creator* creator = PDSDK_NewCreator();
    const bool saved = document->LoadFromFile(file, 0) == kLoadSuccess && creator->Attach(document.get(), flags) &&
                       (!security || creator->SetStandardSecurity(*security)) &&
                       creator->SaveToFile(out.c_str(), nullptr, nullptr) == kSaveDone;
    creator->Release();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    PDF_LoadSDK();
    const std::string engineOut = OutputPath("engine");
    const std::string toolOut = OutputPath("tool");
    bench::CompareInterleaved(
        "AES-256 save: engine / qpdf --encrypt user owner 256",
        [&] { return EngineSave(kFile, engineOut, kCreatorObjectStreams, &kAes256); },
        [&] { return bench::RunProcess({"qpdf", "--encrypt", "user", "owner", "256", "--", kFile, toolOut}); },
        rounds);
    for (const char* file : kRewrittenFiles) {
        const std::string path = std::string(PELCARO_CORPUS_DIR "/") + file;
        bench::CompareInterleaved(
            std::string("full rewrite: engine / mutool clean -gz, ") + file,
            [&] { return EngineSave(path.c_str(), engineOut, 0, nullptr); },
            [&] { return bench::RunProcess({"mutool", "clean", "-gz", path, toolOut}); }, rounds);
    }
    if (!std::getenv("PELCARO_BENCH_KEEP_OUTPUT"))
        std::filesystem::remove(engineOut);
    std::filesystem::remove(toolOut);
    return 0;
}
