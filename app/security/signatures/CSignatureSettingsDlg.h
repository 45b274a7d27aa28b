// CSignatureSettingsDlg: the digital-signature settings. OK keeps the boxes' states; Cancel
// keeps nothing.
#pragma once

#include "security/look/CRedactUiDlg.h"

class CVktEdt_CheckBox;

class CSignatureSettingsDlg : public CRedactUiDlg {
    Q_OBJECT
public:
    explicit CSignatureSettingsDlg(QWidget* parent);

    CVktEdt_CheckBox* VerifyOnOpenBox() const { return verifyOnOpen_; }
    void Keep();

private:
    CVktEdt_CheckBox* verifyOnOpen_;
    CVktEdt_CheckBox* instantSign_;
    CVktEdt_CheckBox* saveCopy_;
};
