// Writing a smaller copy of every file: the engine's optimizer with the measures of the
// chosen level, saved under a free "_Compressed" name that is never the source.
#include "IPDF_Document.h"
#include "IPDF_Optimizer.h"
#include "batch/BatchOutputPlace.h"
#include "batch/BatchRunFrame.h"
#include "batch/BatchTexts.h"
#include "pdsdk.h"

namespace batch {

using namespace batch_texts;

namespace {

// The image settings of one level. OptionsFor reads the two dpi values only when jpegQuality is
// above 0.
struct LevelMeasures {
    int jpegQuality;  // 0: images keep their data
    int targetDpi;
    int thresholdDpi;
};

// From the smallest file (Low) to the best quality (Maximum, which recompresses no image).
constexpr LevelMeasures kLevels[] = {
    {40, 96, 144},
    {60, 150, 225},
    {80, 225, 300},
    {0, 0, 0},
};

PdfOptimizeOptions OptionsFor(CompressLevel level) {
    // The enum value is the index into kLevels, so the enum and the table must keep the same
    // order.
    const LevelMeasures& measures = kLevels[static_cast<int>(level)];
    PdfOptimizeOptions options{};
    if (measures.jpegQuality > 0) {
        options.colorImageMode = 1;
        options.monoImageMode = 2;
        options.jpegQuality = measures.jpegQuality;
        options.targetDpi = measures.targetDpi;
        options.thresholdDpi = measures.thresholdDpi;
    }
    // Set for every level, so the one that leaves images alone still has these steps to shrink the
    // file.
    options.replaceOnlySmaller = 1;
    options.compressUnfiltered = 1;
    options.lzwToFlate = 1;
    options.removeUnreferenced = 1;
    options.discardThumbnails = 1;
    return options;
}

// Carries the run and the row through the engine's untyped userData pointer.
struct OptimizeProgress {
    RunFrame* run;
    int row;
};

// Scales the engine's percent to the first 80 of the row, so 50 shows as 40, which leaves the rest
// for saving. A stop request is answered both through the stop flag and the return value.
int32_t ReportOptimizeStep(void* userData, int32_t percent, int32_t* stop) {
    auto* progress = static_cast<OptimizeProgress*>(userData);
    progress->run->Progress(progress->row, percent * 8 / 10);
    const bool stopped = progress->run->Stopped();
    if (stop && stopped)
        *stop = 1;
    return stopped ? 1 : 0;
}

// "report.pdf" becomes "report_Compressed.pdf"; a source without an extension gets ".pdf". The
// run's sources are handed over so that the name found collides with none of them.
QString CompressedPath(RunFrame& run, const QString& source) {
    const QString extension = ExtensionOf(source);
    return FreeFilePath(run.OutputFolderFor(source),
                        SafeFileStem(BaseNameOf(source), QStringLiteral("Compressed")) + QStringLiteral("_Compressed"),
                        extension.isEmpty() ? QStringLiteral(".pdf") : QLatin1Char('.') + extension, run.Sources());
}

}  // namespace

void RunCompress(RunFrame& run) {
    // Built once, since the level is the same for the whole run.
    const PdfOptimizeOptions options = OptionsFor(run.Settings().compressLevel);
    run.ForEachOpenedFile([&](int row, IPDF_Document& document) {
        EngineHandle<IPDF_Optimizer> optimizer(PDSDK_NewOptimizer());
        // The hook points at this local object, which outlives the Optimize call that uses it.
        OptimizeProgress progress{&run, row};
        const PdfProgressHook hook{&progress, &ReportOptimizeStep};
        PdfOptimizeResult saved{};
        // A missing optimizer is turned into an error code, so it takes the same failure path as a
        // failed run.
        const int code = optimizer ? optimizer->Optimize(&document, &options, &saved, &hook) : kOptimizeMissingArgument;
        if (code != kOptimizeDone)
            return run.Fail(row, BatchText(code == kOptimizeStopped ? kCancelled : kSaveFailed));
        // The name is looked for only after optimizing has succeeded; a failed or stopped file
        // never gets as far as writing.
        const QString output = CompressedPath(run, run.File(row).path);
        if (output.isEmpty())
            run.Fail(row, BatchText(kNoFreeName));
        else if (!SaveDocument(document, output, run))
            run.Fail(row, BatchText(run.Stopped() ? kCancelled : kSaveFailed));
        else
            run.Succeed(row, output);
    });
}

}  // namespace batch
