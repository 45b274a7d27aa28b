/*
 * Builds a small form in code, fills it from the settings passed in and reads the controls back
 * into a new settings value on request. The caller's settings are never written, so the caller has
 * to read Settings() once the dialog is accepted. Each change of the address runs UpdateOk, which
 * decides whether OK can be pressed.
 */
#include "annotations/CVktEdt_LinkSettingDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "annotations/AnnotTexts.h"

namespace {

// A border width is a whole number of points from 0 to 30.
constexpr int kMaxBorderWidth = 30;

// Controls of the link dialog.
constexpr int kWebRadioId = 1439;
constexpr int kFileRadioId = 1443;
constexpr int kThicknessLabelId = 1442;
constexpr int kAddressLabelId = 1449;
constexpr int kCancelButtonId = 2;

QString Text(int controlId, const char* english) {
    return annot_texts::DialogText(annot_texts::kLinkDialogId, controlId, english);
}

}  // namespace

CVktEdt_LinkSettingDlg::CVktEdt_LinkSettingDlg(const LinkSettings& settings, QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text(0, "Link"));
    auto* layout = new QVBoxLayout(this);
    web_ = new QRadioButton(Text(kWebRadioId, "Open a web page"), this);
    file_ = new QRadioButton(Text(kFileRadioId, "Open a file"), this);
    (settings.target == LinkSettings::Target::File ? file_ : web_)->setChecked(true);
    layout->addWidget(web_);
    layout->addWidget(file_);
    auto* form = new QFormLayout;
    address_ = new QLineEdit(settings.address, this);
    form->addRow(Text(kAddressLabelId, "Option"), address_);
    border_ = new QSpinBox(this);
    // A width outside the range is clamped by setValue: 45 shows as 30, and Settings() then
    // returns 30 even if the user touched nothing.
    border_->setRange(0, kMaxBorderWidth);
    border_->setValue(settings.borderWidth);
    form->addRow(Text(kThicknessLabelId, "Thickness:"), border_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(Text(kCancelButtonId, "Cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(address_, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    // The address was filled in before textChanged was connected, so the first state of OK has to
    // be set by hand.
    UpdateOk();
}

// An address of blanks alone counts as empty, matching the trimmed text that Settings() returns.
void CVktEdt_LinkSettingDlg::UpdateOk() { ok_->setEnabled(!address_->text().trimmed().isEmpty()); }

LinkSettings CVktEdt_LinkSettingDlg::Settings() const {
    LinkSettings settings;
    // Radio buttons under one parent exclude each other, so testing one of them settles the
    // choice.
    settings.target = file_->isChecked() ? LinkSettings::Target::File : LinkSettings::Target::WebAddress;
    settings.address = address_->text().trimmed();
    settings.borderWidth = border_->value();
    return settings;
}
