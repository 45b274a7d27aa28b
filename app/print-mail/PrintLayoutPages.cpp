/*
 * Builds the four option panels for page size, posters, several pages per sheet and booklets, and
 * passes the user's choices to the host. A handler reads its control, checks or limits the value,
 * stores it in the host's settings or in the panel, and only then asks for a preview, a new layout
 * or a mode switch. Typed scales and overlaps wait on single-shot timers until typing pauses,
 * while grid numbers are taken as they change. The constructors also set starting values in some
 * settings, so building a panel can change the job.
 */
#include "print-mail/PrintLayoutPages.h"

#include <QLabel>

#include <algorithm>

#include "print-mail/PrintSettings.h"
#include "print-mail/PrintTexts.h"
#include "base/lang/Localize.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

// Radio buttons and check boxes are made 6 pixels lower than this row height.
constexpr int kRowHeight = 28;
// Upper limit for the custom scale and for the tile scale, in percent.
constexpr int kMaxPercent = 800;
// Limits columns and rows separately, both in the boxes and wherever the values are stored.
constexpr int kMaxGrid = 99;

// Controls are placed at fixed positions without a layout. The parent owns the label, so the
// caller need not keep or delete it.
QLabel* Label(const QString& text, QWidget* parent, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    return label;
}

SpinEdit* NumberBox(QWidget* parent, int id, const QRect& place) {
    auto* box = new SpinEdit(false, parent);
    box->SetControlId(id);
    SetControlId(box, id);
    box->setGeometry(place);
    return box;
}

// One template serves radio buttons and check boxes, which differ here in type alone.
template <typename Button>
Button* Choice(const QString& text, QWidget* parent, int id, const QRect& place) {
    auto* button = new Button(text, parent);
    SetControlId(button, id);
    button->setGeometry(place);
    return button;
}

ComboBox* List(QWidget* parent, int id, const QRect& place) {
    auto* list = new ComboBox(parent);
    list->SetControlId(id);
    SetControlId(list, id);
    list->setGeometry(place);
    return list;
}

QString Text(unsigned id, const char* english) { return print_texts::LoadTextWithDefault(id, english); }

// The plain display of a percentage: up to two decimals, no trailing zeros.
QString PercentText(double percent) {
    // 150 becomes 150.00 and then 150, 12.5 ends as 12.5, and 33.333 as 33.33. The decimal point
    // stops the loop, so the zeros of 100 survive.
    QString text = QString::asprintf("%.2f", percent);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

}  // namespace

PrintSizePage::PrintSizePage(PrintLayoutHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    fit_ = Choice<RadioButton>(QStringLiteral("Fit"), this, 1016, {10, 8, 130, kRowHeight - 6});
    actual_ = Choice<RadioButton>(QStringLiteral("Actual size"), this, 1017, {150, 8, 160, kRowHeight - 6});
    shrink_ = Choice<RadioButton>(QStringLiteral("Shrink oversized pages"), this, 1018, {10, 38, 260, kRowHeight - 6});
    custom_ = Choice<RadioButton>(QStringLiteral("Custom Scales:"), this, 1019, {10, 70, 130, kRowHeight - 6});
    scale_ = NumberBox(this, 1020, {150, 66, 90, kRowHeight});
    scale_->SetDecimal(true);
    scale_->SetRange(0, kMaxPercent);
    scale_->SetText(QStringLiteral("100"));
    Label(QStringLiteral("%"), this, {246, 66, 20, kRowHeight});
    choosePaper_ =
        Choice<CheckBox>(QStringLiteral("Choose paper by PDF page size"), this, 1021, {10, 100, 300, kRowHeight - 6});
    // Each button is given the whole list as its group, so checking one can release the others
    // whichever is clicked.
    const std::vector<RadioButton*> modes{fit_, actual_, shrink_, custom_};
    for (RadioButton* button : modes) {
        for (RadioButton* peer : modes)
            button->AddToGroup(peer);
    }
    // Starting a running timer begins its wait again, so a burst of keystrokes leads to one
    // timeout after the last of them. Without this, typing 150 would be taken as 1, then 15, then
    // 150.
    typing_.setSingleShot(true);
    typing_.setInterval(kTypingPauseMs);

    connect(fit_, &QAbstractButton::clicked, this, [this] { OnMode(kHandlingFit); });
    connect(actual_, &QAbstractButton::clicked, this, [this] { OnMode(kHandlingActualSize); });
    connect(shrink_, &QAbstractButton::clicked, this, [this] { OnMode(kHandlingShrink); });
    connect(custom_, &QAbstractButton::clicked, this, [this] { OnMode(kHandlingCustomScale); });
    connect(choosePaper_, &QAbstractButton::clicked, this, [this] {
        host_.LayoutSettings().choosePaperBySize = choosePaper_->GetCheck();
        host_.RefreshPreview();
    });
    // Connected after the starting text is set, so filling the box does not count as typing.
    connect(scale_, &SpinEdit::Changed, this, [this] { typing_.start(); });
    connect(&typing_, &QTimer::timeout, this, &PrintSizePage::TakeTypedScale);
    LocalizeDialog(this, kDialogId);

    // The page always starts on "Fit".
    choosePaper_->SetCheck(host_.LayoutSettings().choosePaperBySize != 0);
    fit_->SetCheck(1);
    scale_->SetActive(false);
    // Written to match the checked button; a size mode stored earlier is replaced when the panel
    // is built.
    host_.LayoutSettings().sizeMode = kHandlingFit;
}

