// The recognition dialogs driven through their controls, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <filesystem>

#include "../dialogs/dialog_fixture.h"
#include "ocr_fixture_pages.h"
#include "scan-ocr/OcrDialog.h"
#include "scan-ocr/OcrOutputPath.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

namespace fs = std::filesystem;
using namespace ocr_fixture;

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

class OcrDialogTest : public ThemedDialogTest {
protected:
    void SetUp() override {
        ThemedDialogTest::SetUp();
        // source_ receives pages that are only images, so words found in a result must come from
        // recognition. The same pages as real text go to drawn.pdf, which these tests do not open.
        WriteFixture({PlainPage(), TwoColumnPage()}, folder_ / "drawn.pdf", source_, folder_);
    }

    // Waits for the run to leave the Recognizing screen.
    static void WaitForRun(const OcrDialog& dialog) {
        constexpr int kGenerousMs = 120000;
        // qWaitFor keeps the event loop running, so the dialog can learn that the run ended. A
        // failed ASSERT leaves only this helper, which is why callers check the screen again
        // themselves.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return dialog.CurrentScreen() != OcrDialog::Screen::Recognizing; }, kGenerousMs))
            << "the run never ended";
    }

    // Declared first because the two paths below are built from it, and members are initialised in
    // order of declaration.
    const fs::path folder_ = pelcaro_test::NewTempFolder("ocr-dialog");
    const fs::path source_ = folder_ / "minutes.final.pdf";
    const fs::path output_ = folder_ / "result.pdf";
};

TEST_P(OcrDialogTest, StartRecognisesAndOpenFileHandsTheResultOver) {
    QString opened;
    // The callback writes to opened by reference, so that string is declared before the dialog and
    // outlives it.
    OcrDialog dialog(OcrDialog::Kind::Recognize, Q(source_), {}, [&opened](const QString& path) { opened = path; });
    dialog.show();
    ASSERT_EQ(dialog.CurrentScreen(), OcrDialog::Screen::Settings);
    EXPECT_EQ(dialog.LanguageSelector()->GetCurSel(), 0) << "every dialog starts on the desktop's language";
    dialog.SetOutputPath(Q(output_));
    QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
    WaitForRun(dialog);
    ASSERT_EQ(dialog.CurrentScreen(), OcrDialog::Screen::Done) << dialog.LastError().toStdString();
    std::string text;
    // pdftotext reads the text layer independently of the engine; "Searchable" is the first word
    // drawn on PlainPage.
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", output_.string(), "-"}, &text), 0);
    EXPECT_NE(text.find("Searchable"), std::string::npos) << text;
    EXPECT_EQ(dialog.DoneText(), QStringLiteral("A text layer was written; the page looks unchanged."));
    QTest::mouseClick(dialog.OpenFileButton(), Qt::LeftButton);
    EXPECT_EQ(opened, Q(output_));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_P(OcrDialogTest, AnEditableResultIsNotSaidToLookUnchanged) {
    OcrDialog dialog(OcrDialog::Kind::Recognize, Q(source_), {}, {});
    dialog.show();
    dialog.SetOutputPath(Q(output_));
    // Index 1 picks editable output instead of the default, and the closing message must follow
    // that choice.
    dialog.OutputTypeSelector()->SetCurSel(1);
    ASSERT_TRUE(dialog.StartRecognition());
    WaitForRun(dialog);
    ASSERT_EQ(dialog.CurrentScreen(), OcrDialog::Screen::Done) << dialog.LastError().toStdString();
    EXPECT_EQ(dialog.DoneText(),
              QStringLiteral("The recognized text was written as editable text; the page's text now looks different."));
}

TEST_P(OcrDialogTest, DoubleLayerPageRangeReachesTheJob) {
    struct Case {
        const char* typed;
        bool succeeds;
    };
    // The placeholder's exact words mean every page; other words are the job's to refuse.
    for (const Case& c : {Case{"All pages", true}, Case{"  2 ", true}, Case{"all pages", false}}) {
        OcrDialog dialog(OcrDialog::Kind::DoubleLayer, Q(source_), {}, {});
        dialog.show();
        dialog.SetOutputPath(Q(output_));
        // The cases share one output path, so the file left by an earlier success must go before
        // the refused case checks that nothing was written.
        fs::remove(output_);
        // "  2 " also covers surrounding blanks, and is in range because the fixture has two
        // pages.
        dialog.PageRangeEdit()->setText(QString::fromLatin1(c.typed));
        // Starting succeeds even for the bad range: the refusal comes from the job, after which
        // the dialog is back on Settings with the error kept in LastError.
        ASSERT_TRUE(dialog.StartRecognition());
        WaitForRun(dialog);
        if (c.succeeds) {
            EXPECT_EQ(dialog.CurrentScreen(), OcrDialog::Screen::Done) << c.typed;
        } else {
            EXPECT_EQ(dialog.CurrentScreen(), OcrDialog::Screen::Settings) << c.typed;
            EXPECT_EQ(dialog.LastError().toStdString(), "invalid page range");
            EXPECT_FALSE(fs::exists(output_));
        }
        // Closes prompts still open, so that none is carried into the next case. They are found by
        // class name among all top-level widgets, as the test holds no pointer to them.
        for (QWidget* box : QApplication::topLevelWidgets()) {
            if (box->inherits("PromptDialog"))
                box->close();
        }
    }
}

TEST_P(OcrDialogTest, CancelWaitsForTheWorkerAndWritesNothing) {
    OcrDialog dialog(OcrDialog::Kind::Recognize, Q(source_), {}, {});
    dialog.show();
    dialog.SetOutputPath(Q(output_));
    ASSERT_TRUE(dialog.StartRecognition());
    // Rejects straight after the start, without running the event loop in between, so the run has
    // had no chance to report back.
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Delivers what the run may have queued, so that a late completion would take effect before
    // the file check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(fs::exists(output_));
}

// Every TEST_P above runs twice, once with each value of the theme fixture's parameter.
INSTANTIATE_TEST_SUITE_P(Modes, OcrDialogTest, ::testing::Values(false, true), ModeName);

TEST(OcrOutputPath, TakesAFreeNameBesideEarlierResults) {
    const fs::path folder = pelcaro_test::NewTempFolder("ocr-names");
    const QString documents = Q(folder);
    // Only the last suffix is dropped: "minutes.final.pdf" keeps "minutes.final". The source need
    // not exist, as only its name is used.
    EXPECT_EQ(DefaultOcrOutputPath("/any/minutes.final.pdf", "OCR", documents), Q(folder / "minutes.final_OCR.pdf"));
    pelcaro_test::WriteFile(folder / "minutes.final_OCR.pdf", "earlier");
    pelcaro_test::WriteFile(folder / "minutes.final_OCR (2).pdf", "earlier");
    // With the plain name and "(2)" both taken, the search must go on to "(3)"; numbering starts
    // at 2.
    EXPECT_EQ(DefaultOcrOutputPath("/any/minutes.final.pdf", "OCR", documents),
              Q(folder / "minutes.final_OCR (3).pdf"));
    // A source name without an extension gives an empty path rather than a made-up name.
    EXPECT_EQ(DefaultOcrOutputPath("/any/noextension", "OCR", documents), QString());
}

}  // namespace
