// Printing corpus files to the built-in PDF printer and to fake printers: every output is
// read back with qpdf and pdftoppm, its sheets counted and each cell matched to the source
// page it must show; a printed page is compared with the engine's own rendering; bands,
// copies, cancelling and the job's copy of a view's document.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <vector>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_FormFill.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "app/print-mail/print_test_support.h"
#include "pdsdk.h"
#include "platform/print/FakePrinterBackend.h"
#include "print-mail/PrintCommands.h"
#include "print-mail/PrintJob.h"
#include "print-mail/PrinterList.h"
#include "print-mail/PrintProgressSink.h"
#include "support/engine_handles.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/PrintSource.h"

namespace {

using namespace print_test;

// At 72 dpi one pixel is one point, which keeps rendering quick and lets page sizes serve as pixel
// sizes.
constexpr int kRenderDpi = 72;
// The tests rely on the page counts: exactly four here, three in kThreePages, and at least five in
// kManyPages.
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr char kThreePages[] = "026-latex-multicolumn/multicolumn.pdf";
constexpr char kManyPages[] = "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
constexpr char kOnePage[] = "001-trivial/minimal-document.pdf";

// A test gets a job from Job(), changes its Settings(), prints it with Print() and then reads the
// file at Output(). The settings have to be in place before Print(), and the layout is meaningful
// only after it, because printing prepares the page list.
class PrintToPdf : public testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        StartQtAndEngine();
        folder_ = pelcaro_test::NewTempFolder("print");
        // With no printers listed, a job falls back to the built-in PDF printer, as the first test
        // checks.
        backend_ = std::make_unique<FakePrinterBackend>(QString::fromStdString(folder_.string()),
                                                        std::vector<FakePrinterBackend::Printer>{});
    }

    // A failed load is recorded but does not stop the test, and a null pointer comes back. Callers
    // therefore need ASSERT_TRUE(job) before they use it.
    std::unique_ptr<PrintJob> Job(const char* corpusFile) {
        int loaded = -1;
        std::unique_ptr<PrintJob> job = PrintJob::ForFile(Corpus(corpusFile), {}, *backend_, &loaded);
        EXPECT_TRUE(job) << "load result " << loaded;
        if (job)
            job->SetPdfFile(QString::fromStdString(Output().string()));
        return job;
    }

    std::filesystem::path Output() const { return folder_ / "out.pdf"; }

    static PrintOutcome Print(PrintJob& job, PrintProgressSink* sink = nullptr) {
        // Nothing sets this flag, so the run cannot end as cancelled; the cancelling test calls
        // PrintNow itself with a flag of its own.
        std::atomic<bool> cancel{false};
        QString error;
        const PrintOutcome outcome = job.PrintNow(sink, cancel, &error);
        EXPECT_EQ(outcome, PrintOutcome::Printed) << error.toStdString();
        return outcome;
    }

    // Each output sheet shows, cell by cell, the expected source page (-1: a blank cell).
    void ExpectSheets(const PrintJob& job, const char* corpusFile, const std::vector<std::vector<int>>& sheets) {
        // A failing ASSERT leaves this helper and not the calling test, which carries on with its
        // next statement. The count comes first so that the loop below does not ask for a sheet
        // the file lacks.
        ASSERT_EQ(pelcaro_test::PageCount(Output()), static_cast<int>(sheets.size()));
        std::vector<QImage> sources;
        // Rendering stops after eight pages to save time, so a page index expected by a test must
        // lie between 0 and 7; a later page would have no source to match.
        for (int page = 1; page <= job.Document().PageCount() && page <= 8; ++page)
            sources.push_back(Thumbnail(RenderPage(Corpus(corpusFile), page, kRenderDpi)));
        const PrintSettings& settings = job.Settings();
        // This converts printer pixels to pixels of the rendering: at 600 dpi the factor is 72 /
        // 600 = 0.12, so a cell 2400 pixels wide becomes 288. One factor serves both axes, which
        // presumes equal dpiX and dpiY.
        const double toRender = static_cast<double>(kRenderDpi) / settings.dpiX;
        for (size_t sheet = 0; sheet < sheets.size(); ++sheet) {
            // RenderPage counts pages from one, the layout counts sheets from zero.
            const QImage printed = RenderPage(Output(), static_cast<int>(sheet) + 1, kRenderDpi);
            ASSERT_FALSE(printed.isNull());
            // The layout returns positions in settings.pages, so the page index has to be looked
            // up through the entry.
            const std::vector<int> positions = job.Layout().EntriesOfSheet(static_cast<int>(sheet));
            ASSERT_EQ(positions.size(), sheets[sheet].size()) << "sheet " << sheet;
            for (size_t cell = 0; cell < positions.size(); ++cell) {
                SCOPED_TRACE(testing::Message() << "sheet " << sheet << " cell " << cell);
                const int expected = sheets[sheet][cell];
                const PrintPageEntry& entry = settings.pages[static_cast<size_t>(positions[cell])];
                EXPECT_EQ(entry.pageIndex, expected);
                // A blank cell has no source page to compare with; its entry of -1 is what gets
                // checked.
                if (expected < 0)
                    continue;
                const PrintRect rect = job.Layout().PageRect(positions[cell], 0);
                // The rectangle is measured from the printable area while the rendering shows the
                // whole paper, so the unprintable margin is added first. An offset of 100 pixels
                // at 600 dpi shifts the part by 12 pixels.
                const QRect part(static_cast<int>((rect.left + settings.offsetX) * toRender),
                                 static_cast<int>((rect.top + settings.offsetY) * toRender),
                                 static_cast<int>(rect.Width() * toRender), static_cast<int>(rect.Height() * toRender));
                // The entry above proves what was planned, this proves what was drawn: the cell's
                // picture must resemble the expected page more than the other sources.
                EXPECT_EQ(BestMatch(Thumbnail(printed, part), sources), expected);
            }
        }
    }

    std::filesystem::path folder_;
    // Created in SetUp and not as a plain member, because its constructor needs the path of the
    // new folder.
    std::unique_ptr<FakePrinterBackend> backend_;
};