// Modes that belong to the other panels, such as posters or booklets, have no button here and give
// null.
RadioButton* PrintSizePage::ModeButton(int sizeMode) const {
    switch (sizeMode) {
    case kHandlingActualSize: return actual_;
    case kHandlingFit: return fit_;
    case kHandlingShrink: return shrink_;
    case kHandlingCustomScale: return custom_;
    default: return nullptr;
    }
}

// Brings the buttons in line with the settings. For a mode without a button the present check
// stays as it is.
void PrintSizePage::ShowModeChecks() {
    if (RadioButton* button = ModeButton(host_.LayoutSettings().sizeMode))
        button->SetCheck(1);
}

void PrintSizePage::ShowChoosePaper(bool shown) { choosePaper_->setVisible(shown); }

// Enabling the panel must not open the scale box unless the custom mode is chosen, so its state
// depends on both.
void PrintSizePage::EnableAll(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{fit_, actual_, shrink_, custom_, choosePaper_})
        control->setEnabled(enabled);
    scale_->SetActive(enabled && custom_->GetCheck());
}

QString PrintSizePage::ScaleText() const { return scale_->GetText(); }

void PrintSizePage::FocusScaleBox() { scale_->setFocus(); }

// The mode is stored before the host is told to switch, so the host finds the settings and the
// argument in agreement. The paper choice is hidden for a custom scale.
void PrintSizePage::OnMode(int sizeMode) {
    scale_->SetActive(sizeMode == kHandlingCustomScale);
    choosePaper_->setVisible(sizeMode != kHandlingCustomScale);
    host_.LayoutSettings().sizeMode = sizeMode;
    host_.SwitchLayout(sizeMode);
}

// Takes the scale once typing has paused. Text that is not a number converts to 0 and is dropped
// together with real zeros, leaving both the mode and the last good value alone.
void PrintSizePage::TakeTypedScale() {
    typing_.stop();
    const double typed = scale_->GetText().toDouble();
    // An unchanged value ends here, so retyping the same number does not cause another switch.
    if (typed <= 0 || typed == customPercent_)
        return;
    // Stored before OnMode calls the host, so the new percentage is already in place during the
    // switch.
    customPercent_ = typed;
    custom_->SetCheck(1);
    OnMode(kHandlingCustomScale);
}

