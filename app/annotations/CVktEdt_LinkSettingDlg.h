// CVktEdt_LinkSettingDlg: the link settings dialog: a web address or a file to open, and the
// width of the link's border. It shows the link's current values, and OK stays disabled
// while the address is empty.
#pragma once

#include <QDialog>

#include "annotations/LinkSettings.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CVktEdt_LinkSettingDlg final : public QDialog {
public:
    CVktEdt_LinkSettingDlg(const LinkSettings& settings, QWidget* parent = nullptr);

    LinkSettings Settings() const;
    QLineEdit* AddressEdit() const { return address_; }
    QPushButton* OkButton() const { return ok_; }

private:
    void UpdateOk();

    QRadioButton* web_ = nullptr;
    QRadioButton* file_ = nullptr;
    QLineEdit* address_ = nullptr;
    QSpinBox* border_ = nullptr;
    QPushButton* ok_ = nullptr;
};
