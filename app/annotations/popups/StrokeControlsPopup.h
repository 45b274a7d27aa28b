// StrokeControlsPopup: the part the stroke and shape property popups share below their colour
// rows: an opacity slider (0 to 100) beside a list of 10% to 100%, and a thickness slider
// beside a list of 1pt upwards. Each list's box shows the current value, which need not be
// one of its items. A slider applies its value when it is let go (or moved by a key or a
// click on its channel), a list its choice at once; each is one change of the target.
#pragma once

#include <QPointer>

#include "annotations/popups/AnnotPopupWindow.h"

class PropertyComboBox;
class Slider;

class StrokeControlsPopup : public AnnotPopupWindow {
public:
    static constexpr int kOpacityListId = 1163;
    static constexpr int kThicknessListId = 1164;
    static constexpr int kOpacitySliderId = 1310;
    static constexpr int kThicknessSliderId = 1311;
    static constexpr int kOpacityLabelId = 1322;
    static constexpr int kThicknessLabelId = 1442;

    Slider* OpacitySlider() const { return opacitySlider_; }
    Slider* ThicknessSlider() const { return thicknessSlider_; }
    PropertyComboBox* OpacityList() const { return opacityList_; }
    PropertyComboBox* ThicknessList() const { return thicknessList_; }

    // The texts a list's box shows for a value.
    static QString OpacityText(int percent);
    static QString ThicknessText(int points);

protected:
    // The controls start at controlsTop; dialogId names the popup's texts in the pack.
    StrokeControlsPopup(AnnotPopupTarget target, QWidget* owner, QSize size, int dialogId, int controlsTop);

    // Reads the opacity and the thickness of the target into the controls.
    void ReadStrokeValues();
    // The sliders' channels take the colour (0x00BBGGRR, -1 for none).
    void SetChannelColor(int color);
    void PaintStrokeLabels(QPainter& painter) const;
    bool KeepsOpen() const override;
    bool event(QEvent* event) override;

private:
    void ApplyThemeColors();
    void ShowOpacity(int percent);
    void ShowThickness(int points);
    void OnOpacitySlider(int value);
    void OnThicknessSlider(int value);
    void OnListChoice(int controlId);

    QRect opacityLabel_;
    QRect thicknessLabel_;
    QString opacityText_;
    QString thicknessText_;
    Slider* opacitySlider_ = nullptr;
    Slider* thicknessSlider_ = nullptr;
    PropertyComboBox* opacityList_ = nullptr;
    PropertyComboBox* thicknessList_ = nullptr;
    int opacity_ = 100;
    int thickness_ = 1;
    uint32_t channel_ = 0xFF000000;
};
