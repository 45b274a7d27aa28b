// Opening an AES-256 (revision 6) file, with the empty user password and with a user
// password, through the engine and through MuPDF the way `mutool` opens one
// (pdf_needs_password, then the password when one is needed). Every try of a password
// costs a hardened hash, so the ratio shows how many the engine computes; run with
// --benchmark_enable_random_interleaving --benchmark_repetitions=5.
#include <benchmark/benchmark.h>

#include <string>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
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

void EngineOpen(benchmark::State& state) {
    const bool withUserPassword = state.range(0) != 0;
    const std::string& bytes = EncryptedFile(withUserPassword);
    PDF_LoadSDK();
    for (auto _ : state) {
        // With a user password the program's path is taken: the first load asks for the
        // password, the second opens with it.
        DocumentPtr document(PDSDK_NewDocument());
        int result = document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (withUserPassword) {
            document->SetPassword("user-secret");
            result = document->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
        }
        if (result != 0)
            state.SkipWithError("the engine did not open the file");
    }
}

void MuPdfOpen(benchmark::State& state) {
    const bool withUserPassword = state.range(0) != 0;
    const std::string& bytes = EncryptedFile(withUserPassword);
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    for (auto _ : state) {
        fz_buffer* buffer = fz_new_buffer_from_shared_data(ctx, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                          bytes.size());
        fz_stream* stream = fz_open_buffer(ctx, buffer);
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        if (pdf_needs_password(ctx, doc) && !pdf_authenticate_password(ctx, doc, "user-secret"))
            state.SkipWithError("MuPDF did not open the file");
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_drop_context(ctx);
}

}  // namespace

BENCHMARK(EngineOpen)->ArgName("user_password")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MuPdfOpen)->ArgName("user_password")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
