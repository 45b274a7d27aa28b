/*
 * Moves a watermark's settings between the dialog's controls and an IPDF_PageDesigner, which holds
 * the values being edited. ShowDesignerValues fills the controls from the designer; changes by the
 * user go back through HandSource, HandScaleAndRotation and HandPlacement, which do nothing until
 * IsSetUp is true and end with Changed. source_ decides which controls are visible, what is handed
 * over and what ApplyProblem checks. A preset goes through AcceptsPreset, which takes its file,
 * and then ApplyPresetValues, which writes to the designer itself. Offsets are held in points, or
 * as fractions for percent, and converted for the number fields.
 */
#include "page-design/WatermarkSettingsDialog.h"

#include <QLabel>

#include <cmath>

#include "IPDF_PageDesigner.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "page-design/DesignerValues.h"
#include "page-design/DialogRows.h"
#include "page-design/FileSourceRows.h"
#include "page-design/MarkTextBox.h"
#include "base/values/MeasureUnits.h"
#include "page-design/PageDesignPreview.h"
#include "page-design/RotationScaleRows.h"
#include "ui/kit/ColorSwatchButton.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/Slider.h"
#include "ui/kit/SpinEdit.h"

namespace {

constexpr int kType = IPDF_PageDesigner::kWatermark;
constexpr int kTextId = 1110;
constexpr int kUnitId = 1155;
constexpr int kHorizontalId = 1156;
constexpr int kVerticalId = 1158;
constexpr int kOffsetXId = 1584;
constexpr int kOffsetYId = 1583;
constexpr int kLeftAlign = 3;  // horizontal codes 3 left, 4 centre, 5 right
// Place of percent in the unit selector. Offsets in this unit bypass the point conversion.
constexpr int kPercentUnitIndex = 1;
constexpr int kTextBoxHeight = 2 * PageDesignDialog::kRowHeight + 6;  // three lines, more scroll

// Preset attributes.
constexpr char kTypeKey[] = "Type";
constexpr char kTextKey[] = "Text";
constexpr char kOnTopKey[] = "OnTop";
constexpr char kUnitKey[] = "Unit";
constexpr char kHorizontalKey[] = "HorizAlign";
constexpr char kHorizontalValueKey[] = "HorizValue";
constexpr char kVerticalKey[] = "VertAlign";
constexpr char kVerticalValueKey[] = "VertValue";

// The result goes to the designer and is also the number stored under a preset's Type, so both use
// one set of codes.
int SourceCode(WatermarkSettingsDialog::Source source) {
    switch (source) {
    case WatermarkSettingsDialog::Source::Image: return IPDF_PageDesigner::kSourceImage;
    case WatermarkSettingsDialog::Source::Pdf: return IPDF_PageDesigner::kSourcePdf;
    default: return IPDF_PageDesigner::kSourceText;
    }
}

}  // namespace

WatermarkSettingsDialog::WatermarkSettingsDialog(IPDF_PageDesigner& designer, FontList* fonts, int currentPage,
                                                 bool sourceFromDocument, QWidget* parent)
    : PageDesignDialog(designer, kType, QLatin1String(preset_kinds::kWatermark), fonts, currentPage,
                       LoadLangString(strings::kWatermarkKind), parent) {
    // Read before the controls are built because FileSourceRows takes the name in its constructor.
    const QString documentName = FileSourceRows::DocumentName(designer, kType, sourceFromDocument);
    BuildControls(documentName);
    // HandSource returns early while IsSetUp is false, so the call below has to come after this
    // one.
    FinishSetUp();
    // A name read from the document reaches the designer no further: the designer keeps
    // the picture the document's mark draws.
    if (!documentName.isEmpty())
        HandSource();
}

QLabel* WatermarkSettingsDialog::SourceFileLabel() const { return files_->NameLabel(); }

