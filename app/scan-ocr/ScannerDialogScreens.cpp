// ScannerDialog: what each screen holds and how the settings screen shows the choices.
#include <QIntValidator>
#include <QLabel>
#include <QStackedWidget>

#include <cstdlib>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "scan-ocr/ScannerDialog.h"
#include "scan-ocr/ScannerStyle.h"
#include "scan-ocr/ScannerTexts.h"
#include "scan-ocr/ScreenWidgets.h"
#include "ui/kit/CVktEdt_CheckBox.h"
#include "ui/kit/CVktEdt_ComboBox.h"
#include "ui/kit/CVktEdt_DropDownItem.h"
#include "ui/kit/CVktEdt_Edit.h"
#include "ui/kit/CVktEdt_ProgressCtrl.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

constexpr int kRowHeight = 30;
// The step holds the 30 pixels of a row and a gap of 10 below it.
constexpr int kRowStep = 40;
constexpr int kLabelWidth = 130;
constexpr int kButtonHeight = 32;
constexpr int kButtonWidth = 120;
constexpr int kWideButtonWidth = 190;
constexpr int kSizeEditWidth = 64;
constexpr int kQualityWidth = 190;
constexpr int kNoteGap = 12;
constexpr int kProgressHeight = 8;
constexpr int kDefaultDpi = 300;
// These limits are applied when the typed text is read, in TypedMillimetres; the validator of the
// edits knows just the upper one.
constexpr int kSmallestCustomSizeMm = 10;
constexpr int kLargestCustomSizeMm = 2000;

// For ids from strings; ids from scanner_texts go through ScannerText instead, so each id has to
// be passed to the function of its own table.
QString StringText(unsigned id) { return LoadLangString(id); }

// The paper choices in the order of the list, each with its text.
struct Choice {
    // The value is what the settings store and what the list entry carries as its data; the row
    // number is never stored.
    int value;
    unsigned text;
};
// FillSettings falls back to row 1 for an unknown paper, so A4 has to stay second when choices are
// added or moved.
constexpr Choice kPapers[] = {{ScanSettings::kPaperWholeArea, scanner_texts::kPaperWholeArea}, {ScanSettings::kPaperA4, scanner_texts::kPaperA4},
                              {ScanSettings::kPaperLetter, scanner_texts::kPaperLetter},      {ScanSettings::kPaperLegal, scanner_texts::kPaperLegal},
                              {ScanSettings::kPaperA5, scanner_texts::kPaperA5},              {ScanSettings::kPaperCustom, scanner_texts::kPaperCustom}};
// Row 1 is the fallback here too: a stored quality of 80 matches no entry and shows as 75.
constexpr Choice kQualities[] = {{90, scanner_texts::kQualityHigh}, {75, scanner_texts::kQualityStandard}, {55, scanner_texts::kQualitySmall}};

// Puts the value into the entry's data, where ValueOf reads it back, so the rows can be reordered
// without touching stored settings.
template <size_t N>
void FillChoices(CVktEdt_ComboBox* box, const Choice (&choices)[N]) {
    for (const Choice& choice : choices)
        box->AddString(ScannerText(choice.text))->SetData(choice.value);
}

// Keeps the order of the choices, so an index in this list is also the row FillChoices gave the
// value.
template <size_t N>
QList<int> ValuesOf(const Choice (&choices)[N]) {
    QList<int> values;
    for (const Choice& choice : choices)
        values << choice.value;
    return values;
}

// The row of the value; fallback when no row holds it.
int RowOf(const QList<int>& values, int value, int fallback) {
    const qsizetype row = values.indexOf(value);
    return row >= 0 ? int(row) : fallback;
}

// The fallback covers a selector without a selected entry, such as a list for which the scanner
// offered nothing.
int ValueOf(const CVktEdt_ComboBox* box, int fallback) {
    const CVktEdt_DropDownItem* item = box->GetSelectedItem();
    return item ? item->GetData() : fallback;
}

