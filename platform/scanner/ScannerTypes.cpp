/*
 * Turns a paper choice into millimetres and checks it against the scanner's glass.
 */
#include "platform/scanner/ScannerTypes.h"

PaperSizeMm PaperSizeOf(int paper) {
    constexpr double kInchMm = 25.4;
    switch (paper) {
    case ScanSettings::kPaperA4: return {210, 297};
    case ScanSettings::kPaperLetter: return {8.5 * kInchMm, 11 * kInchMm};
    case ScanSettings::kPaperLegal: return {8.5 * kInchMm, 14 * kInchMm};
    case ScanSettings::kPaperA5: return {148, 210};
    // The whole area, the custom size and unknown numbers all end here as 0 by 0.
    default: return {};
    }
}

PaperSizeMm ScanAreaMm(const ScanSettings& settings) {
    if (settings.paper == ScanSettings::kPaperCustom)
        return {static_cast<double>(settings.customWidthMm), static_cast<double>(settings.customHeightMm)};
    return PaperSizeOf(settings.paper);
}

bool FitsScanArea(const PaperSizeMm& wanted, const PaperSizeMm& glass) {
    // Scanners give their glass to a fraction of a millimetre, a hair under the paper it is for.
    constexpr double kToleranceMm = 0.5;
    if (glass.width <= 0 || glass.height <= 0)
        return true;
    // A4 is 210 mm wide: it fits glass of 209.6 mm (limit 210.1) but not of 209.4 mm (limit
    // 209.9).
    return wanted.width <= glass.width + kToleranceMm && wanted.height <= glass.height + kToleranceMm;
}