// Check boxes start from the settings, but the overlap does not: the starting value goes into both
// the box and the settings, so that they agree from the outset.
PrintPosterPage::PrintPosterPage(PrintLayoutHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    Label(QStringLiteral("Tile Scale:"), this, {10, 8, 90, kRowHeight});
    tileScale_ = NumberBox(this, 1010, {104, 8, 90, kRowHeight});
    tileScale_->SetDecimal(true);
    tileScale_->SetRange(0, kMaxPercent);
    tileScale_->SetText(QStringLiteral("100"));
    Label(QStringLiteral("%"), this, {200, 8, 20, kRowHeight});
    Label(QStringLiteral("Overlap:"), this, {230, 8, 70, kRowHeight});
    overlap_ = NumberBox(this, 1012, {300, 8, 90, kRowHeight});
    overlap_->SetText(QString::asprintf("%.3f", kStartOverlap));
    Label(QStringLiteral("in"), this, {396, 8, 24, kRowHeight});
    cutMarks_ = Choice<CheckBox>(QStringLiteral("Cut marks"), this, 1013, {10, 48, 130, kRowHeight - 6});
    labels_ = Choice<CheckBox>(QStringLiteral("Labels"), this, 1014, {150, 48, 130, kRowHeight - 6});
    largeOnly_ = Choice<CheckBox>(QStringLiteral("Tile only large pages"), this, 1015, {10, 80, 260, kRowHeight - 6});
    cutMarks_->SetCheck(host_.LayoutSettings().cutMarks != 0);
    labels_->SetCheck(host_.LayoutSettings().tileLabels != 0);
    largeOnly_->SetCheck(host_.LayoutSettings().tileOnlyLargePages != 0);
    host_.LayoutSettings().overlap = kStartOverlap;
    // The two boxes have a timer each, so typing in one does not put off or cancel a value waiting
    // in the other.
    for (QTimer* timer : {&tileTyping_, &overlapTyping_}) {
        timer->setSingleShot(true);
        timer->setInterval(kTypingPauseMs);
    }
    // One handler covers the three check boxes; the member pointer selects the setting to write.
    // The box and the pointer are captured by value because the handler runs long after these
    // locals are gone.
    const auto box = [this](CheckBox* check, int PrintSettings::*field) {
        connect(check, &QAbstractButton::clicked, this, [this, check, field] {
            host_.LayoutSettings().*field = check->GetCheck();
            host_.RefreshPreview();
        });
    };
    box(cutMarks_, &PrintSettings::cutMarks);
    box(labels_, &PrintSettings::tileLabels);
    box(largeOnly_, &PrintSettings::tileOnlyLargePages);
    connect(tileScale_, &SpinEdit::Changed, this, [this] { tileTyping_.start(); });
    connect(overlap_, &SpinEdit::Changed, this, [this] { overlapTyping_.start(); });
    connect(&tileTyping_, &QTimer::timeout, this, &PrintPosterPage::TakeTileScale);
    connect(&overlapTyping_, &QTimer::timeout, this, &PrintPosterPage::TakeOverlap);
    LocalizeDialog(this, kDialogId);
}

void PrintPosterPage::EnableAll(bool enabled) {
    tileScale_->SetActive(enabled);
    overlap_->SetActive(enabled);
    cutMarks_->setEnabled(enabled);
    labels_->setEnabled(enabled);
    largeOnly_->setEnabled(enabled);
}

// Sets the scale from code. The full value is kept and the box shows it rounded, so 33.333 reads
// 33.33.
void PrintPosterPage::SetTilePercent(double percent) {
    tilePercent_ = percent;
    tileScale_->SetText(PercentText(percent));
    // Cancels a wait that the text change may have started. If it ran out, the rounded 33.33 would
    // differ from the stored 33.333 and replace it.
    tileTyping_.stop();
}

QString PrintPosterPage::TileScaleText() const { return tileScale_->GetText(); }

void PrintPosterPage::FocusTileScale() { tileScale_->setFocus(); }

// Takes values whose pause has not run out yet, so a caller that needs the settings now does not
// miss the last keystrokes. A running timer is the sign of an edit still waiting.
void PrintPosterPage::TakeTypedValues() {
    if (tileTyping_.isActive())
        TakeTileScale();
    if (overlapTyping_.isActive())
        TakeOverlap();
}

void PrintPosterPage::TakeTileScale() {
    // Needed when TakeTypedValues gets here first; otherwise the timeout would follow and take the
    // same text again.
    tileTyping_.stop();
    const double typed = tileScale_->GetText().toDouble();
    if (typed <= 0 || typed == tilePercent_)
        return;
    tilePercent_ = typed;
    host_.ApplyLayout();
}

// Zero is a valid overlap, so a failed conversion has to be told apart by the flag and not by the
// value. Negative numbers are dropped, and large ones are cut to the maximum.
void PrintPosterPage::TakeOverlap() {
    overlapTyping_.stop();
    bool ok = false;
    const double typed = overlap_->GetText().toDouble(&ok);
    if (!ok || typed < 0)
        return;
    const double overlap = std::min(typed, kMaxOverlap);
    // The box is rewritten when the value was cut, so it shows the overlap in use.
    if (overlap != typed)
        overlap_->SetText(QString::asprintf("%.3f", overlap));
    // Compared after the cut: going from the maximum to an even larger number changes nothing and
    // needs no new preview.
    if (overlap == host_.LayoutSettings().overlap)
        return;
    host_.LayoutSettings().overlap = overlap;
    host_.RefreshPreview();
}

