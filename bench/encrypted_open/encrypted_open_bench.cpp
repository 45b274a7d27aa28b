// Opening an AES-256 (revision 6) file, with the empty user password and with a user
// password, through the engine as the program opens a file and through MuPDF the way `mutool`
// opens one (pdf_needs_password, then the password when one is needed). The files are written
// first and left to settle, as a user's files are. Every try of a password
// costs hardened hashes, so the ratio shows how many the engine computes. The two run in
// turn; --rounds=N sets how many pairs. Last, every corpus file is opened and its pages
// counted, beside MuPDF doing the same.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "IPDF_Document.h"
#include "core/mupdf_guard.h"
#include "pdsdk.h"
#include "support/corpus_files.h"
#include "support/engine_handles.h"
#include "support/interleaved_ratio.h"
#include "support/pdf_builder.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace {

using pelcaro_test::DocumentPtr;
using pelcaro_test::PdfBuilder;

// The engine reads a file just written again at each load, as it may still change: the files
// are given the time to settle before they are opened.
constexpr auto kSettleTime = std::chrono::seconds(4);

// MuPDF's warnings and errors about the corpus's damaged files, which it repairs, would print
// between the figures.
void IgnoreMessage(void*, const char*) {}

std::string WriteFile(const char* name, const std::string& bytes) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

const std::string& EncryptedFile(bool withUserPassword) {
    static const std::string open =
        WriteFile("pelcaro-bench-aes-open.pdf", PdfBuilder().AddPages(1).SetPasswords("", "owner-secret").Bytes());
    static const std::string locked = WriteFile(
        "pelcaro-bench-aes-locked.pdf", PdfBuilder().AddPages(1).SetPasswords("user-secret", "owner-secret").Bytes());
    return withUserPassword ? locked : open;
}

// Opens per timed run, so that one run lasts long enough to time.
constexpr int kOpensPerRun = 10;

bool EngineOpen(bool withUserPassword) {
    const std::string& path = EncryptedFile(withUserPassword);
    for (int i = 0; i < kOpensPerRun; ++i) {
        // With a user password the program's path is taken: the first load asks for the
        // password, the second opens with it.
        DocumentPtr document(PDSDK_NewDocument());
        int result = document->LoadFromFile(path.c_str(), 0);
        if (withUserPassword) {
            document->SetPassword("user-secret");
            result = document->LoadFromFile(path.c_str(), 0);
        }
        if (result != 0)
            return false;
    }
    return true;
}

bool MuPdfOpen(fz_context* ctx, bool withUserPassword) {
    const std::string& path = EncryptedFile(withUserPassword);
    bool opened = true;
    for (int i = 0; i < kOpensPerRun; ++i) {
        pdf_document* doc = pdf_open_document(ctx, path.c_str());
        if (pdf_needs_password(ctx, doc) && !pdf_authenticate_password(ctx, doc, "user-secret"))
            opened = false;
        pdf_drop_document(ctx, doc);
    }
    return opened;
}

// Every corpus file opened and its pages counted, as a reader opening it does first (the
// file with a user password answers that it needs one).
bool EngineOpenCorpus(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        DocumentPtr document(PDSDK_NewDocument());
        if (document->LoadFromFile(file.c_str(), 0) == kLoadSuccess && document->GetPageCount() < 0)
            return false;
    }
    return true;
}

bool MuPdfOpenCorpus(fz_context* ctx, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        pdf_document* doc = nullptr;
        pdsdk::TryMu(ctx, [&] {
            doc = pdf_open_document(ctx, file.c_str());
            if (!pdf_needs_password(ctx, doc))
                pdf_count_pages(ctx, doc);
        });
        pdf_drop_document(ctx, doc);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    PDF_LoadSDK();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(ctx, IgnoreMessage, nullptr);
    fz_set_error_callback(ctx, IgnoreMessage, nullptr);
    EncryptedFile(false);
    EncryptedFile(true);
    std::this_thread::sleep_for(kSettleTime);
    for (const bool withUserPassword : {false, true})
        bench::CompareInterleaved(
            withUserPassword ? "AES-256 open with a user password: engine / MuPDF"
                             : "AES-256 open with the empty password: engine / MuPDF",
            bench::Kind::kInProcess, [&] { return EngineOpen(withUserPassword); },
            [&] { return MuPdfOpen(ctx, withUserPassword); }, rounds);
    const std::vector<std::string> files = bench::PdfFilesBelow(PELCARO_CORPUS_DIR);
    bench::CompareInterleaved(
        "open and count the pages of " + std::to_string(files.size()) + " corpus files: engine / MuPDF",
        bench::Kind::kInProcess, [&] { return EngineOpenCorpus(files); }, [&] { return MuPdfOpenCorpus(ctx, files); },
        rounds);
    fz_drop_context(ctx);
    std::filesystem::remove(EncryptedFile(false));
    std::filesystem::remove(EncryptedFile(true));
    return 0;
}
