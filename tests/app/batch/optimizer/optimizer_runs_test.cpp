// One estimate or one optimisation of a corpus file: the copy is a sound,
// smaller PDF with recompressed images (qpdf, pdfimages), the source stays byte
// for byte as it was, and every failure answers its own code without leaving a
// file behind. The compressed copy's name never takes an existing file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <filesystem>

#include "batch/optimizer/OptimizerRuns.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

// These paths are relative to the corpus folder. CorpusCopy keeps only the part after the slash,
// so two corpus files with the same last component would meet at one path in a temp folder.
constexpr char kImageFile[] = "023-cmyk-image/cmyk-image.pdf";
constexpr char kPdfTexFile[] = "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
constexpr char kLockedFile[] = "005-libreoffice-writer-password/libreoffice-writer-password.pdf";
constexpr char kLockedPassword[] = "openpassword";

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// The tests work on a writable duplicate, so a run that touched its source would spoil the copy
// and not the shared corpus. The returned path is the one to hash, compress and compare.
fs::path CorpusCopy(const char* name, const fs::path& folder) {
    const fs::path to = folder / fs::path(name).filename();
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / name, to);
    return to;
}

// Progress and cancelling are tied together here: IsCancelled compares the last reported
// percentage with the limit. The default of 101 lies above a full 100, so such a run is not
// stopped. A limit of -1 is already met by the starting value of last, so even a poll before the
// first report answers true.
class CountingSink : public OptimizeProgressSink {
public:
    explicit CountingSink(int cancelAbove = 101) : cancelAbove_(cancelAbove) {}
    void Report(int percent) override {
        last = percent;
        ++reports;
    }
    bool IsCancelled() override { return last >= cancelAbove_; }
    // Starts at -1, below a real 0, so that "nothing reported yet" can be told from "0 percent".
    int last = -1;
    int reports = 0;

private:
    int cancelAbove_;
};

// Reset must run before the settings are used: it fills in the standard preset, which the tests
// here take as their starting point.
OptimizerSettings Standard() {
    OptimizerSettings settings;
    settings.Reset();
    return settings;
}

}  // namespace

TEST(OptimizerRuns, CompressedCopyIsSmallerSoundAndLeavesTheSourceAlone) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path folder = pelcaro_test::NewTempFolder("optimize");
    const fs::path source = CorpusCopy(kImageFile, folder);
    // Taken before the run, because the hash is the only record of what the source held. A size or
    // a date could stay the same after a rewrite.
    const std::string sourceHash = pelcaro_test::FileSha256(source);
    const fs::path output = folder / "out.pdf";

    CountingSink sink;
    PdfOptimizeResult result{};
    // Stops the test on failure, since the size, qpdf and pdfimages steps below all need the
    // output file.
    ASSERT_EQ(OptimizePdfFile(Q(source), {}, Q(output), Standard(), &result, &sink), kRunDone);
    // A run that finishes must end on a full bar. The steps in between are not checked.
    EXPECT_EQ(sink.last, 100);
    EXPECT_GT(result.totalBytes, 0);
    EXPECT_EQ(pelcaro_test::FileSha256(source), sourceHash);
    ASSERT_TRUE(fs::exists(output));
    EXPECT_LT(fs::file_size(output), fs::file_size(source));
    std::string check;
    std::string errors;
    // qpdf exits with 0 only when it has neither errors nor warnings, so a copy that merely opens
    // with repairs fails here too. Its text is added to the message.
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", output.string()}, &check, &errors), 0) << check << errors;
    std::string images;
    ASSERT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", output.string()}, &images), 0);
    // The blanks around the word make it match a whole column of the listing and not part of
    // another encoding's name.
    EXPECT_NE(images.find(" jpeg "), std::string::npos) << images;

    // The estimate of the same settings changes nothing on disk.
    PdfOptimizeResult estimate{};
    // The null sink shows that an estimate can run without anyone listening to progress or able to
    // cancel it.
    EXPECT_EQ(AuditPdfFile(Q(source), {}, Standard(), &estimate, nullptr), kRunDone);
    EXPECT_GT(estimate.imageBytes, 0);
    EXPECT_EQ(pelcaro_test::FileSha256(source), sourceHash);
}

