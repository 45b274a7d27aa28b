// The workers of a batch run over corpus files, each result read by an independent tool:
// combine, split, compress, pages to images, images to PDF, recognition and page marks.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <filesystem>

#include "IPDF_Document.h"
#include "IPDF_PageDesigner.h"
#include "base/engine/EngineHandle.h"
#include "batch/BatchRun.h"
#include "batch_fixture.h"
#include "../ui/qt_app.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

using namespace batch;
using namespace batch_test;
namespace fs = std::filesystem;

// Sources go into a fresh temporary folder and results into "out" below it. The reporter lasts for
// a whole test, so a second Run overwrites the states of the first and adds to its progress lists;
// tests that need a clean record bring their own reporter.
class BatchWorkers : public testing::Test {
protected:
    void SetUp() override {
        // Comes first because QFont and text drawing need a running Qt application.
        EnsureQtApplication();
        LoadEngineOnce();
        folder = pelcaro_test::NewTempFolder("batch-work");
        out = folder / "out";
        fs::create_directories(out);
    }

    // The settings come by value, so the default folder is filled in only on this copy and the
    // caller's settings keep an empty one. With sameFolder set the folder stays empty.
    BatchOutcome Run(const std::vector<fs::path>& paths, BatchSettings settings) {
        if (settings.outputFolder.isEmpty() && !settings.sameFolder)
            settings.outputFolder = Q(out);
        return RunBatch(Files(paths), settings, reporter, cancel);
    }

    fs::path folder;
    fs::path out;
    RecordingReporter reporter;
    // No test here sets it.
    std::atomic<bool> cancel{false};
};

