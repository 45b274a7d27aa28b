// CConfirmEditSignedDlg: asked before the first change to a document that carries digital
// signatures: changing it breaks them for good. "Continue Editing" accepts; "Cancel" and the
// close box reject.
#pragma once

#include "security/look/CRedactUiDlg.h"

class CVktEdt_PushButton;

class CConfirmEditSignedDlg : public CRedactUiDlg {
    Q_OBJECT
public:
    explicit CConfirmEditSignedDlg(QWidget* parent);

    CVktEdt_PushButton* ContinueButton() const { return continue_; }
    CVktEdt_PushButton* CancelButton() const { return cancel_; }

private:
    CVktEdt_PushButton* continue_;
    CVktEdt_PushButton* cancel_;
};
