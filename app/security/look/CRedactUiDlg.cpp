/*
 * Sizes the dialog around a requested body and gives edit boxes their text alignment and theme
 * backgrounds.
 */
#include "security/look/CRedactUiDlg.h"

#include "ui/ThemeManager.h"
#include "ui/kit/CVktEdt_Edit.h"

namespace {

constexpr int kInputBackgroundSlot = 106;
constexpr int kInputDisabledSlot = 107;

}  // namespace

CRedactUiDlg::CRedactUiDlg(const QString& title, QSize body, QWidget* parent) : CVktEdt_SkinnedDialog(parent) {
    setWindowTitle(title);
    // The frame counts twice across but once down, since the caption takes the top edge.
    setFixedSize(body.width() + 2 * kFrameWidth, body.height() + kCaptionHeight + kFrameWidth);
}

void CRedactUiDlg::ThemeEditBox(CVktEdt_Edit& edit) {
    edit.SetCentredText(false, false);
    // Without a theme instance the box keeps the backgrounds it has.
    if (const CVktEdt_ThemeManager* theme = CVktEdt_ThemeManager::PeekInstance())
        edit.SetOwnBackgrounds(theme->Color(kInputBackgroundSlot) | 0xFF000000u,
                               theme->Color(kInputDisabledSlot) | 0xFF000000u);
}
