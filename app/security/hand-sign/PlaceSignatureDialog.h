// PlaceSignatureDialog: "New Signature": the user types a name (shown in a handwriting face), draws
// with the mouse or picks a picture, and Apply keeps the visible one as the newest stored
// signature. Each mode keeps its picture while the user switches modes; Clear empties the
// visible one. Apply with nothing to keep does nothing.
#pragma once

#include <QRect>
#include <QString>

#include <array>
#include <functional>

#include "security/hand-sign/HandSignatureStore.h"
#include "security/look/RedactionUiDialog.h"

class DrawSignatureWindow;
class ImageSignatureWindow;
class PushButton;
class QLineEdit;

class PlaceSignatureDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    enum class Mode { Type, Draw, Image };

    PlaceSignatureDialog(HandSignatureStore store, QWidget* parent);

    // The stored signature after the dialog was accepted.
    const QString& ResultPath() const { return resultPath_; }
    Mode CurrentMode() const { return mode_; }
    // What picks the picture file in the Image mode; the open-file dialog unless replaced.
    // An empty answer is a cancel.
    void SetImageChooser(std::function<QString()> choose) { chooseImage_ = std::move(choose); }

    void SelectMode(Mode mode);
    void ClearCurrent();
    // The picture Apply would keep; null when the visible mode has none.
    QImage CurrentPicture() const;
    // Keeps the visible picture; false (the dialog stays) when there was nothing to keep or
    // it could not be stored.
    bool Apply();

    QLineEdit* NameEdit() const { return name_; }
    DrawSignatureWindow* InkPad() const { return pad_; }
    ImageSignatureWindow* ImageWindow() const { return image_; }
    QRect TabRect(Mode mode) const { return tabs_[static_cast<size_t>(mode)]; }

protected:
    void PaintClient(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ChooseImage();
    int TabAt(QPoint point) const;

    HandSignatureStore store_;
    std::function<QString()> chooseImage_;
    QString resultPath_;
    Mode mode_ = Mode::Type;
    int hoverTab_ = -1;
    std::array<QRect, 3> tabs_;
    QRect inputArea_;
    QLineEdit* name_;
    DrawSignatureWindow* pad_;
    ImageSignatureWindow* image_;
};
