// The scanner session over SANE's test backend, configured here: colour, grey and black and
// white pages, flatbed and feeder, three passes, unknown height, a feeder that runs empty.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scanner/library/SaneSourceChoice.h"
#include "platform/scanner/library/ScannedPageFile.h"
#include "platform/scanner/ScannerSession.h"
#include "sane_test_scanner.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

// Runs a ScannerSession against SANE's test backend and checks the page files and device data it
// hands back, then tests source choice and the bilevel page writer without any scanner. Scanning
// tests call Configure before they create a session, since it sets up the scanner the session will
// find. Scan then opens the session, applies the settings and collects the pages as they are
// reported, and the tests look into the files behind those pages. The page folder and the running
// page number belong to the fixture, so they start afresh with each test.
class ScannerSessionTest : public ::testing::Test {
protected:
    // The test backend as the only scanner, with a glass large enough for a letter page.
    void Configure(const std::string& extraLines = "") {
        // The extra lines go last, after the newline that ends the picture line, so a caller
        // passes whole configuration lines, each with its own line break.
        pelcaro_test::UseSaneTestScanner(
            "number_of_devices 1\ngeometry_max 300.0\nbr_x 20.0\nbr_y 25.0\n"
            "test-picture \"Color pattern\"\n" +
            extraLines);
    }

    // Opens, applies and scans in that order, and returns the pages the callback gathered. The
    // checks are EXPECT because a function that returns a value cannot use ASSERT. After a failure
    // the list may therefore be short or empty, which is why callers assert its size before they
    // take a page from it.
    std::vector<ScannedPage> Scan(ScannerSession& session, const ScanSettings& settings) {
        QString error;
        EXPECT_TRUE(session.Open(QString(), error)) << error.toStdString();
        EXPECT_TRUE(session.ApplySettings(settings, error)) << error.toStdString();
        std::vector<ScannedPage> pages;
        const bool ok = session.ScanPages(
            QString::fromStdString(pages_.string()), int(next_), {},
            [&pages](const ScannedPage& page) { pages.push_back(page); }, error);
        EXPECT_TRUE(ok) << error.toStdString();
        // Moves the first number of the next scan past the pages just made, so that a further scan
        // in the same test goes on counting: after one page it starts at 2.
        next_ += pages.size();
        return pages;
    }

    // The -b switch leaves the file name out of the answer, so the text searched by the tests is
    // the description alone and a path cannot match by chance.
    static std::string FileType(const QString& path) {
        std::string out;
        pelcaro_test::RunTool({"file", "-b", path.toStdString()}, &out);
        return out;
    }

    static ScanSettings Settings(int color, int source = ScanSettings::kFlatbed) {
        ScanSettings settings;
        settings.color = color;
        settings.source = source;
        settings.dpi = 300;
        settings.paper = ScanSettings::kPaperCustom;
        settings.customWidthMm = 20;
        settings.customHeightMm = 25;
        return settings;
    }

    const fs::path pages_ = pelcaro_test::NewTempFolder("pages");
    size_t next_ = 1;
};

