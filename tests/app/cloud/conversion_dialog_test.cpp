// The conversion dialog against a loopback conversion service: its stages, the result
// beside the source without replacing anything, Cancel during the upload, and the job's
// failures and service-side cancellation.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "../ui/qt_app.h"
#include "cloud/ConvertService.h"
#include "cloud/convert/OcrProgressDialog.h"
#include "cloud/convert/CloudConversionJob.h"
#include "dialogs/PromptDialog.h"
#include "cloud/convert/ConversionKinds.h"
#include "support/fake_conversion.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "ui/kit/ProgressBar.h"
#include "ui/kit/PushButton.h"

namespace {

using pelcaro_test::FakeConversion;
using pelcaro_test::LoopbackService;
namespace fs = std::filesystem;

// Upper bound in milliseconds for each wait. QTest::qWaitFor returns as soon as its condition
// holds, so a passing test doesn't spend this time, and it keeps the event loop running so that
// queued reports reach the dialog.
constexpr int kWaitMs = 20000;

// Members are built in the order they are declared: service comes first because conversion is
// constructed on it and the endpoint lambda asks it for its base URL. Destruction runs in reverse.
// Each test keeps its dialog in a local variable, so the dialog is gone before the ConvertService
// it points to.
class ConversionDialog : public testing::Test {
protected:
    // The fake service and the endpoint get the same token. The lambda captures this and reads the
    // address when it is called, so it must not outlive the fixture.
    ConversionDialog()
        : conversion(service, "tok-c"), convert([this] {
              ApiEndpoint endpoint;
              endpoint.url = QString::fromStdString(service.BaseUrl()) + QStringLiteral("/api/v1");
              endpoint.token = QStringLiteral("tok-c");
              return endpoint;
          }) {
        EnsureQtApplication();
        folder = pelcaro_test::NewTempFolder("conversion");
        source = folder / "report.pdf";
        pelcaro_test::WriteFile(source, "%PDF-1.4 source bytes");
    }

    // Showing the dialog is the last step here and no test starts the job separately, so a script
    // has to be set before Open. The caller owns the dialog.
    std::unique_ptr<OcrProgressDialog> Open(int kind, const fs::path& path) {
        auto dialog = std::make_unique<OcrProgressDialog>(&convert, kind, QString::fromStdString(path.string()),
                                                          QStringLiteral("pw"));
        // Five milliseconds between polls keeps the cases with nine or ten failed polls far inside
        // kWaitMs.
        dialog->SetPollInterval(std::chrono::milliseconds(5));
        dialog->show();
        return dialog;
    }
    // Finds the message box as a child of the dialog and gives null when there is none, which the
    // tests read as "nothing was reported". The dialog keeps ownership.
    static PromptDialog* MessageOf(const OcrProgressDialog& dialog) { return dialog.findChild<PromptDialog*>(); }

