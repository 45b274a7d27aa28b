#include "platform/scanner/ScannerTypes.h"

PaperSizeMm ScanAreaMm(const ScanSettings& settings) {
    constexpr double kInchMm = 25.4;
    switch (settings.paper) {
    case ScanSettings::kPaperA4: return {210, 297};
    case ScanSettings::kPaperLetter: return {8.5 * kInchMm, 11 * kInchMm};
    case ScanSettings::kPaperLegal: return {8.5 * kInchMm, 14 * kInchMm};
    case ScanSettings::kPaperA5: return {148, 210};
    case ScanSettings::kPaperCustom:
        return {static_cast<double>(settings.customWidthMm), static_cast<double>(settings.customHeightMm)};
    default: return {};
    }
}
