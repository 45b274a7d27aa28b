// Runs that go wrong: every row ends done or failed as it really did, the counts say so, and
// nothing partial or empty is left behind; conversions against a loopback service.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "batch/BatchRun.h"
#include "batch_fixture.h"
#include "../ui/qt_app.h"
#include "cloud/ConvertService.h"
#include "support/fake_conversion.h"
#include "support/loopback_service.h"
#include "support/test_env.h"

namespace {

using namespace batch;
using namespace batch_test;
namespace fs = std::filesystem;

// Locked with two passwords that allow different things: the open password is enough to read and
// compress it, but combining its pages needs the permission password. The cases below try it with
// each of them, with a wrong one and with none.
const char kProtected[] = "005-libreoffice-writer-password/libreoffice-writer-password.pdf";

class BatchFailures : public testing::Test {
protected:
    // Both ends live in this process: the fake conversion answers on the loopback service, and the
    // converter is given that service's address and the same token. The endpoint is passed as a
    // function that reads the address from the service, so the service must outlive the converter.
    BatchFailures()
        : conversion(service, "tok-b"), convert([this] {
              ApiEndpoint endpoint;
              endpoint.url = QString::fromStdString(service.BaseUrl()) + QStringLiteral("/api/v1");
              endpoint.token = QStringLiteral("tok-b");
              return endpoint;
          }) {}

