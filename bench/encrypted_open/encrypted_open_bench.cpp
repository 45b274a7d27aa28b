// Opening an AES-256 (revision 6) file, with the empty user password and with a user
// password, through the engine and through MuPDF the way `mutool` opens one
// (pdf_needs_password, then the password when one is needed). Every try of a password
// costs hardened hashes, so the ratio shows how many the engine computes. The two run in
// turn; --rounds=N sets how many pairs. Last, every corpus file is opened and its pages
// counted, beside MuPDF doing the same.
#include <string>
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

const std::string& EncryptedFile(bool withUserPassword) {
    static const std::string open = PdfBuilder().AddPages(1).SetPasswords("", "owner-secret").Bytes();
    static const std::string locked = PdfBuilder().AddPages(1).SetPasswords("user-secret", "owner-secret").Bytes();
    return withUserPassword ? locked : open;
}

// Opens per timed run, so that one run lasts long enough to time.
constexpr int kOpensPerRun = 10;

bool EngineOpen(bool withUserPassword) {
    const std::string& bytes = EncryptedFile(withUserPassword);
    for (int i = 0; i < kOpensPerRun; ++i) {
        // With a user password the program's path is taken: the first load asks for the
        // password, the second opens with it.
        DocumentPtr document(PDSDK_NewDocument());
        int result = document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (withUserPassword) {
            document->SetPassword("user-secret");
            result = document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
        }
        if (result != 0)
            return false;
    }
    return true;
}

bool MuPdfOpen(fz_context* ctx, bool withUserPassword) {
    const std::string& bytes = EncryptedFile(withUserPassword);
    bool opened = true;
    for (int i = 0; i < kOpensPerRun; ++i) {
        fz_buffer* buffer =
            fz_new_buffer_from_shared_data(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        fz_stream* stream = fz_open_buffer(ctx, buffer);
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        if (pdf_needs_password(ctx, doc) && !pdf_authenticate_password(ctx, doc, "user-secret"))
            opened = false;
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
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
    return 0;
}
