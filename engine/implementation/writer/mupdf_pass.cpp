#include "implementation/writer/mupdf_pass.h"

#include "implementation/writer/large_stack_thread.h"
#include "implementation/writer/save_output.h"
#include "implementation/writer/save_steps.h"
#include "pdf-extensions/stored_password_entries.h"
#include "pdf-extensions/stream_filters.h"
#include "pdf-extensions/stream_lengths.h"
#include "pdf-extensions/unreadable_objects.h"
#include "core/mupdf_guard.h"

using namespace pdsdk;
using pdfext::PassResult;

namespace {

// The bytes the document was parsed from, which an appended update extends.
void CopyOriginal(fz_context* ctx, pdf_document* doc, fz_output* out) {
    unsigned char chunk[64 * 1024];
    fz_seek(ctx, doc->file, 0, SEEK_SET);
    for (;;) {
        const size_t n = fz_read(ctx, doc->file, chunk, sizeof chunk);
        if (n == 0)
            break;
        fz_write_data(ctx, out, chunk, n);
    }
}

// MuPDF's writer collects the objects a full rewrite keeps by recursion: a frame for every
// array and dictionary on the way from the trailer, each object entered once, and MuPDF
// parses no object more than some 250 containers deep. So the deepest walk a document can
// lead it into is bounded by its number of objects. The writer's stack is sized for that,
// at 256 bytes a frame (a frame takes under 100), with a fixed allowance on top.
constexpr size_t kStackAllowance = size_t{64} << 20;
constexpr size_t kStackPerObject = size_t{256} * 256;

size_t WriterStackBytes(fz_context* ctx, pdf_document* doc) {
    int count = 0;
    TryMu(ctx, [&] { count = pdf_xref_len(ctx, doc); });
    return kStackAllowance + static_cast<size_t>(count > 0 ? count : 0) * kStackPerObject;
}

}  // namespace

void PrepareFullRewrite(pdf_document* doc) {
    fz_context* ctx = Ctx();
    pdfext::MakeStreamLengthsDirect(ctx, doc);
    pdfext::MakeFilterListsWritable(ctx, doc);
    pdfext::NullUnreadableObjects(ctx, doc);
}

PassResult WriteWithMuPdf(pdf_document* doc, FILE* output, const MuPdfPassOptions& options, SaveSteps& steps) {
    pdf_write_options opts = pdf_default_write_options;
    opts.do_incremental = options.incremental;
    opts.do_compress = 1;
    opts.do_compress_images = 1;
    opts.do_compress_fonts = 1;
    // A full rewrite leaves out objects nothing refers to any more, such as deleted pages.
    opts.do_garbage = options.incremental || options.keepUnreferenced ? 0 : 1;
    opts.do_encrypt = options.keepEncryption ? PDF_ENCRYPT_KEEP : PDF_ENCRYPT_NONE;

    fz_context* callerCtx = Ctx();
    if (!options.incremental)
        PrepareFullRewrite(doc);
    if (options.keepEncryption)
        pdfext::RestoreStoredPasswordEntries(callerCtx, doc);
    // The writer runs on a thread of its own with a stack no document can exhaust; its pause
    // points are answered on this thread, where the caller's objects belong. A save that
    // cannot pause has no pause points: the two threads then take no turns while it writes.
    bool ok = false;
    const bool ran = RunWithStack(WriterStackBytes(callerCtx, doc), [&](CallerRelay& relay) {
        const std::function<bool()> step = [&steps] { return steps.Step(); };
        SaveSinkState sink{output, nullptr};
        if (steps.AsksCaller())
            sink.step = [&relay, &step] { return relay.AskCaller(step); };
        fz_context* ctx = Ctx();
        fz_output* out = nullptr;
        ok = TryMu(ctx, [&] {
            out = NewSaveOutput(ctx, &sink);
            if (options.incremental)
                CopyOriginal(ctx, doc, out);
            pdf_write_document(ctx, doc, out, &opts);
            fz_close_output(ctx, out);
        });
        fz_drop_output(ctx, out);
    });
    ok = ran && ok;
    if (steps.Cancelled())
        return PassResult::kCancelled;
    return ok ? PassResult::kDone : PassResult::kFailed;
}