    LoopbackService service;
    FakeConversion conversion;
    ConvertService convert;
    fs::path folder;
    fs::path source;
};

TEST(ConversionKinds, OutputPathsAndEndings) {
    using namespace convert;
    EXPECT_EQ(ConversionOutputPath("/docs/report.pdf", ConversionEnding(kPdfToWord)),
              QStringLiteral("/docs/report.docx"));
    // Only the last extension is exchanged: the earlier dot in my.report stays.
    EXPECT_EQ(ConversionOutputPath("/docs/my.report.pdf", ConversionEnding(kPdfToExcel)),
              QStringLiteral("/docs/my.report.xlsx"));
    EXPECT_EQ(ConversionOutputPath("/docs/scan.pdf", ConversionEnding(kSearchableCopy)),
              QStringLiteral("/docs/scan_OCR.pdf"));
    EXPECT_EQ(ConversionOutputPath("/docs/report.pdf", ConversionEnding(kPdfToHtml)),
              QStringLiteral("/docs/report.html.zip"));
    // An empty path means no result can be named: here the source has no extension, next it has no
    // folder, and last the kind 99 is unknown.
    EXPECT_TRUE(ConversionOutputPath("/docs/report", ".docx").isEmpty());
    EXPECT_TRUE(ConversionOutputPath("report.pdf", ".docx").isEmpty());
    EXPECT_TRUE(ConversionOutputPath("/docs/report.pdf", ConversionEnding(99)).isEmpty());
    // The ending is passed whole so that the number lands before .html.zip and not between its two
    // parts. Number 1 leaves the path as it is, so counting visibly starts at (2).
    EXPECT_EQ(NumberedPath("/d/report.html.zip", ".html.zip", 2), QStringLiteral("/d/report (2).html.zip"));
    EXPECT_EQ(NumberedPath("/d/report.docx", ".docx", 1), QStringLiteral("/d/report.docx"));
    EXPECT_EQ(ConversionToolName(kPdfToPowerPoint), QStringLiteral("pdf-to-ppt"));
    EXPECT_EQ(ConversionTitle(kPdfToText), QStringLiteral("PDF to Text"));
}

// Pins how one bar from 0 to 100 is shared: upload covers 0 to 30, converting 31 to 71, and
// download ends at 100.
TEST(ConversionKinds, StagesShareTheBar) {
    using convert::ConversionStage;
    struct Case {
        ConversionStage stage;
        float percent;
        int position;
    };
    // Converting at 49.6 percent lies 19.84 of 40 steps past 31, at 50.84, and must show 51.
    // Download at 3 percent still shows 71, so the bar does not step back from where converting
    // ended. Percentages outside the range are held at the ends: 250 gives 100 and -5 gives 0.
    const Case cases[] = {
        {ConversionStage::kUpload, 0, 0},          {ConversionStage::kUpload, 50, 15},
        {ConversionStage::kUpload, 100, 30},       {ConversionStage::kConverting, 0, 31},
        {ConversionStage::kConverting, 49.6f, 51}, {ConversionStage::kConverting, 100, 71},
        {ConversionStage::kDownload, 3, 71},       {ConversionStage::kDownload, 100, 100},
        {ConversionStage::kDownload, 250, 100},    {ConversionStage::kUpload, -5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convert::StageBarPosition(c.stage, c.percent), c.position)
            << static_cast<int>(c.stage) << " " << c.percent;
}

TEST_F(ConversionDialog, ConvertsBesideTheSourceWithTheServedBytes) {
    FakeConversion::Script script;
    // The served name differs from the source's on purpose of the check below: the result must be
    // report.docx, named after the source and not after the service's answer.
    script.resultName = "report from service.docx";
    script.resultBytes = std::string(200000, 'w');
    conversion.SetScript(script);
    auto dialog = Open(convert::kPdfToWord, source);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("PDF to Microsoft Word"));
    EXPECT_FALSE(dialog->OpenFolderButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsFinished(); }, kWaitMs));
    const fs::path result = folder / "report.docx";
    EXPECT_EQ(dialog->OutputPath(), QString::fromStdString(result.string()));
    EXPECT_EQ(pelcaro_test::ReadFile(result), script.resultBytes);
    EXPECT_TRUE(dialog->OpenFolderButton()->isEnabled());
    EXPECT_EQ(dialog->Bar()->GetPos(), 100);
    EXPECT_EQ(dialog->PercentText(), QStringLiteral("100%"));
    EXPECT_EQ(MessageOf(*dialog), nullptr);
    const auto uploads = conversion.Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].tool, "pdf2word");
    EXPECT_EQ(uploads[0].password, "pw");
    EXPECT_EQ(uploads[0].fileName, "report.pdf");
    EXPECT_EQ(uploads[0].bytes, "%PDF-1.4 source bytes");
    // The exact listing also proves that no partial or temporary file stays beside the result.
    EXPECT_EQ(pelcaro_test::FolderNames(folder), (std::vector<std::string>{"report.docx", "report.pdf"}));
}

// With report.xlsx and report (2).xlsx taken, the first free name is report (3).xlsx, and
// OutputPath must report that name rather than the plain one. No script is set, so the fake serves
// its default bytes, "converted".
TEST_F(ConversionDialog, AnExistingResultIsNeverReplaced) {
    pelcaro_test::WriteFile(folder / "report.xlsx", "mine");
    pelcaro_test::WriteFile(folder / "report (2).xlsx", "mine too");
    auto dialog = Open(convert::kPdfToExcel, source);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsFinished(); }, kWaitMs));
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "report.xlsx"), "mine");
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "report (2).xlsx"), "mine too");
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "report (3).xlsx"), "converted");
    EXPECT_EQ(dialog->OutputPath(), QString::fromStdString((folder / "report (3).xlsx").string()));
}

TEST_F(ConversionDialog, CancelDuringTheUploadClosesAndLeavesNoFile) {
    FakeConversion::Script script;
    // The delay holds the upload open long enough for the click to arrive while the first stage is
    // still running.
    script.uploadDelay = std::chrono::milliseconds(3000);
    conversion.SetScript(script);
    auto dialog = Open(convert::kPdfToWord, source);
    // The service holds the upload while the dialog shows its first stage.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !conversion.Uploads().empty() && dialog->Stage() == convert::ConversionStage::kUpload; },
        kWaitMs));
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    // Closed at once: the worker is gone, nothing more is reported.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Delivers events still queued for the dialog before the checks below; otherwise a late report
    // could sit undelivered and they would pass without having tested it.
    QCoreApplication::sendPostedEvents();  // what the joined worker sent before it went
    EXPECT_FALSE(dialog->IsFinished());
    EXPECT_EQ(MessageOf(*dialog), nullptr);
    EXPECT_EQ(pelcaro_test::FolderNames(folder), (std::vector<std::string>{"report.pdf"}));
}