    void SetUp() override {
        EnsureQtApplication();
        LoadEngineOnce();
        folder = pelcaro_test::NewTempFolder("batch-fail");
        out = folder / "out";
        fs::create_directories(out);
    }

public:
    // Public because the set-up functions in the table reach these members through a reference to
    // the base fixture, which protected access would not allow. The order matters too: members are
    // built from top to bottom, and the conversion takes the service in its constructor.
    pelcaro_test::LoopbackService service;
    pelcaro_test::FakeConversion conversion;
    ConvertService convert;
    fs::path folder;
    fs::path out;
};

enum class StopAt { Never, FirstDone, SecondStarts };

// Stops the run as a user would press Cancel: once the first row is done, or as soon as the
// second one starts.
class StoppingReporter : public RecordingReporter {
public:
    // Keeps a reference to the caller's flag, so the flag must be declared before the reporter and
    // outlive it.
    StoppingReporter(StopAt at, std::atomic<bool>& cancel) : at_(at), cancel_(cancel) {}
    void RowStateChanged(int row, RowState state, const QString& reason) override {
        // The state is recorded before the flag is raised, so the change that triggers the stop is
        // itself among those checked later.
        RecordingReporter::RowStateChanged(row, state, reason);
        if ((at_ == StopAt::FirstDone && row == 0 && state == RowState::Done) ||
            (at_ == StopAt::SecondStarts && row == 1 && state == RowState::Running))
            cancel_ = true;
    }

private:
    const StopAt at_;
    std::atomic<bool>& cancel_;
};

// One case of the table: how to fill the files and settings, and what must be true afterwards. The
// set-up is a function so that sources are copied and the service scripted just before that case
// runs.
struct FailingRun {
    const char* name;
    std::function<void(BatchFailures&, std::vector<BatchFile>&, BatchSettings&)> setUp;
    // One expected state for each file, in order. The check loop runs over this list, so a row
    // left out here would go unchecked.
    std::vector<RowState> states;
    std::vector<std::string> outputs;  // what the output folder holds afterwards
    // The default lets cases that run to their end leave this out.
    StopAt stop = StopAt::Never;
};

TEST_F(BatchFailures, RowsAndCountsTellWhatHappened) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path unreadable = folder / "broken.pdf";
    // The header is right and the rest is not, so the file can be refused only by trying to read
    // it, not by its name or first bytes.
    pelcaro_test::WriteFile(unreadable, "%PDF-1.7\nthis is no PDF at all\n");
    const auto corpus = [this](const char* file, const char* name) { return Q(CorpusCopy(file, folder, name)); };
    const FailingRun kRuns[] = {
        {"combine with a protected file and no password",
         [&](BatchFailures&, std::vector<BatchFile>& files, BatchSettings& settings) {
             // The locked file fails alone and the rest are still combined. The result is named
             // after the first file that went in, hence m and not locked.
             settings.mode = Mode::Combine;
             settings.operation = "combin";
             files = {{corpus(kProtected, "locked.pdf"), {}},
                      {corpus("001-trivial/minimal-document.pdf", "m.pdf"), {}}};
         },
         {RowState::Failed, RowState::Done},
         {"m_Combined.pdf"}},
        {"combine with the permission password typed when the file was added",
         [&](BatchFailures&, std::vector<BatchFile>& files, BatchSettings& settings) {
             // The same file as in the case before, now with the password that allows its pages
             // into another document, so it goes in and gives the result its name.
             settings.mode = Mode::Combine;
             settings.operation = "combin";
             files = {{corpus(kProtected, "locked.pdf"), "permissionpassword"}};
         },
         {RowState::Done},
         {"locked_Combined.pdf"}},
        {"combine leaves out a file that does not allow page assembly, opened with its open password",
         [&](BatchFailures&, std::vector<BatchFile>& files, BatchSettings& settings) {
             // The open password does open the file, yet the row must still fail: being readable
             // is not enough for combining.
             settings.mode = Mode::Combine;
             settings.operation = "combin";
             files = {{corpus(kProtected, "locked.pdf"), "openpassword"},
                      {corpus("001-trivial/minimal-document.pdf", "m.pdf"), {}}};
         },
         {RowState::Failed, RowState::Done},
         {"m_Combined.pdf"}},
        {"combine where every file is refused writes nothing",
         [&](BatchFailures&, std::vector<BatchFile>& files, BatchSettings& settings) {
             // The two rows fail for different reasons, a wrong password and unreadable content.
             // With no pages collected there must be no combined file at all, not even an empty
             // one.
             settings.mode = Mode::Combine;
             settings.operation = "combin";
             files = {{corpus(kProtected, "locked.pdf"), "wrong"}, {Q(unreadable), {}}};
         },
         {RowState::Failed, RowState::Failed},
         {}},
        {"compress a protected file with the password typed when it was added",
         [&](BatchFailures&, std::vector<BatchFile>& files, BatchSettings& settings) {
             // Compressing asks less than combining: the open password, refused in the case above,
             // is enough here.
             settings.mode = Mode::Compress;
             settings.operation = "compress";
             files = {{corpus(kProtected, "locked.pdf"), "openpassword"}};
         },
         {RowState::Done},
         {"locked_Compressed.pdf"}},
        {"compress an unreadable file",
         [&](BatchFailures&, std::vector<BatchFile>& files, BatchSettings& settings) {
             // The bad file comes first, to show that its failure does not keep the next one from
             // being compressed.
             settings.mode = Mode::Compress;
             settings.operation = "compress";
             files = {{Q(unreadable), {}}, {corpus("001-trivial/minimal-document.pdf", "m.pdf"), {}}};
         },
         {RowState::Failed, RowState::Done},
         {"m_Compressed.pdf"}},
        {"split with nothing to split by",
         [&](BatchFailures&, std::vector<BatchFile>& files, BatchSettings& settings) {
             // A document with nothing to split by still counts as done and leaves its entry m in
             // the output folder; only the unreadable one fails.
             settings.mode = Mode::Split;
             settings.operation = "split";
             settings.splitKind = SplitKind::ByBookmarks;
             files = {{corpus("001-trivial/minimal-document.pdf", "m.pdf"), {}}, {Q(unreadable), {}}};
         },
         {RowState::Done, RowState::Failed},
         {"m"}},
        {"pages to images of a protected file without password",
         [&](BatchFailures&, std::vector<BatchFile>& files, BatchSettings& settings) {
             // No converter is set, as the locked file has to fail on its own and leave no image
             // behind.
             settings.mode = Mode::Convert;
             settings.operation = "pdf-to-jpg";
             settings.outputExtension = ".jpg";
             files = {{corpus(kProtected, "locked.pdf"), {}}};
         },
         {RowState::Failed},
         {}},
        {"types the service has no tool for",
         [&](BatchFailures& test, std::vector<BatchFile>& files, BatchSettings& settings) {
             settings.mode = Mode::Create;
             // The converter is set so that the rows fail for their type and not for want of a
             // service.
             settings.convert = &test.convert;
             const fs::path text = test.folder / "notes.txt";
             const fs::path ofd = test.folder / "invoice.ofd";
             pelcaro_test::WriteFile(text, "notes");
             pelcaro_test::WriteFile(ofd, "ofd");
             files = {{Q(text), {}}, {Q(ofd), {}}};
         },
         {RowState::Failed, RowState::Failed},
         {}},
        {"a conversion job the service fails",
         [&](BatchFailures& test, std::vector<BatchFile>& files, BatchSettings& settings) {
             pelcaro_test::FakeConversion::Script script;
             script.outcome = "failed";
             script.error = "engine crashed";
             // The script has to be in place before the run sends its job. The failure the service
             // reports must end as a failed row with a reason and no output file.
             test.conversion.SetScript(script);
             settings.mode = Mode::Convert;
             settings.operation = "pdf-to-word";
             settings.outputExtension = ".docx";
             settings.convert = &test.convert;
             // A short pause between status queries keeps the test quick.
             settings.pollIntervalMs = 5;
             files = {{corpus("001-trivial/minimal-document.pdf", "m.pdf"), {}}};
         },
         {RowState::Failed},
         {}},
        {"compress stopped after the first file",
         [&](BatchFailures&, std::vector<BatchFile>& files, BatchSettings& settings) {
             // The stop arrives when the first row is done, so its result stays. The second file
             // was never begun and remains Waiting, which counts as neither done nor failed.
             settings.mode = Mode::Compress;
             settings.operation = "compress";
             files = {{corpus("001-trivial/minimal-document.pdf", "m.pdf"), {}},
                      {corpus("023-cmyk-image/cmyk-image.pdf", "c.pdf"), {}}};
         },
         {RowState::Done, RowState::Waiting},
         {"m_Compressed.pdf"},
         StopAt::FirstDone},
        {"combine stopped after the first file writes no combined file",
         [&](BatchFailures&, std::vector<BatchFile>& files, BatchSettings& settings) {
             // All rows share one output here, so stopping in the second file fails the first as
             // well: its pages had nowhere to go once the combined file was given up.
             settings.mode = Mode::Combine;
             settings.operation = "combin";
             files = {{corpus("001-trivial/minimal-document.pdf", "m.pdf"), {}},
                      {corpus("004-pdflatex-4-pages/pdflatex-4-pages.pdf", "p.pdf"), {}}};
         },
         {RowState::Failed, RowState::Failed},
         {},
         StopAt::SecondStarts},
    };
    for (const FailingRun& run : kRuns) {
        SCOPED_TRACE(run.name);
        // The folder's whole content is compared below, so results of the case before must be
        // gone.
        fs::remove_all(out);
        fs::create_directories(out);
        std::vector<BatchFile> files;
        BatchSettings settings;
        settings.outputFolder = Q(out);
        run.setUp(*this, files, settings);
        // A new flag for each case; one raised by an earlier stop would end the next run at once.
        std::atomic<bool> cancel{false};
        StoppingReporter reporterInUse(run.stop, cancel);
        const BatchOutcome outcome = RunBatch(files, settings, reporterInUse, cancel);
        // The expected totals are worked out from the expected states: Failed and Done give 1 and
        // 1, Done and Waiting give 1 and 0. Each failed row must also add exactly one entry to the
        // problems.
        int done = 0;
        int failed = 0;
        for (size_t row = 0; row < run.states.size(); ++row) {
            EXPECT_EQ(reporterInUse.State(static_cast<int>(row)), run.states[row]) << "row " << row;
            if (run.states[row] == RowState::Failed) {
                EXPECT_FALSE(reporterInUse.Reason(static_cast<int>(row)).isEmpty()) << "row " << row;
            }
            done += run.states[row] == RowState::Done;
            failed += run.states[row] == RowState::Failed;
        }
        EXPECT_EQ(outcome.done, done);
        EXPECT_EQ(outcome.failed, failed);
        EXPECT_EQ(outcome.problems.size(), failed);
        EXPECT_EQ(pelcaro_test::FolderNames(out), run.outputs);
    }
}