void WatermarkSettingsDialog::BuildControls(const QString& documentName) {
    int top = kCaptionHeight + 16;
    AddHeading(QStringLiteral("Content"), top);
    top += kRowHeight + 4;
    const int third = kColumnWidth / 3;
    textSource_ = NewRadio(this, QStringLiteral("Text"), QRect(kColumnLeft, top, third, kRowHeight));
    imageSource_ = NewRadio(this, QStringLiteral("Image"), QRect(kColumnLeft + third, top, third, kRowHeight));
    pdfSource_ = NewRadio(this, QStringLiteral("PDF"), QRect(kColumnLeft + 2 * third, top, third, kRowHeight));
    GroupRadios({textSource_, imageSource_, pdfSource_});
    top += kRowHeight + 6;
    text_ = new MarkTextBox(this);
    SetControlId(text_, kTextId);
    text_->setGeometry(kColumnLeft, top, kColumnWidth, kTextBoxHeight);
    FrameEdit(text_);
    // The file rows start at the same height as the text box; ShowSourceControls shows one or the
    // other, never both.
    files_ = new FileSourceRows(*this, top, documentName);
    top += kTextBoxHeight + 6;
    AddFontRow(top);
    top += kRowHeight + 10;
    AddHeading(QStringLiteral("Appearance"), top);
    top += kRowHeight + 4;
    appearance_ = new RotationScaleRows(*this, top);
    top += kRowHeight + 6;
    top += kRowHeight + 6;
    AddOpacityRow(top);
    top += kRowHeight + 10;
    AddHeading(QStringLiteral("Position"), top);
    top += kRowHeight + 4;
    front_ = NewRadio(this, QStringLiteral("Front View"), QRect(kColumnLeft, top, 120, kRowHeight));
    back_ = NewRadio(this, QStringLiteral("Back View"), QRect(kColumnLeft + 124, top, 120, kRowHeight));
    GroupRadios({front_, back_});
    placementUnit_ = NewSelector(this, kUnitId, QRect(kWidth - kMargin - 160, top, 160, kRowHeight));
    // A unit's place in this list is also its index into kListed in OffsetShown and OffsetHeld,
    // and the unit number handed to the designer. The selector must keep the order of kListed.
    for (const int unit : measure_units::kListed)
        placementUnit_->AddString(LoadLangString(static_cast<unsigned>(unit)))->SetData(unit);
    placementUnit_->SetCurSel(0);
    top += kRowHeight + 6;
    const int half = kColumnWidth / 2;
    horizontal_ = NewSelector(this, kHorizontalId, QRect(kColumnLeft, top, half - 100, kRowHeight));
    // The order follows the designer's codes less kLeftAlign: Left is 3 - 3 = 0 and Right is 5 - 3
    // = 2.
    for (const char* text : {"Left", "Center", "Right"})
        horizontal_->AddString(QString::fromLatin1(text));
    offsetX_ = NewNumberField(this, kOffsetXId, -100000, 100000, QString(),
                              QRect(kColumnLeft + half - 96, top, 88, kRowHeight));
    vertical_ = NewSelector(this, kVerticalId, QRect(kColumnLeft + half, top, half - 100, kRowHeight));
    // These indexes are the designer's vertical codes as they stand: 0 top, 1 centre, 2 bottom.
    for (const char* text : {"Top", "Center", "Bottom"})
        vertical_->AddString(QString::fromLatin1(text));
    offsetY_ =
        NewNumberField(this, kOffsetYId, -100000, 100000, QString(), QRect(kWidth - kMargin - 88, top, 88, kRowHeight));
    for (SpinEdit* field : {offsetX_, offsetY_})
        field->SetDecimal(true);

    // The handlers are connected after the lists are filled and the unit is preselected, so none
    // of them runs on a half-built dialog.
    connect(textSource_, &QAbstractButton::clicked, this, [this] { ChooseSource(Source::Text); });
    connect(imageSource_, &QAbstractButton::clicked, this, [this] { ChooseSource(Source::Image); });
    connect(pdfSource_, &QAbstractButton::clicked, this, [this] { ChooseSource(Source::Pdf); });
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { HandSource(); });
    connect(files_, &FileSourceRows::Chosen, this,
            [this] { ChooseSource(files_->ChosenIsPdf() ? Source::Pdf : Source::Image); });
    connect(appearance_, &RotationScaleRows::Changed, this, &WatermarkSettingsDialog::HandScaleAndRotation);
    connect(front_, &QAbstractButton::clicked, this, [this] { HandPlacement(); });
    connect(back_, &QAbstractButton::clicked, this, [this] { HandPlacement(); });
    for (ComboBox* selector : {horizontal_, vertical_})
        connect(selector, &ComboBox::SelectionChanged, this, [this] { HandPlacement(); });
    for (SpinEdit* field : {offsetX_, offsetY_})
        connect(field, &SpinEdit::Changed, this, [this] { HandPlacement(); });
    // A new unit shows the same offsets in it; the designer's values stay.
    connect(placementUnit_, &ComboBox::SelectionChanged, this, [this] { ShowDesignerValues(); });
}

