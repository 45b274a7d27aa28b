// What the scanner dialog shows: its screen, the user's choices, the device found, the pages
// held, the build's progress and result, the open dropdown list and the toast. The dialog
// changes it; the layout and the screen painters only read it.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "platform/scanner/ScannerTypes.h"

enum class ScanScreen { Settings = 0, Scanning = 1, ScanMore = 2, Creating = 3, Done = 4, Error = 5 };

// Where the built document goes.
enum class ScanOutput { NewDocument = 0, AppendToCurrent = 1 };

// What the build is doing, as the creating screen shows it.
enum class ScanBuildStep { Merging = 0, CompressingBilevel = 1, Preparing = 2 };

// The open dropdown list: which setting it sets (ScanDropdown), its rows and the marked row.
struct ScanDropdownList {
    int id = 0;  // 0: none open
    QRect anchor;
    QStringList texts;
    QList<int> values;
    int selected = -1;
};

struct ScannerState {
    // The error code of a failure nothing explained; it reads as "not responding".
    static constexpr int kUnexplainedError = 10;
    static constexpr int kBuildError = 11;

    ScanScreen screen = ScanScreen::Settings;
    ScanSettings settings;
    ScannerDeviceInfo deviceInfo;
    std::vector<ScannedPage> pages;

    // A probe looks for the scanners (probing), then reads the chosen one's settings
    // (readingSettings). Settings that do not come in time leave the dialog with the defaults
    // (notResponding) while the probe, stuck in the scanner, may still answer later.
    bool probing = false;
    bool slowProbe = false;  // looking for the scanners has taken longer than it should
    bool readingSettings = false;
    bool notResponding = false;
    bool probeRunning = false;  // a probe has not answered yet
    int receivingPage = 0;      // the page whose data is arriving; 0 for none
    bool scanRunning = false;
    bool buildRunning = false;

    ScanOutput output = ScanOutput::NewDocument;
    bool documentAvailable = false;
    QString documentTitle;
    int documentPageCount = 0;

    int buildPercent = 0;
    ScanBuildStep buildStep = ScanBuildStep::Merging;
    bool hasBilevelPages = false;
    bool buildCancelRequested = false;
    int resultPageCount = 0;
    int64_t resultBytes = 0;
    int64_t resultElapsedMs = 0;
    bool buildFailed = false;

    int errorCode = kUnexplainedError;
    bool stopRequested = false;
    bool keepSettings = true;

    ScanDropdownList dropdown;
    QString toast;
    int scrollOffset = 0;

    bool ScannerListed() const {
        return deviceInfo.status == ScannerDeviceInfo::kReady && !deviceInfo.sourceNames.isEmpty();
    }
    // Looking for the scanners or reading the chosen one's settings, within the time given.
    bool Detecting() const { return probing || readingSettings; }
    // What the scanner offers is known: it answered the whole probe.
    bool ScannerKnown() const { return !Detecting() && !notResponding && ScannerListed(); }
    // Source, colour, resolution and paper can be chosen: a scanner is listed and none is sought.
    bool DropdownsEnabled() const { return !Detecting() && ScannerListed(); }
    // Pages of this run are held: a scan from the settings screen adds to them.
    bool HoldsPages() const { return !pages.empty(); }
    bool CanStartScan() const {
        return screen == ScanScreen::Settings && !Detecting() && !scanRunning && !buildRunning && ScannerListed() &&
               !settings.device.isEmpty() && (output == ScanOutput::NewDocument || documentAvailable);
    }
    bool CustomSizeShown() const { return settings.paper == ScanSettings::kPaperCustom && DropdownsEnabled(); }
    // The custom size is larger than the scanner's glass: it is scanned cut to the glass.
    bool CustomSizeCut() const {
        return settings.paper == ScanSettings::kPaperCustom && !FitsScanArea(ScanAreaMm(settings), deviceInfo.scanArea);
    }
    bool DuplexPossible() const {
        return DropdownsEnabled() && deviceInfo.hasDuplex && settings.source != ScanSettings::kFlatbed;
    }
    int64_t PagesBytes() const {
        int64_t sum = 0;
        for (const ScannedPage& page : pages)
            sum += page.fileSize;
        return sum;
    }
};
