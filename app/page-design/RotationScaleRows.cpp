/*
 * Keeps two pairs of controls in step and passes their values between designer, preset and user.
 * The number fields hold the values that count: Rotation and ScalePercent read them, and a choice
 * in the selector or a move of the slider works by writing into the field. The field's handler
 * then brings its partner into line and emits Changed. While showing_ is set the handlers do
 * nothing, which stops the controls from answering each other and keeps values set by Show from
 * being reported.
 */
#include "page-design/RotationScaleRows.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "IPDF_PageDesigner.h"
#include "base/lang/Localize.h"
#include "page-design/DesignerValues.h"
#include "page-design/DialogRows.h"
#include "page-design/PageDesignDialog.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/Slider.h"
#include "ui/kit/SpinEdit.h"

namespace {

constexpr int kRotationId = 1164;
constexpr int kRotationFieldId = 1587;
constexpr int kScaleSliderId = 1565;
constexpr int kScaleFieldId = 1588;
// The order is the order of the selector's rows, and an item's data is its index here;
// kNoRotationRow must stay the index of 0.
constexpr int kRotations[] = {45, 0, -45, -90};
constexpr int kNoRotationRow = 1;
constexpr int kFieldWidth = 100;

constexpr char kScaleKey[] = "RelativeScale";
constexpr char kRotationKey[] = "Rotation";

}  // namespace

RotationScaleRows::RotationScaleRows(PageDesignDialog& dialog, int top) : QObject(&dialog) {
    constexpr int left = PageDesignDialog::kColumnLeft + PageDesignDialog::kLabelWidth;
    constexpr int right = PageDesignDialog::kWidth - PageDesignDialog::kMargin;
    constexpr int row = PageDesignDialog::kRowHeight;
    dialog.AddPaintedText(QStringLiteral("Rotation:"), DialogLabel::Look::Label,
                          QRect(PageDesignDialog::kColumnLeft, top, PageDesignDialog::kLabelWidth, row));
    rotation_ = NewSelector(&dialog, kRotationId, QRect(left, top, 150, row));
    for (int i = 0; i < static_cast<int>(std::size(kRotations)); ++i)
        rotation_->AddString(QStringLiteral("%1°").arg(kRotations[i]))->SetData(i);
    rotation_->SetCurSel(kNoRotationRow);
    rotationField_ = NewNumberField(&dialog, kRotationFieldId, -360, 360, QStringLiteral("°"),
                                    QRect(right - kFieldWidth, top, kFieldWidth, row));
    rotationField_->SetIntValue(0);
    top += row + 6;
    dialog.AddPaintedText(QStringLiteral("Scale:"), DialogLabel::Look::Label,
                          QRect(PageDesignDialog::kColumnLeft, top, PageDesignDialog::kLabelWidth, row));
    scaleSlider_ = new Slider(&dialog);
    SetControlId(scaleSlider_, kScaleSliderId);
    scaleSlider_->setOrientation(Qt::Horizontal);
    scaleSlider_->setRange(0, kMaximumScale);
    scaleSlider_->setValue(kFullScale);
    scaleSlider_->setGeometry(left, top, right - kFieldWidth - 12 - left, row);
    scaleField_ = NewNumberField(&dialog, kScaleFieldId, 0, kMaximumScale, QStringLiteral("%"),
                                 QRect(right - kFieldWidth, top, kFieldWidth, row));
    scaleField_->SetDigitsOnly(true);
    scaleField_->SetIntValue(kFullScale);
    // Connected last, so the starting values set above call no handler.
    connect(rotation_, &ComboBox::SelectionChanged, this, [this] { OnRotationChosen(); });
    connect(rotationField_, &SpinEdit::Changed, this, [this] { OnRotationTyped(); });
    // These two signals follow the user's actions and not setValue, so moving the slider from code
    // does not come back through OnScaleSlid.
    connect(scaleSlider_, &QSlider::sliderReleased, this, [this] { OnScaleSlid(); });
    connect(scaleSlider_, &QSlider::actionTriggered, this, [this] { OnScaleSlid(); });
    connect(scaleField_, &SpinEdit::Changed, this, [this] { OnScaleTyped(); });
}

float RotationScaleRows::Rotation() const { return rotationField_->GetValue(); }

int RotationScaleRows::ScalePercent() const { return scaleField_->GetIntValue(); }

void RotationScaleRows::HandTo(IPDF_PageDesigner& designer, int markType) const {
    float scale = -1, rotation = 0, opacity = 1;
    // The setter takes all three values at once, so the present opacity is read first and handed
    // back with the new scale and rotation.
    designer.GetScaleRotationOpacity(markType, &scale, &rotation, &opacity);
    designer.SetScaleRotationOpacity(markType, DesignerScale(), Rotation(), opacity);
}

void RotationScaleRows::ShowFrom(IPDF_PageDesigner& designer, int markType) {
    float scale = -1, rotation = 0, opacity = 1;
    designer.GetScaleRotationOpacity(markType, &scale, &rotation, &opacity);
    // A relative scale is held as a negative number, so 50 percent is -0.5 and its sign is turned
    // before the conversion; otherwise the field shows 100 percent.
    Show(rotation, scale < 0 ? PercentOf(-scale) : kFullScale);
}

void RotationScaleRows::AddPresetValues(PresetValues& values) const {
    values.append({QLatin1String(kScaleKey), QString::number(ScalePercent())});
    values.append({QLatin1String(kRotationKey), QString::number(static_cast<double>(Rotation()))});
}

void RotationScaleRows::ShowPreset(const PresetValues& values) {
    // A preset file may hold a number outside the slider's range: 700 is shown as 500 and -20 as
    // 0.
    Show(PresetValue(values, QLatin1String(kRotationKey)).toFloat(),
         std::clamp(PresetValue(values, QLatin1String(kScaleKey)).toInt(), 0, kMaximumScale));
}

void RotationScaleRows::Show(float rotation, int scalePercent) {
    showing_ = true;
    rotationField_->SetValue(rotation);
    SelectRotationRow(rotation);
    scaleSlider_->setValue(scalePercent);
    scaleField_->SetIntValue(scalePercent);
    showing_ = false;
}

void RotationScaleRows::SelectRotationRow(float rotation) {
    for (int i = 0; i < static_cast<int>(std::size(kRotations)); ++i) {
        // The angle is rounded to whole degrees for the match, so 44.6 selects the 45 row. A row
        // already selected is not set again.
        if (std::lround(rotation) == kRotations[i] && rotation_->GetCurSel() != i)
            rotation_->SetCurSel(i);
    }
}

void RotationScaleRows::OnRotationChosen() {
    const DropDownItem* item = rotation_->GetSelectedItem();
    if (showing_ || !item)
        return;
    // The field reports the change.
    rotationField_->SetValue(static_cast<float>(kRotations[item->GetData()]));
}

void RotationScaleRows::OnRotationTyped() {
    if (showing_)
        return;
    // Without the flag, typing 44.6 would select the 45 row, and OnRotationChosen would then write
    // 45 over the typed value.
    showing_ = true;
    SelectRotationRow(rotationField_->GetValue());
    showing_ = false;
    emit Changed();
}

void RotationScaleRows::OnScaleSlid() {
    // actionTriggered comes before the slider's value is updated, so the position is read instead
    // of the value.
    if (!showing_)
        scaleField_->SetIntValue(scaleSlider_->sliderPosition());
}

void RotationScaleRows::OnScaleTyped() {
    if (showing_)
        return;
    showing_ = true;
    scaleSlider_->setValue(scaleField_->GetIntValue());
    showing_ = false;
    emit Changed();
}