// The index of the stored resolution when the scanner offers it, else of 300 dpi, else of
// the offered value nearest to 300 dpi (the earlier of two as near).
int NearestResolution(const QList<int>& offered, int stored) {
    if (offered.contains(stored))
        return int(offered.indexOf(stored));
    // An empty offer returns 0 without reading an element, as the loop starts at 1. Offered 200
    // and 400 with 600 stored, both are 100 away from 300, and the strict comparison keeps row 0,
    // the 200. An offered 300 has distance 0 and wins without a case of its own.
    int nearest = 0;
    for (int i = 1; i < offered.size(); ++i) {
        if (std::abs(offered[i] - kDefaultDpi) < std::abs(offered[nearest] - kDefaultDpi))
            nearest = i;
    }
    return nearest;
}

// A typed size in millimetres inside the accepted range, else the previous one.
int TypedMillimetres(const CVktEdt_Edit* edit, int previous) {
    // Empty text or anything else that is no number leaves ok false and so keeps the previous
    // size. With 210 before, a typed 5 gives 210 again, while 10 and 2000 are both still accepted.
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    return ok && value >= kSmallestCustomSizeMm && value <= kLargestCustomSizeMm ? value : previous;
}

QLabel* AddMutedText(QWidget* screen, const QString& text, const QRect& place, uint32_t color) {
    QLabel* label = AddScreenText(screen, text, place);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    // palette() gives a copy to change, so the colour takes effect once it is set back. fromRgba
    // keeps the alpha of the colour, which the plain QColor constructor would drop.
    label->setPalette(palette);
    return label;
}

}  // namespace

// Lays the rows out from the top down, with top as the running position that both lambdas share.
// Paper and quality have fixed choices and are filled here; device, source, colour and resolution
// depend on the scanner and stay empty until FillSettings.
void ScannerDialog::BuildSettings(QWidget* page) {
    const int width = ClientArea().width() - 2 * kScreenMargin;
    const int field = width - kLabelWidth;
    const ScannerStyle style = ScannerStyle::Current();
    int top = 16;
    // own tells which table the id belongs to: true for scanner_texts, false for strings. The
    // label stands at the current top and does not move it.
    const auto label = [&](unsigned text, bool own = false) {
        AddScreenText(page, own ? ScannerText(text) : StringText(text), QRect(kScreenMargin, top, kLabelWidth, kRowHeight));
    };
    // Places label and selector on the same line and then moves top to the next row. A fieldWidth
    // of 0 means the whole width right of the label.
    const auto addRow = [&](unsigned text, bool own = false, int fieldWidth = 0) {
        label(text, own);
        auto* selector = new CVktEdt_ComboBox(page);
        selector->setGeometry(kScreenMargin + kLabelWidth, top, fieldWidth > 0 ? fieldWidth : field, kRowHeight);
        top += kRowStep;
        return selector;
    };
    deviceSelector_ = addRow(strings::kScannerDevice);
    source_ = addRow(strings::kScannerSource);
    // This row is placed by hand because it shares the field between a check box and a note, half
    // each; it therefore has to move top itself.
    label(scanner_texts::kDuplex, true);
    duplex_ = new CVktEdt_CheckBox(ScannerText(scanner_texts::kScanBothSides), page);
    duplex_->setGeometry(kScreenMargin + kLabelWidth, top, field / 2, kRowHeight);
    AddMutedText(page, ScannerText(scanner_texts::kFeederOnly), QRect(kScreenMargin + kLabelWidth + field / 2, top, field / 2, kRowHeight),
                 style.textTint45);
    top += kRowStep;
    color_ = addRow(strings::kScannerColorMode);
    resolution_ = addRow(strings::kScannerResolution);
    paper_ = addRow(scanner_texts::kPaperSize, true);
    FillChoices(paper_, kPapers);
    // One parent widget for the whole row lets UpdateSettingsControls show or hide it in one call.
    // Its children are placed relative to it, hence without the screen margin.
    customRow_ = new QWidget(page);
    customRow_->setGeometry(kScreenMargin, top, width, kRowHeight);
    AddScreenText(customRow_, ScannerText(scanner_texts::kCustomSize), QRect(0, 0, kLabelWidth, kRowHeight));
    customWidth_ = new CVktEdt_Edit(customRow_);
    customWidth_->setGeometry(kLabelWidth, 0, kSizeEditWidth, kRowHeight);
    AddScreenText(customRow_, QStringLiteral("×"), QRect(kLabelWidth + kSizeEditWidth, 0, 24, kRowHeight))
        ->setAlignment(Qt::AlignCenter);
    customHeight_ = new CVktEdt_Edit(customRow_);
    customHeight_->setGeometry(kLabelWidth + kSizeEditWidth + 24, 0, kSizeEditWidth, kRowHeight);
    // Starts at 130 + 2 * 64 + 24 + 8 = 290, which is 8 pixels behind the second edit.
    AddScreenText(customRow_, ScannerText(scanner_texts::kMillimetres),
                  QRect(kLabelWidth + 2 * kSizeEditWidth + 24 + 8, 0, 40, kRowHeight));
    for (CVktEdt_Edit* edit : {customWidth_, customHeight_}) {
        // The edit owns its validator. A validator lets unfinished input stand, and this one
        // starts at 0, so the range is checked again when the size is read; four characters are
        // enough for the largest size, 2000.
        edit->setValidator(new QIntValidator(0, kLargestCustomSizeMm, edit));
        edit->setMaxLength(4);
    }
    // The space of the custom row is kept even while the row is hidden, so the rows below do not
    // jump when the paper changes.
    top += kRowStep;
    // Remembered because addRow moves top on before the note beside the selector is placed.
    const int qualityTop = top;
    quality_ = addRow(scanner_texts::kImageQuality, true, kQualityWidth);
    FillChoices(quality_, kQualities);
    AddMutedText(page, ScannerText(scanner_texts::kBilevelAlwaysG4),
                 QRect(kScreenMargin + kLabelWidth + kQualityWidth + kNoteGap, qualityTop,
                       field - kQualityWidth - kNoteGap, kRowHeight),
                 style.textTint45);
    scan_ = AddScreenButton(page, StringText(strings::kScannerScan),
                            QRect(kScreenMargin + width - kButtonWidth, ClientArea().height() - kScreenMargin - kButtonHeight,
                                  kButtonWidth, kButtonHeight));
    connect(scan_, &QAbstractButton::clicked, this, [this] { StartScan(); });
    // Source and paper are the two choices other controls depend on: the source decides about both
    // sides, the paper about the custom size row.
    connect(source_, &CVktEdt_ComboBox::SelectionChanged, this, [this] { UpdateSettingsControls(); });
    connect(paper_, &CVktEdt_ComboBox::SelectionChanged, this, [this] { UpdateSettingsControls(); });
}

