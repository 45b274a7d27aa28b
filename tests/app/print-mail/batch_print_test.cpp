// Batch printing: the first file's choices carried to the others, page lists cut to each
// file, poster jobs counted by what they printed, refused and protected files reported,
// and files past the limit named in the report.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "app/print-mail/print_test_support.h"
#include "platform/print/FakePrinterBackend.h"
#include "print-mail/BatchPrint.h"
#include "print-mail/PrintJob.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

using namespace print_test;

// Runs BatchPrintFiles against a fake printer backend and judges it by the number it returns, the
// report lines and the page counts of the PDF files left in a temporary folder. Prompts stands in
// for the dialogs: its runFirst sets up and prints the first job, whose choices the batch then
// applies to the remaining files. The first job writes first.pdf, the later ones a file named
// after their source with " (printed)" added. Tests replace single prompts to play a user who
// cancels. The limit on the number of files is tested without this fixture.
class BatchPrintTest : public testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        StartQtAndEngine();
        folder_ = pelcaro_test::NewTempFolder("batch");
        // The backend gets an empty printer list, so no job here can go to a named system printer;
        // the tests look for the pages in PDF files in the folder.
        backend_ = std::make_unique<FakePrinterBackend>(QString::fromStdString(folder_.string()),
                                                        std::vector<FakePrinterBackend::Printer>{});
    }

    QString Out(const char* name) const { return QString::fromStdString((folder_ / name).string()); }

    // A copy of a corpus file under another name, made by qpdf.
    std::filesystem::path Make(const char* name, std::vector<std::string> qpdfArguments) {
        const std::filesystem::path file = folder_ / name;
        // The program name goes in front and the output path at the end, so callers pass just the
        // input and options in between.
        qpdfArguments.insert(qpdfArguments.begin(), "qpdf");
        qpdfArguments.push_back(file.string());
        // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros return without a value
        // and cannot be used in a function that returns one.
        EXPECT_EQ(pelcaro_test::RunTool(qpdfArguments), 0);
        return file;
    }

    // The first job: its choices set as the dialog would, then printed without a window.
    BatchPrompts Prompts(std::function<void(PrintJob&)> choose) {
        BatchPrompts prompts;
        // choose is captured by copy because the parameter is gone once Prompts returns. The
        // lambda also holds this, so the prompts must not outlive the fixture.
        prompts.runFirst = [this, choose](PrintJob& job) {
            job.SetPdfFile(Out("first.pdf"));
            choose(job);
            // Nothing sets this flag, so the first job runs to its end.
            const std::atomic<bool> cancel{false};
            QString error;
            // 1 lets the batch go on to the other files; 0 means the first job was not printed and
            // ends the batch.
            return job.PrintNow(nullptr, cancel, &error) == PrintOutcome::Printed ? 1 : 0;
        };
        // No password is given, as if the user had dismissed the question, so a locked file ends
        // up in the report.
        prompts.askPassword = [](const QString&) { return std::nullopt; };
        // True means carry on; a test that returns false here cancels the files still to come.
        prompts.progress = [](int, int) { return true; };
        // Keeps the text so that a test can also tell that no report was shown: shownReport_ then
        // stays empty.
        prompts.showReport = [this](const QString&, const QString& text) { shownReport_ = text; };
        return prompts;
    }

    std::filesystem::path folder_;
    std::unique_ptr<FakePrinterBackend> backend_;
    QString shownReport_;
};

TEST_F(BatchPrintTest, PageListOfTheFirstFileIsCutToEachFile) {
    const std::string four = Corpus("004-pdflatex-4-pages/pdflatex-4-pages.pdf").string();
    // qpdf takes pages 1 to 2 of the four-page file; the "--" ends the page selection, and Make
    // adds the output path after it.
    const std::filesystem::path twoPages = Make("two.pdf", {four, "--pages", four, "1-2", "--"});
    const std::string single = Corpus("001-trivial/minimal-document.pdf").string();
    const std::vector<BatchFile> files = {
        {QString::fromStdString(four)}, {QString::fromStdString(twoPages.string())}, {QString::fromStdString(single)}};
    QStringList report;
    // The range 2-4 gives pages 2, 3 and 4 of the four-page file, only page 2 of the two-page
    // file, and nothing of the single page.
    const int printed = BatchPrintFiles(nullptr, files, *backend_, &report,
                                        Prompts([](PrintJob& job) { job.SelectCustomRange(QStringLiteral("2-4")); }));
    EXPECT_EQ(pelcaro_test::PageCount((folder_ / "first.pdf")), 3);
    EXPECT_EQ(pelcaro_test::PageCount((folder_ / "two (printed).pdf")), 1);
    // None of pages 2 to 4 is in a one-page file: nothing printed is not counted as printed.
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(report, QStringList({QStringLiteral("minimal-document.pdf: print failed")}));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "minimal-document (printed).pdf"));
}