PrintMultiplePage::PrintMultiplePage(PrintLayoutHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    Label(QStringLiteral("Pages per sheet:"), this, {10, 8, 120, kRowHeight});
    presets_ = List(this, 1004, {134, 8, 130, kRowHeight});
    for (const char* count : {"2", "4", "6", "9", "16"})
        presets_->AddString(QString::fromLatin1(count));
    // The position in this list is the preset number that ApplyPreset stores and hands to
    // PresetGrid, so entries cannot be reordered on their own.
    presets_->AddString(Text(147, "Custom Scale"));
    columns_ = NumberBox(this, 1006, {274, 8, 56, kRowHeight});
    Label(QStringLiteral("X"), this, {336, 8, 14, kRowHeight});
    rows_ = NumberBox(this, 1007, {352, 8, 56, kRowHeight});
    for (SpinEdit* box : {columns_, rows_}) {
        box->SetDigitsOnly(true);
        box->SetRange(1, kMaxGrid);
    }
    Label(QStringLiteral("Pages order:"), this, {10, 46, 120, kRowHeight});
    order_ = List(this, 1005, {134, 46, 200, kRowHeight});
    // The entries follow the page orders 0 to 3 that CellColumn and CellRow switch on: along the
    // rows, rows reversed, down the columns, columns reversed.
    order_->AddString(Text(148, "Horizontal"));
    order_->AddString(Text(149, "Horizontal Reversed"));
    order_->AddString(Text(150, "Vertical"));
    order_->AddString(Text(151, "Vertical Reversed"));
    border_ = Choice<CheckBox>(QStringLiteral("Print page border"), this, 1008, {10, 86, 200, kRowHeight - 6});

    PrintSettings& settings = host_.LayoutSettings();
    // A stored preset outside the list falls back to the first entry. This and the clamps below
    // run before the signals are connected, so filling the controls does not call the host.
    const int preset = settings.gridPreset >= 0 && settings.gridPreset <= kCustomPreset ? settings.gridPreset : 0;
    columns_->SetIntValue(std::clamp(settings.columns, 1, kMaxGrid));
    rows_->SetIntValue(std::clamp(settings.rows, 1, kMaxGrid));
    presets_->SetCurSel(preset);
    order_->SetCurSel(std::clamp(settings.pageOrder, 0, 3));
    border_->SetCheck(settings.pageBorder != 0);

    connect(presets_, &ComboBox::SelectionChanged, this, [this] { host_.ApplyLayout(); });
    connect(order_, &ComboBox::SelectionChanged, this, [this] {
        // A list without a selection reports a negative index, which is stored as order 0.
        host_.LayoutSettings().pageOrder = std::max(0, order_->GetCurSel());
        host_.RefreshPreview();
    });
    connect(border_, &QAbstractButton::clicked, this, [this] {
        host_.LayoutSettings().pageBorder = border_->GetCheck();
        host_.RefreshPreview();
    });
    connect(columns_, &SpinEdit::Changed, this, &PrintMultiplePage::OnGridTyped);
    connect(rows_, &SpinEdit::Changed, this, &PrintMultiplePage::OnGridTyped);
    LocalizeDialog(this, kDialogId);
}

// Columns and rows open for typing only with the custom preset; for the others they just display
// the grid.
void PrintMultiplePage::EnableAll(bool enabled) {
    presets_->setEnabled(enabled);
    order_->setEnabled(enabled);
    border_->setEnabled(enabled);
    const bool custom = presets_->GetCurSel() == kCustomPreset;
    columns_->SetActive(enabled && custom);
    rows_->SetActive(enabled && custom);
}

int PrintMultiplePage::Border() const { return border_->GetCheck(); }

