/*
 * Runs the shared part of the dialogs that design a page mark: the preview with its stepper, the
 * presets, the font, opacity and margin rows, Cancel and Apply. The constructor makes the common
 * parts, the Add methods the optional rows, and FinishSetUp then fills them from the designer. The
 * designer holds the mark's state: a handler reads its control, writes to the designer and calls
 * Changed, which updates guides and preview. While setUp_ is false the font, opacity and margin
 * handlers write nothing, so controls can be filled without editing the mark. Presets keep the
 * same settings as text.
 */
#include "page-design/PageDesignDialog.h"

#include <QFontDatabase>
#include <QLabel>

#include <cmath>

#include "IPDF_Document.h"
#include "IPDF_PageDesigner.h"
#include "base/fonts/FontList.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "page-design/SaveArtSettingsDialog.h"
#include "page-design/DesignerValues.h"
#include "base/values/MeasureUnits.h"
#include "page-design/PageDesignPreview.h"
#include "pages/PageRangeDialog.h"
#include "ui/ThemeManager.h"
#include "ui/IconList.h"
#include "ui/kit/ColorSwatchButton.h"
#include "ui/kit/ColorPopup.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/PageStepper.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/Slider.h"
#include "ui/kit/SpinEdit.h"

namespace {

constexpr int kTop = SkinnedDialog::kCaptionHeight + 16;
constexpr int kPreviewHeight = 420;
constexpr int kIconButton = 30;
constexpr int kButtonWidth = 96;
constexpr int kButtonGap = 12;
// The size a mark starts with in a fresh designer, so a fresh dialog shows it and
// "[None specified]" returns to it: 12 points for a watermark, 11 for the header and footer
// and for Bates numbers.
constexpr int kWatermarkFontSize = 12;
constexpr int kHeaderFooterFontSize = 11;
// Must contain both default sizes, 11 and 12, because the font row selects its default by finding
// it here. The largest entry equals the upper limit that OnFontSizeChosen clamps to.
constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kFullOpacity = 100;

// The preset row's pictures: remove and add of the page-mark buttons, many pages and one
// page of the layout pictures.
enum ButtonIcon : int { kRemoveIcon = 0, kAddIcon = 1 };
enum LayoutIcon : int { kOnePageIcon = 0, kManyPagesIcon = 1 };

// Attributes every dialog writes.
constexpr char kStartKey[] = "Start";
constexpr char kEndKey[] = "End";
constexpr char kOddKey[] = "Odd";
constexpr char kEvenKey[] = "Even";
constexpr char kOpacityKey[] = "Opacity";
constexpr char kFontKey[] = "Font";
constexpr char kFontSizeKey[] = "FontSize";
constexpr char kColorKey[] = "Color";
// The margin texts are saved as shown, in this unit, so a preset's margins can only be read
// together with it.
constexpr char kUnitKey[] = "unit";
constexpr char kMarginTopKey[] = "margin_top";
constexpr char kMarginBottomKey[] = "margin_bottom";
constexpr char kMarginLeftKey[] = "margin_left";
constexpr char kMarginRightKey[] = "margin_right";

// Gives all four button states the same picture. The parent owns the button, so callers keep a
// plain pointer.
ImageButton* NewIconButton(QWidget* parent, int id, const QImage& image, const QString& tip) {
    auto* button = new ImageButton(parent);
    SetControlId(button, id);
    button->SetImages(image, image, image, image);
    button->setToolTip(tip);
    return button;
}

// Two decimals with a point whatever the locale, as QString::toFloat reads them back: 1.5 gives
// "1.50".
QString Number(float value) { return QString::number(static_cast<double>(value), 'f', 2); }

}  // namespace

int PageDesignDialog::DefaultFontSize() const {
    return markType_ == IPDF_PageDesigner::kWatermark ? kWatermarkFontSize : kHeaderFooterFontSize;
}

