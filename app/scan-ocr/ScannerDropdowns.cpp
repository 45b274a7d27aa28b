/*
 * Turns the numeric scan settings into display texts and builds the list that a dropdown field
 * opens. BuildDropdown collects the values to offer, from the device's report or from the fixed
 * lists here, names each one through the matching name function, and marks the row of the current
 * setting. It only reads the state, so marking a substitute row does not change the setting
 * itself.
 */
#include "scan-ocr/ScannerDropdowns.h"

#include <cstdlib>

#include "scan-ocr/ScannerTexts.h"

namespace {

using namespace scanner_texts;

// Lies outside the device rows' values, which are indices from 0 up, so the placeholder row can be
// told from a real device.
constexpr int kNoScannerValue = -1;
// The colour modes and resolutions here are offered when the device reports none of its own.
const QList<int> kAnyColours = {ScanSettings::kColour, ScanSettings::kGrey, ScanSettings::kBlackWhite};
const QList<int> kAnyResolutions = {75, 100, 150, 200, 300, 400, 600};
const QList<int> kAnyPapers = {ScanSettings::kPaperA4, ScanSettings::kPaperLetter, ScanSettings::kPaperLegal,
                               ScanSettings::kPaperA5};
// These numbers must agree with the cases in QualityName, where 75 gets its name from the default
// branch.
const QList<int> kQualities = {90, 75, 55};

// The row holding the value, else the fallback row.
int RowOf(const QList<int>& values, int value, int fallback) {
    const qsizetype row = values.indexOf(value);
    return row >= 0 ? int(row) : fallback;
}

// The row of the value nearest to the wanted one, the earlier of two as near.
int NearestRow(const QList<int>& values, int wanted) {
    // Starting at row 0 means an empty list also gives 0, without reading any element.
    int nearest = 0;
    for (int i = 1; i < values.size(); ++i) {
        // The strict comparison keeps the earlier row on a tie: for 250, both 200 and 300 are 50
        // away and 200 stays.
        if (std::abs(values[i] - wanted) < std::abs(values[nearest] - wanted))
            nearest = i;
    }
    return nearest;
}

}  // namespace

QString SourceName(int source) {
    switch (source) {
    case ScanSettings::kFlatbed: return ScannerText(kSourceFlatbed);
    case ScanSettings::kFeeder: return ScannerText(kSourceFeeder);
    default: return ScannerText(kSourceAutomatic);
    }
}

QString ColourName(int color) {
    switch (color) {
    case ScanSettings::kGrey: return ScannerText(kGrey);
    case ScanSettings::kBlackWhite: return ScannerText(kBlackWhite);
    default: return ScannerText(kColour);
    }
}

QString DpiText(int dpi) { return ScannerText(kDpi).arg(dpi); }

// The case labels are setting values, while the unqualified names given to ScannerText are text
// identifiers from scanner_texts, although both are spelled alike. An unknown value reads as the
// whole area.
QString PaperName(int paper) {
    switch (paper) {
    case ScanSettings::kPaperA4: return ScannerText(kPaperA4);
    case ScanSettings::kPaperLetter: return ScannerText(kPaperLetter);
    case ScanSettings::kPaperLegal: return ScannerText(kPaperLegal);
    case ScanSettings::kPaperA5: return ScannerText(kPaperA5);
    case ScanSettings::kPaperCustom: return ScannerText(kPaperCustom);
    default: return ScannerText(kPaperWholeArea);
    }
}

// Any quality other than 90 and 55 is shown as standard, so an unusual stored value still gets a
// name.
QString QualityName(int quality) {
    switch (quality) {
    case 90: return ScannerText(kQualityHigh);
    case 55: return ScannerText(kQualitySmall);
    default: return ScannerText(kQualityStandard);
    }
}

QList<int> OfferedPapers(const ScannerDeviceInfo& info) {
    QList<int> papers;
    for (int paper : kAnyPapers) {
        if (FitsScanArea(PaperSizeOf(paper), info.scanArea))
            papers << paper;
    }
    return papers;
}

ScanDropdownList BuildDropdown(ScanDropdown field, const ScannerState& state, const QRect& anchor) {
    ScanDropdownList list;
    // DrawDropdownList takes an id of 0 as no open list, so a field with that number would not be
    // drawn.
    list.id = int(field);
    list.anchor = anchor;
    const ScanSettings& settings = state.settings;
    const ScannerDeviceInfo& info = state.deviceInfo;
    // Adds text and value together, which keeps both lists equal in length and order; the row
    // index from a click relies on that.
    const auto addAll = [&list](const QList<int>& values, QString (*name)(int)) {
        for (int value : values) {
            list.texts << name(value);
            list.values << value;
        }
    };
    switch (field) {
    case ScanDropdown::Device:
        for (int i = 0; i < info.sourceNames.size(); ++i) {
            list.texts << info.sourceNames[i];
            list.values << i;
            // Names are compared without regard to case. If several match, the last one is marked.
            if (info.sourceNames[i].compare(settings.device, Qt::CaseInsensitive) == 0)
                list.selected = i;
        }
        // The placeholder keeps the list from being empty, as DrawDropdownList would not draw it
        // at all without rows.
        if (list.texts.isEmpty()) {
            list.texts << ScannerText(kNoScannerDetected);
            list.values << kNoScannerValue;
        }
        if (list.selected < 0)
            list.selected = 0;
        break;
    case ScanDropdown::Source: {
        QList<int> sources = {ScanSettings::kAutomatic, ScanSettings::kFlatbed};
        // A scanner that did not tell what it has may have a feeder.
        if (info.hasFeeder || state.notResponding)
            sources << ScanSettings::kFeeder;
        addAll(sources, SourceName);
        // A stored source that is not offered, such as the feeder on a scanner known to have none,
        // falls back to row 0, automatic.
        list.selected = RowOf(list.values, settings.source, 0);
        break;
    }
    case ScanDropdown::Color:
        addAll(info.colorModes.isEmpty() ? kAnyColours : info.colorModes, ColourName);
        list.selected = RowOf(list.values, settings.color, 0);
        break;
    case ScanDropdown::Resolution:
        addAll(info.resolutions.isEmpty() ? kAnyResolutions : info.resolutions, DpiText);
        // A resolution that is not offered marks the nearest one: with the fixed list, 240 is 40
        // from 200 and 60 from 300, so the row of 200 is marked.
        list.selected = list.values.contains(settings.dpi) ? RowOf(list.values, settings.dpi, 0)
                                                           : NearestRow(list.values, settings.dpi);
        break;
    case ScanDropdown::Paper:
        addAll(QList<int>{ScanSettings::kPaperWholeArea} + OfferedPapers(info) + QList<int>{ScanSettings::kPaperCustom},
               PaperName);
        // Row 1 follows the whole area: it is the first paper that fits, normally A4, or the
        // custom size if none fits. It exists in either case, because the custom row is always
        // added.
        list.selected = RowOf(list.values, settings.paper, 1);
        break;
    case ScanDropdown::Quality:
        addAll(kQualities, QualityName);
        // Row 1 is 75, the standard quality, which agrees with the name QualityName gives to
        // unlisted values.
        list.selected = RowOf(list.values, settings.quality, 1);
        break;
    }
    return list;
}
