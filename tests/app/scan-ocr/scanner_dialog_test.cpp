// The scanner dialog over SANE's test backend: scan, scan more, stop a feeder run, the
// document built with its progress, the done screen, and the choices kept between runs.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include <filesystem>

#include "../dialogs/dialog_fixture.h"
#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "base/settings/CProfileStore.h"
#include "sane_test_scanner.h"
#include "scan-ocr/ScannerDialog.h"
#include "support/test_env.h"
#include "ui/kit/CVktEdt_CheckBox.h"
#include "ui/kit/CVktEdt_ComboBox.h"
#include "ui/kit/CVktEdt_Edit.h"
#include "ui/kit/CVktEdt_ProgressCtrl.h"
#include "ui/kit/CVktEdt_PushButton.h"
#include "ui/kit/CVktEdt_ToastTip.h"

namespace {

namespace fs = std::filesystem;

class ScannerDialogTest : public ThemedDialogTest {
protected:
    void SetUp() override {
        ThemedDialogTest::SetUp();
        // Each test starts from the default choices.
        CProfileStore().DeleteProfileSection(QStringLiteral("Scanner"));
        pelcaro_test::UseSaneTestScanner(config_, "number_of_devices 1\ngeometry_max 300.0\nbr_x 30.0\nbr_y 40.0\n"
                                                  "test-picture \"Color pattern\"\n");
    }

    // The test backend's feeder, slowed so that a test can stop it between sheets.
    void UseSlowFeeder() {
        pelcaro_test::UseSaneTestScanner(config_, "number_of_devices 1\ngeometry_max 300.0\nbr_x 30.0\nbr_y 40.0\n"
                                                  "test-picture \"Color pattern\"\nread-limit true\n"
                                                  "read-limit-size 512\nread-delay true\n"
                                                  "read-delay-duration 20000\n");
    }

    static ScannerDialog::Deliver Keep(EngineDocumentHandle& delivered, ScannerDialog::Destination& where,
                                       std::function<bool()> save = {}) {
        return [&delivered, &where, save](EngineDocumentHandle document, ScannerDialog::Destination destination) {
            delivered = std::move(document);
            where = destination;
            return ScannerDialog::Delivery{true, save};
        };
    }

    static void WaitFor(const ScannerDialog& dialog, ScannerDialog::Screen screen) {
        constexpr int kGenerousMs = 60000;
        QTRY_COMPARE_WITH_TIMEOUT(dialog.CurrentScreen(), screen, kGenerousMs);
    }

