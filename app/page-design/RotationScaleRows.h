// The rotation and scale rows of the watermark and background dialogs: a rotation selector
// of four angles beside a field for any angle, and a scale slider (0 to 500 %) beside its
// field. Each change of either is reported once the controls agree with each other.
#pragma once

#include <QObject>

#include "page-design/PageDesignPresetStore.h"

class ComboBox;
class Slider;
class SpinEdit;
class IPDF_PageDesigner;
class PageDesignDialog;

class RotationScaleRows : public QObject {
    Q_OBJECT
public:
    static constexpr int kFullScale = 100;
    static constexpr int kMaximumScale = 500;

    // Builds the two rows from the height `top` of the dialog's column.
    RotationScaleRows(PageDesignDialog& dialog, int top);

    float Rotation() const;
    int ScalePercent() const;
    // Shows a rotation and a scale in percent without reporting a change.
    void Show(float rotation, int scalePercent);
    // The designer's way of holding a relative scale: -percent / 100.
    float DesignerScale() const { return -static_cast<float>(ScalePercent()) / 100.0f; }
    // The shown rotation and scale into the designer's mark of the type; its opacity stays.
    void HandTo(IPDF_PageDesigner& designer, int markType) const;
    // Shows the rotation and scale of the designer's mark of the type.
    void ShowFrom(IPDF_PageDesigner& designer, int markType);

    // Presets: the rotation and the scale in percent.
    void AddPresetValues(PresetValues& values) const;
    void ShowPreset(const PresetValues& values);

    ComboBox* RotationSelector() const { return rotation_; }
    SpinEdit* RotationField() const { return rotationField_; }
    Slider* ScaleSlider() const { return scaleSlider_; }
    SpinEdit* ScaleField() const { return scaleField_; }

signals:
    void Changed();

private:
    void OnRotationChosen();
    void OnRotationTyped();
    void OnScaleSlid();
    void OnScaleTyped();
    void SelectRotationRow(float rotation);

    ComboBox* rotation_ = nullptr;
    SpinEdit* rotationField_ = nullptr;
    Slider* scaleSlider_ = nullptr;
    SpinEdit* scaleField_ = nullptr;
    bool showing_ = false;
};