TEST_F(PrintToPdf, OnePagePerSheetMatchesTheEnginesRender) {
    std::unique_ptr<PrintJob> job = Job(kFourPages);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->PrinterName(), QString::fromLatin1(kPdfFilePrinter));
    // The text counts from one, the engine from zero, so "2" here and LoadPage(1) below mean the
    // same page.
    ASSERT_TRUE(job->SelectCustomRange(QStringLiteral("2")));
    // Actual size keeps the printed page at the scale of the engine's render. Fitting would shrink
    // it by the margins and the two pictures would not line up.
    job->Settings().scaleMode = job->Settings().handling = kHandlingActualSize;
    Print(*job);
    ASSERT_EQ(pelcaro_test::PageCount(Output()), 1);

    // The engine renders the source page at the same resolution.
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    ASSERT_EQ(document->LoadFromFileW(Corpus(kFourPages).u16string().c_str(), 0), kLoadSuccess);
    // Declared after the document, the page handle is destroyed before it. The other handles
    // follow the same order.
    pelcaro_test::Released<IPDF_Page> page(document->LoadPage(1));
    const int width = static_cast<int>(page->GetWidth() * kRenderDpi / 72);
    const int height = static_cast<int>(page->GetHeight() * kRenderDpi / 72);
    pelcaro_test::Released<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb32, width, height));
    // A PDF page need not paint its background, so the bitmap starts out as white paper.
    bitmap->Clear(0xFFFFFFFF);
    pelcaro_test::Released<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    // The identity matrix created above is a placeholder that this call fills with the mapping
    // from page to bitmap.
    page->GetDisplayMatrix(matrix.get(), 0, 0, width, height, 0);
    pelcaro_test::Released<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    context->AddPageLayer(page.get(), matrix.get());
    context->RenderToBitmap(bitmap.get(), matrix.get(), {0, 0xFFFFFF, 0, 0});
    // A QImage built on a foreign buffer does not own it. The copy makes the picture independent
    // of the bitmap's memory.
    const QImage engine = QImage(bitmap->GetBuffer(), width, height, bitmap->GetPitch(), QImage::Format_RGB32).copy();

    const QImage printed = RenderPage(Output(), 1, kRenderDpi);
    ASSERT_FALSE(printed.isNull());
    const QImage expected = Thumbnail(engine);
    // The sheet may be larger than the page, so the comparison takes an area of the page's size
    // from the top left corner.
    const QImage actual = Thumbnail(printed, QRect(0, 0, width, height));
    // The bound of 3.0 is used both ways: the right page must stay below it and page 4 above it,
    // which shows that the measure can tell pages of this document apart.
    EXPECT_LT(Difference(expected, actual), 3.0);
    // Another page of the same document is clearly further away.
    EXPECT_GT(Difference(Thumbnail(RenderPage(Corpus(kFourPages), 4, kRenderDpi)), actual), 3.0);
}