TEST_F(BatchWorkers, CombineMakesOneFileWithABookmarkPerFile) {
    PELCARO_REQUIRE_CORPUS();
    const std::vector<fs::path> sources = {CorpusCopy("004-pdflatex-4-pages/pdflatex-4-pages.pdf", folder),
                                           CorpusCopy("006-pdflatex-outline/pdflatex-outline.pdf", folder),
                                           CorpusCopy("001-trivial/minimal-document.pdf", folder)};
    BatchSettings settings;
    settings.mode = Mode::Combine;
    settings.operation = "combin";
    const BatchOutcome outcome = Run(sources, settings);
    // The result is named after the first source. The checks below open this file, so a wrong path
    // ends the test here.
    ASSERT_EQ(outcome.resultPath, Q(out / "pdflatex-4-pages_Combined.pdf"));
    EXPECT_EQ(outcome.done, 3);
    EXPECT_EQ(pelcaro_test::PageCount(out / "pdflatex-4-pages_Combined.pdf"), 9);
    // Titles are the file names without extension, in the order the sources were given.
    EXPECT_EQ(TopLevelOutline(out / "pdflatex-4-pages_Combined.pdf"),
              (std::vector<std::string>{"pdflatex-4-pages", "pdflatex-outline", "minimal-document"}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(reporter.State(row), RowState::Done);
    EXPECT_EQ(reporter.LastRunPercent(), 100);

    // A second run takes a free name instead of writing over the first result.
    RecordingReporter again;
    // Calls RunBatch directly because Run is tied to the fixture's reporter. The lambda adds the
    // output folder, which Run had set only on its own copy.
    const BatchOutcome second = RunBatch(
        Files(sources),
        [&] {
            BatchSettings s = settings;
            s.outputFolder = Q(out);
            return s;
        }(),
        again, cancel);
    EXPECT_EQ(second.resultPath, Q(out / "pdflatex-4-pages_Combined1.pdf"));
    EXPECT_EQ(pelcaro_test::PageCount(out / "pdflatex-4-pages_Combined.pdf"), 9);
}

TEST_F(BatchWorkers, SplitWritesPartsIntoAFolderOfTheirOwn) {
    PELCARO_REQUIRE_CORPUS();
    // The given name decides the folder of the parts, hence "book", "book1" and "book2" below.
    const fs::path book = CorpusCopy("009-pdflatex-geotopo/GeoTopo-komprimiert.pdf", folder, "book.pdf");
    const fs::path outline = CorpusCopy("006-pdflatex-outline/pdflatex-outline.pdf", folder);
    fs::create_directories(out / "book");  // taken: the parts go to book1

    BatchSettings byPages;
    byPages.mode = Mode::Split;
    byPages.operation = "split";
    byPages.splitKind = SplitKind::ByPages;
    byPages.splitValue = 10;
    BatchOutcome outcome = Run({book}, byPages);
    ASSERT_EQ(outcome.done, 1) << outcome.problems.join("; ").toStdString();
    const std::vector<std::string> parts = pelcaro_test::FolderNames(out / "book1");
    // 117 pages in parts of 10 make 11 full parts and one of 7.
    ASSERT_EQ(parts.size(), 12u);
    int pages = 0;
    for (const std::string& part : parts) {
        const int count = pelcaro_test::PageCount(out / "book1" / part);
        EXPECT_LE(count, 10) << part;
        pages += count;
    }
    // The limit per part does not show lost pages, so the total is checked as well.
    EXPECT_EQ(pages, 117);
    EXPECT_TRUE(pelcaro_test::FolderNames(out / "book").empty());

    BatchSettings bySize = byPages;
    bySize.splitKind = SplitKind::BySize;
    // For a split by size the value counts mebibytes: 1 allows parts of up to 1024 * 1024 bytes.
    // The parts land in book2, since book and book1 exist by now.
    bySize.splitValue = 1;
    outcome = Run({book}, bySize);
    ASSERT_EQ(outcome.done, 1) << outcome.problems.join("; ").toStdString();
    const std::vector<std::string> sized = pelcaro_test::FolderNames(out / "book2");
    EXPECT_GE(sized.size(), 2u);
    int sizedPages = 0;
    for (const std::string& part : sized) {
        sizedPages += pelcaro_test::PageCount(out / "book2" / part);
        EXPECT_LE(fs::file_size(out / "book2" / part), 1024u * 1024u) << part;
    }
    EXPECT_EQ(sizedPages, 117);

    BatchSettings byBookmarks = byPages;
    byBookmarks.splitKind = SplitKind::ByBookmarks;
    outcome = Run({outline}, byBookmarks);
    ASSERT_EQ(outcome.done, 1) << outcome.problems.join("; ").toStdString();
    // Nothing in "out" has this name yet, so the folder gets no number.
    EXPECT_GE(pelcaro_test::FolderNames(out / "pdflatex-outline").size(), 2u);
}

TEST_F(BatchWorkers, CompressWritesASmallerCleanCopyAtEveryLevel) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path source = CorpusCopy("019-grayscale-image/grayscale-image.pdf", folder);
    const auto before = fs::file_size(source);
    // Kept to show after the four runs that none of them wrote to the source.
    const std::string sourceBytes = pelcaro_test::ReadFile(source);
    for (CompressLevel level :
         {CompressLevel::Low, CompressLevel::Medium, CompressLevel::High, CompressLevel::Maximum}) {
        SCOPED_TRACE(static_cast<int>(level));
        BatchSettings settings;
        settings.mode = Mode::Compress;
        settings.operation = "compress";
        settings.compressLevel = level;
        // Results land beside the source. Compress still writes a new file there, unlike the page
        // marks, which replace the source in this mode.
        settings.sameFolder = true;
        RecordingReporter levelReporter;
        const BatchOutcome outcome = RunBatch(Files({source}), settings, levelReporter, cancel);
        ASSERT_EQ(outcome.outputFiles.size(), 1) << outcome.problems.join("; ").toStdString();
        const fs::path written = outcome.outputFiles.front().toStdString();
        EXPECT_EQ(written.parent_path(), folder);
        EXPECT_TRUE(QpdfCheckClean(written));
        EXPECT_LT(fs::file_size(written), before);
        // Maximum is held only to the size and qpdf checks; the lower levels must also keep a JPEG
        // image.
        if (level != CompressLevel::Maximum) {
            std::string images;
            pelcaro_test::RunTool({"pdfimages", "-list", written.string()}, &images);
            EXPECT_NE(images.find("jpeg"), std::string::npos) << images;
        }
    }
    EXPECT_EQ(pelcaro_test::ReadFile(source), sourceBytes);
    // The four levels run in turn on one source, so the names go from unnumbered to 3. A leftover
    // temporary file would fail the comparison.
    EXPECT_EQ(pelcaro_test::FolderNames(folder),
              (std::vector<std::string>{"grayscale-image.pdf", "grayscale-image_Compressed.pdf",
                                        "grayscale-image_Compressed1.pdf", "grayscale-image_Compressed2.pdf",
                                        "grayscale-image_Compressed3.pdf", "out"}));
}

TEST_F(BatchWorkers, PagesBecomeImagesOfA4At96Dpi) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path source = CorpusCopy("004-pdflatex-4-pages/pdflatex-4-pages.pdf", folder, "r.pdf");
    BatchSettings settings;
    settings.mode = Mode::Convert;
    settings.operation = "pdf-to-png";
    settings.outputExtension = ".png";
    const BatchOutcome outcome = Run({source}, settings);
    ASSERT_EQ(outcome.done, 1) << outcome.problems.join("; ").toStdString();
    // Images go into a folder named after the source, with page numbers counted from 1.
    EXPECT_EQ(pelcaro_test::FolderNames(out / "r"),
              (std::vector<std::string>{"Page1_r.png", "Page2_r.png", "Page3_r.png", "Page4_r.png"}));
    std::string description;
    // A point is 1/72 inch: 595.276 * 96 / 72 = 793.7 and 841.89 * 96 / 72 = 1122.5.
    pelcaro_test::RunTool({"file", (out / "r" / "Page1_r.png").string()}, &description);
    // 595.276 x 841.89 points at 96 dpi, rounded.
    EXPECT_NE(description.find("794 x 1123"), std::string::npos) << description;
}

