// ConfirmEditSignedDialog: asked before the first change to a document that carries digital
// signatures: changing it breaks them for good. "Continue Editing" accepts; "Cancel" and the
// close box reject.
#pragma once

#include "security/look/RedactionUiDialog.h"

class PushButton;

class ConfirmEditSignedDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    explicit ConfirmEditSignedDialog(QWidget* parent);

    PushButton* ContinueButton() const { return continue_; }
    PushButton* CancelButton() const { return cancel_; }

private:
    PushButton* continue_;
    PushButton* cancel_;
};