// Copies the panel's state into the settings. With the custom preset the boxes supply the grid;
// with the others the preset supplies it and the boxes are updated to show it. Order and border
// are written again as well, since the booklet branch of Prepare puts its own grid and order into
// the settings it works on.
void PrintMultiplePage::ApplyPreset() {
    PrintSettings& settings = host_.LayoutSettings();
    const int index = presets_->GetCurSel();
    // Both the first entry and a missing selection end up as preset 0, two pages to a sheet.
    settings.gridPreset = index >= 1 && index <= kCustomPreset ? index : 0;
    if (settings.gridPreset == kCustomPreset) {
        settings.columns = std::clamp(columns_->GetIntValue(), 1, kMaxGrid);
        settings.rows = std::clamp(rows_->GetIntValue(), 1, kMaxGrid);
    } else {
        // Two pages lie side by side on paper turned across the chosen direction.
        settings.paperTurned = settings.gridPreset == 0 ? (settings.orientation == 1 ? 2 : 1) : 0;
        int columns = 1;
        int rows = 1;
        settings.PresetGrid(1, settings.gridPreset, &columns, &rows);
        settings.columns = columns;
        settings.rows = rows;
        // The blockers last to the end of this branch and keep numbers set from code from being
        // reported as typing.
        QSignalBlocker blockColumns(columns_);
        QSignalBlocker blockRows(rows_);
        columns_->SetIntValue(columns);
        rows_->SetIntValue(rows);
    }
    // Covers the custom preset too, which would otherwise keep the turned paper of an earlier
    // two-page choice.
    if (settings.gridPreset != 0)
        settings.paperTurned = 0;
    const bool custom = settings.gridPreset == kCustomPreset;
    columns_->SetActive(custom && isEnabled());
    rows_->SetActive(custom && isEnabled());
    settings.pageOrder = std::max(0, order_->GetCurSel());
    settings.pageBorder = border_->GetCheck();
}

// Runs at each change of either box, without a timer. With a fixed preset the boxes only display,
// so their changes are ignored; an emptied or zero box leaves the last good grid in force.
void PrintMultiplePage::OnGridTyped() {
    if (presets_->GetCurSel() != kCustomPreset)
        return;
    const int columns = columns_->GetIntValue();
    const int rows = rows_->GetIntValue();
    if (columns <= 0 || rows <= 0)
        return;
    PrintSettings& settings = host_.LayoutSettings();
    settings.columns = std::min(columns, kMaxGrid);
    settings.rows = std::min(rows, kMaxGrid);
    // A new grid moves the sheet boundaries: position 4 starts a sheet of 4 pages but lies inside
    // one of 6. The preview therefore goes back to the start, where a sheet begins under every
    // grid.
    settings.previewSheet = settings.previewFirst = 0;
    host_.RefreshPreview();
}

PrintBookletPage::PrintBookletPage(PrintLayoutHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    Label(QStringLiteral("Booklet subset:"), this, {10, 8, 120, kRowHeight});
    subset_ = List(this, 1001, {134, 8, 200, kRowHeight});
    // The entries match the subset values in OrderBooklet: 1 keeps the front sides, 2 the backs,
    // and 0 prints both.
    subset_->AddString(Text(144, "Both sides"));
    subset_->AddString(Text(145, "Front side only"));
    subset_->AddString(Text(146, "Back side only"));
    Label(QStringLiteral("Binding:"), this, {10, 46, 120, kRowHeight});
    binding_ = List(this, 1002, {134, 46, 200, kRowHeight});
    binding_->AddString(Text(142, "Left"));
    binding_->AddString(Text(143, "Right"));
    // The lists open on their first entries whatever the settings held.
    subset_->SetCurSel(0);
    binding_->SetCurSel(0);
    host_.LayoutSettings().bookletSubset = 0;
    // List and setting count in opposite directions: Left is entry 0 but is stored as 1, the
    // nonzero value for which OrderBooklet puts the highest page first.
    host_.LayoutSettings().bookletBinding = 1;
    connect(subset_, &ComboBox::SelectionChanged, this, [this] {
        const int index = subset_->GetCurSel();
        // An index outside the list leaves the stored subset as it was, though the layout is still
        // applied.
        if (index >= 0 && index <= 2)
            host_.LayoutSettings().bookletSubset = index;
        host_.ApplyLayout();
    });
    connect(binding_, &ComboBox::SelectionChanged, this, [this] {
        const int index = binding_->GetCurSel();
        // Turns the list position into the stored value: entry 0, Left, gives 1 and entry 1,
        // Right, gives 0.
        if (index == 0 || index == 1)
            host_.LayoutSettings().bookletBinding = index == 0 ? 1 : 0;
        host_.ApplyLayout();
    });
    LocalizeDialog(this, kDialogId);
}

void PrintBookletPage::EnableAll(bool enabled) {
    subset_->setEnabled(enabled);
    binding_->setEnabled(enabled);
}