// Which pages each sheet shows, by range, odd or even pages, pages per sheet and order.
TEST_F(PrintToPdf, SheetsFollowTheRangeThePagesPerSheetAndTheOrder) {
    // The expected sheets list zero-based page indexes, while the ranges are typed with page
    // numbers starting at one.
    struct Case {
        const char* name;
        const char* file;
        const char* range;  // nullptr: all pages
        int oddEven;
        int grid;  // columns and rows of a sheet of several pages; 0: one page a sheet
        int reverse;
        std::vector<std::vector<int>> sheets;
    };
    // "4-2,1" counts down and then adds page 1, giving indexes 3, 2, 1, 0. Of "1-4" the even pages
    // are numbers 2 and 4, indexes 1 and 3. In the last case the sheet with the fifth page comes
    // out first, padded with blanks.
    const Case cases[] = {
        {"a range prints in the order typed", kFourPages, "4-2,1", 0, 0, 0, {{3}, {2}, {1}, {0}}},
        {"the even pages of a range", kFourPages, "1-4", 2, 0, 0, {{1}, {3}}},
        {"four pages on one sheet", kFourPages, nullptr, 0, 2, 0, {{0, 1, 2, 3}}},
        {"five pages two by two in reverse", kManyPages, "1-5", 0, 2, 1, {{4, -1, -1, -1}, {0, 1, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PrintJob> job = Job(c.file);
        ASSERT_TRUE(job);
        if (c.range) {
            ASSERT_TRUE(job->SelectCustomRange(QString::fromLatin1(c.range)));
        }
        job->Settings().oddEven = c.oddEven;
        if (c.grid > 0) {
            // SetHandling also turns gridOn on and puts scaleMode back to fit, which assigning
            // handling alone would not do.
            job->Settings().SetHandling(kHandlingMultiple);
            job->Settings().columns = job->Settings().rows = c.grid;
        }
        job->Settings().reverse = c.reverse;
        Print(*job);
        ExpectSheets(*job, c.file, c.sheets);
    }
}

// Three pages are padded to four halves on two sides. Binding 1 puts the blank to the left of page
// 0; binding 0 swaps the halves of both sides.
TEST_F(PrintToPdf, BookletOfThreePagesInBothBindings) {
    for (int binding : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "binding " << binding);
        std::unique_ptr<PrintJob> job = Job(kThreePages);
        ASSERT_TRUE(job);
        // The test sets no paper orientation, so the landscape sheets checked below must come from
        // the booklet handling itself.
        job->Settings().SetHandling(kHandlingBooklet);
        job->Settings().bookletBinding = binding;
        Print(*job);
        if (binding == 1)
            ExpectSheets(*job, kThreePages, {{-1, 0}, {1, 2}});
        else
            ExpectSheets(*job, kThreePages, {{0, -1}, {2, 1}});
        // Booklet sheets are landscape.
        const QImage sheet = RenderPage(Output(), 1, 20);
        // Only the shape matters here, so a rendering at 20 dpi is enough.
        EXPECT_GT(sheet.width(), sheet.height());
    }
}

TEST_F(PrintToPdf, PosterTilesEachOnASheet) {
    std::unique_ptr<PrintJob> job = Job(kOnePage);
    ASSERT_TRUE(job);
    job->Settings().SetHandling(kHandlingPoster);
    // Doubling the page needs at least two tiles each way. The exact number depends on page, paper
    // and overlap, so the file is compared with the counts the layout stored in the entry.
    job->Settings().scale = 2.0;
    // Cut marks put some ink even on a tile that shows an empty part of the page, which is what
    // the brightness check below relies on.
    job->Settings().cutMarks = 1;
    Print(*job);
    // The tile counts are filled in while printing, so the entry is read after Print().
    const PrintPageEntry& entry = job->Settings().pages[0];
    EXPECT_GE(entry.tileColumns, 2);
    EXPECT_GE(entry.tileRows, 2);
    EXPECT_EQ(pelcaro_test::PageCount(Output()), entry.tileColumns * entry.tileRows);
    // Every tile carries its cut marks; together the tiles show the page's text.
    double darkest = 255;
    for (int tile = 1; tile <= pelcaro_test::PageCount(Output()); ++tile) {
        const double brightness = Brightness(Thumbnail(RenderPage(Output(), tile, kRenderDpi)));
        EXPECT_LT(brightness, 255.0) << "tile " << tile;
        darkest = std::min(darkest, brightness);
    }
    // Marks alone barely darken a sheet. At least one tile must fall below 254 of 255, which takes
    // the page's own text.
    EXPECT_LT(darkest, 254.0);
}

TEST_F(PrintToPdf, CopiesRepeatTheWholeDocument) {
    // Nine and ten lie on either side of the point where CheckCopies wants a question. Set
    // directly in the settings, both numbers must print in full without one.
    for (int copies : {9, 10}) {
        std::unique_ptr<PrintJob> job = Job(kFourPages);
        ASSERT_TRUE(job);
        ASSERT_TRUE(job->SelectCustomRange(QStringLiteral("1,4")));
        job->Settings().copies = copies;
        Print(*job);
        std::vector<std::vector<int>> sheets;
        for (int copy = 0; copy < copies; ++copy) {
            sheets.push_back({0});
            sheets.push_back({3});
        }
        ASSERT_EQ(pelcaro_test::PageCount(Output()), copies * 2);
        // Each copy complete before the next: first and last sheets of the run.
        const std::vector<QImage> sources = {Thumbnail(RenderPage(Corpus(kFourPages), 1, kRenderDpi)),
                                             Thumbnail(RenderPage(Corpus(kFourPages), 4, kRenderDpi))};
        // With nine copies these are sheets 1, 2, 17 and 18. If the copies were grouped by page,
        // sheet 2 would show page 1 again and sheet 17 page 4.
        for (int sheet : {1, 2, copies * 2 - 1, copies * 2}) {
            const QImage printed = Thumbnail(RenderPage(Output(), sheet, kRenderDpi));
            // BestMatch returns an index into sources, which holds just pages 1 and 4: odd sheets
            // must match entry 0 and even sheets entry 1.
            EXPECT_EQ(BestMatch(printed, sources), (sheet - 1) % 2) << "sheet " << sheet;
        }
    }
}

// Keeps the last band reported and counts the calls for sheets and for the end, so a test can see
// both missing and repeated reports.
class BandCounter : public PrintProgressSink {
public:
    void OnBand(int band, int bands) override {
        lastBand = band;
        bandCount = bands;
    }
    void OnSheet(int sheet, int sheets) override { ++sheetsDone; }
    void OnDone() override { ++done; }
    int lastBand = 0;
    int bandCount = 0;
    int sheetsDone = 0;
    int done = 0;
};

TEST_F(PrintToPdf, AnA4PageAt600DpiGoesOutInSevenBands) {
    // This backend offers a 600 dpi printer and is used instead of the fixture's, which has none.
    FakePrinterBackend backend(QString::fromStdString(folder_.string()), {{QStringLiteral("Fine"), 600, 0, {}}});
    int loaded = -1;
    std::unique_ptr<PrintJob> job = PrintJob::ForFile(Corpus(kOnePage), {}, backend, &loaded);
    ASSERT_TRUE(job);
    // The name is found regardless of case, and the job then reports it in the printer's own
    // spelling.
    job->SetPrinterName(QStringLiteral("fine"));
    EXPECT_EQ(job->PrinterName(), QStringLiteral("Fine"));
    // Printing as an image sends the sheet out as strips of pixels, which is what OnBand reports.
    job->Settings().printAsImage = 1;
    BandCounter counter;
    Print(*job, &counter);
    // The test never sets a resolution; the job must have taken it from the chosen printer.
    EXPECT_EQ(job->Settings().dpiY, 600);
    // 7016 rows of A4 at 600 dpi, less the margins, in bands of 1024.
    EXPECT_EQ(counter.bandCount, 7);
    // Bands are numbered from one, so the last number equals the count. 7016 / 1024 is 6.85,
    // rounded up to 7; the margins do not take away enough rows to save a band.
    EXPECT_EQ(counter.lastBand, 7);
    EXPECT_EQ(counter.sheetsDone, 1);
    EXPECT_EQ(counter.done, 1);
    EXPECT_EQ(pelcaro_test::PageCount(backend.OutputFile(QStringLiteral("Fine")).toStdString()), 1);
}

// Sets the flag from inside the print run, so the cancel arrives at a fixed point and not after
// some delay. The sink keeps a reference, so the flag has to outlive it.
class CancelAtFirstSheet : public PrintProgressSink {
public:
    explicit CancelAtFirstSheet(std::atomic<bool>& cancel) : cancel_(cancel) {}
    void OnSheet(int, int) override { cancel_ = true; }
    void OnDone() override { ++done; }
    int done = 0;

private:
    std::atomic<bool>& cancel_;
};

TEST_F(PrintToPdf, CancelAbortsAndLeavesTheOldFile) {
    // The output path is occupied beforehand, so the test can tell whether a cancelled run touched
    // an existing file.
    pelcaro_test::WriteFile(Output(), "the old file");
    std::unique_ptr<PrintJob> job = Job(kFourPages);
    ASSERT_TRUE(job);
    std::atomic<bool> cancel{false};
    CancelAtFirstSheet sink(cancel);
    QString error;
    EXPECT_EQ(job->PrintNow(&sink, cancel, &error), PrintOutcome::Cancelled);
    // OnDone also comes after a cancel, exactly once, so whoever shows the progress can rely on it
    // to close.
    EXPECT_EQ(sink.done, 1);
    EXPECT_EQ(pelcaro_test::ReadFile(Output()), "the old file");
    // Apart from the old file the folder must be empty: a partly written output may not stay
    // behind under another name.
    for (const auto& item : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(item.path().filename(), "out.pdf");
}

// Printing to a PDF file ends by naming the file.
TEST_F(PrintToPdf, TheUserIsToldWhereThePdfFileWent) {
    std::unique_ptr<PrintJob> job = Job(kFourPages);
    ASSERT_TRUE(job);
    // Choosing the printer after the file was set must not lose the path, since the text below has
    // to contain it.
    job->SetPrinterName(QString::fromLatin1(kPdfFilePrinter));
    Print(*job);
    EXPECT_TRUE(PrintedFileText(*job).contains(QString::fromStdString(Output().string())))
        << PrintedFileText(*job).toStdString();
}

// A view's protected document, opened with its user password and allowed to print, prints:
// whatever security the file has, the job's copy opens with the password it was given.
// Printed to a PDF file, text stays text (fonts and all, as pdffonts and pdftotext read it)
// unless the user asks for pictures, or the document forbids copying its text.
TEST_F(PrintToPdf, TextPrintsAsTextUnlessPicturesAreAskedFor) {
    const std::filesystem::path noCopy = folder_ / "no-copy.pdf";
    // The file keeps the four pages of the corpus document but forbids extracting text, so the
    // permission is what sets the third case apart from the first.
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--encrypt", "", "owner", "256", "--extract=n", "--",
                                     Corpus(kFourPages).string(), noCopy.string()}),
              0);
    struct Case {
        const char* name;
        std::filesystem::path file;
        int printAsImage;
        bool text;
    };
    // The third case does not ask for pictures and still must not give text: the document's
    // permission outweighs the setting.
    const Case cases[] = {{"as text", Corpus(kFourPages), 0, true},
                          {"as pictures", Corpus(kFourPages), 1, false},
                          {"copying forbidden", noCopy, 0, false}};
    std::string sourceText;
    // The expected text is read from page 2 of the source with the same tool as the output, so the
    // tool's own habits cancel out.
    pelcaro_test::RunTool({"pdftotext", "-f", "2", "-l", "2", Corpus(kFourPages).string(), "-"}, &sourceText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int loaded = -1;
        std::unique_ptr<PrintJob> job = PrintJob::ForFile(c.file, {}, *backend_, &loaded);
        ASSERT_TRUE(job) << loaded;
        job->SetPdfFile(QString::fromStdString(Output().string()));
        ASSERT_TRUE(job->SelectCustomRange(QStringLiteral("2")));
        job->Settings().printAsImage = c.printAsImage;
        Print(*job);
        std::string fonts;
        pelcaro_test::RunTool({"pdffonts", Output().string()}, &fonts);
        std::string text;
        pelcaro_test::RunTool({"pdftotext", Output().string(), "-"}, &text);
        const auto squeezed = [](std::string value) {
            // Spaces, line breaks and the form feed pdftotext puts after a page depend on the
            // layout, so they are dropped before comparing. The parameter is unsigned char because
            // isspace is undefined for negative values.
            std::erase_if(value, [](unsigned char ch) { return std::isspace(ch) || ch == '\f'; });
            return value;
        };
        if (c.text) {
            // Finding the font type proves that the glyphs are still set from a font; the text
            // check alone would also pass with invisible text laid over a picture.
            EXPECT_NE(fonts.find("Type 1"), std::string::npos) << fonts;
            EXPECT_EQ(squeezed(text), squeezed(sourceText));
            EXPECT_LT(std::filesystem::file_size(Output()), 200000u);
        } else {
            // pdffonts starts with two heading lines and adds a line for each font, so two line
            // breaks mean no font at all.
            EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 2) << "only the heading lines:\n" << fonts;
            EXPECT_EQ(squeezed(text), "");
        }
    }
}