TEST_F(BatchPrintTest, PosterJobsCountWhatTheyPrinted) {
    const std::string one = Corpus("001-trivial/minimal-document.pdf").string();
    const std::string three = Corpus("026-latex-multicolumn/multicolumn.pdf").string();
    const std::vector<BatchFile> files = {{QString::fromStdString(one)}, {QString::fromStdString(three)}};
    QStringList report;
    const int printed = BatchPrintFiles(nullptr, files, *backend_, &report, Prompts([](PrintJob& job) {
                                            // Scale 2.0 doubles width and height, so a page needs
                                            // at least 2 x 2 = 4 sheets. Margins or overlap may
                                            // call for more, which is why the test asks for four
                                            // or more and then compares the second file with the
                                            // first.
                                            job.Settings().SetHandling(kHandlingPoster);
                                            job.Settings().scale = 2.0;
                                        }));
    // The result counts files and not tiles, so two files give 2 however many sheets came out.
    EXPECT_EQ(printed, 2);
    EXPECT_TRUE(report.isEmpty()) << report.join('\n').toStdString();
    const int firstTiles = pelcaro_test::PageCount(folder_ / "first.pdf");
    EXPECT_GE(firstTiles, 4);
    // Three pages of the same size, each in as many tiles.
    EXPECT_EQ(pelcaro_test::PageCount(folder_ / "multicolumn (printed).pdf"), 3 * firstTiles);
}

TEST_F(BatchPrintTest, RefusedAndProtectedFilesAreReported) {
    const std::string one = Corpus("001-trivial/minimal-document.pdf").string();
    // The user password is empty and the owner password is "owner", so the file opens without a
    // question but its permissions forbid printing.
    const std::filesystem::path noPrint =
        Make("no-print.pdf", {"--encrypt", "", "owner", "256", "--print=none", "--", one});
    const std::filesystem::path notPdf = folder_ / "broken.pdf";
    pelcaro_test::WriteFile(notPdf, "not a pdf");
    const std::string locked = Corpus("005-libreoffice-writer-password/libreoffice-writer-password.pdf").string();
    // The unreadable file stands first: the batch has to report it, go on, and still print the one
    // good file.
    const std::vector<BatchFile> files = {{QString::fromStdString(notPdf.string())},
                                          {QString::fromStdString(one)},
                                          {QString::fromStdString(noPrint.string())},
                                          {QString::fromStdString(locked)}};
    QStringList report;
    const int printed = BatchPrintFiles(nullptr, files, *backend_, &report, Prompts([](PrintJob&) {}));
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(report, QStringList({QStringLiteral("broken.pdf: cannot open"),
                                   QStringLiteral("no-print.pdf: printing not allowed"),
                                   QStringLiteral("libreoffice-writer-password.pdf: need password")}));
    // The shown text opens with the count and a blank line, then gives the report lines, with CRLF
    // line ends.
    EXPECT_TRUE(shownReport_.startsWith(QStringLiteral("1 of 4 printed.\r\n\r\nbroken.pdf: cannot open\r\n")));
}

TEST_F(BatchPrintTest, CancelledFirstJobEndsTheBatchSilently) {
    const std::string one = Corpus("001-trivial/minimal-document.pdf").string();
    const std::vector<BatchFile> files = {{QString::fromStdString(one)}, {QString::fromStdString(one)}};
    BatchPrompts prompts = Prompts([](PrintJob&) {});
    // Replaces the printing prompt with one that answers 0, so no job is printed and the second
    // file must not be tried either.
    prompts.runFirst = [](PrintJob&) { return 0; };
    QStringList report;
    EXPECT_EQ(BatchPrintFiles(nullptr, files, *backend_, &report, prompts), 0);
    EXPECT_TRUE(shownReport_.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "minimal-document (printed).pdf"));
}

TEST_F(BatchPrintTest, CancellingTheProgressSkipsTheRest) {
    const std::string one = Corpus("001-trivial/minimal-document.pdf").string();
    const std::vector<BatchFile> files = {{QString::fromStdString(one)}, {QString::fromStdString(one)}};
    BatchPrompts prompts = Prompts([](PrintJob&) {});
    prompts.progress = [](int, int) { return false; };
    QStringList report;
    // The first file is printed through runFirst and still counts; the cancelled progress stops
    // the second, and one line stands for what was skipped.
    EXPECT_EQ(BatchPrintFiles(nullptr, files, *backend_, &report, prompts), 1);
    EXPECT_EQ(report, QStringList({QStringLiteral("(remaining files skipped: cancelled)")}));
}

TEST(BatchFileLimit, FilesPastTwoHundredAreNamedInTheReport) {
    QStringList chosen;
    for (int i = 0; i < 250; ++i)
        chosen << QStringLiteral("/files/%1.pdf").arg(i);
    QStringList report;
    const QStringList taken = TakeBatchFiles(chosen, &report);
    // ASSERT, because back() must not be called on an empty list. Files 0 to 199 are taken, which
    // leaves 250 - 200 = 50 for the report.
    ASSERT_EQ(taken.size(), 200);
    EXPECT_EQ(taken.back(), QStringLiteral("/files/199.pdf"));
    EXPECT_EQ(report, QStringList({QStringLiteral("(50 files after the first 200 were not printed)")}));
    report.clear();
    // Exactly 200 files is still within the limit and adds no report line.
    EXPECT_EQ(TakeBatchFiles(chosen.mid(0, 200), &report).size(), 200);
    EXPECT_TRUE(report.isEmpty());
}

}  // namespace
