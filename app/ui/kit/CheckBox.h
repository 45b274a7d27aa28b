// CheckBox: a rounded square with a tick and text. A click toggles it; when it
// becomes checked it unchecks its peers, so a check box with peers acts as a radio button.
#pragma once

#include "ui/kit/RadioButton.h"

class CheckBox : public RadioButton {
    Q_OBJECT
public:
    static constexpr int kCornerDiameter = 4;
    static constexpr int kPenWidth = 2;

    explicit CheckBox(const QString& text = QString(), QWidget* parent = nullptr);

protected:
    Colors ThemeColors(const ThemeManager& theme) const override;
    void OnClicked() override;
    bool MovesWithArrows() const override { return false; }
    void paintEvent(QPaintEvent* event) override;
};