// Makes only what every dialog has. The font, opacity and margin rows come from separate calls,
// which is why later code tests fontFace_, opacityField_ and unit_ before using them. FinishSetUp
// has to come last, after the rows exist.
PageDesignDialog::PageDesignDialog(IPDF_PageDesigner& designer, int markType, const QString& presetKind,
                                   FontList* fonts, int currentPage, const QString& title, QWidget* parent)
    : SkinnedDialog(parent), designer_(designer), markType_(markType), store_(presetKind), fonts_(fonts),
      unitShown_(measure_units::kInches) {
    setWindowTitle(title);
    setFixedSize(kWidth, kHeight);
    preview_ = new PageDesignPreview(designer_, markType_, this);
    preview_->setGeometry(kMargin, kTop, kPreviewWidth, kPreviewHeight);
    IPDF_Document* document = Document();
    const int pageCount = document ? document->GetPageCount() : 0;
    stepper_ = new PageStepper(this);
    stepper_->SetPageCount(pageCount);
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp does
    // not allow. With 5 pages, page 9 becomes 4; with no document the bounds are 0 and 0, giving
    // page 0.
    stepper_->SetCurrentPage(std::clamp(currentPage, 0, std::max(pageCount - 1, 0)));
    stepper_->setGeometry(kMargin + (kPreviewWidth - PageStepper::kWidth) / 2, kTop + kPreviewHeight + 8,
                          PageStepper::kWidth, PageStepper::kHeight);
    // The stepper is the source of the page number; the preview just follows it.
    connect(stepper_, &PageStepper::Stepped, this, [this] { preview_->SetPage(stepper_->CurrentPage()); });
    BuildPresetRow();

    cancel_ = new PushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel_, kCancelId);
    apply_ = new PushButton(QStringLiteral("Apply"), this);
    SetControlId(apply_, kApplyId);
    const int buttonsTop = kHeight - kRowHeight - 18;
    apply_->setGeometry(kWidth - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kRowHeight);
    cancel_->setGeometry(apply_->x() - kButtonWidth - kButtonGap, buttonsTop, kButtonWidth, kRowHeight);
    // Needs both buttons, so it comes after they are made.
    ApplyDialogButtonColors(apply_, cancel_);
    connect(apply_, &QAbstractButton::clicked, this, &PageDesignDialog::OnApply);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    // Sits just above the buttons in the settings column: 44 high and starting 48 above them, it
    // leaves a gap of 4. ShowProblem fills it and Changed empties it at the next edit.
    problem_->setGeometry(kColumnLeft, buttonsTop - 48, kColumnWidth, 44);
}

IPDF_Document* PageDesignDialog::Document() const { return designer_.GetDocument(); }

void PageDesignDialog::BuildPresetRow() {
    const int top = kTop + kPreviewHeight + 8 + PageStepper::kHeight + 16;
    presets_ = new ComboBox(this);
    presets_->SetControlId(kPresetSelectorId);
    SetControlId(presets_, kPresetSelectorId);
    // Leaves room for four buttons of 30 pixels with 6 between them: 4 * 36 = 144 pixels less than
    // the preview's width.
    presets_->setGeometry(kMargin, top, kPreviewWidth - 4 * (kIconButton + 6), kRowHeight);
    int left = presets_->geometry().right() + 8;
    const ThemeManager& theme = *ThemeManager::GetInstance();
    IconList buttons;
    IconList layouts;
    theme.LoadPageMarkButtonIconsInto(buttons);
    theme.LoadPageMarkLayoutIconsInto(layouts);
    // An index beyond the loaded pictures gives a null image, so a theme with fewer pictures
    // leaves a button blank instead of reading past the list.
    const auto icon = [](const IconList& list, int index) {
        return index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : QImage();
    };
    deletePreset_ =
        NewIconButton(this, kDeletePresetId, icon(buttons, kRemoveIcon), LoadLangString(strings::kDeletePresetTip));
    savePreset_ = NewIconButton(this, kSavePresetId, icon(buttons, kAddIcon), LoadLangString(strings::kSavePresetTip));
    applyToMultiple_ =
        NewIconButton(this, kApplyToMultipleId, icon(layouts, kManyPagesIcon), LoadLangString(strings::kNoBatchYet));
    // Disabled, saying so, until a batch runner is given.
    pageRange_ = NewIconButton(this, kPageRangeId, icon(layouts, kOnePageIcon), LoadLangString(strings::kPageRangeTip));
    for (ImageButton* button : {deletePreset_, savePreset_, applyToMultiple_, pageRange_}) {
        button->setGeometry(left, top, kIconButton, kIconButton);
        left += kIconButton + 6;
    }
    applyToMultiple_->setEnabled(false);
    // Runs after deletePreset_ exists, since filling also enables or disables that button, and
    // before the selection signal is connected, so the first fill cannot load or reset anything.
    FillPresets(QString());
    connect(presets_, &ComboBox::SelectionChanged, this, [this] { OnPresetChosen(); });
    connect(deletePreset_, &QAbstractButton::clicked, this, &PageDesignDialog::DeleteSelectedPreset);
    connect(savePreset_, &QAbstractButton::clicked, this, &PageDesignDialog::OnSavePresetClicked);
    connect(pageRange_, &QAbstractButton::clicked, this, &PageDesignDialog::OnPageRangeClicked);
}

// Rebuilds the list with "[None specified]" as item 0 and the stored names from item 1 on. A name
// in select that is not stored, or an empty one, leaves item 0 chosen. The previous setUp_ is
// restored at the end, not simply set to true, because the constructor also gets here before
// set-up is finished.
void PageDesignDialog::FillPresets(const QString& select) {
    const bool wasSetUp = setUp_;
    setUp_ = false;  // refilling chooses nothing
    presets_->ResetContent();
    presets_->AddString(LoadLangString(strings::kNoneSpecified));
    int chosen = 0;
    for (const QString& name : store_.Names()) {
        presets_->AddString(name);
        // The name was just added, so its index is the count less one: as the second stored name
        // it makes the count 3 and gets index 2.
        if (name == select)
            chosen = presets_->Count() - 1;
    }
    presets_->SetCurSel(chosen);
    // Item 0 stands for no preset, so there is nothing to delete.
    deletePreset_->setEnabled(chosen > 0);
    setUp_ = wasSetUp;
}

