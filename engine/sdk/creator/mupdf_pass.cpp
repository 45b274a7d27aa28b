/*
 * Saves a document with MuPDF, either as a full rewrite or as the original bytes with an update
 * appended. Output passes through a sink that holds the file and the caller's SaveSteps, and those
 * steps decide afterwards whether the save counts as cancelled.
 */
#include "sdk/creator/mupdf_pass.h"

#include "sdk/creator/save_output.h"
#include "sdk/creator/save_steps.h"
#include "sdk/creator/stream_lengths.h"
#include "core/mupdf_guard.h"

using namespace pdsdk;
using pdfext::PassResult;

namespace {

// The bytes the document was parsed from, which an appended update extends.
void CopyOriginal(fz_context* ctx, pdf_document* doc, fz_output* out) {
    unsigned char chunk[64 * 1024];
    // Earlier reads leave the stream at any position.
    fz_seek(ctx, doc->file, 0, SEEK_SET);
    for (;;) {
        const size_t n = fz_read(ctx, doc->file, chunk, sizeof chunk);
        if (n == 0)
            break;
        fz_write_data(ctx, out, chunk, n);
    }
}

}  // namespace

PassResult WriteWithMuPdf(pdf_document* doc, FILE* output, const MuPdfPassOptions& options, SaveSteps& steps) {
    pdf_write_options opts = pdf_default_write_options;
    opts.do_incremental = options.incremental;
    opts.do_compress = 1;
    opts.do_compress_images = 1;
    opts.do_compress_fonts = 1;
    // A full rewrite leaves out objects nothing refers to any more, such as deleted pages.
    opts.do_garbage = options.incremental ? 0 : 1;
    // An encrypted document needs keepEncryption for an incremental save, since its copied bytes
    // stay encrypted.
    opts.do_encrypt = options.keepEncryption ? PDF_ENCRYPT_KEEP : PDF_ENCRYPT_NONE;

    SaveSinkState sink{output, &steps};
    fz_context* ctx = Ctx();
    if (opts.do_garbage)
        MakeStreamLengthsDirect(ctx, doc);
    fz_output* out = nullptr;
    const bool ok = TryMu(ctx, [&] {
        out = NewSaveOutput(ctx, &sink);
        if (options.incremental)
            CopyOriginal(ctx, doc, out);
        pdf_write_document(ctx, doc, out, &opts);
        fz_close_output(ctx, out);
    });
    // Outside the guarded block, so it also runs after an error; out may still be null then.
    fz_drop_output(ctx, out);
    // Asked before ok, so a cancelled save is not reported as a failure.
    if (steps.Cancelled())
        return PassResult::kCancelled;
    return ok ? PassResult::kDone : PassResult::kFailed;
}