TEST_F(ScannerSessionTest, EachColourModeGivesItsPageFile) {
    Configure();
    struct Case {
        int color;
        const char* fileType;
        int kind;
    };
    // The BMP figures follow from the page size: 236 one-bit pixels need 30 bytes, padded to 32
    // because BMP rows end on a four-byte boundary, and 32 x 295 rows are 9440 bytes. 300 dots an
    // inch are 300 / 0.0254 = 11811 a metre.
    const Case cases[] = {
        {ScanSettings::kColour, "JPEG image data, JFIF standard 1.01, resolution (DPI), density 300x300",
         ScannedPage::kColour},
        {ScanSettings::kGrey, "JPEG image data, JFIF standard 1.01, resolution (DPI), density 300x300",
         ScannedPage::kGrey},
        {ScanSettings::kBlackWhite, "236 x 295 x 1, image size 9440, resolution 11811 x 11811 px/m",
         ScannedPage::kBilevel},
    };
    for (const Case& c : cases) {
        // A new session for each mode, while the fixture's folder and page number carry on, so the
        // three files get different numbers.
        ScannerSession session;
        const std::vector<ScannedPage> pages = Scan(session, Settings(c.color));
        ASSERT_EQ(pages.size(), 1u);
        const ScannedPage& page = pages.front();
        EXPECT_EQ(page.colorKind, c.kind);
        EXPECT_EQ(page.widthPx, 236);  // 20 mm at 300 dpi
        EXPECT_EQ(page.heightPx, 295);
        EXPECT_GT(page.fileSize, 0);
        EXPECT_NE(FileType(page.path).find(c.fileType), std::string::npos) << FileType(page.path);
        EXPECT_EQ(page.isBilevelBmp, c.color == ScanSettings::kBlackWhite);
        if (page.isBilevelBmp) {
            EXPECT_NE(FileType(page.path).find("PC bitmap"), std::string::npos);
        }
    }
}

TEST_F(ScannerSessionTest, ThreePassesMakeOneColourPage) {
    Configure("three-pass true\nthree-pass-order GBR\n");
    ScannerSession session;
    const std::vector<ScannedPage> pages = Scan(session, Settings(ScanSettings::kColour));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front().colorKind, ScannedPage::kColour);
    // The height of a single pass: three passes put below one another would give 3 x 295 = 885
    // rows.
    EXPECT_EQ(pages.front().heightPx, 295);
}

TEST_F(ScannerSessionTest, AnUnknownHeightIsReadToTheEnd) {
    Configure("hand-scanner true\n");
    ScannerSession session;
    const std::vector<ScannedPage> pages = Scan(session, Settings(ScanSettings::kGrey));
    ASSERT_EQ(pages.size(), 1u);
    // Only a height above zero is asked for, because the scanner does not announce one and the
    // page ends where its data ends.
    EXPECT_GT(pages.front().heightPx, 0);
    EXPECT_NE(FileType(pages.front().path).find("JPEG"), std::string::npos);
}

TEST_F(ScannerSessionTest, TheFeederIsReadUntilItRunsEmpty) {
    Configure();
    ScannerSession session;
    const std::vector<ScannedPage> pages = Scan(session, Settings(ScanSettings::kGrey, ScanSettings::kFeeder));
    ASSERT_EQ(pages.size(), 10u);  // the test backend's feeder holds ten sheets
    // Numbering starts at next_ = 1, so the tenth sheet is number 10, padded to four digits.
    EXPECT_EQ(QString::fromStdString(fs::path(pages.back().path.toStdString()).filename().string()),
              QStringLiteral("page-0010.jpg"));
    // An empty feeder is the normal end of such a scan: the pages are kept and no error stays
    // behind in the session.
    EXPECT_EQ(session.LastError(), kScanNoError);
}

TEST_F(ScannerSessionTest, TheProbeListsTheTestScanner) {
    Configure();
    ScannerSession session;
    // Gathers what the probe reports on the way, apart from the final answer it returns, so that
    // the two can be compared below.
    std::vector<ScannerDeviceInfo> listed;
    const ScannerDeviceInfo info =
        session.QueryDeviceInfo(QString(), [&listed](const ScannerDeviceInfo& found) { listed.push_back(found); });
    EXPECT_EQ(info.status, ScannerDeviceInfo::kReady) << info.errorText.toStdString();
    EXPECT_EQ(info.device, QStringLiteral("test:0"));
    EXPECT_TRUE(info.hasFeeder);
    EXPECT_FALSE(info.hasDuplex) << "its feeder reads one side";
    // The lists are compared in order, so a change in the order of the modes fails here too.
    EXPECT_EQ(info.colorModes, (QList<int>{ScanSettings::kColour, ScanSettings::kGrey, ScanSettings::kBlackWhite}));
    EXPECT_EQ(info.scanArea.width, 300.0) << "the glass as configured";
    EXPECT_EQ(info.scanArea.height, 300.0);
    // The scanners are told first, before the chosen one's options are read.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().status, ScannerDeviceInfo::kReady);
    EXPECT_EQ(listed.front().device, QStringLiteral("test:0"));
    EXPECT_EQ(listed.front().sourceNames, info.sourceNames);
    EXPECT_TRUE(listed.front().colorModes.isEmpty()) << "not read yet";
}