// Serves both the first filling of the controls and a later change of unit. wasSetUp tells the two
// apart, and is read once at the start so that the whole pass follows one answer.
void WatermarkSettingsDialog::ShowDesignerValues() {
    const bool wasSetUp = IsSetUp();
    const int kind = Designer().GetSourceKind(kType);
    source_ = kind == IPDF_PageDesigner::kSourceImage ? Source::Image
              : kind == IPDF_PageDesigner::kSourcePdf ? Source::Pdf
                                                      : Source::Text;
    // Without a text in the designer the box keeps what it holds.
    if (const char16_t* text = Designer().GetWatermarkText())
        text_->SetMarkText(QString::fromUtf16(text));
    appearance_->ShowFrom(Designer(), kType);
    // The starting values describe a mark in front of the page, in the first unit and centred both
    // ways. They are what the controls show for anything GetPlacement leaves unset.
    int onTop = 1, unit = 0, hAlign = 4, vAlign = 1;
    float hOffset = 0, vOffset = 0;
    Designer().GetPlacement(kType, &onTop, &unit, &hAlign, &hOffset, &vAlign, &vOffset);
    (onTop ? front_ : back_)->SetCheck(1);
    // On set-up the unit comes from the designer. Later the selector already holds the unit the
    // user has just picked, which the designer does not know yet, so reading it from there would
    // undo the choice.
    const int unitIndex = wasSetUp ? placementUnit_->GetCurSel() : std::clamp(unit, 0, 5);
    placementUnit_->SetCurSel(unitIndex);
    // Clamping keeps a code outside 3 to 5 from selecting an entry that does not exist; 4 gives
    // index 1, Center.
    horizontal_->SetCurSel(std::clamp(hAlign - kLeftAlign, 0, 2));
    vertical_->SetCurSel(std::clamp(vAlign, 0, 2));
    offsetX_->SetValue(OffsetShown(hOffset, unitIndex));
    offsetY_->SetValue(OffsetShown(vOffset, unitIndex));
    // Tells the designer the newly picked unit. It has to follow the SetValue calls, because
    // HandPlacement reads the offsets back from the fields in that unit.
    if (wasSetUp)
        HandPlacement();
    ShowSourceControls();
}

// Turns a held offset into the number shown: 0.25 reads 25 in percent, and other units are
// converted from points. The index must be a valid place in kListed, which is not checked here.
float WatermarkSettingsDialog::OffsetShown(float value, int unitIndex) const {
    if (unitIndex == kPercentUnitIndex)
        return value * 100.0f;
    return PointsToMeasure(value, measure_units::kListed[unitIndex]);
}

// The inverse of OffsetShown, so 25 percent is held as 0.25. The two must change together, or an
// offset would shift each time it is shown and handed back.
float WatermarkSettingsDialog::OffsetHeld(float shown, int unitIndex) const {
    if (unitIndex == kPercentUnitIndex)
        return shown / 100.0f;
    return MeasureToPoints(shown, measure_units::kListed[unitIndex]);
}

