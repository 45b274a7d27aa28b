// The painted scanner dialog over SANE's test backend, driven by mouse clicks on its painted
// areas: choices from its dropdown lists, duplex from a feeder that turns the sheet, paper sizes
// against the glass, feeder batches with and without the settings kept, a feeder run stopped in
// the middle, a scanner that stalls while it is probed, the document built with its progress
// and cancel, the done screen, the keyboard, and a theme switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <filesystem>

#include "../dialogs/dialog_fixture.h"
#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "base/settings/ProfileStore.h"
#include "sane_test_scanner.h"
#include "scan-ocr/ScannerDialog.h"
#include "scan-ocr/ScannerDrawing.h"
#include "scan-ocr/ScannerDropdowns.h"
#include "scan-ocr/ScannerLayout.h"
#include "scan-ocr/ScannerScreens.h"
#include "scan-ocr/ScannerStyle.h"
#include "scan-ocr/ScannerTexts.h"
#include "support/image_contrast.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGenerousMs = 60000;

// The tests' sheet-fed scanner stalls, as a device that does not answer, at a point ("devices":
// its device list; "options": the first read of its options after each opening) until released,
// at the latest when this goes.
class StalledScanner {
public:
    explicit StalledScanner(const char* at) {
        setenv("DUPLEXFEED_STALL_DIR", folder_.c_str(), 1);
        setenv("DUPLEXFEED_STALL_AT", at, 1);
    }
    ~StalledScanner() {
        Release();
        unsetenv("DUPLEXFEED_STALL_DIR");
        unsetenv("DUPLEXFEED_STALL_AT");
    }
    StalledScanner(const StalledScanner&) = delete;
    StalledScanner& operator=(const StalledScanner&) = delete;
    void Release() { pelcaro_test::WriteFile(folder_ / "go", ""); }

private:
    const fs::path folder_ = pelcaro_test::NewTempFolder("sane-stall");
};

class ScannerDialogTest : public ThemedDialogTest {
protected:
    void SetUp() override {
        ThemedDialogTest::SetUp();
        // Each test starts from the default choices.
        ProfileStore().DeleteProfileSection(QStringLiteral("Scanner"));
        pelcaro_test::UseSaneTestScanner(
            "number_of_devices 1\ngeometry_max 300.0\nbr_x 30.0\nbr_y 40.0\n"
            "test-picture \"Color pattern\"\n");
    }

    // The tests' sheet-fed scanner, chosen, with a dozen sheets read slowly enough that a test
    // can stop it between them. It stops without a reader thread to cancel (SANE's test
    // backend cancels its reader, which can leave the sanitizer's allocator locked).
    void UseSlowFeeder() {
        pelcaro_test::AddDuplexFeederScanner();
        setenv("DUPLEXFEED_SHEETS", "12", 1);
        setenv("DUPLEXFEED_READ_DELAY_MS", "60", 1);
        ProfileStore().WriteProfileString(QStringLiteral("Scanner"), QStringLiteral("Device"),
                                          QString::fromLatin1(pelcaro_test::kDuplexFeederName));
    }
    void TearDown() override {
        unsetenv("DUPLEXFEED_SHEETS");
        unsetenv("DUPLEXFEED_READ_DELAY_MS");
        ThemedDialogTest::TearDown();
    }

    static ScannerDialog::Deliver Keep(EngineDocumentHandle& delivered, ScanOutput& where,
                                       std::function<bool()> save = {}) {
        return [&delivered, &where, save](EngineDocumentHandle document, ScanOutput output) {
            delivered = std::move(document);
            where = output;
            return ScannerDialog::Delivery{true, save};
        };
    }
    static ScannerDialog::Deliver DeliverNothing() {
        return [](EngineDocumentHandle, ScanOutput) { return ScannerDialog::Delivery{}; };
    }