QLabel* PageDesignDialog::AddLabel(const QString& text, int top, int left, int width) {
    return AddPaintedText(text, DialogLabel::Look::Label, QRect(left, top, width, kRowHeight));
}

QLabel* PageDesignDialog::AddHeading(const QString& text, int top) {
    return AddPaintedText(text, DialogLabel::Look::Heading, QRect(kColumnLeft, top, kColumnWidth, kRowHeight));
}

// Fills both lists and chooses the defaults before connecting the signals. ShowSharedValues later
// replaces these choices with the designer's font where the lists contain it.
void PageDesignDialog::AddFontRow(int top) {
    fontLabel_ = AddLabel(QStringLiteral("Font:"), top);
    const int left = kColumnLeft + kLabelWidth;
    fontFace_ = new ComboBox(this);
    fontFace_->SetControlId(kFontFaceId);
    SetControlId(fontFace_, kFontFaceId);
    fontFace_->setGeometry(left, top, kColumnWidth - kLabelWidth - 80 - 40, kRowHeight);
    fontSize_ = new ComboBox(this);
    fontSize_->SetControlId(kFontSizeId);
    SetControlId(fontSize_, kFontSizeId);
    fontSize_->setGeometry(fontFace_->geometry().right() + 8, top, 72, kRowHeight);
    color_ = new ColorSwatchButton(this);
    SetControlId(color_, kColorId);
    color_->setGeometry(fontSize_->geometry().right() + 8, top, kRowHeight, kRowHeight);
    // Without a font list the face box stays empty, DefaultFaceItem returns -1 and
    // OnFontFaceChosen does nothing. Each face item carries its index in fonts_, which
    // OnFontFaceChosen needs to find the entry again.
    const int count = fonts_ ? fonts_->GetCount() : 0;
    for (int i = 0; i < count; ++i)
        fontFace_->AddString(fonts_->EntryAt(i).faceName)->SetData(i);
    fontFace_->SetCurSel(DefaultFaceItem());
    for (const int size : kFontSizes) {
        DropDownItem* item = fontSize_->AddString(QString::number(size));
        item->SetData(size);
        if (size == DefaultFontSize())
            fontSize_->SelectItem(item);
    }
    connect(fontFace_, &ComboBox::SelectionChanged, this, [this] { OnFontFaceChosen(); });
    connect(fontSize_, &ComboBox::SelectionChanged, this, [this] { OnFontSizeChosen(); });
    connect(color_, &QAbstractButton::clicked, this, &PageDesignDialog::OnColorClicked);
}

// Slider and field show the same whole percentage from 0 to 100. Each one's handler updates the
// other and then hands the value to SetOpacity.
void PageDesignDialog::AddOpacityRow(int top) {
    AddLabel(QStringLiteral("Opacity:"), top);
    opacitySlider_ = new Slider(this);
    SetControlId(opacitySlider_, kOpacitySliderId);
    opacitySlider_->setOrientation(Qt::Horizontal);
    opacitySlider_->setRange(0, kFullOpacity);
    opacitySlider_->setValue(kFullOpacity);
    opacitySlider_->setGeometry(kColumnLeft + kLabelWidth, top, kColumnWidth - kLabelWidth - 100, kRowHeight);
    opacityField_ = new SpinEdit(true, this);
    opacityField_->SetControlId(kOpacityFieldId);
    SetControlId(opacityField_, kOpacityFieldId);
    opacityField_->SetRange(0, kFullOpacity);
    opacityField_->SetUnit(QStringLiteral("%"));
    opacityField_->SetDigitsOnly(true);
    opacityField_->SetIntValue(kFullOpacity);
    opacityField_->setGeometry(kWidth - kMargin - 88, top, 88, kRowHeight);
    connect(opacityField_, &SpinEdit::Changed, this, [this] { OnOpacityTyped(); });
    connect(opacitySlider_, &QSlider::sliderReleased, this, [this] { OnOpacitySlid(); });
    // Covers keyboard steps, wheel and clicks on the groove, which never release the handle.
    // Setting the slider from code does not emit this signal, so OnOpacityTyped can move it
    // without being answered.
    connect(opacitySlider_, &QSlider::actionTriggered, this, [this] { OnOpacitySlid(); });
}

