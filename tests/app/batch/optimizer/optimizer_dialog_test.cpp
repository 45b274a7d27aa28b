// The optimizer dialog driven by mouse and keyboard over the regions it paints,
// in light and dark mode: settings screen, drop-down lists, slider and
// threshold edit, the confirmation of options that remove content, a
// compression to its result card, a cancelled one, and a file whose password
// the dialog was not given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <filesystem>

#include "../../dialogs/dialog_fixture.h"
#include "batch/optimizer/PdfOptimizeDialog.h"
#include "batch/optimizer/OptimizerLayout.h"
#include "batch/optimizer/OptimizerTexts.h"
#include "support/image_contrast.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "ui/ScreenFitScroller.h"
#include "ui/kit/SkinnedEdit.h"

namespace fs = std::filesystem;
using namespace optimizer;
using Dlg = PdfOptimizeDialog;

namespace {

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

class OptimizerDialogTest : public ThemedDialogTest {
protected:
    void SetUp() override {
        ThemedDialogTest::SetUp();
        PELCARO_REQUIRE_CORPUS();
        pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / "023-cmyk-image/cmyk-image.pdf", source_);
        QDir(OutputFolder()).removeRecursively();
    }

    static QString OutputFolder() {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Pelcaro Compressed";
    }

    // The user takes the place "Compress and save…" suggests.
    static void TakeSuggestedPath(Dlg& dialog) {
        dialog.SetOutputChooser([](const QString& suggested) { return suggested; });
    }

    // Paints the dialog so that its regions describe what is on the screen.
    static void Paint(Dlg& dialog) {
        dialog.show();
        dialog.repaint();
        QApplication::processEvents();
    }

    // The centre of a region in the window, scrolled into view first where the test screen
    // is smaller than the dialog.
    static QPoint ShownCentre(Dlg& dialog, int kind, int item, int extra = -1) {
        Paint(dialog);
        const int index = dialog.FindRegion(kind, item, extra);
        EXPECT_GE(index, 0) << "no region of kind " << kind << " item " << item;
        if (index < 0)
            return {};
        const QRect region = dialog.HitRegions()[static_cast<size_t>(index)].rect;
        dialog.ScreenFit().EnsureVisible(region);
        Paint(dialog);
        return dialog.ScreenFit().ToWindow(region.center());
    }

    // Clicks the centre of a region (press and release), as a user would.
    static void Click(Dlg& dialog, int kind, int item, int extra = -1) {
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, ShownCentre(dialog, kind, item, extra));
        Paint(dialog);
    }

    static void WaitWhileCompressing(const Dlg& dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.CurrentRunState() != Dlg::kCompressing; }, 120000))
            << "still compressing";
    }

    const fs::path folder_ = pelcaro_test::NewTempFolder("optimizer-dialog");
    const fs::path source_ = folder_ / "report.final.pdf";
};