TEST_F(BatchWorkers, ImagesBecomePdfsAndMergeIntoOne) {
    QImage image(1200, 600, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // Qt counts dots per metre, so 300 dpi becomes 11811. At that density 1200 x 600 pixels are 4
    // x 2 inches, the 288 x 144 points expected from pdfinfo.
    image.setDotsPerMeterX(qRound(300 / 0.0254));
    image.setDotsPerMeterY(qRound(300 / 0.0254));
    const fs::path a = folder / "a.png";
    // The capital extension checks that image files are accepted in either letter case.
    const fs::path b = folder / "b.PNG";
    ASSERT_TRUE(image.save(Q(a), "PNG"));
    ASSERT_TRUE(image.save(Q(b), "PNG"));

    BatchSettings each;
    each.mode = Mode::Create;
    each.outputExtension = ".pdf";
    BatchOutcome outcome = Run({a, b}, each);
    EXPECT_EQ(outcome.done, 2);
    EXPECT_EQ(reporter.State(1), RowState::Done);
    std::string info;
    pelcaro_test::RunTool({"pdfinfo", (out / "a.pdf").string()}, &info);
    EXPECT_NE(info.find("288 x 144 pts"), std::string::npos) << info;

    BatchSettings merged = each;
    merged.mergeIntoOne = true;
    RecordingReporter mergeReporter;
    // Set by hand because this run bypasses Run, which would have filled it in.
    merged.outputFolder = Q(out);
    outcome = RunBatch(Files({a, b}), merged, mergeReporter, cancel);
    // The merged file has a fixed name, where Combine mode takes the first source's.
    ASSERT_EQ(outcome.resultPath, Q(out / "Norvanta_Combine.pdf"));
    EXPECT_EQ(outcome.done, 2);
    EXPECT_EQ(pelcaro_test::PageCount(out / "Norvanta_Combine.pdf"), 2);
    EXPECT_EQ(TopLevelOutline(out / "Norvanta_Combine.pdf"), (std::vector<std::string>{"a", "b"}));
    // a.pdf and b.pdf come from the first run. The merge must not leave PDFs of the single images
    // behind, such as a1.pdf.
    EXPECT_EQ(pelcaro_test::FolderNames(out), (std::vector<std::string>{"Norvanta_Combine.pdf", "a.pdf", "b.pdf"}));
}

TEST_F(BatchWorkers, DoubleLayerMakesAnImageSearchable) {
    // 1275 / 150 = 8.5 inches and 1650 / 150 = 11 inches.
    QImage page(1275, 1650, QImage::Format_RGB32);  // letter at 150 dpi
    page.fill(Qt::white);
    page.setDotsPerMeterX(qRound(150 / 0.0254));
    page.setDotsPerMeterY(qRound(150 / 0.0254));
    {
        // The block ends the painter, and with it the painting, before the image is saved.
        QPainter painter(&page);
        QFont font("DejaVu Sans");
        // 60 pixels at 150 dpi are 0.4 inch, about 29 points, large enough for recognition.
        font.setPixelSize(60);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(100, 200, 1100, 300), Qt::AlignLeft, "Quarterly harvest report");
    }
    const fs::path scan = folder / "scan.png";
    ASSERT_TRUE(page.save(Q(scan), "PNG"));
    BatchSettings settings;
    settings.mode = Mode::DoubleLayer;
    settings.operation = "double-layer";
    settings.ocrLanguage = "en-US";
    const BatchOutcome outcome = Run({scan}, settings);
    ASSERT_EQ(outcome.done, 1) << outcome.problems.join("; ").toStdString();
    EXPECT_EQ(pelcaro_test::FolderNames(out), (std::vector<std::string>{"scan_DoubleLayer.pdf"}));
    // The scan holds the words only as pixels, so text found here must come from the recognised
    // layer. Looking for one word leaves room for a misread elsewhere.
    EXPECT_NE(PdfText(out / "scan_DoubleLayer.pdf").find("harvest"), std::string::npos);
}