// Adds the scanner's offers to the selectors and selects the stored choices, or the nearest thing
// offered. Nothing is cleared first, so it expects the device, colour, resolution and source lists
// to be empty; a second call would add the entries again.
void ScannerDialog::FillSettings() {
    const ScannerDeviceInfo& info = device_;
    for (const QString& name : info.sourceNames)
        deviceSelector_->AddString(name);
    // The index is -1 when the device is not among the names.
    deviceSelector_->SetCurSel(int(info.sourceNames.indexOf(info.device)));
    const struct {
        int mode;
        unsigned text;
    } kModes[] = {{ScanSettings::kColour, strings::kScannerColour},
                  {ScanSettings::kGrey, strings::kScannerGrey},
                  {ScanSettings::kBlackWhite, strings::kScannerBlackWhite}};
    // Collects the modes really added, so that its indexes match the rows. With grey and black and
    // white offered, a stored black and white is row 1, though it is third in kModes; a stored
    // colour is not found and row 0, grey, is selected.
    QList<int> colors;
    for (const auto& mode : kModes) {
        if (!info.colorModes.contains(mode.mode))
            continue;
        color_->AddString(StringText(mode.text))->SetData(mode.mode);
        colors << mode.mode;
    }
    color_->SetCurSel(RowOf(colors, settings_.color, 0));
    // Row i of the selector is element i here, which lets the index from NearestResolution serve
    // as the row.
    resolutions_ = info.resolutions;
    for (int dpi : resolutions_)
        resolution_->AddString(StringText(strings::kScannerDpi).arg(dpi))->SetData(dpi);
    resolution_->SetCurSel(NearestResolution(resolutions_, settings_.dpi));
    // The flatbed is added first and without a condition, so it is row 0, and the feeder is row 1
    // where there is one; the selection below relies on that.
    source_->AddString(StringText(strings::kScannerFlatbed))->SetData(ScanSettings::kFlatbed);
    if (info.hasFeeder)
        source_->AddString(StringText(strings::kScannerFeeder))->SetData(ScanSettings::kFeeder);
    source_->SetCurSel(info.hasFeeder && settings_.source == ScanSettings::kFeeder ? 1 : 0);
    duplex_->SetCheck(settings_.duplex && info.hasDuplex ? 1 : 0);
    // An unknown stored paper shows the second choice (A4).
    paper_->SetCurSel(RowOf(ValuesOf(kPapers), settings_.paper, 1));
    customWidth_->setText(QString::number(settings_.customWidthMm));
    customHeight_->setText(QString::number(settings_.customHeightMm));
    quality_->SetCurSel(RowOf(ValuesOf(kQualities), settings_.quality, 1));
    // Comes last because it reads the selected source and paper: a duplex tick set above is taken
    // away again if the flatbed ended up selected.
    UpdateSettingsControls();
}

