// Exporting pages as images: the size and pixels of each format against independent readers,
// the document as shown rather than as saved, images that exist left alone, a stopped export
// keeping what it wrote, and a folder that cannot be made reported.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QThread>

#include <atomic>
#include <string>

#include "IPDF_Document.h"
#include "IPDF_PageOrganizer.h"
#include "base/engine/EngineHandle.h"
#include "base/resources/SplitPartsText.h"
#include "pages/ExportImagesCommand.h"
#include "pages/PageImageExport.h"
#include "pdsdk.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "../ui/qt_app.h"

namespace {

namespace fs = std::filesystem;

// Upper bound on the wait for the worker. The wait ends once the finished flag is set, so the full
// minute is spent only when an export hangs.
constexpr int kExportWaitMs = 60000;
constexpr char kLetterPdf[] = "021-pdfa/crazyones-pdfa.pdf";

// The mean difference of two images' pixels per channel, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b) {
    // Both sides are brought to 32-bit RGB so that a palette image such as the GIF compares by
    // colour. The loops take their bounds from a and read b at the same places, so callers assert
    // equal, non-empty sizes first.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Divides by three channels per pixel: ten pixels of which one is off by 30 in red alone give
    // 30 / (3 * 10) = 1.
    return total / (3.0 * left.width() * left.height());
}

// Gives each test a writable copy of the letter, opened in document_, and a fresh folder for the
// images. A test may change or replace document_ before it calls Export.
class PageImageExportTest : public testing::Test {
protected:
    // Runs once before the first test, because SetUp already asks the SDK for a document.
    static void SetUpTestSuite() { PDF_LoadSDK(); }

    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        source_ = pelcaro_test::NewTempFolder("export") / "crazyones.pdf";
        pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / kLetterPdf, source_);
        document_.reset(PDSDK_NewDocument());
        const std::u16string path = QString::fromStdString(source_.string()).toStdU16String();
        ASSERT_EQ(document_->LoadFromFileW(path.c_str(), 0), kLoadSuccess);
        folder_ = QString::fromStdString(pelcaro_test::NewTempFolder("images").string());
    }

    // Copies document_ at the moment of the call, so changes made to it before then are exported
    // even when they were never saved. The export runs on the calling thread and returns when it
    // is done or stopped.
    PageImagesExportResult Export(ImageFormat format, const std::atomic<bool>& stop,
                                  const std::function<void(int, int)>& progress = {}) {
        EngineDocumentHandle copy = CopyForExport(*document_);
        EXPECT_TRUE(copy);
        return ExportPageImages(*copy, folder_, QStringLiteral("crazyones"), format, stop, progress);
    }

    fs::path source_;
    EngineDocument document_;
    QString folder_;
};

TEST_F(PageImageExportTest, EveryFormatHoldsTheLetterPageAt96DotsPerInch) {
    // pdftoppm takes this as a prefix and adds "-1.png" itself. The name differs from
    // crazyones_Page1, so the reference does not get in the way of the exported names.
    const std::string reference = (fs::path(folder_.toStdString()) / "reference").string();
    ASSERT_EQ(
        pelcaro_test::RunTool({"pdftoppm", "-r", "96", "-f", "1", "-l", "1", "-png", source_.string(), reference}), 0);
    const QImage expected(QString::fromStdString(reference + "-1.png"));
    // A Letter page is 8.5 by 11 inches, which at 96 dots per inch is 816 by 1056 pixels.
    ASSERT_EQ(expected.size(), QSize(816, 1056));
    // The lossless formats still get a tolerance of 4, since two renderers smooth edges
    // differently. JPEG loses detail and GIF has at most 256 colours, so they get more.
    const struct {
        ImageFormat format;
        const char* file;
        double tolerance;  // mean difference per channel allowed
    } cases[] = {
        {ImageFormat::Png, "crazyones_Page1.png", 4},  {ImageFormat::Bmp, "crazyones_Page1.bmp", 4},
        {ImageFormat::Jpeg, "crazyones_Page1.jpg", 6}, {ImageFormat::Tiff, "crazyones_Page1.tiff", 4},
        {ImageFormat::Gif, "crazyones_Page1.gif", 8},
    };
    const std::atomic<bool> go{false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const PageImagesExportResult result = Export(c.format, go);
        ASSERT_FALSE(result.written.isEmpty());
        EXPECT_TRUE(result.failedPages.isEmpty());
        EXPECT_EQ(QFileInfo(result.written[0]).fileName().toStdString(), c.file);
        const QImage image(result.written[0]);
        ASSERT_EQ(image.size(), QSize(816, 1056));
        EXPECT_LT(MeanDifference(image, expected), c.tolerance);
    }
    // tiffinfo and giftext read the files without Qt, so a mistake shared by Qt's writer and
    // reader would still show.
    std::string info;
    ASSERT_EQ(pelcaro_test::RunTool({"tiffinfo", folder_.toStdString() + "/crazyones_Page1.tiff"}, &info), 0);
    EXPECT_NE(info.find("Image Width: 816 Image Length: 1056"), std::string::npos) << info;
    ASSERT_EQ(pelcaro_test::RunTool({"giftext", folder_.toStdString() + "/crazyones_Page1.gif"}, &info), 0);
    EXPECT_NE(info.find("Width = 816, Height = 1056"), std::string::npos) << info;
}

