/*
 * Copies scan settings to and from the profile store, one key for each field. Load trusts no
 * stored number that has a limited set of values: it passes through InRange or OneOf, and a bad
 * one is replaced on its own while the other fields keep what was stored. Save writes the fields
 * as they are, without these checks, so limits take effect at the next Load.
 */
#include "scan-ocr/ScanSettingsStore.h"

#include <QList>

#include "base/settings/ProfileStore.h"

namespace {

// These names are the stored format. Load and Save share them, and renaming one makes Load miss
// the value saved under the old name and use the default.
const QString kScannerSection = QStringLiteral("Scanner");
const QString kDevice = QStringLiteral("Device");
const QString kSource = QStringLiteral("Source");
const QString kDuplex = QStringLiteral("Duplex");
const QString kColor = QStringLiteral("Color");
const QString kDpi = QStringLiteral("Dpi");
const QString kPaper = QStringLiteral("Paper");
const QString kCustomWidth = QStringLiteral("CustomW");
const QString kCustomHeight = QStringLiteral("CustomH");
const QString kQuality = QStringLiteral("Quality");
const QString kPromptMore = QStringLiteral("PromptMore");

// Both ends are accepted: 50 and 2400 are kept, while 49 and 2401 give the default.
constexpr int kLeastDpi = 50;
constexpr int kMostDpi = 2400;
constexpr int kLeastCustomMm = 10;
constexpr int kMostCustomMm = 2000;
constexpr int kHighQuality = 90;
constexpr int kStandardQuality = 75;
constexpr int kSmallQuality = 55;

// The stored number when it lies in least..most, else the fallback.
int InRange(int stored, int least, int most, int fallback) {
    return stored >= least && stored <= most ? stored : fallback;
}

// For settings whose accepted values have gaps, where a range would let wrong numbers through. A
// stored quality of 80 lies between 75 and 90 but is not in the list, so the fallback is returned.
int OneOf(int stored, const QList<int>& accepted, int fallback) {
    return accepted.contains(stored) ? stored : fallback;
}

}  // namespace

namespace ScanSettingsStore {

ScanSettings Load() {
    // Stays unchanged, serving both as the value for a missing key and as the fallback for a bad
    // one.
    const ScanSettings defaults;
    ScanSettings settings;
    ProfileStore store;
    settings.device = store.GetProfileString(kScannerSection, kDevice, defaults.device);
    // InRange accepts each integer between the two constants, so they must remain the lowest and
    // highest source. The same holds for the colour constants below.
    settings.source = InRange(store.GetProfileInt(kScannerSection, kSource, defaults.source), ScanSettings::kAutomatic,
                              ScanSettings::kFeeder, defaults.source);
    // Flags are stored as numbers; anything but 0 reads as true.
    settings.duplex = store.GetProfileInt(kScannerSection, kDuplex, defaults.duplex ? 1 : 0) != 0;
    settings.color = InRange(store.GetProfileInt(kScannerSection, kColor, defaults.color), ScanSettings::kColour,
                             ScanSettings::kBlackWhite, defaults.color);
    settings.dpi = InRange(store.GetProfileInt(kScannerSection, kDpi, defaults.dpi), kLeastDpi, kMostDpi, defaults.dpi);
    // A new paper constant must be added to this list too, or a saved choice of it is replaced by
    // the default at the next Load.
    settings.paper = OneOf(store.GetProfileInt(kScannerSection, kPaper, defaults.paper),
                           {ScanSettings::kPaperWholeArea, ScanSettings::kPaperA4, ScanSettings::kPaperLetter,
                            ScanSettings::kPaperLegal, ScanSettings::kPaperA5, ScanSettings::kPaperCustom},
                           defaults.paper);
    settings.customWidthMm = InRange(store.GetProfileInt(kScannerSection, kCustomWidth, defaults.customWidthMm),
                                     kLeastCustomMm, kMostCustomMm, defaults.customWidthMm);
    settings.customHeightMm = InRange(store.GetProfileInt(kScannerSection, kCustomHeight, defaults.customHeightMm),
                                      kLeastCustomMm, kMostCustomMm, defaults.customHeightMm);
    settings.quality = OneOf(store.GetProfileInt(kScannerSection, kQuality, defaults.quality),
                             {kHighQuality, kStandardQuality, kSmallQuality}, defaults.quality);
    settings.promptMore = store.GetProfileInt(kScannerSection, kPromptMore, defaults.promptMore ? 1 : 0) != 0;
    return settings;
}

void Save(const ScanSettings& settings) {
    ProfileStore store;
    store.WriteProfileString(kScannerSection, kDevice, settings.device);
    store.WriteProfileInt(kScannerSection, kSource, settings.source);
    store.WriteProfileInt(kScannerSection, kDuplex, settings.duplex ? 1 : 0);
    store.WriteProfileInt(kScannerSection, kColor, settings.color);
    store.WriteProfileInt(kScannerSection, kDpi, settings.dpi);
    store.WriteProfileInt(kScannerSection, kPaper, settings.paper);
    store.WriteProfileInt(kScannerSection, kCustomWidth, settings.customWidthMm);
    store.WriteProfileInt(kScannerSection, kCustomHeight, settings.customHeightMm);
    store.WriteProfileInt(kScannerSection, kQuality, settings.quality);
    store.WriteProfileInt(kScannerSection, kPromptMore, settings.promptMore ? 1 : 0);
}

}  // namespace ScanSettingsStore