    // Waits are gtest's own: a QTRY macro that times out outside a QTest run only returns.
    static void WaitFor(const ScannerDialog& dialog, ScanScreen screen) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.CurrentScreen() == screen; }, kGenerousMs))
            << "still on screen " << int(dialog.CurrentScreen()) << ", not " << int(screen);
    }
    static void WaitForScanner(ScannerDialog& dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.State().probeRunning; }, kGenerousMs))
            << "the probe has not answered";
        ASSERT_TRUE(dialog.State().ScannerListed()) << dialog.State().deviceInfo.errorText.toStdString();
    }

    // Paints the dialog, so that its clickable areas are those of what it shows now.
    static QRect Area(ScannerDialog& dialog, ScanHit kind, int data = -1) {
        dialog.repaint();
        return dialog.HitRect(kind, data);
    }
    static void Click(ScannerDialog& dialog, ScanHit kind, int data = -1) {
        const QRect area = Area(dialog, kind, data);
        ASSERT_FALSE(area.isEmpty()) << "nothing to click of kind " << int(kind);
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, area.center());
    }
    // Turns the mouse wheel over the dialog by notches (negative: towards the end).
    static void Wheel(ScannerDialog& dialog, int notches) {
        const QPointF at(dialog.width() / 2.0, dialog.height() / 2.0);
        QWheelEvent wheel(at, dialog.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&dialog, &wheel);
    }
    // Opens the field's painted list and clicks the row that reads text.
    static void Choose(ScannerDialog& dialog, ScanDropdown field, const QString& text) {
        Click(dialog, ScanHit::DropdownField, int(field));
        const int row = int(dialog.State().dropdown.texts.indexOf(text));
        ASSERT_GE(row, 0) << text.toStdString() << " is not in the list";
        Click(dialog, ScanHit::DropdownItem, row);
        EXPECT_EQ(dialog.State().dropdown.id, 0) << "the list closes with a choice";
    }
};

std::string SaveAndInspect(IPDF_Document* document, std::vector<std::string> tool) {
    const fs::path out = pelcaro_test::NewTempFolder("scan-pdf") / "scan.pdf";
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    EXPECT_TRUE(creator->Attach(document, 0));
    EXPECT_EQ(creator->SaveToFile(out.c_str(), nullptr, nullptr), kSaveDone);
    tool.push_back(out.string());
    std::string report;
    EXPECT_EQ(pelcaro_test::RunTool(tool, &report), 0);
    return report;
}

// Black and white from the feeder, then a second feeder batch with the settings put back to
// their defaults (colour): one document of every page, CCITT Group 4 for the black-and-white
// pages and JPEG for the colour ones.
TEST_P(ScannerDialogTest, FeederBatchesBecomeOneDocument) {
    EngineDocumentHandle delivered;
    ScanOutput where = ScanOutput::AppendToCurrent;
    ScannerDialog dialog({}, Keep(delivered, where));
    dialog.show();
    WaitForScanner(dialog);
    Wheel(dialog, -20);  // to the Output card at the end of the settings
    EXPECT_FALSE(Area(dialog, ScanHit::NewDocumentCard).isEmpty());
    EXPECT_TRUE(Area(dialog, ScanHit::AppendCard).isEmpty()) << "no document to add the pages to";
    Wheel(dialog, 20);
    Choose(dialog, ScanDropdown::Source, QStringLiteral("Feeder (ADF)"));
    Choose(dialog, ScanDropdown::Color, QStringLiteral("Black & White"));
    ASSERT_EQ(dialog.State().settings.source, ScanSettings::kFeeder);
    ASSERT_EQ(dialog.State().settings.color, ScanSettings::kBlackWhite);
    Click(dialog, ScanHit::Scan);
    WaitFor(dialog, ScanScreen::ScanMore);
    ASSERT_EQ(dialog.Pages().size(), 10u) << "the test feeder holds ten sheets";
    EXPECT_TRUE(dialog.Pages().back().isBilevelBmp);

    // Without the settings kept, Scan more shows them back at their defaults to be changed;
    // leaving them goes back to the pages, and Scan adds to them.
    ASSERT_TRUE(dialog.State().keepSettings);
    Click(dialog, ScanHit::KeepSettings);
    EXPECT_FALSE(dialog.State().keepSettings);
    Click(dialog, ScanHit::ScanMore);
    EXPECT_EQ(dialog.CurrentScreen(), ScanScreen::Settings) << "the settings are shown, not scanned with";
    EXPECT_FALSE(dialog.State().scanRunning);
    EXPECT_EQ(dialog.State().settings.color, ScanSettings::kColour) << "the defaults for the next batch";
    EXPECT_EQ(dialog.State().settings.source, ScanSettings::kFeeder) << "the source is kept";
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.CurrentScreen(), ScanScreen::ScanMore);
    EXPECT_EQ(dialog.Pages().size(), 10u);
    Click(dialog, ScanHit::ScanMore);
    ASSERT_EQ(dialog.CurrentScreen(), ScanScreen::Settings);
    Choose(dialog, ScanDropdown::Color, QStringLiteral("Grayscale"));
    Click(dialog, ScanHit::Scan);
    WaitFor(dialog, ScanScreen::ScanMore);
    ASSERT_EQ(dialog.Pages().size(), 20u);
    EXPECT_EQ(dialog.Pages().back().colorKind, ScannedPage::kGrey) << "the settings chosen between the batches";
    EXPECT_FALSE(dialog.Pages().back().isBilevelBmp);

    Click(dialog, ScanHit::FinishAndCreate);
    WaitFor(dialog, ScanScreen::Done);
    EXPECT_EQ(dialog.State().buildPercent, 100);
    EXPECT_EQ(dialog.State().resultPageCount, 20);
    EXPECT_EQ(dialog.State().resultBytes, dialog.State().PagesBytes());
    EXPECT_FALSE(Area(dialog, ScanHit::Save).isEmpty());
    Click(dialog, ScanHit::DoneOrSaveLater);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(where, ScanOutput::NewDocument);
    EXPECT_NE(SaveAndInspect(delivered.get(), {"pdfinfo"}).find("Pages:           20"), std::string::npos);
    const std::string images = SaveAndInspect(delivered.get(), {"pdfimages", "-list"});
    EXPECT_NE(images.find("jpeg"), std::string::npos) << images;
    EXPECT_NE(images.find("ccitt"), std::string::npos) << images;
}

