/*
 * Runs the chosen optimizer passes over one document, to measure (Audit) or to change it
 * (Optimize); both go through Run and differ only in the apply flag. Run checks its arguments,
 * builds the pass table from the options and calls the enabled passes in table order, each with a
 * share of the progress range and a result field to add to. The first pass that does not finish
 * ends the call with its code.
 */
#include "document-tools/optimizer.h"

#include <array>
#include <new>

#include "document-tools/optimizer_passes.h"

using namespace doctools;

namespace {

bool IsRefused(const PdfOptimizeOptions& o) {
    return o.unsupportedOption1 != 0 || o.unsupportedOption2 != 0 || o.colorImageMode == 4 || o.colorImageMode == 5 ||
           o.monoImageMode == 4;
}

// One flag is enough to switch the pass on, since DiscardItems tests each option again itself.
bool AnyDiscard(const PdfOptimizeOptions& o) {
    return o.discardJavaScript || o.discardThumbnails || o.discardOutputIntents || o.discardOutlines ||
           o.discardEmbeddedFiles || o.discardPieceInfo || o.discardMetadata || o.discardAcroForm || o.discardXRef;
}

struct PassEntry {
    bool on;
    int (*run)(const OptimizePass&);
    // A pointer to member, so that several passes can add to one field, as both stream passes do
    // with streamBytes.
    int64_t PdfOptimizeResult::*count;
};

// The passes in the order they run.
std::array<PassEntry, 8> Passes(const PdfOptimizeOptions& o) {
    const bool images = o.colorImageMode == 1 || o.monoImageMode == 2 || o.monoImageMode == 3;
    return {{
        {images, RecompressImages, &PdfOptimizeResult::imageBytes},
        {o.compressUnfiltered != 0, CompressUnfilteredStreams, &PdfOptimizeResult::streamBytes},
        {o.lzwToFlate != 0, ConvertLzwStreams, &PdfOptimizeResult::streamBytes},
        {o.removeUnreferenced != 0, SweepUnreferenced, &PdfOptimizeResult::unreferencedBytes},
        {o.unembedFonts != 0, UnembedFonts, &PdfOptimizeResult::fontBytes},
        {AnyDiscard(o), DiscardItems, &PdfOptimizeResult::discardedBytes},
        {o.flattenWidgets || o.flattenAnnotations, FlattenAnnotations, &PdfOptimizeResult::flattenBytes},
        {o.removeInvalidBookmarks || o.removeInvalidLinks || o.removeInvalidDests, RemoveInvalidTargets,
         &PdfOptimizeResult::discardedBytes},
    }};
}

}  // namespace

int OptimizerImpl::Audit(IPDF_Document* document, const PdfOptimizeOptions* options, PdfOptimizeResult* result,
                         const PdfProgressHook* progress) {
    return Run(document, options, result, progress, false);
}

int OptimizerImpl::Optimize(IPDF_Document* document, const PdfOptimizeOptions* options, PdfOptimizeResult* result,
                            const PdfProgressHook* progress) {
    return Run(document, options, result, progress, true);
}

int OptimizerImpl::Run(IPDF_Document* document, const PdfOptimizeOptions* options, PdfOptimizeResult* result,
                       const PdfProgressHook* progress, bool apply) {
    pdf_document* doc = document ? host_.PdfOf(document) : nullptr;
    if (!doc || !options || !result)
        return kOptimizeMissingArgument;
    // Refused before the result is cleared, so the caller's result keeps its old contents.
    if (IsRefused(*options))
        return kOptimizeUnsupported;
    *result = PdfOptimizeResult{};

    const std::array<PassEntry, 8> passes = Passes(*options);
    int count = 0;
    for (const PassEntry& pass : passes)
        count += pass.on ? 1 : 0;
    // Three enabled passes get 33.33 each: they start at 0, 33 and 66 and cover 33 points, so the
    // last can report up to 99. With no pass enabled, the 1 avoids a division by zero.
    const double share = 100.0 / (count > 0 ? count : 1);

    int k = 0;
    for (const PassEntry& entry : passes) {
        if (!entry.on)
            continue;
        const PassProgress progressShare(progress, static_cast<int>(k * share), static_cast<int>(share));
        int code = kOptimizeDone;
        // Nothing the engine allocates for a pass may leave the library as an exception: a
        // pass that runs out of memory ends the call as one that could not be run.
        try {
            code = entry.run(OptimizePass{doc, *options, apply, progressShare, result->*entry.count});
        } catch (const std::bad_alloc&) {
            code = kOptimizeMissingArgument;
        }
        // What the finished passes added stays in the result, but totalBytes does not get its sum.
        if (code != kOptimizeDone)
            return code;
        // Counts enabled passes only, so a skipped one leaves no gap in the progress.
        ++k;
    }
    result->totalBytes = result->imageBytes + result->streamBytes + result->unreferencedBytes + result->fontBytes +
                         result->discardedBytes + result->flattenBytes;
    return kOptimizeDone;
}