TEST_F(BatchFailures, AStartWithoutAPlaceToWriteIsRefused) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path source = CorpusCopy("001-trivial/minimal-document.pdf", folder);
    const fs::path notAFolder = folder / "notes.txt";
    pelcaro_test::WriteFile(notAFolder, "x");
    // Three places that cannot be written to: none given, a file where a folder should be, and a
    // folder that does not exist.
    for (const QString& place : {QString(), Q(notAFolder), Q(folder / "missing")}) {
        SCOPED_TRACE(place.toStdString());
        BatchSettings settings;
        settings.mode = Mode::Compress;
        settings.operation = "compress";
        settings.outputFolder = place;
        EXPECT_FALSE(RefusalBeforeStart(settings).isEmpty());
        RecordingReporter reporter;
        std::atomic<bool> cancel{false};
        // The run is started in spite of the refusal, to show that it fails the file by itself and
        // does not depend on the caller having asked first.
        const BatchOutcome outcome = RunBatch(Files({source}), settings, reporter, cancel);
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_TRUE(outcome.outputFiles.isEmpty());
    }
    // The listing shows that the missing folder was not created and that nothing was written
    // beside the source instead; out is there from the set-up.
    EXPECT_EQ(pelcaro_test::FolderNames(folder),
              (std::vector<std::string>{"minimal-document.pdf", "notes.txt", "out"}));
}