// Choices made in the painted lists and typed into the custom size come back when the dialog
// opens again, and lie in the "Scanner" settings group under their own names.
TEST_P(ScannerDialogTest, ChosenSettingsSurviveReopening) {
    QString lowest;
    {
        ScannerDialog dialog({}, DeliverNothing());
        dialog.show();
        WaitForScanner(dialog);
        EXPECT_EQ(dialog.State().settings.dpi, 300);
        EXPECT_FALSE(dialog.CustomWidthEdit()->isVisible()) << "A4 until custom is chosen";
        Choose(dialog, ScanDropdown::Color, QStringLiteral("Grayscale"));
        Click(dialog, ScanHit::DropdownField, int(ScanDropdown::Resolution));
        lowest = dialog.State().dropdown.texts.value(0);
        Click(dialog, ScanHit::DropdownItem, 0);
        Choose(dialog, ScanDropdown::Source, QStringLiteral("Feeder (ADF)"));
        Choose(dialog, ScanDropdown::Paper, QStringLiteral("Custom…"));
        Choose(dialog, ScanDropdown::Quality, QStringLiteral("High (JPEG 90)"));
        ASSERT_TRUE(dialog.CustomWidthEdit()->isVisible());
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::mouseClick(dialog.CustomWidthEdit(), Qt::LeftButton);
        dialog.CustomWidthEdit()->selectAll();
        QTest::keyClicks(dialog.CustomWidthEdit(), QStringLiteral("25"));
        QTest::keyClick(dialog.CustomWidthEdit(), Qt::Key_Tab);
        ASSERT_TRUE(dialog.CustomHeightEdit()->hasFocus()) << "Tab goes from the width to the height";
        dialog.CustomHeightEdit()->selectAll();
        QTest::keyClicks(dialog.CustomHeightEdit(), QStringLiteral("5"));  // under 10 mm: the height stays
        Click(dialog, ScanHit::Scan);
        WaitFor(dialog, ScanScreen::ScanMore);
    }
    ProfileStore store;
    const QString group = QStringLiteral("Scanner");
    EXPECT_EQ(store.GetProfileInt(group, QStringLiteral("Color"), -1), ScanSettings::kGrey);
    EXPECT_EQ(store.GetProfileInt(group, QStringLiteral("Source"), -1), ScanSettings::kFeeder);
    EXPECT_FALSE(store.GetProfileString(group, QStringLiteral("Device")).isEmpty());
    EXPECT_EQ(store.GetProfileInt(group, QStringLiteral("Paper"), -1), ScanSettings::kPaperCustom);
    EXPECT_EQ(store.GetProfileInt(group, QStringLiteral("CustomW"), -1), 25);
    EXPECT_EQ(store.GetProfileInt(group, QStringLiteral("CustomH"), -1), 297);
    EXPECT_EQ(store.GetProfileInt(group, QStringLiteral("Quality"), -1), 90);

    ScannerDialog reopened({}, DeliverNothing());
    reopened.show();
    WaitForScanner(reopened);
    EXPECT_EQ(reopened.State().settings.color, ScanSettings::kGrey);
    EXPECT_EQ(reopened.State().settings.source, ScanSettings::kFeeder);
    EXPECT_EQ(reopened.State().settings.quality, 90);
    Click(reopened, ScanHit::DropdownField, int(ScanDropdown::Resolution));
    const ScanDropdownList list = reopened.State().dropdown;
    EXPECT_EQ(list.texts.value(list.selected), lowest) << "the list marks the stored resolution";
    EXPECT_FALSE(reopened.CustomWidthEdit()->isVisible()) << "the painted list is not covered by the edits";
    Click(reopened, ScanHit::DropdownCatcher);
    EXPECT_EQ(reopened.State().dropdown.id, 0) << "a click beside the list closes it";
    EXPECT_TRUE(reopened.CustomWidthEdit()->isVisible());
    EXPECT_EQ(reopened.CustomWidthEdit()->text(), QStringLiteral("25"));
    EXPECT_EQ(reopened.CustomHeightEdit()->text(), QStringLiteral("297"));
}

