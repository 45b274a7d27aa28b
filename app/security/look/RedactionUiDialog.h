// RedactionUiDialog: the frame of the redaction and digital-signature dialogs: the skinned dialog's
// caption band with the title and close box over a flat body in the window colour, and the
// styling those dialogs give their edit boxes.
#pragma once

#include <QSize>

#include "ui/kit/SkinnedDialog.h"

class SkinnedEdit;

class RedactionUiDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kMargin = 18;

    // body: the size of the part below the caption band.
    RedactionUiDialog(const QString& title, QSize body, QWidget* parent);

    // The body's left, top and usable width, for laying out the controls.
    int BodyLeft() const { return kMargin; }
    int BodyTop() const { return kCaptionHeight + 12; }
    int BodyWidth() const { return width() - 2 * kMargin; }

    // Left-aligned text on the input-box colours of the family.
    static void ThemeEditBox(SkinnedEdit& edit);
};