// The markups of a page print with it, also when they came without appearances of their
// own: the page with markups is clearly not the page without them.
TEST_F(PrintToPdf, MarkupsPrintWithTheirPage) {
    const char* annotated = "024-annotations/annotated_pdf.pdf";
    std::vector<QImage> printed;
    // The runs differ in printWhat alone. Both write to the same output file, so the thumbnail is
    // taken inside the loop before the next run replaces it.
    for (const int printWhat : {0, 1}) {
        std::unique_ptr<PrintJob> job = Job(annotated);
        ASSERT_TRUE(job);
        job->Settings().printWhat = printWhat;
        Print(*job);
        printed.push_back(Thumbnail(RenderPage(Output(), 1, kRenderDpi)));
    }
    // The comparison shows that the setting changes the picture; it does not tell which of the two
    // values prints the markups.
    EXPECT_GT(Difference(printed[0], printed[1]), 0.5);
}

// A value typed into a form field (not saved yet) prints as text with the page, or alone
// when only the fields are asked for.
TEST_F(PrintToPdf, FormFieldsPrintTheirValuesAsText) {
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    const std::filesystem::path form = Corpus("012-libreoffice-form/libreoffice-form.pdf");
    ASSERT_EQ(document->LoadFromFileW(form.u16string().c_str(), 0), kLoadSuccess);
    {
        // The inner block ends the form environment and the page before the job is made. The typed
        // value has to survive in the document itself.
        PDSDK_FormFillInfo info{1, nullptr, nullptr, nullptr, nullptr, nullptr};
        pelcaro_test::Released<IPDF_FormFill> fields(PDSDK_NewFormFillEnvironment(document.get(), &info));
        pelcaro_test::Released<IPDF_Page> page(document->LoadPage(0));
        // The form environment is told about the page before the field is filled, and told again
        // before the page handle is released at the end of the block.
        fields->OnAfterLoadPage(page.get());
        // The "Last Name" field.
        ASSERT_EQ(fields->SetFieldTextAtPoint(page.get(), 315, 714, u"Smithson"), 1);
        fields->OnBeforeClosePage(page.get());
    }
    for (const int printWhat : {1, 3}) {
        SCOPED_TRACE(printWhat);
        PrintSource source;
        source.document = document.get();
        // The path names the unchanged file, which does not contain the typed name. Finding it in
        // the output proves that the job took its content from the open document.
        source.pathName = QString::fromStdString(form.string());
        source.pageCount = 1;
        // Copying must be allowed, because a document that forbids it prints as pictures and
        // pdftotext would find no words.
        source.canPrint = source.canCopy = true;
        std::unique_ptr<PrintJob> job = PrintJob::ForSource(source, *backend_);
        ASSERT_TRUE(job);
        job->SetPdfFile(QString::fromStdString(Output().string()));
        job->Settings().printWhat = printWhat;
        Print(*job);
        std::string text;
        pelcaro_test::RunTool({"pdftotext", Output().string(), "-"}, &text);
        EXPECT_NE(text.find("Smithson"), std::string::npos) << text;
        // The form's own heading must appear with printWhat 1 and be absent with 3, where the
        // fields print alone.
        EXPECT_EQ(text.find("Example for a Form") != std::string::npos, printWhat != 3) << text;
    }
}