// The test backend's feeder reads one side: both sides cannot be asked for. A scanner whose
// feeder turns the sheet, chosen from the device list, can: with duplex every sheet gives two
// pages. Without asking after each batch, the document is built at once.
TEST_P(ScannerDialogTest, DuplexReachesAFeederThatTurnsTheSheet) {
    pelcaro_test::AddDuplexFeederScanner();
    ProfileStore().WriteProfileString(QStringLiteral("Scanner"), QStringLiteral("Device"), QStringLiteral("test:0"));
    EngineDocumentHandle delivered;
    ScanOutput where = ScanOutput::AppendToCurrent;
    ScannerDialog dialog({}, Keep(delivered, where));
    dialog.show();
    WaitForScanner(dialog);
    ASSERT_EQ(dialog.State().deviceInfo.sourceNames.size(), 2)
        << dialog.State().deviceInfo.sourceNames.join(u',').toStdString();
    ASSERT_EQ(dialog.State().settings.device, QStringLiteral("test:0"));
    Choose(dialog, ScanDropdown::Source, QStringLiteral("Feeder (ADF)"));
    EXPECT_TRUE(Area(dialog, ScanHit::Duplex).isEmpty()) << "a feeder that reads one side";
    EXPECT_EQ(DuplexNoteText(dialog.State()), scanner_texts::kNoDuplexOnScanner) << "the scanner has none";

    Choose(dialog, ScanDropdown::Device, QString::fromLatin1(pelcaro_test::kDuplexFeederName));
    WaitForScanner(dialog);
    ASSERT_TRUE(dialog.State().deviceInfo.hasDuplex);
    Choose(dialog, ScanDropdown::Source, QStringLiteral("Flatbed"));
    EXPECT_TRUE(Area(dialog, ScanHit::Duplex).isEmpty()) << "the glass has one side";
    EXPECT_EQ(DuplexNoteText(dialog.State()), scanner_texts::kFeederOnly);
    Choose(dialog, ScanDropdown::Source, QStringLiteral("Feeder (ADF)"));
    Click(dialog, ScanHit::Duplex);
    EXPECT_TRUE(dialog.State().settings.duplex);
    ASSERT_TRUE(dialog.State().settings.promptMore);
    Click(dialog, ScanHit::AskAfterBatch);
    EXPECT_FALSE(dialog.State().settings.promptMore);
    Click(dialog, ScanHit::Scan);
    WaitFor(dialog, ScanScreen::Done);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->GetPageCount(), 6) << "three sheets, both sides";
    EXPECT_EQ(ProfileStore().GetProfileInt(QStringLiteral("Scanner"), QStringLiteral("Duplex"), -1), 1);
}