// Brings the dependent controls in line with source and paper, after filling and after a change of
// either. Without a selection the fallbacks count as flatbed and A4, so both sides are off and the
// custom row is hidden.
void ScannerDialog::UpdateSettingsControls() {
    // Both sides are read only by a feeder that can turn the sheet.
    const bool duplexPossible = device_.hasDuplex && ValueOf(source_, ScanSettings::kFlatbed) != ScanSettings::kFlatbed;
    duplex_->setEnabled(duplexPossible);
    // The tick is removed, not just greyed out, so going to the flatbed and back to the feeder
    // leaves duplex off.
    if (!duplexPossible)
        duplex_->SetCheck(0);
    customRow_->setVisible(ValueOf(paper_, ScanSettings::kPaperA4) == ScanSettings::kPaperCustom);
}

// Starts from the stored settings and overlays what the controls show, so a field without a
// control here keeps its value. The stored settings themselves are not changed.
ScanSettings ScannerDialog::ChosenSettings() const {
    ScanSettings settings = settings_;
    // Device entries carry no data, so the name is read from the text of the entry.
    settings.device = deviceSelector_->GetItemText(deviceSelector_->GetCurSel());
    settings.color = ValueOf(color_, settings.color);
    // Without a selected resolution this gives 300, not the stored value, unlike colour, paper and
    // quality.
    settings.dpi = ValueOf(resolution_, kDefaultDpi);
    settings.source = ValueOf(source_, ScanSettings::kFlatbed);
    settings.duplex = duplex_->isEnabled() && duplex_->GetCheck() != 0;
    settings.paper = ValueOf(paper_, settings.paper);
    // Read even while the row is hidden, so a custom size outlasts the choice of another paper.
    settings.customWidthMm = TypedMillimetres(customWidth_, settings.customWidthMm);
    settings.customHeightMm = TypedMillimetres(customHeight_, settings.customHeightMm);
    settings.quality = ValueOf(quality_, settings.quality);
    return settings;
}

void ScannerDialog::BuildScanning(QWidget* page) {
    const int width = ClientArea().width() - 2 * kScreenMargin;
    scanningText_ = AddScreenText(page, QString(), QRect(kScreenMargin, 60, width, 30), true);
    scanningCount_ = AddMutedText(page, QString(), QRect(kScreenMargin, 100, width, 30), ScannerStyle::Current().textMuted);
    cancelScan_ = AddScreenButton(page, ScannerText(scanner_texts::kCancelScan),
                                  QRect(kScreenMargin + width - kButtonWidth, ClientArea().height() - kScreenMargin - kButtonHeight,
                                        kButtonWidth, kButtonHeight));
    connect(cancelScan_, &QAbstractButton::clicked, this, [this] { CancelScan(); });
}

void ScannerDialog::BuildReview(QWidget* page, bool canAppend) {
    const int width = ClientArea().width() - 2 * kScreenMargin;
    reviewText_ = AddScreenText(page, QString(), QRect(kScreenMargin, 60, width, 30), true);
    reviewSize_ = AddMutedText(page, QString(), QRect(kScreenMargin, 96, width, 30), ScannerStyle::Current().textMuted);
    const int bottom = ClientArea().height() - kScreenMargin - kButtonHeight;
    // Sits 44 pixels above the lower buttons: their height of 32 and a gap of 12.
    scanMore_ = AddScreenButton(page, StringText(strings::kScannerScanMore), QRect(kScreenMargin, bottom - 44, 140, kButtonHeight));
    // Goes back to the settings without starting a scan, so the choices can be changed before the
    // next batch.
    connect(scanMore_, &QAbstractButton::clicked, this, [this] { ShowScreen(Screen::Settings); });
    newDocument_ = AddScreenButton(page, StringText(strings::kScannerNewDocument),
                                   QRect(kScreenMargin + width - 140, bottom, 140, kButtonHeight));
    connect(newDocument_, &QAbstractButton::clicked, this, [this] { Finish(Destination::NewDocument); });
    append_ = AddScreenButton(page, StringText(strings::kScannerAppend), QRect(kScreenMargin, bottom, 200, kButtonHeight));
    // Decided once, when the screen is built; the button stays visible but cannot be clicked
    // without a document to add to.
    append_->setEnabled(canAppend);
    connect(append_, &QAbstractButton::clicked, this, [this] { Finish(Destination::AppendToCurrent); });
}

