// SignatureSettingsDialog: the digital-signature settings. OK keeps the boxes' states; Cancel
// keeps nothing.
#pragma once

#include "security/look/RedactionUiDialog.h"

class CheckBox;

class SignatureSettingsDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    explicit SignatureSettingsDialog(QWidget* parent);

    CheckBox* VerifyOnOpenBox() const { return verifyOnOpen_; }
    void Keep();

private:
    CheckBox* verifyOnOpen_;
    CheckBox* instantSign_;
    CheckBox* saveCopy_;
};
