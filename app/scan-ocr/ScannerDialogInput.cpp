// ScannerDialog: what a click on each painted area does, and the dropdown lists.
#include "scan-ocr/ScannerDialog.h"
#include "scan-ocr/ScannerDropdowns.h"

// Cases that merely change a choice break out of the switch and end in the one Refresh at the
// bottom; cases that return leave the repaint to the method they call, since that one may switch
// screens, start a job or close the dialog. A new case has to pick one of the two ways, or its
// change stays unpainted.
void ScannerDialog::RunClick(const ScanHitItem& item) {
    ScannerState& s = state_;
    switch (item.kind) {
    case ScanHit::CloseButton:
    case ScanHit::SettingsCancel: LeaveSettings(); return;
    case ScanHit::CloseAfterError: CloseDialog(); return;
    case ScanHit::DetectAgain: StartProbe(); return;
    case ScanHit::DropdownField: OpenDropdown(ScanDropdown(item.data), item.rect); return;
    case ScanHit::DriverWindow: return;  // no scanner here has a window of its own
    case ScanHit::Duplex:
        if (s.DuplexPossible())
            s.settings.duplex = !s.settings.duplex;
        break;
    case ScanHit::AskAfterBatch:
        if (!s.Detecting())
            s.settings.promptMore = !s.settings.promptMore;
        break;
    case ScanHit::KeepSettings: s.keepSettings = !s.keepSettings; break;
    case ScanHit::NewDocumentCard: s.output = ScanOutput::NewDocument; break;
    case ScanHit::AppendCard:
        if (s.documentAvailable)
            s.output = ScanOutput::AppendToCurrent;
        break;
    case ScanHit::Scan:
        // With pages held, the scan goes on after them: three pages held make the next one page 4.
        // Without pages it starts fresh.
        if (s.CanStartScan())
            StartScan(!s.HoldsPages());
        return;
    case ScanHit::CancelScan: CancelScan(); return;
    case ScanHit::FinishAndCreate: StartBuild(); return;
    case ScanHit::ScanMore:
        if (s.keepSettings) {
            StartScan(false);
            return;
        }
        // The settings go back to their defaults and are shown to be changed; Scan goes on
        // with the pages held.
        ResetChoicesForNextBatch();
        SwitchScreen(ScanScreen::Settings);
        return;
    case ScanHit::CancelBuild: CancelBuild(); return;
    case ScanHit::DoneOrSaveLater: accept(); return;
    case ScanHit::Save: SaveNewDocument(); return;
    // What is retried depends on what failed: a failed build runs again on the pages held, a
    // missing scanner is looked for again, and a failed scan goes on behind the pages already
    // read.
    case ScanHit::Retry:
        if (s.buildFailed) {
            StartBuild();
        } else if (!s.ScannerListed()) {
            SwitchScreen(ScanScreen::Settings);
            StartProbe();
        } else {
            StartScan(false);
        }
        return;
    case ScanHit::DropdownCatcher: CloseDropdown(); return;
    case ScanHit::DropdownItem: ChooseDropdownItem(item.data); return;
    }
    Refresh();
}

// Device, source and the question after a batch keep their values; the rest goes back to the
// defaults.
void ScannerDialog::ResetChoicesForNextBatch() {
    ScanSettings& settings = state_.settings;
    const ScanSettings defaults;
    settings.color = defaults.color;
    settings.dpi = defaults.dpi;
    settings.paper = defaults.paper;
    settings.customWidthMm = defaults.customWidthMm;
    settings.customHeightMm = defaults.customHeightMm;
    settings.quality = defaults.quality;
    settings.duplex = false;
    // The defaults as this scanner can take them.
    if (state_.deviceInfo.status == ScannerDeviceInfo::kReady)
        ReconcileSettings();
    // The edits hold their own text, so they are written last, once the settings are final.
    WriteCustomSizeEdits();
}

// A field without choices opens nothing, and the list shown before, if there is one, stays.
void ScannerDialog::OpenDropdown(ScanDropdown field, const QRect& anchor) {
    ScanDropdownList list = BuildDropdown(field, state_, anchor);
    if (list.texts.isEmpty())
        return;
    state_.dropdown = std::move(list);
    Refresh();
}

void ScannerDialog::CloseDropdown() {
    state_.dropdown = {};
    Refresh();
}

void ScannerDialog::ChooseDropdownItem(int row) {
    // This has to be a copy: the next line empties the dropdown, while the row is still looked up
    // in the list below.
    const ScanDropdownList list = state_.dropdown;
    state_.dropdown = {};
    if (row < 0 || row >= list.values.size()) {
        Refresh();
        return;
    }
    const int value = list.values[row];
    ScanSettings& settings = state_.settings;
    switch (ScanDropdown(list.id)) {
    case ScanDropdown::Device:
        if (value < 0 || value >= state_.deviceInfo.sourceNames.size())
            break;
        // The value is an index into the names, so the name is taken before StartProbe, which
        // clears deviceInfo and hands settings.device to the probe.
        settings.device = state_.deviceInfo.sourceNames[value];
        // Another scanner offers other choices: ask it for them.
        StartProbe();
        break;
    case ScanDropdown::Source: settings.source = value; break;
    case ScanDropdown::Color: settings.color = value; break;
    case ScanDropdown::Resolution: settings.dpi = value; break;
    case ScanDropdown::Paper: settings.paper = value; break;
    case ScanDropdown::Quality: settings.quality = value; break;
    }
    Refresh();
}