// The paper sizes offered are those the glass holds, all of them while it is not known.
TEST(ScannerPaperSizes, TheOfferedSizesAreThoseTheGlassHolds) {
    using P = ScanSettings;
    struct Case {
        PaperSizeMm glass;
        QList<int> offered;
    };
    const Case cases[] = {
        {{0, 0}, {P::kPaperA4, P::kPaperLetter, P::kPaperLegal, P::kPaperA5}},
        {{200, 200}, {}},
        {{215.9, 296.9}, {P::kPaperA4, P::kPaperLetter, P::kPaperA5}},
        {{300, 300}, {P::kPaperA4, P::kPaperLetter, P::kPaperA5}},
        {{216, 356}, {P::kPaperA4, P::kPaperLetter, P::kPaperLegal, P::kPaperA5}},
    };
    for (const Case& c : cases) {
        ScannerDeviceInfo info;
        info.scanArea = c.glass;
        EXPECT_EQ(OfferedPapers(info), c.offered) << c.glass.width << " x " << c.glass.height;
    }
}

// The settings window keeps to the height the desktop leaves it, however small (the program
// at twice its scale on a 1000 pixel high screen leaves 500): its header and footer, with the
// Scan button, stay on the screen and the part between them scrolls.
TEST(ScannerWindow, TheSettingsFitTheWorkArea) {
    constexpr int kHeaderAndFooter = 52 + 58;
    ScannerState state;
    state.screen = ScanScreen::Settings;
    for (const int workArea : {500, 700, 1000}) {
        const QSize size = ScannerWindowSize(state, ScanScale(), workArea);
        EXPECT_LE(size.height(), workArea) << "a work area " << workArea << " high";
        EXPECT_GT(size.height(), kHeaderAndFooter) << "a work area " << workArea << " high";
    }
}

// SANE's test backend has a glass of 200 by 200 mm: A4, asked for, becomes the whole glass,
// which is all the paper list offers besides a custom size; a custom size larger than the glass
// says that it is cut to it.
TEST_P(ScannerDialogTest, PaperLargerThanTheGlassIsNotAskedOfIt) {
    pelcaro_test::UseSaneTestScanner("number_of_devices 1\ngeometry_max 200.0\n");
    ProfileStore().WriteProfileInt(QStringLiteral("Scanner"), QStringLiteral("Paper"), ScanSettings::kPaperA4);
    ScannerDialog dialog({}, DeliverNothing());
    dialog.show();
    WaitForScanner(dialog);
    EXPECT_EQ(dialog.State().deviceInfo.scanArea.width, 200.0);
    EXPECT_EQ(dialog.State().deviceInfo.scanArea.height, 200.0);
    EXPECT_EQ(dialog.State().settings.paper, ScanSettings::kPaperWholeArea);
    Click(dialog, ScanHit::DropdownField, int(ScanDropdown::Paper));
    EXPECT_EQ(dialog.State().dropdown.texts,
              (QStringList{QStringLiteral("Auto (full page)"), QStringLiteral("Custom…")}));
    Click(dialog, ScanHit::DropdownCatcher);
    Choose(dialog, ScanDropdown::Paper, QStringLiteral("Custom…"));
    EXPECT_TRUE(dialog.State().CustomSizeCut()) << "210 x 297 mm on a glass of 200 x 200";
    dialog.CustomHeightEdit()->setText(QStringLiteral("150"));
    EXPECT_TRUE(dialog.State().CustomSizeCut());
    dialog.CustomWidthEdit()->setText(QStringLiteral("180"));
    EXPECT_FALSE(dialog.State().CustomSizeCut());
}

// A scanner list that does not come shows the slow-probe hint once its time is up; when it
// comes, the scanner's settings are read and the dialog is ready.
TEST_P(ScannerDialogTest, AScannerListThatStallsShowsTheSlowProbeHint) {
    pelcaro_test::AddDuplexFeederScanner();
    StalledScanner stalled("devices");
    ScannerDialog dialog({}, DeliverNothing(), nullptr, {1, kGenerousMs});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.State().slowProbe; }, kGenerousMs));
    const ScannerState& state = dialog.State();
    EXPECT_TRUE(state.probing);
    EXPECT_EQ(ScannerStatusLine(state), QStringLiteral("Looking for available scanners…"));
    EXPECT_EQ(ProbeNoticeText(state), scanner_texts::kSlowProbeNotice);
    EXPECT_EQ(ScannerStateTag(state), scanner_texts::kStateDetecting);
    EXPECT_TRUE(Area(dialog, ScanHit::Scan).isEmpty());
    EXPECT_TRUE(Area(dialog, ScanHit::DetectAgain).isEmpty());

    stalled.Release();
    WaitForScanner(dialog);
    EXPECT_FALSE(state.slowProbe);
    EXPECT_EQ(ScannerStateTag(state), scanner_texts::kStateReady);
    EXPECT_FALSE(Area(dialog, ScanHit::Scan).isEmpty());
}

