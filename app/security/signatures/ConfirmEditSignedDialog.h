// ConfirmEditSignedDialog: asked before the first change to a document that carries digital
// signatures, telling what saving changes does to them by its strictest certification.
// "Continue Editing" accepts; "Cancel" and the close box reject.
#pragma once

#include "security/look/RedactionUiDialog.h"

class PushButton;

class ConfirmEditSignedDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    // certification: PDSDK_CertificationPermission, 0 when no signature certifies.
    ConfirmEditSignedDialog(int certification, QWidget* parent);

    PushButton* ContinueButton() const { return continue_; }
    PushButton* CancelButton() const { return cancel_; }

private:
    PushButton* continue_;
    PushButton* cancel_;
};