// Lays out the unit selector and, below it, four fields in two columns: top and bottom on the
// left, left and right on the right. The fields stay empty here; ShowMargins fills them.
void PageDesignDialog::AddMarginBlock(int top) {
    AddHeading(QStringLiteral("Margin"), top);
    top += kRowHeight + 4;
    AddLabel(QStringLiteral("Units:"), top);
    unit_ = new ComboBox(this);
    unit_->SetControlId(kUnitSelectorId);
    SetControlId(unit_, kUnitSelectorId);
    unit_->setGeometry(kColumnLeft + kLabelWidth, top, kColumnWidth - kLabelWidth, kRowHeight);
    // Items follow the order of kListed, and LoadPreset relies on this when it uses an item's
    // index to look up a unit there. The unit's number doubles as the id of its name in the string
    // table.
    for (const int unit : measure_units::kListed)
        unit_->AddString(LoadLangString(static_cast<unsigned>(unit)))->SetData(unit);
    unit_->SetCurSel(0);
    top += kRowHeight + 8;
    const int half = (kColumnWidth - kLabelWidth) / 2 - 8;
    // Describes one margin field. The pointer refers to the dialog's own member, so the loop can
    // store each new field where the other methods look for it.
    struct Side {
        SpinEdit** field;
        int id;
        const char* label;
        int row;
        int column;
    };
    const Side sides[] = {{&marginTop_, kMarginTopId, "Top:", 0, 0},
                          {&marginBottom_, kMarginBottomId, "Bottom:", 1, 0},
                          {&marginLeft_, kMarginLeftId, "Left:", 0, 1},
                          {&marginRight_, kMarginRightId, "Right:", 1, 1}};
    for (const Side& side : sides) {
        const int x = kColumnLeft + side.column * (kColumnWidth / 2);
        const int y = top + side.row * (kRowHeight + 8);
        AddLabel(QString::fromLatin1(side.label), y, x, 60);
        auto* field = new SpinEdit(true, this);
        field->SetControlId(side.id);
        SetControlId(field, side.id);
        field->SetDecimal(true);
        field->SetRange(0, 10000);
        field->setGeometry(x + 64, y, half - 20, kRowHeight);
        *side.field = field;
        // The id is captured by value because the table of sides is gone once this method returns,
        // while the connection lives on.
        connect(field, &SpinEdit::Changed, this, [this, id = side.id] { OnMarginTyped(id); });
    }
    connect(unit_, &ComboBox::SelectionChanged, this, [this] { OnUnitChosen(); });
}

// Finds the system's general font among the faces, ignoring case. It falls back to the first item,
// or to -1 when the list is empty.
int PageDesignDialog::DefaultFaceItem() const {
    const QString systemFace = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (int i = 0; i < fontFace_->Count(); ++i) {
        if (fontFace_->GetItemText(i).compare(systemFace, Qt::CaseInsensitive) == 0)
            return i;
    }
    return fontFace_->Count() > 0 ? 0 : -1;
}

SpinEdit* PageDesignDialog::MarginField(int id) const {
    switch (id) {
    case kMarginTopId: return marginTop_;
    case kMarginBottomId: return marginBottom_;
    case kMarginLeftId: return marginLeft_;
    case kMarginRightId: return marginRight_;
    default: return nullptr;
    }
}

// To be called once the rows are made. The designer's values are shown while edits are still held
// back; only then does setUp_ become true, because MakeMarkFontFromRow works through the handlers
// that the flag blocks. From here on the designer has the font shown in the row.
void PageDesignDialog::FinishSetUp() {
    ShowSharedValues();
    ShowDesignerValues();
    setUp_ = true;
    MakeMarkFontFromRow();
    UpdateGuides();
    preview_->SetPage(stepper_->CurrentPage());
    preview_->Refresh();
    OrderTabStops();
}

