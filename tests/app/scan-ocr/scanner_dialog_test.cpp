// The scanner dialog over SANE's test backend: scan, scan more, and the built document.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "../dialogs/dialog_fixture.h"
#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "base/settings/CProfileStore.h"
#include "sane_test_scanner.h"
#include "scan-ocr/ScannerDialog.h"
#include "support/test_env.h"
#include "ui/kit/CVktEdt_ComboBox.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

namespace fs = std::filesystem;

class ScannerDialogTest : public ThemedDialogTest {
protected:
    void SetUp() override {
        ThemedDialogTest::SetUp();
        pelcaro_test::UseSaneTestScanner(config_, "number_of_devices 1\ngeometry_max 300.0\nbr_x 30.0\nbr_y 40.0\n"
                                                  "test-picture \"Color pattern\"\n");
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
    ScannerDialog dialog(false,
                         [&](EngineDocumentHandle document, ScannerDialog::Destination destination) {
                             delivered = std::move(document);
                             where = destination;
                             return true;
                         });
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
    const auto deliverNothing = [](EngineDocumentHandle, ScannerDialog::Destination) { return false; };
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
        chosenResolution = dialog.ResolutionSelector()->GetItemText(0);
        QTest::mouseClick(dialog.ScanButton(), Qt::LeftButton);
        WaitFor(dialog, ScannerDialog::Screen::Review);
        dialog.reject();
    }
    CProfileStore store;
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Scanner"), QStringLiteral("Color"), -1), ScanSettings::kGrey);
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Scanner"), QStringLiteral("Source"), -1), ScanSettings::kFeeder);
    EXPECT_FALSE(store.GetProfileString(QStringLiteral("Scanner"), QStringLiteral("Device")).isEmpty());

    ScannerDialog reopened(false, deliverNothing);
    reopened.show();
    WaitFor(reopened, ScannerDialog::Screen::Settings);
    EXPECT_EQ(reopened.ColorSelector()->GetCurSel(), 1);
    EXPECT_EQ(reopened.ResolutionSelector()->GetItemText(reopened.ResolutionSelector()->GetCurSel()), chosenResolution);
    EXPECT_EQ(reopened.SourceSelector()->GetCurSel(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScannerDialogTest, ::testing::Values(false, true), ModeName);

}  // namespace