// What Analyze estimates is what Compress then saves: the copy written anew saves far
// more than the passes count on their own (object streams, unused objects), and the
// estimate includes it.
TEST(OptimizerRuns, EstimateMatchesWhatTheCopySaves) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path folder = pelcaro_test::NewTempFolder("optimize-estimate");
    const fs::path source = CorpusCopy(kPdfTexFile, folder);
    // Cast to a signed type because file_size is unsigned: if the copy came out larger than the
    // source, the subtraction below would wrap to a huge saving instead of going negative.
    const auto sourceSize = static_cast<int64_t>(fs::file_size(source));
    struct Case {
        const char* what;
        int preset;
    };
    // Standard recompresses images, while lossless leaves them alone. The second row therefore
    // checks the estimate when the saving has to come from the rest of the file.
    const Case cases[] = {{"standard", 1}, {"lossless", 3}};
    for (const Case& c : cases) {
        OptimizerSettings settings = Standard();
        settings.ApplyPreset(c.preset);
        PdfOptimizeResult estimate{};
        ASSERT_EQ(AuditPdfFile(Q(source), {}, settings, &estimate, nullptr), kRunDone) << c.what;
        const fs::path output = folder / (std::string(c.what) + ".pdf");
        // The same settings object goes to the estimate and to the copy, otherwise the two numbers
        // could not be compared. Result and sink are both null here, so neither is required.
        ASSERT_EQ(OptimizePdfFile(Q(source), {}, Q(output), settings, nullptr, nullptr), kRunDone) << c.what;
        const int64_t saved = sourceSize - static_cast<int64_t>(fs::file_size(output));
        // The saving has to be a real one before the tolerance means anything: 3 percent of almost
        // nothing would allow no deviation, and a negative saving would give a negative tolerance.
        ASSERT_GT(saved, sourceSize / 10) << c.what;
        // The band scales with the saving: if the copy saves 1,000,000 bytes, an estimate from
        // 970,000 to 1,030,000 passes.
        EXPECT_NEAR(static_cast<double>(estimate.totalBytes), static_cast<double>(saved), saved * 0.03)
            << c.what << ": estimated " << estimate.totalBytes << ", saved " << saved;
    }
}

TEST(OptimizerRuns, FailuresAnswerTheirCodeAndWriteNothing) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path folder = pelcaro_test::NewTempFolder("optimize-fail");
    const fs::path locked = CorpusCopy(kLockedFile, folder);
    const fs::path image = CorpusCopy(kImageFile, folder);
    // The name ends in .pdf on purpose, so the refusal has to come from the content and not from
    // the extension.
    const fs::path notPdf = folder / "notes.pdf";
    pelcaro_test::WriteFile(notPdf, "plain text, not a PDF");
    // The folder "gone" is not created, so the run can read its source but has nowhere to write.
    const fs::path missingFolder = folder / "gone" / "out.pdf";
    const fs::path link = folder / "link.pdf";
    // The link has another path than the image but leads to the same file. Comparing the two paths
    // as text would miss that and let the source be overwritten.
    fs::create_symlink(image, link);

    struct Case {
        const char* what;
        fs::path source;
        QByteArray password;
        fs::path output;
        int cancelAbove;
        int expected;
    };
    // Each row has its own output name where it can, so a leftover from one row cannot hide or
    // cause a failure in another. The row with the right password shows that the locked file fails
    // for lack of the password and not because it is unreadable.
    const Case cases[] = {
        {"no password for a locked file", locked, {}, folder / "a.pdf", 101, kRunNeedsPassword},
        {"a wrong password", locked, "nope", folder / "b.pdf", 101, kRunNeedsPassword},
        {"the right password", locked, kLockedPassword, folder / "c.pdf", 101, kRunDone},
        {"not a PDF", notPdf, {}, folder / "d.pdf", 101, kRunCannotOpen},
        {"a missing file", folder / "missing.pdf", {}, folder / "e.pdf", 101, kRunCannotOpen},
        {"cancelled at the first progress report", image, {}, folder / "f.pdf", -1, kRunCancelled},
        {"an output folder that does not exist", image, {}, missingFolder, 101, kRunSaveFailed},
        {"the source as output", image, {}, image, 101, kRunSaveFailed},
        {"a link to the source as output", image, {}, link, 101, kRunSaveFailed},
    };
    const std::string imageHash = pelcaro_test::FileSha256(image);
    for (const Case& c : cases) {
        // A new sink for each row, because the cancelled row relies on last still being -1.
        CountingSink sink(c.cancelAbove);
        EXPECT_EQ(OptimizePdfFile(Q(c.source), c.password, Q(c.output), Standard(), nullptr, &sink), c.expected)
            << c.what;
        // The image and its link exist before the run, so their presence proves nothing. Those two
        // rows are covered by the hash after the loop.
        if (c.expected != kRunDone && c.output != image && c.output != link) {
            EXPECT_FALSE(fs::exists(c.output)) << c.what;
        }
        // Nothing half-written beside the output either.
        if (c.expected != kRunDone && fs::exists(c.output.parent_path())) {
            // Searches for the output's name followed by a dot: after the row for a.pdf, an entry
            // such as "a.pdf.tmp" would fail. The folder is tested for existence first because
            // directory_iterator throws on the missing "gone".
            for (const auto& entry : fs::directory_iterator(c.output.parent_path()))
                EXPECT_EQ(entry.path().filename().string().find(c.output.filename().string() + "."), std::string::npos)
                    << c.what << ": " << entry.path();
        }
    }
    // One check after the loop is enough for all rows that use the image, including the two that
    // name it or its link as output: damage by any of them would still show.
    EXPECT_EQ(pelcaro_test::FileSha256(image), imageHash);
    std::string check;
    std::string errors;
    // The copy keeps the protection of its source.
    EXPECT_EQ(pelcaro_test::RunTool(
                  {"qpdf", "--check", "--password=" + std::string(kLockedPassword), (folder / "c.pdf").string()},
                  &check, &errors),
              0)
        << check << errors;
}

