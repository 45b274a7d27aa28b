/*
 * Edits the source, colour, scale and rotation of the background mark and passes each choice to
 * the page designer. A radio click, a chosen file or a picked colour runs through ChooseSource,
 * which stores source_, shows the matching rows and calls HandSource. HandSource and
 * HandScaleAndRotation do nothing until IsSetUp() holds, while HandSourceNow writes
 * unconditionally and also serves presets. source_ and color_ are the state behind the controls,
 * so they are set before anything is shown or handed on.
 */
#include "page-design/BackgroundDialog.h"

#include <QLabel>

#include "IPDF_PageDesigner.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "page-design/DesignerValues.h"
#include "page-design/DialogRows.h"
#include "page-design/FileSourceRows.h"
#include "page-design/RotationScaleRows.h"
#include "ui/kit/ColorSwatchButton.h"
#include "ui/kit/ColorPopup.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

constexpr int kType = IPDF_PageDesigner::kBackground;
constexpr uint32_t kNoColor = 0xFFFFFFFF;  // the designer's answer while no colour is set

constexpr char kTypeKey[] = "Type";
constexpr char kColorKey[] = "BackgroundColor";

// The result is both the designer's source kind and the number a preset stores under kTypeKey, so
// the two stay comparable.
int SourceCode(BackgroundDialog::Source source) {
    switch (source) {
    case BackgroundDialog::Source::Image: return IPDF_PageDesigner::kSourceImage;
    case BackgroundDialog::Source::Pdf: return IPDF_PageDesigner::kSourcePdf;
    default: return IPDF_PageDesigner::kSourceColor;
    }
}

}  // namespace

BackgroundDialog::BackgroundDialog(IPDF_PageDesigner& designer, int currentPage, bool sourceFromDocument,
                                   QWidget* parent)
    : PageDesignDialog(designer, kType, QLatin1String(preset_kinds::kBackground), nullptr, currentPage,
                       LoadLangString(strings::kBackgroundKind), parent) {
    const QString documentName = FileSourceRows::DocumentName(designer, kType, sourceFromDocument);
    BuildControls(documentName);
    FinishSetUp();
    // The colour the dialog shows is the one a colour background gets.
    HandSource();
}

void BackgroundDialog::BuildControls(const QString& documentName) {
    int top = kCaptionHeight + 16;
    AddHeading(QStringLiteral("Background"), top);
    top += kRowHeight + 4;
    const int third = kColumnWidth / 3;
    colorSource_ = NewRadio(this, QStringLiteral("Color"), QRect(kColumnLeft, top, third, kRowHeight));
    imageSource_ = NewRadio(this, QStringLiteral("Image"), QRect(kColumnLeft + third, top, third, kRowHeight));
    pdfSource_ = NewRadio(this, QStringLiteral("PDF"), QRect(kColumnLeft + 2 * third, top, third, kRowHeight));
    GroupRadios({colorSource_, imageSource_, pdfSource_});
    top += kRowHeight + 6;
    colorLabel_ = AddLabel(QStringLiteral("Background Color:"), top, kColumnLeft, 160);
    colorButton_ = new ColorSwatchButton(this);
    colorButton_->setGeometry(kColumnLeft + 164, top, kRowHeight, kRowHeight);
    // The file rows start at the same top as the colour row, because ShowSourceControls shows only
    // one of the two groups at a time. The height reserved next is three rows, whichever group is
    // visible.
    files_ = new FileSourceRows(*this, top, documentName);
    top += 3 * (kRowHeight + 6) + 4;
    AddHeading(QStringLiteral("Appearance"), top);
    top += kRowHeight + 4;
    appearance_ = new RotationScaleRows(*this, top);
    top += 2 * (kRowHeight + 6);
    AddOpacityRow(top);

    connect(colorSource_, &QAbstractButton::clicked, this, [this] { ChooseSource(Source::Color); });
    connect(imageSource_, &QAbstractButton::clicked, this, [this] { ChooseSource(Source::Image); });
    connect(pdfSource_, &QAbstractButton::clicked, this, [this] { ChooseSource(Source::Pdf); });
    connect(colorButton_, &QAbstractButton::clicked, this, &BackgroundDialog::OnColorButton);
    // The kind of the chosen file decides the source: picking a PDF while Image is checked moves
    // the choice to PDF.
    connect(files_, &FileSourceRows::Chosen, this,
            [this] { ChooseSource(files_->ChosenIsPdf() ? Source::Pdf : Source::Image); });
    connect(appearance_, &RotationScaleRows::Changed, this, &BackgroundDialog::HandScaleAndRotation);
}

void BackgroundDialog::ShowDesignerValues() {
    const int kind = Designer().GetSourceKind(kType);
    // A kind that is neither image nor PDF shows as a plain colour.
    source_ = kind == IPDF_PageDesigner::kSourceImage ? Source::Image
              : kind == IPDF_PageDesigner::kSourcePdf ? Source::Pdf
                                                      : Source::Color;
    // While the designer has no colour, color_ keeps the value it had, at first the light grey
    // 0xFFE0E0E0.
    const uint32_t colorRef = Designer().GetColor(kType);
    if (colorRef != kNoColor)
        color_ = ArgbOfColorRef(colorRef);
    colorButton_->SetColor(color_);
    appearance_->ShowFrom(Designer(), kType);
    ShowSourceControls();
}