// Once the scanners are listed the chosen one's settings are read. A scanner that stalls there
// shows it is read, and after the time given its settings turn into the defaults, editable, with
// the device said not to respond; Scan still scans, and the settings that come late are taken.
TEST_P(ScannerDialogTest, SettingsThatDoNotComeInTimeLeaveTheDefaultsAndScanning) {
    pelcaro_test::AddDuplexFeederScanner();
    ProfileStore().WriteProfileString(QStringLiteral("Scanner"), QStringLiteral("Device"),
                                      QString::fromLatin1(pelcaro_test::kDuplexFeederName));
    StalledScanner stalled("options");
    {
        ScannerDialog reading({}, DeliverNothing(), nullptr, {kGenerousMs, kGenerousMs});
        reading.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return reading.State().readingSettings; }, kGenerousMs));
        const ScannerState& state = reading.State();
        EXPECT_FALSE(state.probing);
        EXPECT_EQ(state.deviceInfo.sourceNames.size(), 2) << "the scanners are listed";
        EXPECT_EQ(state.settings.device, QString::fromLatin1(pelcaro_test::kDuplexFeederName));
        EXPECT_EQ(ScannerStatusLine(state), QStringLiteral("Reading scanner settings…"));
        EXPECT_EQ(ScannerStateTag(state), scanner_texts::kStateDetecting);
        EXPECT_TRUE(Area(reading, ScanHit::Scan).isEmpty());
        EXPECT_TRUE(Area(reading, ScanHit::DropdownField, int(ScanDropdown::Color)).isEmpty());
        reading.reject();
        EXPECT_FALSE(reading.isVisible()) << "closing does not wait for the scanner";
    }

    EngineDocumentHandle delivered;
    ScanOutput where = ScanOutput::AppendToCurrent;
    ScannerDialog dialog({}, Keep(delivered, where), nullptr, {kGenerousMs, 1});
    // Released before the dialog goes, which waits for its scan.
    const auto release = qScopeGuard([&stalled] { stalled.Release(); });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.State().notResponding; }, kGenerousMs));
    const ScannerState& state = dialog.State();
    EXPECT_FALSE(state.readingSettings);
    EXPECT_EQ(ScannerStatusLine(state), QStringLiteral("Scanner settings were not available. Defaults will be used."));
    EXPECT_EQ(ScannerStateTag(state), scanner_texts::kStateNotResponding);
    EXPECT_EQ(ProbeNoticeText(state), scanner_texts::kNotRespondingNotice);
    Choose(dialog, ScanDropdown::Color, QStringLiteral("Grayscale"));
    Click(dialog, ScanHit::Scan);
    ASSERT_EQ(dialog.CurrentScreen(), ScanScreen::Scanning);

    stalled.Release();
    WaitFor(dialog, ScanScreen::ScanMore);
    ASSERT_EQ(dialog.Pages().size(), 1u);
    EXPECT_EQ(dialog.Pages().front().colorKind, ScannedPage::kGrey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.probeRunning; }, kGenerousMs));
    EXPECT_FALSE(state.notResponding);
    EXPECT_TRUE(state.deviceInfo.hasDuplex) << "the scanner's own settings, come late";
}