void PageDesignDialog::OrderTabStops() {
    // The settings were made after the buttons: Tab reads the preview's stepper and presets,
    // the settings, then Cancel and Apply, and the dialog opens on its first setting.
    QWidget* firstSetting = apply_->nextInFocusChain();
    // The focus chain is a ring, so the widget before the dialog is the last one in it. Placing
    // Cancel after that widget, and Apply after Cancel, moves both behind the settings. The start
    // of the settings was read first, since this move changes what follows Apply.
    setTabOrder(previousInFocusChain(), cancel_);
    setTabOrder(cancel_, apply_);
    for (QWidget* widget = firstSetting; widget && widget != cancel_; widget = widget->nextInFocusChain()) {
        // Skips what Tab cannot reach, such as the problem label that was made just after Apply.
        // isHidden is used because isVisible would be false for every child until the dialog
        // itself is shown.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabledTo(this) && !widget->isHidden()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Copies the designer's values into the rows that exist. Nothing is written back as long as setUp_
// is false, as it is when FinishSetUp calls this.
void PageDesignDialog::ShowSharedValues() {
    if (opacityField_) {
        float scale = 1;
        float rotation = 0;
        float opacity = 1;
        designer_.GetScaleRotationOpacity(markType_, &scale, &rotation, &opacity);
        const int percent = PercentOf(opacity);
        opacitySlider_->setValue(percent);
        opacityField_->SetIntValue(percent);
    }
    if (color_)
        color_->SetColor(ArgbOfColorRef(designer_.GetColor(markType_)));
    if (fontFace_ && fonts_) {
        const QString name = QString::fromUtf16(designer_.GetFontName(markType_));
        // An empty or unknown name gives a negative index; the loop below then does not run and
        // the face already chosen stays.
        const int index = name.isEmpty() ? -1 : fonts_->FindByName(name);
        for (int i = 0; index >= 0 && i < fontFace_->Count(); ++i) {
            if (fontFace_->GetItemText(i) == fonts_->EntryAt(index).faceName)
                fontFace_->SetCurSel(i);
        }
        float size = DefaultFontSize();
        designer_.GetFont(markType_, &size, nullptr, nullptr);
        for (int i = 0; i < fontSize_->Count(); ++i) {
            // Items are compared as whole numbers, so a size of 11.6 selects "12". A size that is
            // not listed leaves the present choice.
            if (fontSize_->GetItemText(i) == QString::number(qRound(size)))
                fontSize_->SetCurSel(i);
        }
    }
    if (unit_) {
        float left = 0, right = 0, top = 0, bottom = 0;
        designer_.GetMargins(markType_, &left, &right, &top, &bottom);
        ShowMargins(left, right, top, bottom);
    }
}

// Takes points and shows them in inches, so 36 points appear as "0.50". The selector and
// unitShown_ go back to inches together; if they differed, the next typed margin would be
// converted from the wrong unit.
void PageDesignDialog::ShowMargins(float left, float right, float top, float bottom) {
    const bool wasSetUp = setUp_;
    setUp_ = false;  // showing hands nothing on
    unit_->SetCurSel(0);
    unitShown_ = measure_units::kInches;
    marginTop_->SetText(Number(PointsToMeasure(top, unitShown_)));
    marginBottom_->SetText(Number(PointsToMeasure(bottom, unitShown_)));
    marginLeft_->SetText(Number(PointsToMeasure(left, unitShown_)));
    marginRight_->SetText(Number(PointsToMeasure(right, unitShown_)));
    setUp_ = wasSetUp;
}

// Selects the defaults silently and then calls both handlers once, so that the designer receives
// the finished pair of face and size. If setUp_ was false on entry, the handlers return and only
// the controls change.
void PageDesignDialog::ResetFontRow() {
    if (!fontFace_)
        return;
    const bool wasSetUp = setUp_;
    setUp_ = false;
    fontFace_->SetCurSel(DefaultFaceItem());
    for (int i = 0; i < fontSize_->Count(); ++i) {
        if (fontSize_->GetItemText(i) == QString::number(DefaultFontSize()))
            fontSize_->SetCurSel(i);
    }
    setUp_ = wasSetUp;
    OnFontFaceChosen();
    OnFontSizeChosen();
}

// Setting the controls may already have brought the value to the designer; SetOpacity then finds
// it unchanged and returns.
void PageDesignDialog::ResetOpacity() {
    if (!opacityField_)
        return;
    opacitySlider_->setValue(kFullOpacity);
    opacityField_->SetIntValue(kFullOpacity);
    SetOpacity(kFullOpacity);
}

// Hands the designer the exact points given, not the two-decimal texts that ShowMargins puts in
// the fields.
void PageDesignDialog::ResetMargins(float left, float right, float top, float bottom) {
    if (!unit_)
        return;
    ShowMargins(left, right, top, bottom);
    designer_.SetMargins(markType_, left, right, top, bottom);
}

void PageDesignDialog::MakeMarkFontFromRow() {
    if (!fontFace_ || !fonts_)
        return;
    OnFontFaceChosen();
    OnFontSizeChosen();
}

// The last step of an edit. It removes an old problem text, as the edit may have settled it, and
// redraws guides and preview. During set-up it does nothing, since FinishSetUp redraws at the end.
void PageDesignDialog::Changed() {
    if (!setUp_)
        return;
    problem_->clear();
    UpdateGuides();
    preview_->Refresh();
}

void PageDesignDialog::ShowProblem(const QString& text) { problem_->setText(text); }

QString PageDesignDialog::ProblemText() const { return problem_->text(); }

// Sends the chosen face to the designer together with the size selected in the row. The size and
// underline are first read from the designer, so underline survives the change and the size has a
// value even if no size item is selected. The character set comes from the new face, not from the
// old font.
void PageDesignDialog::OnFontFaceChosen() {
    if (!setUp_ || !fonts_)
        return;
    const DropDownItem* item = fontFace_->GetSelectedItem();
    if (!item)
        return;
    const int index = item->GetData();
    float size = DefaultFontSize();
    int charset = 0;
    int underline = 0;
    designer_.GetFont(markType_, &size, &charset, &underline);
    if (const DropDownItem* sizeItem = fontSize_->GetSelectedItem())
        size = static_cast<float>(sizeItem->GetData());
    // Kept in a local so that the pointer passed to SetFont stays valid during the call.
    const std::u16string face = fonts_->EntryAt(index).faceName.toStdU16String();
    // The mark needs a font belonging to the document, so the list's entry is added there and the
    // resulting font is handed over.
    designer_.SetFont(markType_, fonts_->AddToDocument(Document(), index), face.c_str(), size,
                      fonts_->EntryAt(index).logFont.lfCharSet, underline);
    Changed();
}

// Changes the size alone: font, character set and underline are read from the designer and handed
// back as they were. This is why callers run OnFontFaceChosen first, so that a font is already
// there to read.
void PageDesignDialog::OnFontSizeChosen() {
    if (!setUp_)
        return;
    const DropDownItem* item = fontSize_->GetSelectedItem();
    if (!item)
        return;
    float size = 0;
    int charset = 0;
    int underline = 0;
    IPDF_Font* font = designer_.GetFont(markType_, &size, &charset, &underline);
    designer_.SetFont(markType_, font, nullptr, static_cast<float>(std::clamp(item->GetData(), 1, 72)), charset,
                      underline);
    Changed();
}

void PageDesignDialog::OnColorClicked() {
    const QRect anchor(color_->mapToGlobal(QPoint(0, 0)), color_->size());
    ColorPopup picker(this, anchor, false);
    picker.SetColor(QColor::fromRgba(color_->GetColor()));
    // Cancelling, or a picker without a valid colour, leaves both the button and the mark as they
    // were.
    if (picker.DoModal() != QDialog::Accepted || !picker.Color().isValid())
        return;
    const uint32_t argb = picker.Color().rgba();
    color_->SetColor(argb);
    // The button works with ARGB while the designer takes a COLORREF, whose red and blue are in
    // the opposite order, hence the conversion.
    designer_.SetColor(markType_, ColorRefOfArgb(argb));
    Changed();
}

void PageDesignDialog::OnOpacityTyped() {
    if (!setUp_)
        return;
    const int percent = std::clamp(opacityField_->GetIntValue(), 0, kFullOpacity);
    opacitySlider_->setValue(percent);
    SetOpacity(percent);
}

void PageDesignDialog::OnOpacitySlid() {
    if (!setUp_)
        return;
    // Reads sliderPosition, not value: when actionTriggered arrives, the position has moved but
    // the value has not been updated yet.
    const int percent = opacitySlider_->sliderPosition();
    opacityField_->SetIntValue(percent);
    SetOpacity(percent);
}

// Scale and rotation share one call with opacity, so they are read first and written back
// unchanged. Comparing whole percentages stops the round trip between slider and field from
// redrawing the preview twice. A percentage of 50 is stored as 0.5.
void PageDesignDialog::SetOpacity(int percent) {
    float scale = 1;
    float rotation = 0;
    float opacity = 1;
    designer_.GetScaleRotationOpacity(markType_, &scale, &rotation, &opacity);
    if (PercentOf(opacity) == percent)
        return;
    designer_.SetScaleRotationOpacity(markType_, scale, rotation, static_cast<float>(percent) / 100.0f);
    Changed();
}

void PageDesignDialog::OnUnitChosen() {
    const DropDownItem* item = unit_->GetSelectedItem();
    if (!item)
        return;
    const int old = unitShown_;
    unitShown_ = item->GetData();
    if (old == unitShown_)
        return;
    const bool wasSetUp = setUp_;
    setUp_ = false;  // the margins stay as the designer holds them
    for (SpinEdit* field : {marginTop_, marginBottom_, marginLeft_, marginRight_})
        field->SetText(Number(ConvertMeasureUnit(field->GetText().toFloat(), unitShown_, old)));
    setUp_ = wasSetUp;
}

// The designer takes all four margins at once, so the present ones are read and only the one
// belonging to id is replaced. The other three keep their exact points instead of being read from
// rounded texts.
void PageDesignDialog::OnMarginTyped(int id) {
    if (!setUp_)
        return;
    SpinEdit* field = MarginField(id);
    float value = field->GetText().toFloat();
    // A negative entry counts as zero and is corrected in the field too, so that the field and the
    // mark agree.
    if (value < 0) {
        value = 0;
        field->SetText(QStringLiteral("0"));
    }
    const float points = MeasureToPoints(value, unitShown_);
    float left = 0, right = 0, top = 0, bottom = 0;
    designer_.GetMargins(markType_, &left, &right, &top, &bottom);
    switch (id) {
    case kMarginTopId: top = points; break;
    case kMarginBottomId: bottom = points; break;
    case kMarginLeftId: left = points; break;
    // Stands for the right margin, the only id left of the four that are connected.
    default: right = points; break;
    }
    designer_.SetMargins(markType_, left, right, top, bottom);
    Changed();
}

void PageDesignDialog::OnPageRangeClicked() {
    PageRangeDialog picker(this);
    IPDF_Document* document = Document();
    picker.SetPageCount(document ? document->GetPageCount() : 0);
    int start = -1, end = -1, odd = 0, even = 0;
    designer_.GetPageRange(markType_, &start, &end, &odd, &even);
    // A negative start means that no first page is set, so the picker opens at the page in the
    // preview.
    if (start < 0)
        start = preview_->Page();
    picker.SetRange(start, end, odd != 0, even != 0);
    picker.SetAnchorRect(QRect(pageRange_->mapToGlobal(QPoint(0, 0)), pageRange_->size()));
    if (picker.DoModal() != QDialog::Accepted)
        return;
    const StoredPageRange range = picker.ChosenRange();
    designer_.SetPageRange(markType_, range.first, range.last, range.odd, range.even);
    Changed();
}

// Enables the button for several pages and gives it its task. The runner starts only if
// ApplyProblem finds nothing wrong, the same condition that Apply has to meet.
void PageDesignDialog::SetBatchRunner(std::function<void()> runner) {
    applyToMultiple_->setEnabled(true);
    applyToMultiple_->setToolTip(LoadLangString(strings::kApplyToMultipleTip));
    // Drops the runner of an earlier call; otherwise one click would start both.
    disconnect(applyToMultiple_, &QAbstractButton::clicked, this, nullptr);
    connect(applyToMultiple_, &QAbstractButton::clicked, this, [this, runner = std::move(runner)] {
        const QString problem = ApplyProblem();
        if (!problem.isEmpty()) {
            ShowProblem(problem);
            return;
        }
        runner();
    });
}

// Closes the dialog only when ApplyProblem returns an empty text. The mark's settings are already
// in the designer by then, so nothing is collected here.
void PageDesignDialog::OnApply() {
    const QString problem = ApplyProblem();
    if (!problem.isEmpty()) {
        ShowProblem(problem);
        return;
    }
    accept();
}

void PageDesignDialog::OnSavePresetClicked() {
    SaveArtSettingsDialog prompt(this);
    if (prompt.exec() != QDialog::Accepted)
        return;
    const QString name = prompt.Name();
    // Saving under an existing name replaces that preset, so it needs a yes, which the prompt
    // returns as 1.
    if (store_.Contains(name)) {
        PromptDialog question(QString(), LoadLangString(strings::kPresetExists), this);
        if (question.DoModal() != 1)
            return;
    }
    if (!SavePreset(name))
        ShowProblem(LoadLangString(strings::kPresetNotSaved));
}

// Collects the settings as pairs of key and text. Page range and colour come from the designer,
// the rest from the controls, and rows that the dialog lacks add no keys. Returns false if the
// store cannot save, leaving the preset list as it was.
bool PageDesignDialog::SavePreset(const QString& name) {
    PresetValues values;
    int start = -1, end = -1, odd = 0, even = 0;
    designer_.GetPageRange(markType_, &start, &end, &odd, &even);
    values.append({QLatin1String(kStartKey), QString::number(start)});
    values.append({QLatin1String(kEndKey), QString::number(end)});
    values.append({QLatin1String(kOddKey), QString::number(odd)});
    values.append({QLatin1String(kEvenKey), QString::number(even)});
    if (opacityField_)
        values.append({QLatin1String(kOpacityKey), QString::number(opacityField_->GetIntValue())});
    if (fontFace_) {
        if (fontFace_->GetSelectedItem())
            values.append({QLatin1String(kFontKey), fontFace_->GetSelectedItem()->GetText()});
        values.append({QLatin1String(kFontSizeKey),
                       QString::number(fontSize_->GetSelectedItem() ? fontSize_->GetSelectedItem()->GetData()
                                                                    : DefaultFontSize())});
        values.append({QLatin1String(kColorKey), QString::number(designer_.GetColor(markType_))});
    }
    if (unit_) {
        values.append({QLatin1String(kUnitKey), QString::number(unitShown_)});
        values.append({QLatin1String(kMarginTopKey), marginTop_->GetText()});
        values.append({QLatin1String(kMarginBottomKey), marginBottom_->GetText()});
        values.append({QLatin1String(kMarginLeftKey), marginLeft_->GetText()});
        values.append({QLatin1String(kMarginRightKey), marginRight_->GetText()});
    }
    // Lets the particular dialog add its own values; ApplyPresetValues is the counterpart when
    // loading.
    AddPresetValues(values);
    if (!store_.Save(name, values))
        return false;
    // Shows the new name in the list and selects it without loading it, as the settings are
    // already in use.
    FillPresets(name);
    return true;
}

void PageDesignDialog::OnPresetChosen() {
    const int chosen = presets_->GetCurSel();
    // Done before the check of setUp_, so the delete button follows the selection in any case.
    deletePreset_->setEnabled(chosen > 0);
    if (!setUp_ || chosen < 0)
        return;
    if (chosen > 0) {
        LoadPreset(presets_->GetItemText(chosen));
        return;
    }
    ResetToDefaults();
    Changed();
}

// Puts a preset into both the controls and the designer. The checks that can refuse it come first,
// so a preset that is missing or not accepted changes nothing. With setUp_ off, the handlers stay
// quiet while the rows are only partly filled; each value is therefore written to the designer
// here directly.
void PageDesignDialog::LoadPreset(const QString& name) {
    const std::optional<PresetValues> loaded = store_.Load(name);
    if (!loaded)
        return;
    const PresetValues& values = *loaded;
    if (!AcceptsPreset(values))
        return;
    // Reads a whole number, with the fallback for an empty text or one that is not a number.
    const auto number = [&](const char* key, int fallback) {
        bool ok = false;
        const int value = PresetValue(values, QLatin1String(key)).toInt(&ok);
        return ok ? value : fallback;
    };
    setUp_ = false;
    if (fontFace_) {
        const int face = fontFace_->FindStringExact(PresetValue(values, QLatin1String(kFontKey)));
        // A face that is not in the list keeps the present choice; the size below is treated the
        // same way.
        if (face >= 0)
            fontFace_->SetCurSel(face);
        const QString size = QString::number(number(kFontSizeKey, DefaultFontSize()));
        const int sizeIndex = fontSize_->FindStringExact(size);
        if (sizeIndex >= 0)
            fontSize_->SetCurSel(sizeIndex);
        // Text that is not a number converts to 0, which is black.
        const uint32_t colorRef = static_cast<uint32_t>(PresetValue(values, QLatin1String(kColorKey)).toULong());
        designer_.SetColor(markType_, colorRef);
        color_->SetColor(ArgbOfColorRef(colorRef));
    }
    if (opacityField_) {
        // Stored values outside the range are limited: 150 becomes 100 and -5 becomes 0.
        const int percent = std::clamp(number(kOpacityKey, kFullOpacity), 0, kFullOpacity);
        opacitySlider_->setValue(percent);
        opacityField_->SetIntValue(percent);
        float scale = 1, rotation = 0, opacity = 1;
        designer_.GetScaleRotationOpacity(markType_, &scale, &rotation, &opacity);
        designer_.SetScaleRotationOpacity(markType_, scale, rotation, static_cast<float>(percent) / 100.0f);
    }
    if (unit_) {
        const int unit = number(kUnitKey, measure_units::kInches);
        for (int i = 0; i < unit_->Count(); ++i) {
            if (measure_units::kListed[i] == unit)
                unit_->SetCurSel(i);
        }
        unitShown_ = unit;
        // The texts go back exactly as they were saved, in the preset's unit, so they are shown
        // without conversion. Only the designer's copy is converted to points.
        marginTop_->SetText(PresetValue(values, QLatin1String(kMarginTopKey)));
        marginBottom_->SetText(PresetValue(values, QLatin1String(kMarginBottomKey)));
        marginLeft_->SetText(PresetValue(values, QLatin1String(kMarginLeftKey)));
        marginRight_->SetText(PresetValue(values, QLatin1String(kMarginRightKey)));
        designer_.SetMargins(markType_, MeasureToPoints(marginLeft_->GetText().toFloat(), unit),
                             MeasureToPoints(marginRight_->GetText().toFloat(), unit),
                             MeasureToPoints(marginTop_->GetText().toFloat(), unit),
                             MeasureToPoints(marginBottom_->GetText().toFloat(), unit));
    }
    // Without stored values the range is open, -1 to -1, and includes both odd and even pages.
    designer_.SetPageRange(markType_, number(kStartKey, -1), number(kEndKey, -1), number(kOddKey, 1),
                           number(kEvenKey, 1));
    // Still inside the quiet stretch, so controls filled by the particular dialog do not count as
    // edits.
    ApplyPresetValues(values);
    setUp_ = true;
    // The font was only selected in the row so far. With setUp_ on again, the handlers can add it
    // to the document and set it, face first and then size.
    if (fontFace_) {
        OnFontFaceChosen();
        OnFontSizeChosen();
    }
    Changed();
}

void PageDesignDialog::DeleteSelectedPreset() {
    const int index = presets_->GetCurSel();
    // Neither an empty selection nor "[None specified]" is a stored preset.
    if (index <= 0)
        return;
    const QString name = presets_->GetItemText(index);
    PromptDialog question(QString(), LoadLangString(strings::kDeletePresetQuestion).arg(name), this);
    if (question.DoModal() != 1)
        return;
    RemovePreset(name);
}

void PageDesignDialog::RemovePreset(const QString& name) {
    store_.Remove(name);
    // Selects "[None specified]" without resetting anything: the mark keeps the settings it has,
    // even those that came from the removed preset.
    FillPresets(QString());
}