TEST_F(ConversionDialog, JobOutcomesWithoutAResult) {
    struct Case {
        const char* name;
        FakeConversion::Script script;
        int kind;
        // Compared with the box's whole text.
        const char* message;  // null: no message
    };
    FakeConversion::Script failed;
    failed.outcome = "failed";
    failed.error = "The scan is unreadable.";
    // Without a reason from the service, the dialog must fall back to its general text.
    FakeConversion::Script failedSilently = failed;
    failedSilently.error.clear();
    FakeConversion::Script cancelled;
    cancelled.outcome = "cancelled";
    FakeConversion::Script refused;
    refused.uploadStatus = 503;
    FakeConversion::Script busy;
    // Ten failed polls end the job; NineFailedPollsThenTheJobGoesOn holds the other side of this
    // limit.
    busy.failedPolls = 10;
    const Case cases[] = {
        {"failed job", failed, convert::kPdfToWord, "The scan is unreadable."},
        {"failed job without reason", failedSilently, convert::kPdfToWord, "Conversion failed."},
        {"cancelled by the service", cancelled, convert::kPdfToWord, nullptr},
        {"upload refused", refused, convert::kPdfToWord,
         "The service is temporarily unavailable. Please try again later."},
        {"ten failed polls", busy, convert::kPdfToWord, "The operation failed. Please try again."},
        {"no server tool", {}, convert::kPdfToHtml, "Conversion failed."},
        {"searchable copy",
         {},
         convert::kSearchableCopy,
         "Making a searchable copy comes with text recognition, which is not in this version."},
    };
    for (const Case& c : cases) {
        // The fixture is shared by all cases, so the script is replaced before each dialog opens,
        // and the folder check at the end of a round would also catch a file left by an earlier
        // one.
        conversion.SetScript(c.script);
        auto dialog = Open(c.kind, source);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsFinished(); }, kWaitMs));
        EXPECT_TRUE(dialog->OutputPath().isEmpty()) << c.name;
        // The button is enabled once the job has ended, even though there is no result to show.
        EXPECT_TRUE(dialog->OpenFolderButton()->isEnabled()) << c.name;
        PromptDialog* box = MessageOf(*dialog);
        if (c.message) {
            // Must stop the test on null, since the box is used right after.
            ASSERT_NE(box, nullptr) << c.name;
            EXPECT_EQ(box->Message(), QString::fromUtf8(c.message)) << c.name;
            EXPECT_FALSE(box->CancelButton()->isVisible()) << "a notice: OK alone";
        } else {
            EXPECT_EQ(box, nullptr) << c.name;
        }
        EXPECT_EQ(pelcaro_test::FolderNames(folder), (std::vector<std::string>{"report.pdf"})) << c.name;
    }
    // Uploads add up over the whole loop, because SetScript does not clear them. The refused
    // upload counts too: two failed, one cancelled, one refused and one with failing polls make
    // five.
    EXPECT_EQ(conversion.Uploads().size(), 5u);  // the last two sent nothing
}

// One failure below the limit: the job must carry on and still save its result.
TEST_F(ConversionDialog, NineFailedPollsThenTheJobGoesOn) {
    FakeConversion::Script script;
    script.failedPolls = 9;
    conversion.SetScript(script);
    auto dialog = Open(convert::kPdfToText, source);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsFinished(); }, kWaitMs));
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "report.txt"), "converted");
}

// The missing extension leaves no output path, as in OutputPathsAndEndings, yet the upload still
// happens. The dialog finishes without a message and without a new file, so an empty OutputPath
// alone does not mean that the job failed.
TEST_F(ConversionDialog, SourceWithoutExtensionConvertsButKeepsNoResult) {
    const fs::path bare = folder / "report";
    pelcaro_test::WriteFile(bare, "%PDF-1.4");
    auto dialog = Open(convert::kPdfToWord, bare);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsFinished(); }, kWaitMs));
    EXPECT_TRUE(dialog->OutputPath().isEmpty());
    EXPECT_EQ(MessageOf(*dialog), nullptr);
    EXPECT_EQ(conversion.Uploads().size(), 1u);
    EXPECT_EQ(pelcaro_test::FolderNames(folder), (std::vector<std::string>{"report", "report.pdf"}));
}

}  // namespace
