// What a scan is asked for and what it hands back: the user's choices, the device found by a
// probe, one stored page, and the error codes of a failed scan.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct ScanSettings {
    enum Source { kAutomatic = 0, kFlatbed = 1, kFeeder = 2 };
    enum Color { kColour = 0, kGrey = 1, kBlackWhite = 2 };
    QString device;  // empty: the first scanner found
    int source = kAutomatic;
    bool duplex = false;
    int color = kColour;
    int dpi = 300;
    // The scanned area from the top-left corner: a paper size, the custom size, or the
    // scanner's whole area.
    enum Paper {
        kPaperWholeArea = -1,
        kPaperA4 = 1,
        kPaperLetter = 3,
        kPaperLegal = 4,
        kPaperA5 = 5,
        kPaperCustom = 1000
    };
    int paper = kPaperA4;
    int customWidthMm = 210;
    int customHeightMm = 297;
    int quality = 75;        // JPEG quality of colour and grey pages
    bool promptMore = true;  // offer to scan more after each batch
};

struct PaperSizeMm {
    double width = 0;
    double height = 0;
};

// The size of a paper choice other than the custom size; 0 by 0 for the whole area.
PaperSizeMm PaperSizeOf(int paper);
// The area the settings ask for; 0 by 0 for the scanner's whole area.
PaperSizeMm ScanAreaMm(const ScanSettings& settings);
// Whether an area fits on a scanner's glass of the given size (0 by 0: not known, so it does).
bool FitsScanArea(const PaperSizeMm& wanted, const PaperSizeMm& glass);

struct ScannerDeviceInfo {
    enum Status { kReady = 0, kNoLibrary = 1, kNoDevice = 2, kCannotOpen = 3 };
    int status = kNoDevice;
    QString device;
    QStringList sourceNames;
    bool hasFeeder = false;
    bool hasDuplex = false;
    QList<int> colorModes;
    QList<int> resolutions;
    PaperSizeMm scanArea;  // the largest area the scanner reads; 0 by 0 when not known
    QString errorText;
};

struct ScannedPage {
    enum ColorKind { kColour = 0, kGrey = 1, kBilevel = 2 };
    QString path;
    int widthPx = 0;
    int heightPx = 0;
    int dpi = 300;
    int colorKind = kColour;
    int64_t fileSize = 0;
    bool isBilevelBmp = false;
};

enum ScanErrorCode : int {
    kScanNoError = 0,
    kScanNoScanner = 1,
    kScanNoSource = 2,
    kScanCannotOpen = 3,
    kScanTransferFailed = 4,
    kScanJammed = 5,
    kScanNoDocuments = 6,
    kScanIoError = 7,
    kScanBusy = 8,
    kScanCoverOpen = 9,
    kScanOtherError = 10,
};