TEST_P(OptimizerDialogTest, SettingsRespondToPresetsCategoriesListsSliderAndEdit) {
    Dlg dialog(Q(source_), {}, nullptr);
    TakeSuggestedPath(dialog);
    Paint(dialog);
    EXPECT_EQ(dialog.Settings().preset, 1);
    ASSERT_NE(dialog.ThresholdEdit(), nullptr);
    EXPECT_TRUE(dialog.ThresholdEdit()->isVisible());
    EXPECT_EQ(dialog.ThresholdEdit()->text(), "225");

    // "Lossless": no image option left, so the edit hides and the slider takes no
    // drag.
    Click(dialog, Dlg::kPresetCard, kLosslessPreset);
    EXPECT_EQ(dialog.Settings().preset, kLosslessPreset);
    EXPECT_FALSE(dialog.ThresholdEdit()->isVisible());
    EXPECT_LT(dialog.FindRegion(Dlg::kQualitySlider, 0), 0);
    EXPECT_LT(dialog.FindRegion(Dlg::kDropDownBox, Dlg::kDpiList), 0);

    // Ticking Images while "Lossless" is the preset leaves it at nothing; after a
    // manual change it brings the "Standard" values back.
    Click(dialog, Dlg::kCategoryCheck, kImagesCategory);
    EXPECT_EQ(dialog.Settings().CountEnabled(kImagesCategory), 0);
    Click(dialog, Dlg::kPresetCard, 0);
    Click(dialog, Dlg::kCategoryCheck, kImagesCategory);  // all off
    EXPECT_EQ(dialog.Settings().preset, kCustomPreset);
    Click(dialog, Dlg::kCategoryCheck, kImagesCategory);  // on again
    EXPECT_EQ(dialog.Settings().preset, kStandardPreset);
    EXPECT_EQ(dialog.Settings().jpegQuality, 60);

    // The downsampling list: "No downsampling" clears the threshold, a resolution
    // restores it.
    Click(dialog, Dlg::kDropDownBox, Dlg::kDpiList);
    EXPECT_TRUE(dialog.IsDropDownOpen());
    EXPECT_FALSE(dialog.ThresholdEdit()->isVisible());
    Click(dialog, Dlg::kDropDownItem, Dlg::kDpiList, 0);
    EXPECT_FALSE(dialog.IsDropDownOpen());
    EXPECT_EQ(dialog.Settings().downsampleDpi, 0);
    EXPECT_EQ(dialog.Settings().downsampleAboveDpi, 0);
    EXPECT_EQ(dialog.ThresholdEdit()->text(), "0");
    Click(dialog, Dlg::kDropDownBox, Dlg::kDpiList);
    Click(dialog, Dlg::kDropDownItem, Dlg::kDpiList, 3);
    EXPECT_EQ(dialog.Settings().downsampleDpi, 150);
    EXPECT_EQ(dialog.Settings().downsampleAboveDpi, 225);
    EXPECT_EQ(dialog.Settings().preset, kCustomPreset);

    // The slider's ends are 1 and 100.
    const QPoint centre = ShownCentre(dialog, Dlg::kQualitySlider, 0);
    const QRect slider = dialog.HitRegions()[static_cast<size_t>(dialog.FindRegion(Dlg::kQualitySlider, 0))].rect;
    const int left = centre.x() - (slider.center().x() - slider.left());
    const int right = centre.x() + (slider.right() - slider.center().x());
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(left + 1, centre.y()));
    QTest::mouseMove(&dialog, QPoint(left - 40, centre.y()));
    EXPECT_EQ(dialog.Settings().jpegQuality, 1);
    QTest::mouseMove(&dialog, QPoint(right + 40, centre.y()));
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(right + 40, centre.y()));
    EXPECT_EQ(dialog.Settings().jpegQuality, 100);

    // The threshold edit keeps to 0 .. 2400; no leading digits reads 0.
    const std::pair<const char*, int> typed[] = {{"3000", 2400}, {"", 0}, {"abc", 0}, {"150dpi", 150}};
    for (const auto& [text, value] : typed) {
        dialog.ThresholdEdit()->setText(QString::fromUtf8(text));
        EXPECT_EQ(dialog.Settings().downsampleAboveDpi, value) << text;
    }

    // A category row shows its page; an option row flips its switch.
    Click(dialog, Dlg::kCategoryRow, kCleanUpCategory);
    EXPECT_EQ(dialog.SelectedCategory(), kCleanUpCategory);
    EXPECT_FALSE(dialog.ThresholdEdit()->isVisible());
    const bool links = dialog.Settings().removeInvalidLinks != 0;
    Click(dialog, Dlg::kOptionRow, 18);
    EXPECT_EQ(dialog.Settings().removeInvalidLinks != 0, !links);

    // "Restore defaults" brings the fresh settings back.
    Click(dialog, Dlg::kButton, Dlg::kRestoreDefaultsButton);
    OptimizerSettings defaults;
    defaults.Reset();
    EXPECT_TRUE(dialog.Settings() == defaults);
}

// Every preset's title and line read on their card: white when not chosen, the accent's tint
// when chosen; so does the analysis line on its band.
TEST_P(OptimizerDialogTest, PresetAndAnalysisTextsReadOnTheirFill) {
    Dlg dialog(Q(source_), {}, nullptr);
    for (int preset = 0; preset < kPresetCount; ++preset) {
        SCOPED_TRACE(preset);
        Paint(dialog);
        const int index = dialog.FindRegion(Dlg::kPresetCard, preset);
        ASSERT_GE(index, 0);
        const QRect card = dialog.HitRegions()[static_cast<size_t>(index)].rect;
        dialog.ScreenFit().EnsureVisible(card);
        Paint(dialog);
        const QRect inside(dialog.ScreenFit().ToWindow(card.topLeft()), card.size());
        // Inside the card's rounded border, which is no text.
        EXPECT_GE(pelcaro_test::StrongestContrast(dialog.grab().toImage(), inside.adjusted(6, 4, -6, -4)),
                  theme_color::kTextContrast)
            << (preset == dialog.Settings().preset ? "chosen" : "not chosen");
    }
    // The line under the settings that says no analysis was made yet.
    dialog.ScreenFit().EnsureVisible(optimizer_layout::kAnalysisBand);
    Paint(dialog);
    const QRect status(dialog.ScreenFit().ToWindow(optimizer_layout::kAnalysisBand.topLeft()) + QPoint(42, 8),
                       QSize(300, 28));
    EXPECT_GE(pelcaro_test::StrongestContrast(dialog.grab().toImage(), status), theme_color::kTextContrast)
        << "analysis line";
}

