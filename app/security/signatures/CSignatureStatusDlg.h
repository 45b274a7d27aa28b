// CSignatureStatusDlg: what checking found when a signed document opens: the status mark of
// all its signatures together, each signature with its state, field and page, and the warning
// that editing breaks them. "Open Signature Panel" accepts (the view then shows the panel),
// "Close" rejects.
#pragma once

#include "security/look/CRedactUiDlg.h"
#include "security/signatures/SignatureStatusIcon.h"

class CVktEdt_PushButton;

class CSignatureStatusDlg : public CRedactUiDlg {
    Q_OBJECT
public:
    CSignatureStatusDlg(const QString& summary, StatusIcon icon, QWidget* parent);

    SignatureStatusIcon* IconControl() const { return icon_; }
    CVktEdt_PushButton* OpenPanelButton() const { return openPanel_; }
    CVktEdt_PushButton* CloseButton() const { return close_; }

private:
    SignatureStatusIcon* icon_;
    CVktEdt_PushButton* openPanel_;
    CVktEdt_PushButton* close_;
};