// Writes the texts from the pages held before it shows the screen. A single page has a string of
// its own, without a number to fill in.
void ScannerDialog::ShowReview() {
    reviewText_->setText(pages_.size() == 1 ? StringText(strings::kScannerOnePageScanned)
                                            : StringText(strings::kScannerPagesScanned).arg(pages_.size()));
    reviewSize_->setText(QString::number(pages_.size()) + u' ' +
                         ScannerText(scanner_texts::kPagesScannedAbout).arg(FormatByteSize(PagesBytes())));
    ShowScreen(Screen::Review);
}

void ScannerDialog::BuildCreating(QWidget* page) {
    const int width = ClientArea().width() - 2 * kScreenMargin;
    AddScreenText(page, ScannerText(scanner_texts::kCreatingPdf), QRect(kScreenMargin, 40, width, 30), true);
    buildProgress_ = new CVktEdt_ProgressCtrl(page);
    buildProgress_->setGeometry(kScreenMargin, 90, width, kProgressHeight);
    // Matches the percent that ShowCreatingProgress passes on unscaled.
    buildProgress_->SetRange32(0, 100);
    buildPhase_ = AddScreenText(page, QString(), QRect(kScreenMargin, 108, width, 30));
    AddMutedText(page, ScannerText(scanner_texts::kOriginalsUntouched),
                 QRect(kScreenMargin, ClientArea().height() - kScreenMargin - kButtonHeight, width - kButtonWidth - 8, kButtonHeight),
                 ScannerStyle::Current().textTint45);
    cancelBuild_ = AddScreenButton(page, ScannerText(scanner_texts::kCancel),
                                   QRect(kScreenMargin + width - kButtonWidth, ClientArea().height() - kScreenMargin - kButtonHeight,
                                         kButtonWidth, kButtonHeight));
    // Takes the same way as Esc: while this screen is up, reject() asks the build to stop and
    // leaves the dialog open.
    connect(cancelBuild_, &QAbstractButton::clicked, this, [this] { reject(); });
}

void ScannerDialog::ShowCreatingProgress(int percent, ScanBuildPhase phase) {
    buildProgress_->SetPos(percent);
    // Merging is the one phase whose text carries the page count. There is no default, so a phase
    // added to the enum without a case here would move the bar and leave the old text standing.
    switch (phase) {
    case ScanBuildPhase::Merging: buildPhase_->setText(ScannerText(scanner_texts::kMergingPages).arg(pages_.size())); break;
    case ScanBuildPhase::CompressingBilevel: buildPhase_->setText(ScannerText(scanner_texts::kCompressingBilevel)); break;
    case ScanBuildPhase::Preparing: buildPhase_->setText(ScannerText(scanner_texts::kPreparingDocument)); break;
    }
}