// source_ is set first because both calls below read it: one to choose the visible controls, the
// other to choose what the designer receives.
void WatermarkSettingsDialog::ChooseSource(Source source) {
    source_ = source;
    ShowSourceControls();
    HandSource();
}

// Brings the radios and the visible rows in line with source_ without touching the designer, so it
// can also run while values are being loaded.
void WatermarkSettingsDialog::ShowSourceControls() {
    textSource_->SetCheck(source_ == Source::Text);
    imageSource_->SetCheck(source_ == Source::Image);
    pdfSource_->SetCheck(source_ == Source::Pdf);
    const bool text = source_ == Source::Text;
    text_->setVisible(text);
    FontLabel()->setVisible(text);
    FontFaceSelector()->setVisible(text);
    FontSizeSelector()->setVisible(text);
    ColorButton()->setVisible(text);
    files_->Show(!text, source_ == Source::Pdf);
    update();
}

// Filling the text box raises textChanged too. The guard keeps that from writing a half-loaded
// state to the designer during set-up.
void WatermarkSettingsDialog::HandSource() {
    if (!IsSetUp())
        return;
    HandSourceNow();
    Changed();
}

// Has neither the guard nor the Changed call of HandSource, so ApplyPresetValues can use it as one
// step of a larger update.
void WatermarkSettingsDialog::HandSourceNow() {
    switch (source_) {
    case Source::Text: {
        // Held in a local so that the pointer from c_str stays valid for the whole SetSource call.
        const std::u16string text = text_->MarkText().toStdU16String();
        Designer().SetSource(kType, IPDF_PageDesigner::kSourceText, text.c_str(), nullptr, nullptr, 0);
        break;
    }
    case Source::Image:
    case Source::Pdf: files_->HandTo(Designer(), kType, SourceCode(source_), source_ == Source::Pdf); break;
    }
}

// A refused file leaves the current source as it was. An accepted one sets the source kind from
// the file itself, whichever radio was on before.
bool WatermarkSettingsDialog::TakeSourceFile(const QString& path) {
    if (!files_->Take(path))
        return false;
    ChooseSource(files_->ChosenIsPdf() ? Source::Pdf : Source::Image);
    return true;
}

void WatermarkSettingsDialog::HandScaleAndRotation() {
    if (!IsSetUp())
        return;
    appearance_->HandTo(Designer(), kType);
    Changed();
}

void WatermarkSettingsDialog::HandPlacement() {
    if (!IsSetUp())
        return;
    // A selector with nothing chosen may report a negative index; it counts as the first unit, so
    // kListed is not read before its start.
    const int unitIndex = std::max(placementUnit_->GetCurSel(), 0);
    // The horizontal index goes back to the designer's codes here: Right is 2 + 3 = 5. The
    // vertical index needs no shift.
    Designer().SetPlacement(kType, front_->GetCheck(), unitIndex, horizontal_->GetCurSel() + kLeftAlign,
                            OffsetHeld(offsetX_->GetValue(), unitIndex), vertical_->GetCurSel(),
                            OffsetHeld(offsetY_->GetValue(), unitIndex));
    Changed();
}

// Text made up only of spaces or line breaks counts as missing. For an image or PDF the file rows
// decide, and they are told which of the two is wanted.
QString WatermarkSettingsDialog::ApplyProblem() const {
    if (source_ == Source::Text)
        return text_->toPlainText().trimmed().isEmpty() ? LoadLangString(strings::kWatermarkTextNeeded) : QString();
    return files_->Problem(source_ == Source::Pdf);
}