TEST_P(OptimizerDialogTest, AnalysisEstimatesAndShowsItsDetails) {
    Dlg dialog(Q(source_), {}, nullptr);
    TakeSuggestedPath(dialog);
    Click(dialog, Dlg::kButton, Dlg::kAnalyzeButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsAnalysing(); }, 120000));
    ASSERT_TRUE(dialog.IsAnalysisValid());
    EXPECT_GT(dialog.AnalysisResult().totalBytes, 0);
    Click(dialog, Dlg::kButton, Dlg::kDetailsButton);
    EXPECT_EQ(dialog.CurrentOverlay(), Dlg::kAnalysisCard);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.CurrentOverlay(), Dlg::kNoOverlay);
    EXPECT_TRUE(dialog.isVisible());
    // Any change of a setting drops the estimate.
    Click(dialog, Dlg::kPresetCard, 2);
    EXPECT_FALSE(dialog.IsAnalysisValid());

    // A change made while an analysis runs: its estimate is for other settings and is dropped.
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, ShownCentre(dialog, Dlg::kButton, Dlg::kAnalyzeButton));
    ASSERT_TRUE(dialog.IsAnalysing());
    const QRect preset = dialog.HitRegions()[static_cast<size_t>(dialog.FindRegion(Dlg::kPresetCard, 0))].rect;
    dialog.ScreenFit().EnsureVisible(preset);
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.ScreenFit().ToWindow(preset.center()));
    EXPECT_EQ(dialog.Settings().preset, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsAnalysing(); }, 120000));
    EXPECT_FALSE(dialog.IsAnalysisValid());
}

TEST_P(OptimizerDialogTest, CompressionWritesANewFileAndLeavesTheOriginal) {
    const std::string before = pelcaro_test::FileSha256(source_);
    QString opened;
    Dlg dialog(Q(source_), {}, [&opened](const QString& path) { opened = path; });
    TakeSuggestedPath(dialog);
    // Without an option that removes content, the compression starts at once.
    Click(dialog, Dlg::kButton, Dlg::kCompressButton);
    WaitWhileCompressing(dialog);
    ASSERT_EQ(dialog.CurrentRunState(), Dlg::kFinished);
    ASSERT_EQ(dialog.ResultCode(), kRunDone) << dialog.ErrorText().toStdString();
    const QString expected = OutputFolder() + "/report.final_compressed.pdf";
    EXPECT_EQ(dialog.OutputPath(), expected);
    EXPECT_EQ(pelcaro_test::FileSha256(source_), before);
    const fs::path written = expected.toStdString();
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(dialog.NewSize(), fs::file_size(written));
    EXPECT_LT(fs::file_size(written), fs::file_size(source_));
    std::string check;
    std::string errors;
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", written.string()}, &check, &errors), 0) << check << errors;

    Click(dialog, Dlg::kButton, Dlg::kOpenFileButton);
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A second run takes the next free name.
    Dlg again(Q(source_), {}, nullptr);
    TakeSuggestedPath(again);
    Click(again, Dlg::kButton, Dlg::kCompressButton);
    WaitWhileCompressing(again);
    EXPECT_EQ(again.OutputPath(), OutputFolder() + "/report.final_compressed (2).pdf");
}

// "Compress and save…" asks where the copy goes, suggesting the next free name in the
// compressed folder; the copy is written where the user says, and a cancelled choice writes
// nothing and stays on the settings.
TEST_P(OptimizerDialogTest, CompressAndSaveAsksWhereTheCopyGoes) {
    Dlg dialog(Q(source_), {}, nullptr);
    QStringList suggestions;
    QString answer;
    dialog.SetOutputChooser([&](const QString& suggested) {
        suggestions << suggested;
        return answer;
    });
    Click(dialog, Dlg::kButton, Dlg::kCompressButton);
    EXPECT_EQ(suggestions, QStringList{OutputFolder() + "/report.final_compressed.pdf"});
    EXPECT_EQ(dialog.CurrentRunState(), Dlg::kSettingsScreen);
    EXPECT_FALSE(QDir(OutputFolder()).exists() && !QDir(OutputFolder()).isEmpty());

    answer = Q(folder_ / "chosen name.pdf");
    Click(dialog, Dlg::kButton, Dlg::kCompressButton);
    WaitWhileCompressing(dialog);
    ASSERT_EQ(dialog.ResultCode(), kRunDone) << dialog.ErrorText().toStdString();
    EXPECT_EQ(dialog.OutputPath(), answer);
    EXPECT_TRUE(fs::exists(folder_ / "chosen name.pdf"));
    EXPECT_EQ(suggestions.size(), 2);
}