// Builds the buttons for both outcomes: Save and Save later for a new document, Done for added
// pages. Save and Done have the same place, so ShowDone has to hide one of them.
void ScannerDialog::BuildDone(QWidget* page) {
    const int width = ClientArea().width() - 2 * kScreenMargin;
    const ScannerStyle style = ScannerStyle::Current();
    doneTitle_ = AddScreenText(page, QString(), QRect(kScreenMargin, 30, width, 30), true);
    doneTitle_->setAlignment(Qt::AlignCenter);
    doneText_ = AddMutedText(page, QString(), QRect(kScreenMargin, 66, width, 44), style.textMuted);
    doneText_->setAlignment(Qt::AlignCenter);
    // The order has to match ResultFigures, as figure and label are paired by index alone.
    const unsigned labels[] = {scanner_texts::kPagesLabel, scanner_texts::kSizeLabel, scanner_texts::kTimeLabel};
    const int column = width / 3;
    for (int i = 0; i < 3; ++i) {
        doneFigures_[i] = AddScreenText(page, QString(), QRect(kScreenMargin + i * column, 128, column, 30), true);
        doneFigures_[i]->setAlignment(Qt::AlignCenter);
        AddMutedText(page, ScannerText(labels[i]), QRect(kScreenMargin + i * column, 160, column, 22), style.textTint45)
            ->setAlignment(Qt::AlignCenter);
    }
    doneHint_ = AddMutedText(page, QString(), QRect(kScreenMargin, 200, width, 44), style.textTint45);
    doneHint_->setAlignment(Qt::AlignCenter);
    const int bottom = ClientArea().height() - kScreenMargin - kButtonHeight;
    save_ = AddScreenButton(page, ScannerText(scanner_texts::kSave), QRect(kScreenMargin + width - kButtonWidth, bottom, kButtonWidth,
                                                            kButtonHeight));
    // The dialog closes after a successful save; a cancelled or failed one leaves this screen up.
    connect(save_, &QAbstractButton::clicked, this, [this] { SaveNewDocument(); });
    saveLater_ = AddScreenButton(page, ScannerText(scanner_texts::kSaveLater),
                                 QRect(kScreenMargin + width - 2 * kButtonWidth - 8, bottom, kButtonWidth, kButtonHeight));
    connect(saveLater_, &QAbstractButton::clicked, this, &QDialog::accept);
    done_ = AddScreenButton(page, ScannerText(scanner_texts::kDone), QRect(kScreenMargin + width - kButtonWidth, bottom, kButtonWidth,
                                                            kButtonHeight));
    connect(done_, &QAbstractButton::clicked, this, &QDialog::accept);
}

// Where the pages went decides the title, the texts and the buttons; the three figures are shown
// in both cases. All of it is set before the screen is switched.
void ScannerDialog::ShowDone() {
    const bool appended = destination_ == Destination::AppendToCurrent;
    doneTitle_->setText(ScannerText(appended ? scanner_texts::kAddedToDocument : scanner_texts::kPdfCreated));
    doneText_->setText(appended ? ScannerText(scanner_texts::kPagesInserted).arg(resultPageCount_) : ScannerText(scanner_texts::kNewDocumentNotSaved));
    const QStringList figures = ResultFigures();
    for (int i = 0; i < 3; ++i)
        doneFigures_[i]->setText(figures[i]);
    doneHint_->setText(ScannerText(appended ? scanner_texts::kUndoHint : scanner_texts::kSaveHint));
    save_->setVisible(!appended);
    saveLater_->setVisible(!appended);
    done_->setVisible(appended);
    ShowScreen(Screen::Done);
}

// Gives exactly three texts, in the order pages, size, time, since ShowDone reads the indexes 0 to
// 2. The time is held at 0 or above before the cast to unsigned, where -1 would turn into
// 4294967295 milliseconds.
QStringList ScannerDialog::ResultFigures() const {
    return {QString::number(resultPageCount_), FormatByteSize(resultBytes_),
            FormatDuration(uint32_t(std::max<int64_t>(resultElapsedMs_, 0)))};
}

void ScannerDialog::BuildFailed(QWidget* page) {
    const int width = ClientArea().width() - 2 * kScreenMargin;
    failedText_ = AddScreenText(page, QString(), QRect(kScreenMargin, 60, width, 80));
    const int bottom = ClientArea().height() - kScreenMargin - kButtonHeight;
    auto* close = AddScreenButton(page, LoadLangString(strings::kOcrClose),
                                  QRect(kScreenMargin + width - kButtonWidth, bottom, kButtonWidth, kButtonHeight));
    // reject is virtual, so this reaches the dialog's own override, which on the error screen
    // stops the jobs before it closes.
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    retry_ = AddScreenButton(page, ScannerText(scanner_texts::kRetry),
                             QRect(kScreenMargin + width - 2 * kButtonWidth - 8, bottom, kButtonWidth, kButtonHeight));
    // Builds again from the pages already held; nothing is scanned anew.
    connect(retry_, &QAbstractButton::clicked, this, [this] { StartBuild(); });
}
