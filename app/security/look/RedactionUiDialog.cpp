/*
 * Fixes the dialog's outer size from the wanted body size and styles edit boxes from two theme
 * slots.
 */
#include "security/look/RedactionUiDialog.h"

#include "ui/ThemeManager.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

constexpr int kInputBackgroundSlot = 106;
constexpr int kInputDisabledSlot = 107;

}  // namespace

RedactionUiDialog::RedactionUiDialog(const QString& title, QSize body, QWidget* parent) : SkinnedDialog(parent) {
    setWindowTitle(title);
    // The caption stands in for the frame at the top, so only the bottom edge adds a frame width.
    setFixedSize(body.width() + 2 * kFrameWidth, body.height() + kCaptionHeight + kFrameWidth);
}

void RedactionUiDialog::ThemeEditBox(SkinnedEdit& edit) {
    edit.SetCentredText(false, false);
    // Setting the top byte makes both theme colours fully opaque.
    if (const ThemeManager* theme = ThemeManager::PeekInstance())
        edit.SetOwnBackgrounds(theme->Color(kInputBackgroundSlot) | 0xFF000000u,
                               theme->Color(kInputDisabledSlot) | 0xFF000000u);
}
