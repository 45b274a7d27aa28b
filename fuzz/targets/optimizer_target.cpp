// The optimizer with every measure it offers: measured (Audit), applied, then saved.
#include "IPDF_Optimizer.h"
#include "targets/fuzz_targets.h"
#include "targets/fuzzed_document.h"

namespace pelcaro_fuzz {

namespace {

// The braces zero the struct first, so a field not named here stays 0. Discarding and flattening
// are switched on together, which makes a single run meet their combinations, such as
// discardAcroForm with flattenWidgets.
PdfOptimizeOptions EveryMeasure() {
    PdfOptimizeOptions options{};
    options.colorImageMode = 1;
    options.monoImageMode = 2;
    options.jpegQuality = 40;
    options.targetDpi = 72;
    options.thresholdDpi = 90;
    options.replaceOnlySmaller = 1;
    options.compressUnfiltered = 1;
    options.lzwToFlate = 1;
    options.removeUnreferenced = 1;
    options.unembedFonts = 1;
    options.discardJavaScript = 1;
    options.discardThumbnails = 1;
    options.discardOutputIntents = 1;
    options.discardOutlines = 1;
    options.discardEmbeddedFiles = 1;
    options.discardPieceInfo = 1;
    options.discardMetadata = 1;
    options.discardAcroForm = 1;
    options.discardXRef = 1;
    options.flattenWidgets = 1;
    options.flattenAnnotations = 1;
    options.removeInvalidBookmarks = 1;
    options.removeInvalidLinks = 1;
    options.removeInvalidDests = 1;
    return options;
}

}  // namespace

// Audit and Optimize get the same options and share one result struct. Audit comes first so that
// it sees the document before Optimize has changed it, and its return value does not decide
// whether Optimize runs. Only a run that ends in kOptimizeDone is saved.
void FuzzOptimizer(const uint8_t* data, size_t size) {
    DocumentPtr document = OpenInput(data, size);
    if (!document)
        return;
    const PdfOptimizeOptions options = EveryMeasure();
    Released<IPDF_Optimizer> optimizer(PDSDK_NewOptimizer());
    PdfOptimizeResult result{};
    optimizer->Audit(document.get(), &options, &result, nullptr);
    if (optimizer->Optimize(document.get(), &options, &result, nullptr) == kOptimizeDone)
        SaveToScratch(document.get(), "optimized.pdf");
}

}  // namespace pelcaro_fuzz
