// Every measure alone, and all of them together, on the real files of the shared corpus: the
// optimized file is saved through the creator and must stay a sound PDF with all its pages.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "engine/document-tools/tool_test_support.h"
#include "engine/save/saved_pdf.h"
#include "support/test_env.h"

namespace {

using namespace tools_test;

// The password of the corpus's one encrypted file (its folder's README gives it).
const char kCorpusPassword[] = "openpassword";

struct Measure {
    const char* name;
    void (*set)(PdfOptimizeOptions&);
};

void Images(PdfOptimizeOptions& o) {
    o.colorImageMode = 1;
    o.monoImageMode = 2;
    o.jpegQuality = 60;
    o.targetDpi = 150;
    o.thresholdDpi = 225;
}
void Streams(PdfOptimizeOptions& o) { o.compressUnfiltered = o.lzwToFlate = 1; }
void Sweep(PdfOptimizeOptions& o) { o.removeUnreferenced = 1; }
void Fonts(PdfOptimizeOptions& o) { o.unembedFonts = 1; }
void Discards(PdfOptimizeOptions& o) {
    o.discardJavaScript = o.discardThumbnails = o.discardOutputIntents = o.discardOutlines = 1;
    o.discardEmbeddedFiles = o.discardPieceInfo = o.discardMetadata = o.discardAcroForm = o.discardXRef = 1;
}
void Flattening(PdfOptimizeOptions& o) { o.flattenWidgets = o.flattenAnnotations = 1; }
void CleanUps(PdfOptimizeOptions& o) { o.removeInvalidBookmarks = o.removeInvalidLinks = o.removeInvalidDests = 1; }
void Everything(PdfOptimizeOptions& o) {
    for (void (*set)(PdfOptimizeOptions&) : {Images, Streams, Sweep, Fonts, Discards, Flattening, CleanUps})
        set(o);
}

const Measure kMeasures[] = {
    {"images", Images},     {"streams", Streams},       {"sweep", Sweep},        {"fonts", Fonts},
    {"discards", Discards}, {"flattening", Flattening}, {"clean-ups", CleanUps}, {"everything", Everything},
};

TEST(OptimizerCorpus, EachMeasureKeepsEveryFileSound) {
    PELCARO_REQUIRE_CORPUS();
    for (const fs::path& file : pelcaro_test::CorpusPdfs()) {
        const std::string password = file.string().find("password") != std::string::npos ? kCorpusPassword : "";
        // What the creator cannot write even unchanged, or a file that opens without pages (its
        // page tree and every page object lost), says nothing about the optimizer.
        const auto opened = save_test::Open(file, password);
        if (opened && opened->GetPageCount() == 0) {
            std::cout << "[ note ] " << file.filename() << ": no page is left; skipped\n";
            continue;
        }
        const fs::path plain = OutputPath("plain.pdf");
        if (save_test::Save(opened.get(), plain, 0) != kSaveDone) {
            std::cout << "[ note ] " << file.filename() << ": the creator does not save it unchanged; skipped\n";
            continue;
        }
        // The pages the file opens with: for a file whose page tree is lost, those found by
        // their page objects, where another reader may count what the lost tree claimed.
        const std::string pages = PdfInfo(plain, "Pages");
        for (const Measure& measure : kMeasures) {
            PdfOptimizeOptions options = NoMeasures();
            measure.set(options);
            const std::string what = file.filename().string() + " / " + measure.name;
            const OptimizeRun audit = RunOptimizer(file, options, false, {}, password);
            EXPECT_EQ(audit.code, kOptimizeDone) << what;
            const fs::path out = OutputPath("optimized.pdf");
            const OptimizeRun run = RunOptimizer(file, options, true, out, password);
            EXPECT_EQ(run.code, kOptimizeDone) << what;
            // The image pass runs first, on the same document: both calls count alike.
            EXPECT_EQ(run.result.imageBytes, audit.result.imageBytes) << what;
            EXPECT_GE(run.result.totalBytes, 0) << what;
            EXPECT_EQ(save_test::QpdfCheck(out, password), 0) << what;
            if (password.empty()) {
                EXPECT_EQ(PdfInfo(out, "Pages"), pages) << what;
            }
        }
    }
}

}  // namespace