// The largest difference between the colour channels of a pixel of the printed page.
int MostColour(const std::filesystem::path& pdf) {
    // The picture goes to a folder of its own, so it does not mix with the files of the test.
    const std::filesystem::path base = pelcaro_test::NewTempFolder("colour") / "page";
    if (pelcaro_test::RunTool({"pdftoppm", "-q", "-singlefile", "-r", "30", pdf.string(), base.string()}) != 0)
        return -1;
    // With -singlefile pdftoppm adds no page number, so the name is the base plus ".ppm".
    const QImage page(QString::fromStdString(base.string() + ".ppm"));
    int most = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            // Grey has equal channels and gives 0; a pixel of 200, 120, 90 gives 110. The largest
            // value counts, so a single coloured pixel is enough to show.
            most = std::max(most, std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) -
                                      std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}));
        }
    }
    return most;
}

// Printed in grayscale, a page in colour comes out grey.
TEST_F(PrintToPdf, GrayscaleTakesTheColourOut) {
    // The run without grayscale proves that the sample has strong colour; without it a grey sample
    // would pass unnoticed. The bound of 2 leaves room for rounding.
    for (const int grayscale : {0, 1}) {
        SCOPED_TRACE(grayscale);
        std::unique_ptr<PrintJob> job = Job("023-cmyk-image/cmyk-image.pdf");
        ASSERT_TRUE(job);
        job->Settings().grayscale = grayscale;
        Print(*job);
        if (grayscale)
            EXPECT_LE(MostColour(Output()), 2);
        else
            EXPECT_GT(MostColour(Output()), 60);
    }
}