TEST_P(OptimizerDialogTest, OptionsThatRemoveContentAskFirst) {
    Dlg dialog(Q(source_), {}, nullptr);
    TakeSuggestedPath(dialog);
    Click(dialog, Dlg::kCategoryRow, kDiscardObjectsCategory);
    Click(dialog, Dlg::kOptionRow, 6);  // bookmarks
    Click(dialog, Dlg::kButton, Dlg::kCompressButton);
    ASSERT_EQ(dialog.CurrentOverlay(), Dlg::kConfirmCard);
    EXPECT_EQ(dialog.CurrentRunState(), Dlg::kSettingsScreen);
    // One warning: the card is 240 high at (200, 225).
    const int ack = dialog.FindRegion(Dlg::kAcknowledgeRow, 0);
    ASSERT_GE(ack, 0);
    EXPECT_EQ(dialog.HitRegions()[static_cast<size_t>(ack)].rect.top(), 225 + 96 + 34 + 12);
    // "Continue" takes no click until the acknowledgement is ticked.
    EXPECT_LT(dialog.FindRegion(Dlg::kButton, Dlg::kContinueButton), 0);
    Click(dialog, Dlg::kAcknowledgeRow, 0);
    Click(dialog, Dlg::kButton, Dlg::kBackButton);
    EXPECT_EQ(dialog.CurrentOverlay(), Dlg::kNoOverlay);
    // Asking again starts unticked.
    Click(dialog, Dlg::kButton, Dlg::kCompressButton);
    EXPECT_LT(dialog.FindRegion(Dlg::kButton, Dlg::kContinueButton), 0);
    Click(dialog, Dlg::kAcknowledgeRow, 0);
    Click(dialog, Dlg::kButton, Dlg::kContinueButton);
    EXPECT_EQ(dialog.CurrentOverlay(), Dlg::kNoOverlay);
    WaitWhileCompressing(dialog);
    EXPECT_EQ(dialog.ResultCode(), kRunDone);
}

TEST_P(OptimizerDialogTest, EscCancelsTheRunThenClosesCardsThenTheDialog) {
    Dlg dialog(Q(source_), {}, nullptr);
    TakeSuggestedPath(dialog);
    Click(dialog, Dlg::kButton, Dlg::kCompressButton);
    ASSERT_EQ(dialog.CurrentRunState(), Dlg::kCompressing);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    WaitWhileCompressing(dialog);
    // Stopped during the work: back to the settings, nothing written.
    if (dialog.CurrentRunState() == Dlg::kSettingsScreen) {
        EXPECT_FALSE(QFileInfo::exists(dialog.OutputPath()));
    } else {
        // The optimiser had already finished: the save completes.
        EXPECT_EQ(dialog.ResultCode(), kRunDone);
    }
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_P(OptimizerDialogTest, MissingPasswordShowsThePasswordText) {
    const fs::path locked = folder_ / "locked.pdf";
    pelcaro_test::CopyWritable(
        pelcaro_test::CorpusDir() / "005-libreoffice-writer-password/libreoffice-writer-password.pdf", locked);
    Dlg dialog(Q(locked), {}, nullptr);
    TakeSuggestedPath(dialog);
    EXPECT_EQ(dialog.DocumentInfo().pageCount, 0);
    Click(dialog, Dlg::kButton, Dlg::kCompressButton);
    WaitWhileCompressing(dialog);
    EXPECT_EQ(dialog.ResultCode(), kRunNeedsPassword);
    EXPECT_EQ(dialog.ErrorText(), LoadAppResourceText(optimizer_texts::kWrongPassword));
    EXPECT_FALSE(QFileInfo::exists(dialog.OutputPath()));

    Dlg unlocked(Q(locked), "openpassword", nullptr);
    TakeSuggestedPath(unlocked);
    EXPECT_GT(unlocked.DocumentInfo().pageCount, 0);
}

TEST_P(OptimizerDialogTest, NoFreeNameFailsWithAMessage) {
    QDir().mkpath(OutputFolder());
    const auto touch = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("taken");
    };
    touch(OutputFolder() + "/report.final_compressed.pdf");
    for (int n = 2; n <= 500; ++n)
        touch(OutputFolder() + QStringLiteral("/report.final_compressed (%1).pdf").arg(n));
    Dlg dialog(Q(source_), {}, nullptr);
    TakeSuggestedPath(dialog);
    Click(dialog, Dlg::kButton, Dlg::kCompressButton);
    ASSERT_EQ(dialog.CurrentRunState(), Dlg::kFinished);
    EXPECT_NE(dialog.ResultCode(), kRunDone);
    EXPECT_TRUE(dialog.ErrorText().contains(OutputFolder())) << dialog.ErrorText().toStdString();
    QFile last(OutputFolder() + "/report.final_compressed (500).pdf");
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    EXPECT_EQ(last.readAll(), "taken");
}

INSTANTIATE_TEST_SUITE_P(Modes, OptimizerDialogTest, ::testing::Values(false, true), ModeName);

}  // namespace