    const fs::path config_ = pelcaro_test::NewTempFolder("sane-dialog");
};

// Flatbed colour, then more pages from the feeder in black and white: one document with
// every page, a JPEG image for the colour page and CCITT Group 4 for the black-and-white ones.
TEST_P(ScannerDialogTest, ScansMoreAndDeliversOneDocument) {
    EngineDocumentHandle delivered;
    ScannerDialog::Destination where = ScannerDialog::Destination::AppendToCurrent;
    ScannerDialog dialog(false, Keep(delivered, where));
    dialog.show();
    WaitFor(dialog, ScannerDialog::Screen::Settings);
    EXPECT_FALSE(dialog.AppendButton()->isEnabled()) << "no document to add the pages to";
    QTest::mouseClick(dialog.ScanButton(), Qt::LeftButton);
    WaitFor(dialog, ScannerDialog::Screen::Review);
    ASSERT_EQ(dialog.Pages().size(), 1u);

    QTest::mouseClick(dialog.ScanMoreButton(), Qt::LeftButton);
    ASSERT_EQ(dialog.CurrentScreen(), ScannerDialog::Screen::Settings);
    dialog.ColorSelector()->SetCurSel(2);   // black and white
    dialog.SourceSelector()->SetCurSel(1);  // the feeder: ten sheets
    QTest::mouseClick(dialog.ScanButton(), Qt::LeftButton);
    WaitFor(dialog, ScannerDialog::Screen::Review);
    ASSERT_EQ(dialog.Pages().size(), 11u);
    EXPECT_TRUE(dialog.Pages().back().isBilevelBmp);

    QTest::mouseClick(dialog.NewDocumentButton(), Qt::LeftButton);
    WaitFor(dialog, ScannerDialog::Screen::Done);
    EXPECT_EQ(dialog.BuildProgress()->GetPos(), 100);
    const QStringList figures = dialog.ResultFigures();
    EXPECT_EQ(figures.value(0), QStringLiteral("11"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+(\\.[0-9])? (B|KB|MB)$")).match(figures.value(1)).hasMatch())
        << figures.value(1).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+:[0-9][0-9]$")).match(figures.value(2)).hasMatch())
        << figures.value(2).toStdString();
    EXPECT_TRUE(dialog.SaveButton()->isVisibleTo(&dialog));
    QTest::mouseClick(dialog.SaveLaterButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(where, ScannerDialog::Destination::NewDocument);
    const fs::path out = pelcaro_test::NewTempFolder("scan-pdf") / "scan.pdf";
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    ASSERT_TRUE(creator->Attach(delivered.get(), 0));
    ASSERT_EQ(creator->SaveToFile(out.c_str(), nullptr, nullptr), kSaveDone);
    std::string info, images;
    ASSERT_EQ(pelcaro_test::RunCommand("pdfinfo '" + out.string() + "'", &info), 0);
    EXPECT_NE(info.find("Pages:           11"), std::string::npos) << info;
    ASSERT_EQ(pelcaro_test::RunCommand("pdfimages -list '" + out.string() + "'", &images), 0);
    EXPECT_NE(images.find("jpeg"), std::string::npos) << images;
    EXPECT_NE(images.find("ccitt"), std::string::npos) << images;
}

// Colour mode, resolution and source chosen before a scan come back when the dialog opens
// again, and lie in the "Scanner" settings group under their own names.
TEST_P(ScannerDialogTest, ChosenSettingsSurviveReopening) {
    CProfileStore().DeleteProfileSection(QStringLiteral("Scanner"));
    const auto deliverNothing = [](EngineDocumentHandle, ScannerDialog::Destination) {
        return ScannerDialog::Delivery{};
    };
    QString chosenResolution;
    {
        ScannerDialog dialog(false, deliverNothing);
        dialog.show();
        WaitFor(dialog, ScannerDialog::Screen::Settings);
        ASSERT_EQ(dialog.ColorSelector()->GetCurSel(), 0) << "colour first";
        ASSERT_EQ(dialog.SourceSelector()->GetCurSel(), 0) << "flatbed first";
        ASSERT_TRUE(dialog.ResolutionSelector()
                        ->GetItemText(dialog.ResolutionSelector()->GetCurSel())
                        .startsWith(QStringLiteral("300 ")));
        dialog.ColorSelector()->SetCurSel(1);       // grey
        dialog.ResolutionSelector()->SetCurSel(0);  // the lowest offered
        dialog.SourceSelector()->SetCurSel(1);      // the feeder
        dialog.PaperSelector()->SetCurSel(5);       // custom
        dialog.CustomWidthEdit()->setText(QStringLiteral("25"));
        dialog.CustomHeightEdit()->setText(QStringLiteral("5"));  // under 10 mm: the stored height stays
        dialog.QualitySelector()->SetCurSel(0);     // high
        chosenResolution = dialog.ResolutionSelector()->GetItemText(0);
        QTest::mouseClick(dialog.ScanButton(), Qt::LeftButton);
        WaitFor(dialog, ScannerDialog::Screen::Review);
        dialog.reject();
    }
    CProfileStore store;
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Scanner"), QStringLiteral("Color"), -1), ScanSettings::kGrey);
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Scanner"), QStringLiteral("Source"), -1), ScanSettings::kFeeder);
    EXPECT_FALSE(store.GetProfileString(QStringLiteral("Scanner"), QStringLiteral("Device")).isEmpty());
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Scanner"), QStringLiteral("Paper"), -1), ScanSettings::kPaperCustom);
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Scanner"), QStringLiteral("CustomW"), -1), 25);
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Scanner"), QStringLiteral("CustomH"), -1), 297);
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Scanner"), QStringLiteral("Quality"), -1), 90);

    ScannerDialog reopened(false, deliverNothing);
    reopened.show();
    WaitFor(reopened, ScannerDialog::Screen::Settings);
    EXPECT_EQ(reopened.ColorSelector()->GetCurSel(), 1);
    EXPECT_EQ(reopened.ResolutionSelector()->GetItemText(reopened.ResolutionSelector()->GetCurSel()), chosenResolution);
    EXPECT_EQ(reopened.SourceSelector()->GetCurSel(), 1);
    EXPECT_EQ(reopened.PaperSelector()->GetCurSel(), 5);
    EXPECT_TRUE(reopened.CustomWidthEdit()->isVisibleTo(&reopened));
    EXPECT_EQ(reopened.CustomWidthEdit()->text(), QStringLiteral("25"));
    EXPECT_EQ(reopened.QualitySelector()->GetCurSel(), 0);
}

// The test scanner has no duplex feeder: both sides cannot be asked for, from either source.
TEST_P(ScannerDialogTest, DuplexNeedsAFeederThatTurnsTheSheet) {
    CProfileStore().WriteProfileInt(QStringLiteral("Scanner"), QStringLiteral("Duplex"), 1);
    ScannerDialog dialog(false, [](EngineDocumentHandle, ScannerDialog::Destination) {
        return ScannerDialog::Delivery{};
    });
    dialog.show();
    WaitFor(dialog, ScannerDialog::Screen::Settings);
    for (int source : {0, 1}) {
        dialog.SourceSelector()->SetCurSel(source);
        EXPECT_FALSE(dialog.DuplexCheck()->isEnabled()) << source;
        EXPECT_FALSE(dialog.ChosenSettings().duplex) << source;
    }
    EXPECT_FALSE(dialog.CustomWidthEdit()->isVisibleTo(&dialog)) << "A4 until custom is chosen";
}

// Stopping the feeder between sheets keeps what it read, with the earlier batch; stopping
// before any page is refused, and the scan goes on.
TEST_P(ScannerDialogTest, CancellingAFeederRunKeepsItsPages) {
    UseSlowFeeder();
    EngineDocumentHandle delivered;
    ScannerDialog::Destination where = ScannerDialog::Destination::AppendToCurrent;
    ScannerDialog dialog(false, Keep(delivered, where));
    dialog.show();
    WaitFor(dialog, ScannerDialog::Screen::Settings);
    dialog.ResolutionSelector()->SetCurSel(0);
    dialog.SourceSelector()->SetCurSel(1);
    QTest::mouseClick(dialog.ScanButton(), Qt::LeftButton);
    ASSERT_EQ(dialog.CurrentScreen(), ScannerDialog::Screen::Scanning);
    QTest::mouseClick(dialog.CancelScanButton(), Qt::LeftButton);
    ASSERT_NE(dialog.Toast(), nullptr);
    EXPECT_EQ(dialog.Toast()->Text(), QStringLiteral("No pages were scanned."));
    EXPECT_EQ(dialog.CurrentScreen(), ScannerDialog::Screen::Scanning);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.Pages().size() >= 2, 60000);
    dialog.reject();  // Esc while scanning stops the scan, as Cancel scan does
    WaitFor(dialog, ScannerDialog::Screen::Review);
    const size_t firstBatch = dialog.Pages().size();
    EXPECT_GE(firstBatch, 2u);
    EXPECT_LT(firstBatch, 10u) << "the feeder was stopped before it ran empty";
    EXPECT_TRUE(dialog.isVisible());

    QTest::mouseClick(dialog.ScanMoreButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.ScanButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.Pages().size() >= firstBatch + 1, 60000);
    QTest::mouseClick(dialog.CancelScanButton(), Qt::LeftButton);
    WaitFor(dialog, ScannerDialog::Screen::Review);
    const size_t both = dialog.Pages().size();
    EXPECT_GT(both, firstBatch) << "the earlier batch stays with the new pages";
    for (size_t i = 0; i < both; ++i)
        EXPECT_TRUE(dialog.Pages()[i].path.endsWith(QString::asprintf("page-%04d.jpg", int(i + 1)))) << i;

    QTest::mouseClick(dialog.NewDocumentButton(), Qt::LeftButton);
    WaitFor(dialog, ScannerDialog::Screen::Done);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->GetPageCount(), int(both));
}

// Cancel while the document is built goes back to the pages; a save the user cancels leaves
// the done screen open, one that saves closes the dialog.
TEST_P(ScannerDialogTest, TheBuildCanBeCancelledAndTheResultSaved) {
    EngineDocumentHandle delivered;
    ScannerDialog::Destination where = ScannerDialog::Destination::AppendToCurrent;
    int saves = 0;
    ScannerDialog dialog(false, Keep(delivered, where, [&saves] { return ++saves > 1; }));
    dialog.show();
    WaitFor(dialog, ScannerDialog::Screen::Settings);
    QTest::mouseClick(dialog.ScanButton(), Qt::LeftButton);
    WaitFor(dialog, ScannerDialog::Screen::Review);

    QTest::mouseClick(dialog.NewDocumentButton(), Qt::LeftButton);
    ASSERT_EQ(dialog.CurrentScreen(), ScannerDialog::Screen::Creating);
    dialog.reject();  // before the worker's first step is handled
    EXPECT_FALSE(dialog.CancelBuildButton()->isEnabled());
    WaitFor(dialog, ScannerDialog::Screen::Review);
    EXPECT_FALSE(delivered) << "a cancelled build hands nothing over";
    ASSERT_EQ(dialog.Pages().size(), 1u);

    QTest::mouseClick(dialog.NewDocumentButton(), Qt::LeftButton);
    WaitFor(dialog, ScannerDialog::Screen::Done);
    ASSERT_TRUE(delivered);
    QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.CurrentScreen(), ScannerDialog::Screen::Done);
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScannerDialogTest, ::testing::Values(false, true), ModeName);

}  // namespace