TEST_F(PageImageExportTest, TheDocumentIsExportedAsShownNotAsSaved) {
    // One quarter turn swaps the sides, from 816 by 1056 to 1056 by 816. The file on disk stays
    // upright, so an export that read it again would give the old size. The organizer is released
    // before the copy is taken.
    EngineHandle<IPDF_PageOrganizer> organizer(document_->CreatePageOrganizer());
    organizer->SetPageRotation(0, 1);  // turned, not saved
    organizer.reset();
    const std::atomic<bool> go{false};
    const PageImagesExportResult result = Export(ImageFormat::Png, go);
    ASSERT_FALSE(result.written.isEmpty());
    EXPECT_EQ(QImage(result.written[0]).size(), QSize(1056, 816));
}

TEST_F(PageImageExportTest, ExistingImagesAreLeftAloneAndAStopKeepsWhatWasWritten) {
    // Three pages leave something to skip once the stop comes after the first.
    pelcaro_test::PdfBuilder builder;
    builder.AddPages(3);
    const fs::path three = builder.WriteTo(pelcaro_test::NewTempFolder("three") / "three.pdf");
    document_.reset(PDSDK_NewDocument());
    ASSERT_EQ(document_->LoadFromFileW(QString::fromStdString(three.string()).toStdU16String().c_str(), 0),
              kLoadSuccess);
    const QString existing = QDir(folder_).filePath(QStringLiteral("crazyones_Page1.png"));
    // Takes the name the first page would get. The text is no image, so any overwriting shows when
    // the file is read back.
    pelcaro_test::WriteFile(existing.toStdString(), "mine");
    std::atomic<bool> stop{false};
    // The callback gets the number of pages done. At 1 it sets the flag the export was handed, so
    // page 2 is not written.
    const PageImagesExportResult result = Export(ImageFormat::Png, stop, [&stop](int done, int) { stop = done >= 1; });
    EXPECT_EQ(pelcaro_test::ReadFile(existing.toStdString()), "mine");
    ASSERT_EQ(result.written.size(), 1);
    EXPECT_EQ(QFileInfo(result.written[0]).fileName(), QStringLiteral("crazyones_Page1_1.png"));
    EXPECT_EQ(QImage(result.written[0]).size(), QSize(816, 1056));
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files).size(), 2) << "the stop came before the second page";
}

// The progress and the end come to the receiver's thread.
TEST_F(PageImageExportTest, TheWorkerRunsOnItsOwnCopyAndIsWaitedFor) {
    EnsureQtApplication();
    QObject receiver;
    // Plain variables are enough here: both callbacks run on this thread, the same one that reads
    // them.
    bool finished = false;
    int lastDone = 0;
    PageImageExporter exporter(CopyForExport(*document_), folder_, QStringLiteral("crazyones"), ImageFormat::Png);
    // The open document goes away while the worker runs: it has a copy of its own.
    document_.reset();
    const QThread* here = QThread::currentThread();
    exporter.Start(
        &receiver,
        [&](int pages, int) {
            EXPECT_EQ(QThread::currentThread(), here);
            lastDone = pages;
        },
        [&] { finished = true; });
    // qWaitFor keeps the event loop turning, which delivers the worker's calls to this thread; a
    // plain sleep would block them until the time ran out.
    ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished; }, kExportWaitMs)) << "the export never ended";
    // Stop comes before Result, so the list is read after the worker has ended. Its size must
    // match the last progress reported.
    exporter.Stop();
    EXPECT_EQ(exporter.Result().written.size(), lastDone);
    EXPECT_GT(lastDone, 0);
}

TEST(ExportFolderTest, AFolderThatCannotBeMadeIsRefused) {
    const fs::path base = pelcaro_test::NewTempFolder("folders");
    // A regular file cannot hold a folder, so asking for "doc" beneath it has to fail; the empty
    // string reports that.
    pelcaro_test::WriteFile(base / "file", "x");
    EXPECT_EQ(ExportFolder(QString::fromStdString((base / "file").string()), QStringLiteral("doc")), QString());
    EXPECT_EQ(ExportFolder(QString::fromStdString(base.string()), QStringLiteral("../up")),
              QString::fromStdString((base / "_up").string()))
        << "the document's name stays inside the chosen folder";
}

// What the user is told when files were written names the folder they went to: the images'
// folder named after the document (inside the chosen one), and the split parts' folder.
TEST(WrittenFilesTest, TheSummaryNamesTheFolder) {
    const QString folder = QStringLiteral("/home/someone/Pictures/report");
    PageImagesExportResult exported;
    exported.written = {folder + QStringLiteral("/report_1.png"), folder + QStringLiteral("/report_2.png")};
    exported.failedPages = {3};
    const QString images = ExportSummary(exported, folder);
    EXPECT_TRUE(images.contains(folder)) << images.toStdString();
    // The space after the 2 matters: it matches a count followed by a word and not the "2." of
    // report_2.png. The folder's path has no digits, so it cannot satisfy the checks for 3 and 4
    // either.
    EXPECT_TRUE(images.contains(QStringLiteral("2 "))) << images.toStdString();
    EXPECT_TRUE(images.contains(QStringLiteral("3"))) << "the failed page is named";
    const QString parts = SplitPartsWrittenText(4, folder);
    EXPECT_TRUE(parts.contains(folder)) << parts.toStdString();
    EXPECT_TRUE(parts.contains(QStringLiteral("4"))) << parts.toStdString();
}

}  // namespace