TEST(OptimizerRuns, DocumentFactsListFontsWithTheirEmbedding) {
    PELCARO_REQUIRE_CORPUS();
    // Reads the corpus file in place, without a copy, as only facts are gathered and no output is
    // named.
    const OptimizerDocumentInfo info =
        LoadOptimizerDocumentInfo(Q(pelcaro_test::CorpusDir() / "012-libreoffice-form/libreoffice-form.pdf"), {});
    EXPECT_EQ(info.pageCount, 1);
    EXPECT_GT(info.originalFileSize, 0u);
    // Both start as false, so a font that is absent from the list fails the test just like one
    // with the wrong embedding flag.
    bool sawEmbedded = false, sawNotEmbedded = false;
    for (const OptimizerFontEntry& font : info.fonts) {
        if (font.name == QLatin1String("Ubuntu"))
            sawNotEmbedded = !font.embedded;
        // Six capitals and a plus sign are the PDF naming convention for an embedded subset. The
        // name is compared with that prefix, so the list must hand it over unstripped.
        if (font.name == QLatin1String("CAAAAA+LiberationSerif"))
            sawEmbedded = font.embedded;
    }
    EXPECT_TRUE(sawEmbedded);
    EXPECT_TRUE(sawNotEmbedded);

    // A locked file without its password: the size, no pages, no fonts.
    const OptimizerDocumentInfo locked = LoadOptimizerDocumentInfo(Q(pelcaro_test::CorpusDir() / kLockedFile), {});
    // The size can be told without opening the document, so it is filled in even when the pages
    // and fonts cannot be read.
    EXPECT_GT(locked.originalFileSize, 0u);
    EXPECT_EQ(locked.pageCount, 0);
    EXPECT_TRUE(locked.fonts.empty());
    const OptimizerDocumentInfo unlocked =
        LoadOptimizerDocumentInfo(Q(pelcaro_test::CorpusDir() / kLockedFile), kLockedPassword);
    EXPECT_GT(unlocked.pageCount, 0);
    // The flag describes the file and not the outcome: it stays true after the right password has
    // opened the document.
    EXPECT_TRUE(unlocked.hasPassword);
}

TEST(OptimizerRuns, CompressedCopyNamesNeverTakeAnExistingFile) {
    const fs::path folder = pelcaro_test::NewTempFolder("names");
    const QString dir = Q(folder);
    struct Case {
        const char* source;
        const char* expected;
    };
    // Only the last extension is dropped, in upper or lower case, and the copy always gets a
    // lower-case .pdf. A leading dot starts a name and not an extension, so ".hidden" is kept
    // whole. The folder is still empty, so no number is added.
    const Case cases[] = {
        {"report.final.pdf", "report.final_compressed.pdf"},
        {"scan", "scan_compressed.pdf"},
        {".hidden", ".hidden_compressed.pdf"},
        {"Quarterly Report.PDF", "Quarterly Report_compressed.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeCompressedOutputPath(dir, QString::fromUtf8(c.source)), dir + "/" + c.expected) << c.source;

    pelcaro_test::WriteFile(folder / "report_compressed.pdf", "x");
    // Numbering starts at 2, as the name without a number counts as the first.
    EXPECT_EQ(MakeCompressedOutputPath(dir, "report.pdf"), dir + "/report_compressed (2).pdf");
    // Takes numbers 2 to 499, which leaves 500 as the only free one and brings the search to its
    // upper limit.
    for (int n = 2; n < 500; ++n)
        pelcaro_test::WriteFile(folder / ("report_compressed (" + std::to_string(n) + ").pdf"), "x");
    EXPECT_EQ(MakeCompressedOutputPath(dir, "report.pdf"), dir + "/report_compressed (500).pdf");
    // With the 500th taken too there is no free name: none is offered, nothing is
    // overwritten.
    pelcaro_test::WriteFile(folder / "report_compressed (500).pdf", "x");
    // An empty path is the sign for "no name", so a caller has to test for it before writing.
    EXPECT_TRUE(MakeCompressedOutputPath(dir, "report.pdf").isEmpty());
}

TEST(OptimizerRuns, OutputFolderIsPelcaroCompressedInDocuments) {
    const QString folder = CompressedOutputFolder();
    EXPECT_EQ(folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Pelcaro Compressed");
    // The folder must exist by the time its path is returned, so that a copy can be written into
    // it straight away.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Under the test's private home, never the user's.
    EXPECT_TRUE(folder.startsWith(Q(pelcaro_test::TempDir().parent_path()))) << folder.toStdString();
}
