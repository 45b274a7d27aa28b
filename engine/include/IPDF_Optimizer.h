// Making a document smaller: measuring what the chosen measures would save (Audit) and
// applying them to the document in memory (Optimize). Saving the result is the caller's
// business (IPDF_Creator).
#pragma once

#include <cstdint>

class IPDF_Document;

// The measures to run, filled by the caller. A flag is on when it is not 0.
struct PdfOptimizeOptions {
    int32_t colorImageMode;      // 1: images that are not 1-bit become JPEG; 4 and 5 are refused
    int32_t monoImageMode;       // 2 or 3: 1-bit images become CCITT Group 4; 4 is refused
    int32_t jpegQuality;         // 0 to 100
    int32_t targetDpi;           // down-sampling target; 0 or less: no down-sampling
    int32_t thresholdDpi;        // only images above this resolution are down-sampled
    int32_t replaceOnlySmaller;  // keep an image whose new data is not smaller
    int32_t compressUnfiltered;  // Flate-compress streams without a filter
    int32_t lzwToFlate;          // re-encode LZW streams as Flate
    int32_t removeUnreferenced;  // delete objects nothing refers to
    int32_t unembedFonts;        // drop the programs of simple, non-symbolic fonts
    int32_t discardJavaScript;
    int32_t discardThumbnails;
    int32_t discardOutputIntents;
    int32_t discardOutlines;  // the outline and the page mode
    int32_t discardEmbeddedFiles;
    int32_t discardPieceInfo;
    int32_t discardMetadata;  // XMP metadata and the document information
    int32_t discardAcroForm;
    int32_t discardXRef;
    int32_t flattenWidgets;
    int32_t flattenAnnotations;  // every other annotation but links and media
    int32_t removeInvalidBookmarks;
    int32_t removeInvalidLinks;
    int32_t removeInvalidDests;
    int32_t unsupportedOption1;  // must be 0
    int32_t unsupportedOption2;  // must be 0
};

// Bytes saved, by measure, written by the optimizer.
struct PdfOptimizeResult {
    int64_t imageBytes;
    int64_t streamBytes;
    int64_t unreferencedBytes;
    int64_t fontBytes;
    int64_t discardedBytes;
    int64_t flattenBytes;  // always 0: flattening saves nothing that is counted
    int64_t totalBytes;    // the sum of the others, once every measure ran
};

// The caller's progress: callback gets userData, the percentage and a stop flag the optimizer
// cleared before the call; a non-zero answer or a set flag asks the optimizer to stop. A null
// callback reports nothing and never stops.
struct PdfProgressHook {
    void* userData;
    int32_t (*callback)(void* userData, int32_t percent, int32_t* stop);
};

// Results of Audit and Optimize.
enum PdfOptimizeCode : int {
    kOptimizeDone = 0,
    // A null document, options or result, a document without PDF, (when items are to be
    // discarded) a document without catalog, or a pass that ran out of memory.
    kOptimizeMissingArgument = 1,
    kOptimizeUnsupported = 2,  // an option this optimizer does not handle
    kOptimizeStopped = -1,     // the progress hook asked to stop
};

class IPDF_Optimizer {
public:
    virtual void Release() = 0;
    // Runs every chosen measure without changing the document and reports what it would save.
    virtual int Audit(IPDF_Document* document, const PdfOptimizeOptions* options, PdfOptimizeResult* result,
                      const PdfProgressHook* progress) = 0;
    // Runs the same measures and applies them to the document in memory.
    virtual int Optimize(IPDF_Document* document, const PdfOptimizeOptions* options, PdfOptimizeResult* result,
                         const PdfProgressHook* progress) = 0;
    virtual ~IPDF_Optimizer() = default;
};
