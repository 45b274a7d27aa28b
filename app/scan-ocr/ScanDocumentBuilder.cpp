/*
 * Builds a PDF from scanned image files. The document is created with all its pages at the first
 * image's size, each image is placed on its page, and black-and-white scans are then recompressed
 * in one pass over the whole document. Progress runs on one scale through both stages, and a false
 * from the callback ends either of them. Any result but Ready carries no document.
 */
#include "scan-ocr/ScanDocumentBuilder.h"

#include <QString>

#include <algorithm>

#include "IPDF_Optimizer.h"
#include "IPDF_Page.h"

namespace {

constexpr float kPointsPerInch = 72.0f;
constexpr int32_t kMonoToGroup4 = 2;
constexpr int kMergeShareBeforeCompressing = 70;
constexpr int kMergeShareAlone = 95;
constexpr int kCompressShare = 25;
constexpr int kFinished = 100;

// Pixels to points: 2480 pixels at 300 dpi are 595.2 points. A resolution below 1 counts as 1,
// which avoids a division by zero.
float Points(int pixels, int dpi) { return float(pixels) * kPointsPerInch / float(std::max(dpi, 1)); }

// Hands the optimizer's progress on in the build's scale and passes a stop back.
struct CompressProgress {
    const ScanBuildProgress* progress;
    bool stopped = false;

    static int32_t Report(void* data, int32_t percent, int32_t* stop) {
        auto* self = static_cast<CompressProgress*>(data);
        // Maps the optimizer's 0 to 100 onto 70 to 95: at 40 % the overall value is 70 + 40 * 25 /
        // 100 = 80.
        const int overall = kMergeShareBeforeCompressing + std::clamp(percent, 0, 100) * kCompressShare / 100;
        // The callback may be empty, and calling an empty std::function throws, so it is tested
        // first.
        if (*self->progress && !(*self->progress)(overall, ScanBuildPhase::CompressingBilevel)) {
            self->stopped = true;
            if (stop)
                *stop = 1;
            return 1;
        }
        return 0;
    }
};

// Black-and-white pages are stored as CCITT Group 4, the compression made for them.
ScanBuildStatus CompressBilevelImages(IPDF_Document& document, const ScanBuildProgress& progress) {
    EngineHandle<IPDF_Optimizer> optimizer(PDSDK_NewOptimizer());
    if (!optimizer)
        return ScanBuildStatus::CompressFailed;
    PdfOptimizeOptions options{};
    options.monoImageMode = kMonoToGroup4;
    PdfOptimizeResult result{};
    CompressProgress report{&progress};
    const PdfProgressHook hook{&report, &CompressProgress::Report};
    const int outcome = optimizer->Optimize(&document, &options, &result, &hook);
    // Either sign counts as a cancel, so a stop asked for by the callback is not reported as a
    // failed compression.
    if (outcome == kOptimizeStopped || report.stopped)
        return ScanBuildStatus::Cancelled;
    return outcome == kOptimizeDone ? ScanBuildStatus::Ready : ScanBuildStatus::CompressFailed;
}

ScanBuildResult Ended(ScanBuildStatus status) { return {status, nullptr}; }

}  // namespace

ScanBuildResult BuildScanDocument(const std::vector<ScannedPage>& pages, const ScanBuildProgress& progress) {
    if (pages.empty())
        return Ended(ScanBuildStatus::NoPages);
    const auto report = [&progress](int percent, ScanBuildPhase phase) {
        // Without a callback the build always goes on.
        return !progress || progress(percent, phase);
    };
    const bool anyBilevel =
        std::any_of(pages.begin(), pages.end(), [](const ScannedPage& page) { return page.isBilevelBmp; });
    // Merging gets the larger share when no compression follows.
    const int mergeShare = anyBilevel ? kMergeShareBeforeCompressing : kMergeShareAlone;
    const float width = Points(pages.front().widthPx, pages.front().dpi);
    const float height = Points(pages.front().heightPx, pages.front().dpi);
    EngineDocumentHandle document(PDSDK_NewDocument());
    if (!document || !document->CreateNew(width, height, int(pages.size())))
        return Ended(ScanBuildStatus::MergeFailed);
    for (size_t i = 0; i < pages.size(); ++i) {
        EngineHandle<IPDF_Page> page(document->LoadPage(int(i)));
        if (!page)
            return Ended(ScanBuildStatus::MergeFailed);
        // Every page of one scan has the first page's size; an image of another size is
        // fitted into it without distortion, centred.
        const float imageWidth = Points(pages[i].widthPx, pages[i].dpi);
        const float imageHeight = Points(pages[i].heightPx, pages[i].dpi);
        // The smaller ratio makes the image fit both ways: 1200 x 800 on a 600 x 800 page is
        // scaled by 0.5 to 600 x 400 and starts 200 from the page's edge.
        const float scale = std::min(width / imageWidth, height / imageHeight);
        const float shownWidth = imageWidth * scale, shownHeight = imageHeight * scale;
        const QString path = pages[i].path;
        if (!page->AddImageFromFileW(reinterpret_cast<const char16_t*>(path.utf16()), (width - shownWidth) / 2,
                                     (height - shownHeight) / 2, shownWidth, shownHeight, 1.0f, nullptr))
            return Ended(ScanBuildStatus::MergeFailed);
        page->GenerateContent();
        // Counts the page just finished: three pages with a share of 70 report 23, 46 and 70. The
        // product is taken before the division, since dividing first would round to 0.
        if (!report(int((i + 1) * size_t(mergeShare) / pages.size()), ScanBuildPhase::Merging))
            return Ended(ScanBuildStatus::Cancelled);
    }
    if (anyBilevel) {
        const ScanBuildStatus compressed = CompressBilevelImages(*document, progress);
        if (compressed != ScanBuildStatus::Ready)
            return Ended(compressed);
    }
    // The answer is ignored because the document is complete and there is nothing left to stop.
    report(kFinished, ScanBuildPhase::Preparing);
    return {ScanBuildStatus::Ready, std::move(document)};
}
