// CNewDigitalIdDlg: makes a self-signed digital ID (RSA-2048) for the holder typed in and
// keeps it in the user's store, encrypted with the passphrase chosen here.
#pragma once

#include <string>

#include "security/look/CRedactUiDlg.h"

class CVktEdt_Edit;
class PasswordField;
class QLabel;

class CNewDigitalIdDlg : public CRedactUiDlg {
    Q_OBJECT
public:
    explicit CNewDigitalIdDlg(QWidget* parent);

    // The new ID's thumbprint after the dialog was accepted.
    const std::string& CreatedThumbprint() const { return created_; }

private:
    void Create();

    CVktEdt_Edit* name_;
    CVktEdt_Edit* organisation_;
    CVktEdt_Edit* email_;
    CVktEdt_Edit* country_;
    CVktEdt_Edit* validDays_;
    PasswordField* passphrase_;
    PasswordField* confirm_;
    QLabel* problem_;
    std::string created_;
};
