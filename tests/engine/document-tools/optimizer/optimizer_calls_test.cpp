// The optimizer's entry checks, the order of its passes and the share of the progress
// range each pass reports in.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "IPDF_Optimizer.h"
#include "engine/document-tools/optimizer/optimizer_fixtures.h"
#include "engine/document-tools/tool_test_support.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "support/engine_handles.h"

namespace {

using namespace optimizer_test;
using namespace tools_test;
using OptimizerPtr = pelcaro_test::Released<IPDF_Optimizer>;

// Three pages, each drawing a small image.
fs::path ThreePageImages() {
    // All three pages draw the same image, index 0, so an image pass has work on the first page
    // only, while progress is still reported for each page.
    const std::vector<DrawnImage> page{{0, "100 0 0 100 50 50"}};
    return WriteFixture("images.pdf", ImagePagesPdf({RgbImage(40, 40)}, {page, page, page}));
}

// The percentages a hook saw, and when to ask for a stop.
struct HookLog {
    // Its length doubles as the call counter, so LogProgress must add one entry on each call.
    std::vector<int> percents;
    // The default of -1 matches no call, so an untouched log never asks for a stop.
    int stopAt = -1;  // the call (0-based) that answers non-zero
    int flagAt = -1;  // the call that sets the stop flag instead
    bool flagWasClear = true;
};

// Can ask for a stop in the two ways a hook has: a non-zero answer, or setting the flag and still
// answering 0. The call number is taken before the percentage is stored, which makes the first
// call number 0.
int32_t LogProgress(void* data, int32_t percent, int32_t* stop) {
    auto* log = static_cast<HookLog*>(data);
    // Once false it stays false, so one call that arrives with the flag already set is enough to
    // fail the check afterwards.
    log->flagWasClear = log->flagWasClear && *stop == 0;
    const int call = static_cast<int>(log->percents.size());
    log->percents.push_back(percent);
    if (call == log->flagAt)
        *stop = 1;
    return call == log->stopAt ? 1 : 0;
}

TEST(OptimizerCalls, MissingArgumentsAnswerOneAndLeaveTheResultAlone) {
    const pelcaro_test::DocumentPtr document = save_test::Open(ThreePageImages());
    // Created but never loaded, so it is a valid pointer to a document with nothing in it. It must
    // be answered like a missing argument.
    const pelcaro_test::DocumentPtr empty(PDSDK_NewDocument());
    OptimizerPtr optimizer(PDSDK_NewOptimizer());
    const PdfOptimizeOptions options = NoMeasures();
    PdfOptimizeResult result{};
    // A marker value: if a refused call cleared or filled the result, the 77 would be gone.
    result.totalBytes = 77;
    EXPECT_EQ(optimizer->Audit(nullptr, &options, &result, nullptr), kOptimizeMissingArgument);
    EXPECT_EQ(optimizer->Optimize(document.get(), nullptr, &result, nullptr), kOptimizeMissingArgument);
    EXPECT_EQ(optimizer->Optimize(document.get(), &options, nullptr, nullptr), kOptimizeMissingArgument);
    EXPECT_EQ(optimizer->Audit(empty.get(), &options, &result, nullptr), kOptimizeMissingArgument);
    EXPECT_EQ(result.totalBytes, 77);
}

TEST(OptimizerCalls, OptionsItDoesNotHandleAnswerTwoBeforeAnythingIsWritten) {
    const pelcaro_test::DocumentPtr document = save_test::Open(ThreePageImages());
    OptimizerPtr optimizer(PDSDK_NewOptimizer());
    // Each entry spoils one option in otherwise accepted settings, so a failure points at that
    // option. The lambdas capture nothing, which lets them convert to plain function pointers.
    const std::vector<std::pair<const char*, void (*)(PdfOptimizeOptions&)>> refused{
        {"colour mode 4", [](PdfOptimizeOptions& o) { o.colorImageMode = 4; }},
        {"colour mode 5", [](PdfOptimizeOptions& o) { o.colorImageMode = 5; }},
        {"mono mode 4", [](PdfOptimizeOptions& o) { o.monoImageMode = 4; }},
        {"first reserved", [](PdfOptimizeOptions& o) { o.unsupportedOption1 = 1; }},
        {"second reserved", [](PdfOptimizeOptions& o) { o.unsupportedOption2 = 1; }},
    };
    for (const auto& [name, refuse] : refused) {
        PdfOptimizeOptions options = NoMeasures();
        // Gives the call real work to do. Were the options checked only after the passes had
        // started, the streams would already be compressed and the audit further down would
        // notice.
        options.compressUnfiltered = 1;
        refuse(options);
        PdfOptimizeResult result{};
        result.streamBytes = 5;
        EXPECT_EQ(optimizer->Optimize(document.get(), &options, &result, nullptr), kOptimizeUnsupported) << name;
        EXPECT_EQ(result.streamBytes, 5) << name;
    }
    // The refused calls left the document's unfiltered streams as they were.
    PdfOptimizeOptions compress = NoMeasures();
    compress.compressUnfiltered = 1;
    PdfOptimizeResult result{};
    ASSERT_EQ(optimizer->Audit(document.get(), &compress, &result, nullptr), kOptimizeDone);
    EXPECT_GT(result.streamBytes, 0);
    // The document that went through the refused calls must promise the same saving as a freshly
    // opened one. Any stream compressed along the way would be missing from the first count.
    EXPECT_EQ(result.streamBytes, RunOptimizer(ThreePageImages(), compress, false).result.streamBytes);
}

TEST(OptimizerCalls, NoMeasureRunsNothingAndAnswersZeroWithZeroCounts) {
    PdfOptimizeOptions options = NoMeasures();
    options.colorImageMode = 2;  // not a recompression mode: the image pass does not run
    HookLog log;
    const PdfProgressHook hook{&log, LogProgress};
    const pelcaro_test::DocumentPtr document = save_test::Open(ThreePageImages());
    OptimizerPtr optimizer(PDSDK_NewOptimizer());
    PdfOptimizeResult result;
    // Fills the result with non-zero bytes, so that a field the call failed to set would show up
    // in the comparison with an all-zero result.
    std::memset(&result, 0xAB, sizeof result);
    EXPECT_EQ(optimizer->Optimize(document.get(), &options, &result, &hook), kOptimizeDone);
    const PdfOptimizeResult zero{};
    EXPECT_EQ(std::memcmp(&result, &zero, sizeof result), 0);
    // No pass runs, so the hook is not called at all, not even with a closing 100.
    EXPECT_TRUE(log.percents.empty());
}

TEST(OptimizerCalls, EachPassReportsInItsShareOfTheRange) {
    PdfOptimizeOptions options = NoMeasures();
    options.colorImageMode = 1;
    options.jpegQuality = 80;
    options.flattenAnnotations = 1;
    HookLog log;
    const PdfProgressHook hook{&log, LogProgress};
    const pelcaro_test::DocumentPtr document = save_test::Open(ThreePageImages());
    OptimizerPtr optimizer(PDSDK_NewOptimizer());
    PdfOptimizeResult result{};
    ASSERT_EQ(optimizer->Audit(document.get(), &options, &result, &hook), kOptimizeDone);
    // The image pass reports pages 0, 1 and 2 (0, 33, 66 of its own) within 0 to 50, the
    // flattening pass the same within 50 to 100.
    EXPECT_EQ(log.percents, (std::vector<int>{0, 16, 33, 50, 66, 83}));
    EXPECT_TRUE(log.flagWasClear);
    EXPECT_GT(result.imageBytes, 0);
    // The flattening pass ran as well but adds nothing to the total.
    EXPECT_EQ(result.totalBytes, result.imageBytes);
}

TEST(OptimizerCalls, AStopRequestEndsTheCallWithMinusOne) {
    PdfOptimizeOptions options = NoMeasures();
    options.colorImageMode = 1;
    options.jpegQuality = 80;
    // Gives a later pass something to count. A stream saving of zero then shows that the stop
    // ended the whole call and not just the image pass.
    options.compressUnfiltered = 1;
    struct Case {
        const char* name;
        int stopAt;
        int flagAt;
        bool imageCounted;
    };
    // Reports come before a page is worked on. A stop at call 0 therefore finds no image counted,
    // while a stop at call 1, on the second page, comes after the shared image was handled on the
    // first.
    for (const Case& c :
         {Case{"answer at the first report", 0, -1, false}, Case{"flag at the first report", -1, 0, false},
          Case{"answer on the second page", 1, -1, true}}) {
        HookLog log;
        log.stopAt = c.stopAt;
        log.flagAt = c.flagAt;
        const PdfProgressHook hook{&log, LogProgress};
        const pelcaro_test::DocumentPtr document = save_test::Open(ThreePageImages());
        OptimizerPtr optimizer(PDSDK_NewOptimizer());
        PdfOptimizeResult result{};
        EXPECT_EQ(optimizer->Optimize(document.get(), &options, &result, &hook), kOptimizeStopped) << c.name;
        EXPECT_EQ(result.imageBytes > 0, c.imageCounted) << c.name;
        EXPECT_EQ(result.streamBytes, 0) << c.name;
        // The total stays zero even when an image was counted, so after a stop the single counts
        // may be partly filled while the total is not.
        EXPECT_EQ(result.totalBytes, 0) << c.name;
    }
}

TEST(OptimizerCalls, AFileWhoseTrailerNamesNoCatalogIsOptimizedAsOpened) {
    // A document whose trailer names no catalog opens with a catalog and an empty page tree of
    // the engine's own, so every pass, the discarding included, has a catalog to work on.
    const std::string pdf = UnfilteredStreamsPdf(10000);
    std::string broken = pdf;
    // Searches from the end to hit the trailer. The replacement is one byte shorter than the 11 it
    // replaces, so only what follows it moves and the objects before it keep their offsets.
    broken.replace(broken.rfind("/Root 1 0 R"), 11, "/Rot 1 0 R");
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    ASSERT_EQ(document->LoadFromMemory(broken.data(), static_cast<uint32_t>(broken.size())), kLoadSuccess)
        << "a file whose trailer names no catalog opens";
    PdfOptimizeOptions options = NoMeasures();
    options.compressUnfiltered = 1;
    // Discarding metadata needs a catalog to work on, which makes it the measure most likely to
    // fail on this file.
    options.discardMetadata = 1;
    OptimizerPtr optimizer(PDSDK_NewOptimizer());
    PdfOptimizeResult result{};
    EXPECT_EQ(optimizer->Audit(document.get(), &options, &result, nullptr), kOptimizeDone);
    // The streams are still found and counted although no page leads to them, since the page tree
    // is empty.
    EXPECT_GT(result.streamBytes, 0);
    EXPECT_GT(result.totalBytes, 0);
}

}  // namespace
