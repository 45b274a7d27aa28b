// What an error MuPDF threw while opening a document is reported as.
#include <gtest/gtest.h>

#include "IPDF_Document.h"
#include "core/mupdf_guard.h"
#include "implementation/load_error.h"

namespace {

// Checks how a thrown MuPDF error becomes a load result. Five rows and "cannot find startxref"
// share the generic code, so there the message must decide between unsupported security and "not a
// PDF"; a failed allocation counts as "cannot open". The other test covers TryMu, which supplies
// the code and message this choice rests on.
TEST(LoadError, CodeAndMessageChooseTheResult) {
    struct Case {
        pdsdk::MuError error;
        int result;
    };
    const Case cases[] = {
        {{FZ_ERROR_GENERIC, "unknown encryption handler: 'FOPN_foweb'"}, kLoadUnsupportedSecurity},
        {{FZ_ERROR_GENERIC, "unspecified encryption handler"}, kLoadUnsupportedSecurity},
        {{FZ_ERROR_GENERIC, "unknown encryption version"}, kLoadUnsupportedSecurity},
        {{FZ_ERROR_GENERIC, "unknown crypt filter method"}, kLoadUnsupportedSecurity},
        {{FZ_ERROR_GENERIC, "Crypt Filter not Identity or StdCF (0 0 R)"}, kLoadUnsupportedSecurity},
        {{FZ_ERROR_MEMORY, "malloc (1073741824 bytes) failed"}, kLoadCannotOpen},
        {{FZ_ERROR_GENERIC, "cannot find startxref"}, kLoadNotPdf},
        {{FZ_ERROR_SYNTAX, "syntax error in array"}, kLoadNotPdf},
        {{FZ_ERROR_GENERIC, "cannot recognize xref format"}, kLoadNotPdf},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pdsdk::LoadResultOf(c.error), c.result) << c.error.message;
}

TEST(LoadError, TryMuKeepsTheCodeAndMessageOfWhatWasThrown) {
    fz_context* ctx = pdsdk::Ctx();
    pdsdk::MuError error;
    // The message is stored after formatting, so "%d" with 7 reads "bad token 7".
    EXPECT_FALSE(pdsdk::TryMu(ctx, error, [&] { fz_throw(ctx, FZ_ERROR_SYNTAX, "bad token %d", 7); }));
    EXPECT_EQ(error.code, FZ_ERROR_SYNTAX);
    EXPECT_EQ(error.message, "bad token 7");
    // A nested try that rethrows passes the first error on unchanged.
    EXPECT_FALSE(pdsdk::TryMu(ctx, error, [&] {
        fz_try(ctx) { fz_throw(ctx, FZ_ERROR_ABORT, "cancelled"); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    }));
    EXPECT_EQ(error.code, FZ_ERROR_ABORT);
    EXPECT_EQ(error.message, "cancelled");
    // Success clears the "cancelled" error left from the call before, so one MuError can serve
    // several tries without showing an old failure.
    EXPECT_TRUE(pdsdk::TryMu(ctx, error, [] {}));
    EXPECT_EQ(error.code, FZ_ERROR_NONE);
    EXPECT_TRUE(error.message.empty());
}

}  // namespace
