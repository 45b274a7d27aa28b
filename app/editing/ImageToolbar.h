// CVktEdt_ImageToolbar: the small bar beside the picked image: rotate left and right, export,
// replace and delete. Cropping is not offered yet: its button stays greyed.
#pragma once

#include <QFrame>

#include <functional>

class QToolButton;

class CVktEdt_ImageToolbar final : public QFrame {
    Q_OBJECT
public:
    enum class Action { RotateLeft, RotateRight, Crop, Export, Replace, Delete };

    CVktEdt_ImageToolbar(std::function<void(Action)> run, QWidget* parent);
    QToolButton* Button(Action action) const;

private:
    std::function<void(Action)> run_;
    std::vector<std::pair<Action, QToolButton*>> buttons_;
};