TEST_F(PrintToPdf, AProtectedDocumentThatMayBePrintedPrints) {
    struct Case {
        const char* name;
        std::filesystem::path file;
        const char* password;
    };
    const std::filesystem::path aes256 = folder_ / "aes256.pdf";
    // The corpus covers the older encryption, so the AES file is made here from the four-page
    // document.
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--encrypt", "user", "owner", "256", "--modify=none", "--",
                                     Corpus(kFourPages).string(), aes256.string()}),
              0);
    const Case cases[] = {
        {"RC4, 128 bits", Corpus("005-libreoffice-writer-password/libreoffice-writer-password.pdf"), "openpassword"},
        {"AES, 256 bits", aes256, "user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
        // The first load has to ask for a password, which proves that the file is protected. The
        // password is then set on the same document object and the load repeated.
        ASSERT_EQ(document->LoadFromFileW(c.file.u16string().c_str(), 0), kLoadPassword);
        document->SetPassword(c.password);
        ASSERT_EQ(document->LoadFromFileW(c.file.u16string().c_str(), 0), kLoadSuccess);
        // Opened as owner the document would have no restrictions, and the test would say nothing
        // about a user who is merely allowed to print.
        ASSERT_FALSE(document->IsOwner());
        PrintSource source;
        source.document = document.get();
        source.pathName = QString::fromStdString(c.file.string());
        source.pageCount = document->GetPageCount();
        source.canPrint = true;
        std::unique_ptr<PrintJob> job = PrintJob::ForSource(source, *backend_);
        ASSERT_TRUE(job) << "the document could not be prepared for printing";
        job->SetPdfFile(QString::fromStdString(Output().string()));
        Print(*job);
        // Just the number of pages is compared: the point is that the job's copy could be opened
        // and printed completely.
        EXPECT_EQ(pelcaro_test::PageCount(Output()), document->GetPageCount());
    }
}

