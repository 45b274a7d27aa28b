// SignatureStatusDialog: what checking found when a signed document opens: the status mark of
// all its signatures together, each signature with its state, field and page, and the warning
// that editing breaks them. "Open Signature Panel" accepts (the view then shows the panel),
// "Close" rejects.
#pragma once

#include "security/look/RedactionUiDialog.h"
#include "security/signatures/SignatureStatusIcon.h"

class PushButton;

class SignatureStatusDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    SignatureStatusDialog(const QString& summary, StatusIcon icon, QWidget* parent);

    SignatureStatusIcon* IconControl() const { return icon_; }
    PushButton* OpenPanelButton() const { return openPanel_; }
    PushButton* CloseButton() const { return close_; }

private:
    SignatureStatusIcon* icon_;
    PushButton* openPanel_;
    PushButton* close_;
};