// The source a scan asks SANE for, by the names backends give their sources.
TEST(SaneSourceChoice, DuplexAsksForTheFeederThatReadsBothSides) {
    // The three lists differ in what a search by name could stumble over: a feeder with separate
    // one-sided and two-sided entries, a feeder with a single entry, and a list whose first entry
    // is the two-sided one.
    const QStringList duplexFeeder{QStringLiteral("Flatbed"), QStringLiteral("ADF Front"),
                                   QStringLiteral("ADF Duplex")};
    const QStringList plainFeeder{QStringLiteral("Flatbed"), QStringLiteral("Automatic Document Feeder")};
    const QStringList duplexFirst{QStringLiteral("ADF Duplex"), QStringLiteral("ADF"), QStringLiteral("Flatbed")};
    struct Case {
        const QStringList* choices;
        int source;
        bool duplex;
        const char* expected;
    };
    // With duplexFirst, a one-sided feeder scan must pass over "ADF Duplex" although it comes
    // first, and take "ADF". With plainFeeder, asking for both sides still gives the only feeder
    // there is. The flatbed stays the flatbed even when duplex is set.
    const Case cases[] = {
        {&duplexFeeder, ScanSettings::kFeeder, true, "ADF Duplex"},
        {&duplexFeeder, ScanSettings::kFeeder, false, "ADF Front"},
        {&duplexFeeder, ScanSettings::kAutomatic, true, "ADF Duplex"},
        {&duplexFeeder, ScanSettings::kAutomatic, false, ""},
        {&duplexFeeder, ScanSettings::kFlatbed, true, "Flatbed"},
        {&duplexFirst, ScanSettings::kFeeder, false, "ADF"},
        {&duplexFirst, ScanSettings::kFlatbed, false, "Flatbed"},
        {&plainFeeder, ScanSettings::kFeeder, true, "Automatic Document Feeder"},
        {&plainFeeder, ScanSettings::kAutomatic, true, ""},
    };
    for (const Case& c : cases) {
        // All cases share one check, so the trace names the list, the source and the duplex flag
        // (1 or 0) of the one that failed.
        SCOPED_TRACE(c.choices->join(u',').toStdString() + " / " + std::to_string(c.source) + " / " +
                     std::to_string(c.duplex));
        EXPECT_EQ(ChooseSaneSource(*c.choices, c.source, c.duplex), QString::fromUtf8(c.expected));
    }
}

}  // namespace

namespace {

// The scanner's 1 is black; the BMP shows the same pixels, whatever the row's padding.
TEST(ScannedPageFile, ABilevelPageKeepsItsBlackPixels) {
    const fs::path folder = pelcaro_test::NewTempFolder("bmp");
    const QString path = QString::fromStdString((folder / "page.bmp").string());
    // Two rows of 10 pixels: the first starts with four black ones, the second ends in black.
    const std::vector<uint8_t> rows = {0xF0, 0x00, 0x00, 0x40};
    ASSERT_TRUE(WriteBilevelBmp(path, rows, 10, 2, 300));
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(10, 2));
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(image.pixelColor(x, 0) == Qt::black, x < 4) << x;
        EXPECT_EQ(image.pixelColor(x, 1) == Qt::black, x == 9) << x;
    }
    EXPECT_EQ(image.dotsPerMeterX(), 11811);
}

}  // namespace
