#include "annotations/CVktEdt_LinkSettingDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A border width is a whole number of points from 0 to 30.
constexpr int kMaxBorderWidth = 30;

}  // namespace

CVktEdt_LinkSettingDlg::CVktEdt_LinkSettingDlg(const LinkSettings& settings, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Link Settings"));
    auto* layout = new QVBoxLayout(this);
    web_ = new QRadioButton(tr("Open a web page"), this);
    file_ = new QRadioButton(tr("Open a file"), this);
    (settings.target == LinkSettings::Target::File ? file_ : web_)->setChecked(true);
    layout->addWidget(web_);
    layout->addWidget(file_);
    auto* form = new QFormLayout;
    address_ = new QLineEdit(settings.address, this);
    form->addRow(tr("Address:"), address_);
    border_ = new QSpinBox(this);
    border_->setRange(0, kMaxBorderWidth);
    border_->setValue(settings.borderWidth);
    form->addRow(tr("Border width:"), border_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(address_, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    UpdateOk();
}

void CVktEdt_LinkSettingDlg::UpdateOk() { ok_->setEnabled(!address_->text().trimmed().isEmpty()); }

LinkSettings CVktEdt_LinkSettingDlg::Settings() const {
    LinkSettings settings;
    settings.target = file_->isChecked() ? LinkSettings::Target::File : LinkSettings::Target::WebAddress;
    settings.address = address_->text().trimmed();
    settings.borderWidth = border_->value();
    return settings;
}