TEST_F(BatchFailures, ANameWithoutExtensionIsNeverWrittenOver) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path source = folder / "report";
    // The source has no extension and the result goes into the same folder, so a name made by
    // replacing an extension could end up being the source's own. The bytes are kept to compare
    // after the run.
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / "001-trivial/minimal-document.pdf", source);
    const std::string before = pelcaro_test::ReadFile(source);
    BatchSettings settings;
    settings.mode = Mode::Compress;
    settings.operation = "compress";
    settings.sameFolder = true;
    RecordingReporter reporter;
    std::atomic<bool> cancel{false};
    const BatchOutcome outcome = RunBatch(Files({source}), settings, reporter, cancel);
    ASSERT_EQ(outcome.done, 1);
    EXPECT_EQ(pelcaro_test::ReadFile(source), before);
    EXPECT_EQ(outcome.outputFiles, QStringList{Q(folder / "report_Compressed.pdf")});
}

TEST_F(BatchFailures, PdfToWordThroughTheService) {
    PELCARO_REQUIRE_CORPUS();
    pelcaro_test::FakeConversion::Script script;
    script.resultName = "m.docx";
    script.resultBytes = "PK converted document";
    conversion.SetScript(script);
    const fs::path source = CorpusCopy("001-trivial/minimal-document.pdf", folder, "m.pdf");
    // The name the result would take is already in use. The new file must become m1.docx, and the
    // earlier one must keep its content.
    pelcaro_test::WriteFile(out / "m.docx", "an earlier result");
    BatchSettings settings;
    settings.mode = Mode::Convert;
    settings.operation = "pdf-to-word";
    settings.outputExtension = ".docx";
    settings.outputFolder = Q(out);
    settings.convert = &convert;
    settings.pollIntervalMs = 5;
    RecordingReporter reporter;
    std::atomic<bool> cancel{false};
    const BatchOutcome outcome = RunBatch(Files({source}), settings, reporter, cancel);
    ASSERT_EQ(outcome.done, 1) << outcome.problems.join("; ").toStdString();
    EXPECT_EQ(pelcaro_test::ReadFile(out / "m1.docx"), "PK converted document");
    EXPECT_EQ(pelcaro_test::ReadFile(out / "m.docx"), "an earlier result");
    // One source means one upload, and the operation pdf-to-word must reach the service under its
    // own tool name, pdf2word.
    ASSERT_EQ(conversion.Uploads().size(), 1u);
    EXPECT_EQ(conversion.Uploads()[0].tool, "pdf2word");
    // The progress reported for a row may repeat a value but must not go back, and it has to end
    // at 100.
    const std::vector<int> progress = reporter.ProgressOf(0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

}  // namespace