// A feeder that jams ends the scan on the error screen with the pages it read; Retry goes on
// scanning and numbers the new pages after them; Close leaves.
TEST_P(ScannerDialogTest, AJammedFeederKeepsItsPagesForRetry) {
    pelcaro_test::AddDuplexFeederScanner();
    setenv("DUPLEXFEED_JAM_AFTER", "2", 1);
    ProfileStore().WriteProfileString(QStringLiteral("Scanner"), QStringLiteral("Device"),
                                      QString::fromLatin1(pelcaro_test::kDuplexFeederName));
    ScannerDialog dialog({}, DeliverNothing());
    dialog.show();
    WaitForScanner(dialog);
    Choose(dialog, ScanDropdown::Source, QStringLiteral("Feeder (ADF)"));
    Click(dialog, ScanHit::Scan);
    WaitFor(dialog, ScanScreen::Error);
    EXPECT_EQ(dialog.State().errorCode, kScanJammed);
    EXPECT_FALSE(dialog.State().buildFailed);
    ASSERT_EQ(dialog.Pages().size(), 2u);

    Click(dialog, ScanHit::Retry);
    EXPECT_EQ(dialog.CurrentScreen(), ScanScreen::Scanning);
    WaitFor(dialog, ScanScreen::Error);
    ASSERT_EQ(dialog.Pages().size(), 4u) << "two more before the next jam";
    EXPECT_TRUE(dialog.Pages()[2].path.endsWith(QStringLiteral("page-0003.jpg")))
        << dialog.Pages()[2].path.toStdString();
    Click(dialog, ScanHit::CloseAfterError);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    unsetenv("DUPLEXFEED_JAM_AFTER");
}

// Stopping the feeder between sheets keeps what it read, with the earlier batch; stopping
// before any page is refused, and the scan goes on.
TEST_P(ScannerDialogTest, CancellingAFeederRunKeepsItsPages) {
    UseSlowFeeder();
    EngineDocumentHandle delivered;
    ScanOutput where = ScanOutput::AppendToCurrent;
    ScannerDialog dialog({}, Keep(delivered, where));
    dialog.show();
    WaitForScanner(dialog);
    Click(dialog, ScanHit::DropdownField, int(ScanDropdown::Resolution));
    Click(dialog, ScanHit::DropdownItem, 0);
    Choose(dialog, ScanDropdown::Source, QStringLiteral("Feeder (ADF)"));
    Click(dialog, ScanHit::Scan);
    ASSERT_EQ(dialog.CurrentScreen(), ScanScreen::Scanning);
    Click(dialog, ScanHit::CancelScan);
    EXPECT_EQ(dialog.State().toast, QStringLiteral("No pages were scanned."));
    EXPECT_EQ(dialog.CurrentScreen(), ScanScreen::Scanning);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Pages().size() >= 2; }, kGenerousMs));
    QTest::keyClick(&dialog, Qt::Key_Escape);  // Esc while scanning stops the scan, as Cancel scan does
    WaitFor(dialog, ScanScreen::ScanMore);
    const size_t firstBatch = dialog.Pages().size();
    EXPECT_GE(firstBatch, 2u);
    EXPECT_LT(firstBatch, 10u) << "the feeder was stopped before it ran empty";
    EXPECT_TRUE(dialog.isVisible());

    Click(dialog, ScanHit::ScanMore);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Pages().size() >= firstBatch + 1; }, kGenerousMs));
    Click(dialog, ScanHit::CancelScan);
    WaitFor(dialog, ScanScreen::ScanMore);
    const size_t both = dialog.Pages().size();
    EXPECT_GT(both, firstBatch) << "the earlier batch stays with the new pages";
    for (size_t i = 0; i < both; ++i)
        EXPECT_TRUE(dialog.Pages()[i].path.endsWith(QString::asprintf("page-%04d.jpg", int(i + 1)))) << i;

    Click(dialog, ScanHit::FinishAndCreate);
    WaitFor(dialog, ScanScreen::Done);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->GetPageCount(), int(both));
}