// Writes either the text or the file's values, depending on source_, so a reader has to look at
// Type first to know which keys to expect.
void WatermarkSettingsDialog::AddPresetValues(PresetValues& values) const {
    values.append({QLatin1String(kTypeKey), QString::number(SourceCode(source_))});
    if (source_ == Source::Text) {
        values.append({QLatin1String(kTextKey), text_->MarkText()});
    } else {
        files_->AddPresetValues(values);
    }
    appearance_->AddPresetValues(values);
    values.append({QLatin1String(kOnTopKey), QString::number(front_->GetCheck())});
    int onTop = 1, unit = 0, hAlign = 4, vAlign = 1;
    float hOffset = 0, vOffset = 0;
    // The placement comes from the designer and not from the fields, so offsets are saved in their
    // held form: 25 percent is written as 0.25 with unit 1. ApplyPresetValues expects that form.
    Designer().GetPlacement(kType, &onTop, &unit, &hAlign, &hOffset, &vAlign, &vOffset);
    values.append({QLatin1String(kUnitKey), QString::number(unit)});
    values.append({QLatin1String(kHorizontalKey), QString::number(hAlign)});
    values.append({QLatin1String(kHorizontalValueKey), QString::number(static_cast<double>(hOffset))});
    values.append({QLatin1String(kVerticalKey), QString::number(vAlign)});
    values.append({QLatin1String(kVerticalValueKey), QString::number(static_cast<double>(vOffset))});
}

// A text preset needs nothing from outside. For the others TakePreset has to succeed before
// ApplyPresetValues runs, since that method asks files_ what kind of file was chosen.
bool WatermarkSettingsDialog::AcceptsPreset(const PresetValues& values) {
    const int type = PresetValue(values, QLatin1String(kTypeKey)).toInt();
    if (type == IPDF_PageDesigner::kSourceText)
        return true;
    // The user's own preset names its file: used while it is there, asking for its password.
    return files_->TakePreset(values, *this);
}

// Fills the controls first and then writes the same values to the designer directly, without
// HandSource or HandPlacement and so without their Changed calls.
void WatermarkSettingsDialog::ApplyPresetValues(const PresetValues& values) {
    const int type = PresetValue(values, QLatin1String(kTypeKey)).toInt();
    if (type == IPDF_PageDesigner::kSourceText) {
        text_->SetMarkText(PresetValue(values, QLatin1String(kTextKey)));
        source_ = Source::Text;
    } else {
        // Type only separates text from files here; whether the file is a PDF comes from the file
        // that was taken.
        source_ = files_->ChosenIsPdf() ? Source::Pdf : Source::Image;
        files_->ShowPresetPage(values);
    }
    appearance_->ShowPreset(values);
    (PresetValue(values, QLatin1String(kOnTopKey)).toInt() ? front_ : back_)->SetCheck(1);
    // toInt gives 0 for a value that is missing or not a number, which selects the first unit. The
    // clamp keeps larger numbers within the six units.
    const int unit = std::clamp(PresetValue(values, QLatin1String(kUnitKey)).toInt(), 0, 5);
    const int hAlign = PresetValue(values, QLatin1String(kHorizontalKey)).toInt();
    const int vAlign = PresetValue(values, QLatin1String(kVerticalKey)).toInt();
    const float hOffset = PresetValue(values, QLatin1String(kHorizontalValueKey)).toFloat();
    const float vOffset = PresetValue(values, QLatin1String(kVerticalValueKey)).toFloat();
    placementUnit_->SetCurSel(unit);
    horizontal_->SetCurSel(std::clamp(hAlign - kLeftAlign, 0, 2));
    vertical_->SetCurSel(std::clamp(vAlign, 0, 2));
    offsetX_->SetValue(OffsetShown(hOffset, unit));
    offsetY_->SetValue(OffsetShown(vOffset, unit));
    ShowSourceControls();
    // The controls hold the preset: hand them on as the user's own changes would be.
    appearance_->HandTo(Designer(), kType);
    // Passes the preset's own offsets instead of reading them back from the fields, so they are
    // not changed by conversion to the shown unit or by rounding there.
    Designer().SetPlacement(kType, front_->GetCheck(), unit, hAlign, hOffset, vAlign, vOffset);
    HandSourceNow();
}