TEST_F(PrintToPdf, AViewsDocumentIsPrintedFromACopyThatGoesWithTheJob) {
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    ASSERT_EQ(document->LoadFromFileW(Corpus(kFourPages).u16string().c_str(), 0), kLoadSuccess);
    PrintSource source;
    source.document = document.get();
    source.pathName = QString::fromStdString(Corpus(kFourPages).string());
    source.pageCount = 4;
    // Zero-based, so the third page is current, and ExpectSheets below expects index 2.
    source.currentPage = 2;
    source.canPrint = true;
    std::unique_ptr<PrintJob> job = PrintJob::ForSource(source, *backend_);
    ASSERT_TRUE(job);
    // The path is noted while the job exists, because the check after the reset needs it.
    const std::filesystem::path copy = job->Document().File();
    EXPECT_NE(copy, Corpus(kFourPages));
    EXPECT_TRUE(std::filesystem::exists(copy));
    // The title comes from the view's path, not from the name of the temporary copy.
    EXPECT_EQ(job->Title(), QStringLiteral("pdflatex-4-pages.pdf"));
    job->SelectCurrentPage();
    job->SetPdfFile(QString::fromStdString(Output().string()));
    Print(*job);
    ExpectSheets(*job, kFourPages, {{2}});
    // Destroying the job must delete its copy, so a job has to be kept alive for as long as its
    // document is in use.
    job.reset();
    EXPECT_FALSE(std::filesystem::exists(copy));
    // The view's document is untouched and still works.
    EXPECT_EQ(document->GetPageCount(), 4);
}

}  // namespace