// Cancel while the document is built goes back to the pages; a save the user cancels leaves
// the done screen open; Enter runs the primary button, here Save, which closes the dialog.
TEST_P(ScannerDialogTest, TheBuildCanBeCancelledAndTheResultSaved) {
    EngineDocumentHandle delivered;
    ScanOutput where = ScanOutput::AppendToCurrent;
    int saves = 0;
    ScannerDialog dialog({}, Keep(delivered, where, [&saves] { return ++saves > 1; }));
    dialog.show();
    WaitForScanner(dialog);
    Click(dialog, ScanHit::Scan);
    WaitFor(dialog, ScanScreen::ScanMore);

    Click(dialog, ScanHit::FinishAndCreate);
    ASSERT_EQ(dialog.CurrentScreen(), ScanScreen::Creating);
    Click(dialog, ScanHit::CancelBuild);  // before the worker's first step is handled
    EXPECT_TRUE(Area(dialog, ScanHit::CancelBuild).isEmpty()) << "Cancel is spent";
    WaitFor(dialog, ScanScreen::ScanMore);
    EXPECT_FALSE(delivered) << "a cancelled build hands nothing over";
    ASSERT_EQ(dialog.Pages().size(), 1u);

    Click(dialog, ScanHit::FinishAndCreate);
    WaitFor(dialog, ScanScreen::Done);
    ASSERT_TRUE(delivered);
    Click(dialog, ScanHit::Save);
    EXPECT_EQ(dialog.CurrentScreen(), ScanScreen::Done);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The scanned pages go to the end of the open document when the user picks that output; the
// done screen then offers only Done.
TEST_P(ScannerDialogTest, PagesCanGoToTheOpenDocument) {
    EngineDocumentHandle delivered;
    ScanOutput where = ScanOutput::NewDocument;
    ScannerDialog dialog({true, QStringLiteral("report.pdf"), 4}, Keep(delivered, where));
    dialog.show();
    WaitForScanner(dialog);
    const int scrolledBefore = dialog.State().scrollOffset;
    Wheel(dialog, -20);
    EXPECT_GE(dialog.State().scrollOffset, scrolledBefore);
    Click(dialog, ScanHit::AppendCard);
    EXPECT_EQ(dialog.State().output, ScanOutput::AppendToCurrent);
    Click(dialog, ScanHit::Scan);
    WaitFor(dialog, ScanScreen::ScanMore);
    Click(dialog, ScanHit::FinishAndCreate);
    WaitFor(dialog, ScanScreen::Done);
    EXPECT_EQ(where, ScanOutput::AppendToCurrent);
    EXPECT_TRUE(Area(dialog, ScanHit::Save).isEmpty());
    Click(dialog, ScanHit::DoneOrSaveLater);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A theme switch while the dialog shows repaints it in the new colours at once.
TEST_P(ScannerDialogTest, ThemeSwitchRepaintsInTheNewColours) {
    ScannerDialog dialog({}, DeliverNothing());
    dialog.show();
    WaitForScanner(dialog);
    // A point of the window's background, beside the cards.
    const QPoint background(4, 120);
    const QRgb before = dialog.grab().toImage().pixel(background);
    EXPECT_EQ(before, QColor::fromRgba(ScannerStyle::Current().windowBackground).rgb());
    ThemeManager::GetInstance()->ApplyTheme(0, GetParam() ? ThemeManager::kLightMode : ThemeManager::kDarkMode, false,
                                            true);
    QApplication::processEvents();
    const QRgb after = dialog.grab().toImage().pixel(background);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, QColor::fromRgba(ScannerStyle::Current().windowBackground).rgb());
}

// A Scan button that cannot scan looks it: its fill keeps little of the accent's colour and
// its label stands out less than an enabled one's.
TEST_P(ScannerDialogTest, ADisabledScanButtonLooksDisabled) {
    const ScannerStyle style = ScannerStyle::Current();
    const QRect button(0, 0, 96, 32);
    const auto paint = [&](bool enabled) {
        QImage image(button.size(), QImage::Format_RGB32);
        image.fill(QColor::fromRgba(style.windowBackground));
        QPainter painter(&image);
        DrawScanButton({painter, style, ScanScale()}, button, QStringLiteral("Scan"), {true, false, enabled});
        return image;
    };
    const QImage enabled = paint(true);
    const QImage disabled = paint(false);
    const QPoint fill(6, button.height() / 2);
    EXPECT_LT(QColor(disabled.pixel(fill)).hsvSaturation(), QColor(enabled.pixel(fill)).hsvSaturation() / 2);
    EXPECT_LT(pelcaro_test::StrongestContrast(disabled, button.adjusted(8, 4, -8, -4)),
              pelcaro_test::StrongestContrast(enabled, button.adjusted(8, 4, -8, -4)));
}

INSTANTIATE_TEST_SUITE_P(Modes, ScannerDialogTest, ::testing::Values(false, true), ModeName);

}  // namespace