// Holds a document of its own together with the page designer created from it, which carries the
// watermark text for the runs. The destructor body destroys the designer before the member handle
// lets go of the document, so the designer never outlives it.
class DesignerOwner {
public:
    DesignerOwner() : holder_(PDSDK_NewDocument()) {
        holder_->CreateNew(612, 792, 1);
        designer_ = holder_->CreatePageDesigner();
        designer_->SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceText, u"CONFIDENTIAL", nullptr,
                             nullptr, 0);
    }
    ~DesignerOwner() { designer_->Destroy(); }
    IPDF_PageDesigner* Designer() const { return designer_; }
    IPDF_Document* Holder() const { return holder_.get(); }

private:
    EngineDocumentHandle holder_;
    IPDF_PageDesigner* designer_ = nullptr;
};

TEST_F(BatchWorkers, WatermarksAreAddedAndRemovedAcrossFiles) {
    PELCARO_REQUIRE_CORPUS();
    // The settings keep a raw pointer to the designer, and the later settings copy it, so the
    // owner has to stay alive until the last run.
    DesignerOwner owner;
    const fs::path a = CorpusCopy("004-pdflatex-4-pages/pdflatex-4-pages.pdf", folder, "a.pdf");
    const std::string original = pelcaro_test::ReadFile(a);
    BatchSettings add;
    add.mode = Mode::Watermark;
    add.operation = "add-wm";
    add.designer = owner.Designer();
    BatchOutcome outcome = Run({a}, add);
    ASSERT_EQ(outcome.done, 1) << outcome.problems.join("; ").toStdString();
    // Whatever documents the run worked on, the designer must be tied to its own holder
    // afterwards, ready for the next run.
    EXPECT_EQ(owner.Designer()->GetDocument(), owner.Holder());
    EXPECT_EQ(pelcaro_test::ReadFile(a), original);
    // With a separate output folder the result keeps the source's name without a suffix.
    EXPECT_NE(PdfText(out / "a.pdf").find("CONFIDENTIAL"), std::string::npos);

    // Same folder: the source itself gets the new version.
    BatchSettings inPlace = add;
    inPlace.sameFolder = true;
    outcome = Run({a}, inPlace);
    ASSERT_EQ(outcome.done, 1) << outcome.problems.join("; ").toStdString();
    EXPECT_EQ(outcome.replacedSources, QStringList{Q(a)});
    EXPECT_NE(PdfText(a).find("CONFIDENTIAL"), std::string::npos);
    EXPECT_TRUE(QpdfCheckClean(a));
    // Replacing the source must leave no temporary or numbered copy beside it.
    EXPECT_EQ(pelcaro_test::FolderNames(folder), (std::vector<std::string>{"a.pdf", "out"}));

    // Copied from inPlace, so it works on the source again. It needs the run before it, which put
    // the watermark into that file.
    BatchSettings remove = inPlace;
    remove.operation = "remove-wm";
    remove.pageMarkAction = PageMarkAction::Remove;
    outcome = Run({a}, remove);
    ASSERT_EQ(outcome.done, 1) << outcome.problems.join("; ").toStdString();
    EXPECT_EQ(PdfText(a).find("CONFIDENTIAL"), std::string::npos);
    // Removing the mark must leave the four pages in place.
    EXPECT_EQ(pelcaro_test::PageCount(a), 4);
}

}  // namespace
