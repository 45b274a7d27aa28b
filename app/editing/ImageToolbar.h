// ImageToolbar: the small bar beside the picked image: rotate left and right, crop,
// export, replace and delete, and the image's width and height in points, which a typed size
// changes. Its lock button keeps the ratio of width to height while the handles are dragged.
#pragma once

#include <QFrame>

#include <functional>
#include <utility>
#include <vector>

class QLineEdit;
class QTimer;
class QToolButton;

class ImageToolbar final : public QFrame {
    Q_OBJECT
public:
    enum class Action { RotateLeft, RotateRight, Crop, Export, Replace, Delete };
    // How long the typed size waits for the next keystroke before it is applied.
    static constexpr int kTypingPauseMs = 300;

    ImageToolbar(std::function<void(Action)> run, QWidget* parent);
    QToolButton* Button(Action action) const;
    QToolButton* LockButton() const { return lock_; }
    QLineEdit* WidthField() const { return width_; }
    QLineEdit* HeightField() const { return height_; }

    // Runs with the typed width and height once typing pauses or Enter is pressed.
    void SetResizer(std::function<void(float, float)> resize) { resize_ = std::move(resize); }
    // Runs when the lock button is switched.
    void SetLockListener(std::function<void(bool)> locked) { locked_ = std::move(locked); }
    // Fills the fields from the image's size, without resizing it.
    void ShowSize(float width, float height);
    // A size in points as the fields show it: whole numbers without decimals, others with one.
    static QString FormatPoints(float points);

private:
    void SizeTyped();
    void ApplyTypedSize();

    std::function<void(Action)> run_;
    std::function<void(float, float)> resize_;
    std::function<void(bool)> locked_;
    std::vector<std::pair<Action, QToolButton*>> buttons_;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QToolButton* lock_ = nullptr;
    QTimer* typing_ = nullptr;
    bool filling_ = false;
};