void BackgroundDialog::ChooseSource(Source source) {
    source_ = source;
    ShowSourceControls();
    HandSource();
}

// Picking a colour also selects the colour source. color_ is stored first because ChooseSource
// hands it to the designer before it returns.
void BackgroundDialog::ChooseColor(uint32_t argb) {
    color_ = argb;
    colorButton_->SetColor(argb);
    ChooseSource(Source::Color);
}

void BackgroundDialog::OnColorButton() {
    const QRect anchor(colorButton_->mapToGlobal(QPoint(0, 0)), colorButton_->size());
    ColorPopup picker(this, anchor, false);
    picker.SetColor(QColor::fromRgba(color_));
    // A cancelled popup or an invalid colour leaves color_, the source and the designer as they
    // were.
    if (picker.DoModal() == QDialog::Accepted && picker.Color().isValid())
        ChooseColor(picker.Color().rgba());
}

// Sets all three radios from source_, so a source that came from a file, a preset or the designer
// looks the same as a clicked one.
void BackgroundDialog::ShowSourceControls() {
    colorSource_->SetCheck(source_ == Source::Color);
    imageSource_->SetCheck(source_ == Source::Image);
    pdfSource_->SetCheck(source_ == Source::Pdf);
    const bool color = source_ == Source::Color;
    colorLabel_->setVisible(color);
    colorButton_->setVisible(color);
    files_->Show(!color, source_ == Source::Pdf);
    update();
}

void BackgroundDialog::HandSource() {
    if (!IsSetUp())
        return;
    HandSourceNow();
    Changed();
}

// Writes the source without calling Changed(), which is left to HandSource; ApplyPresetValues
// calls this directly.
void BackgroundDialog::HandSourceNow() {
    if (source_ == Source::Color) {
        // A colour needs no text, file, secret or page, so these go in as null and 0; the colour
        // itself follows in its own call.
        Designer().SetSource(kType, IPDF_PageDesigner::kSourceColor, nullptr, nullptr, nullptr, 0);
        Designer().SetColor(kType, ColorRefOfArgb(color_));
        return;
    }
    files_->HandTo(Designer(), kType, SourceCode(source_), source_ == Source::Pdf);
}

// A refused file returns before source_ is touched, so the dialog stays on its previous source.
bool BackgroundDialog::TakeSourceFile(const QString& path) {
    if (!files_->Take(path))
        return false;
    ChooseSource(files_->ChosenIsPdf() ? Source::Pdf : Source::Image);
    return true;
}

void BackgroundDialog::HandScaleAndRotation() {
    if (!IsSetUp())
        return;
    appearance_->HandTo(Designer(), kType);
    Changed();
}

// An empty answer means nothing stands in the way of applying. A colour has no file to check, so
// only image and PDF sources ask the file rows.
QString BackgroundDialog::ApplyProblem() const {
    if (source_ == Source::Color)
        return {};
    return files_->Problem(source_ == Source::Pdf);
}

void BackgroundDialog::AddPresetValues(PresetValues& values) const {
    values.append({QLatin1String(kTypeKey), QString::number(SourceCode(source_))});
    // The colour is stored for image and PDF presets too, since ApplyPresetValues reads it
    // whatever the source is.
    values.append({QLatin1String(kColorKey), QString::number(ColorRefOfArgb(color_))});
    if (source_ != Source::Color)
        files_->AddPresetValues(values);
    appearance_->AddPresetValues(values);
}

bool BackgroundDialog::AcceptsPreset(const PresetValues& values) {
    if (PresetValue(values, QLatin1String(kTypeKey)).toInt() == IPDF_PageDesigner::kSourceColor)
        return true;
    // ApplyPresetValues asks files_, not the preset, whether the file is a PDF, so the file rows
    // must hold the preset's file by then.
    return files_->TakePreset(values, *this);
}

void BackgroundDialog::ApplyPresetValues(const PresetValues& values) {
    // Text that is not a number reads as 0 here, which is then converted like any other colour
    // value.
    color_ = ArgbOfColorRef(PresetValue(values, QLatin1String(kColorKey)).toUInt());
    colorButton_->SetColor(color_);
    if (PresetValue(values, QLatin1String(kTypeKey)).toInt() == IPDF_PageDesigner::kSourceColor) {
        source_ = Source::Color;
    } else {
        source_ = files_->ChosenIsPdf() ? Source::Pdf : Source::Image;
        files_->ShowPresetPage(values);
    }
    appearance_->ShowPreset(values);
    ShowSourceControls();
    // The controls are filled first and handed on afterwards, because HandTo and HandSourceNow
    // send what the rows and source_ hold at that moment.
    appearance_->HandTo(Designer(), kType);
    HandSourceNow();
}
