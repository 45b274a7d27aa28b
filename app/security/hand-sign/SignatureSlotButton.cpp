/*
 * Shows a stored signature on a tile and turns mouse and key input into clicked(). The path kept
 * from the last successful load lets a resize render the picture again for the new width. A left
 * press sets the selected state, and the release reads that state to tell whether it ends such a
 * press.
 */
#include "security/hand-sign/SignatureSlotButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "security/hand-sign/HandSignatureStore.h"
#include "security/look/SidePanelStyle.h"

namespace {

// The picture is fitted inside the tile's side paddings, at this height.
constexpr int kSideInset = 8;
constexpr int kPreviewHeight = 52;
constexpr double kPressedWash = 0.25;

}  // namespace

SignatureSlotButton::SignatureSlotButton(QWidget* parent) : IconLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ApplyStyle();
}

void SignatureSlotButton::ApplyStyle() {
    const SidePanelStyle style = SidePanelStyle::Current();
    SetBackgroundColor(style.panelBackground.rgba());
    SetPlateColors(style.cardBackground.rgba(), style.hoverFill.rgba(),
                   MixColor(style.cardBackground, style.accent, kPressedWash).rgba());
}

void SignatureSlotButton::LoadSignature(const QString& path) {
    // The width is kept at 1 or more: a tile 10 pixels wide would otherwise ask for 10 - 16 = -6.
    const QImage preview =
        RenderSignaturePreview(path, QSize(std::max(1, width() - 2 * kSideInset), kPreviewHeight), true);
    if (preview.isNull())
        return;
    // Path and picture change together and only after a successful render, so Path() names the
    // file that Preview() shows.
    path_ = path;
    preview_ = preview;
    SetImage(preview_);
}

void SignatureSlotButton::resizeEvent(QResizeEvent* event) {
    IconLabel::resizeEvent(event);
    if (!path_.isEmpty())
        LoadSignature(path_);
}

void SignatureSlotButton::mouseMoveEvent(QMouseEvent* event) {
    IconLabel::mouseMoveEvent(event);
    // The picker follows the pointer over its tiles too.
    event->ignore();
}

void SignatureSlotButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return IconLabel::mousePressEvent(event);
    SetSelected(true);
}

void SignatureSlotButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !IsSelected())
        return IconLabel::mouseReleaseEvent(event);
    // The pressed look ends before the signal goes out, and also when the release lands outside
    // the tile and chooses nothing.
    SetSelected(false);
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void SignatureSlotButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: emit clicked(); return;
    default: IconLabel::keyPressEvent(event);
    }
}
