// The passes of the optimizer, in the order it runs them. Each answers kOptimizeDone when it
// ran to its end, kOptimizeStopped when the progress hook asked it to stop (what it changed
// so far stays changed) and kOptimizeMissingArgument when the document lacks what the pass
// needs. MuPDF errors stay inside: an object a pass cannot read or change is left as it is.
#pragma once

#include <mupdf/pdf.h>

#include <cstdint>

#include "IPDF_Optimizer.h"
#include "document-tools/pass_progress.h"

namespace doctools {

// What a pass works with. With apply false it only measures; saved is the result count the
// pass adds to.
struct OptimizePass {
    pdf_document* doc;
    const PdfOptimizeOptions& options;
    bool apply;
    const PassProgress& progress;
    int64_t& saved;
};

// Down-samples and re-encodes the images the pages draw: colour and grey ones as JPEG, 1-bit
// ones as CCITT Group 4 (image_recompression.cpp).
int RecompressImages(const OptimizePass& pass);
// Flate-compresses streams without a filter (stream_recompression.cpp).
int CompressUnfilteredStreams(const OptimizePass& pass);
// Re-encodes LZW streams as Flate, predictor removed (stream_recompression.cpp).
int ConvertLzwStreams(const OptimizePass& pass);
// Deletes the objects nothing refers to (unreferenced_sweep.cpp). Reports no progress.
int SweepUnreferenced(const OptimizePass& pass);
// Drops the font programs of simple, non-symbolic fonts (font_unembedding.cpp).
int UnembedFonts(const OptimizePass& pass);
// Removes the document items the options give up (item_discarding.cpp). Reports no progress.
int DiscardItems(const OptimizePass& pass);
// Draws chosen annotations into the page content and removes them (annotation_flattening.cpp).
int FlattenAnnotations(const OptimizePass& pass);
// Removes outline items, links and named destinations that lead to no page
// (invalid_targets.cpp). Reports no progress.
int RemoveInvalidTargets(const OptimizePass& pass);

}  // namespace doctools
