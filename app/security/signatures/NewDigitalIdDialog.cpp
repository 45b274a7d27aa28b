/*
 * Collects the holder's details and a passphrase typed twice, then creates a new ID in the user's
 * store. The constructor lays out the rows and connects the buttons; the checks run only when
 * Create is pressed. They stop at the first problem and show it in the label below the rows,
 * leaving the dialog open. The dialog is accepted only once the store has created the ID, whose
 * thumbprint is kept for the opener.
 */
#include "security/signatures/NewDigitalIdDialog.h"

#include <QIntValidator>
#include <QLabel>

#include "security/PasswordField.h"
#include "security/signatures/DialogRows.h"
#include "security/signatures/PassphraseInput.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/UserDigitalIds.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 440;
constexpr int kHeight = 380;
constexpr int kLabelWidth = 150;
// Five years of 365 days; the upper limit is a hundred such years.
constexpr int kDefaultValidDays = 1825;
constexpr int kMaxValidDays = 36500;

SkinnedEdit* NewEdit(QWidget* parent) {
    auto* edit = new SkinnedEdit(parent);
    RedactionUiDialog::ThemeEditBox(*edit);
    return edit;
}

// Trimmed, so a name made only of spaces counts as empty in the check for a required name.
std::string Utf8(const SkinnedEdit* edit) { return edit->text().trimmed().toStdString(); }

}  // namespace

NewDigitalIdDialog::NewDigitalIdDialog(QWidget* parent)
    : RedactionUiDialog(SignatureText(kNewIdTitle), QSize(kWidth, kHeight), parent) {
    name_ = NewEdit(this);
    organisation_ = NewEdit(this);
    email_ = NewEdit(this);
    country_ = NewEdit(this);
    country_->setMaxLength(2);
    validDays_ = NewEdit(this);
    validDays_->setValidator(new QIntValidator(1, kMaxValidDays, validDays_));
    validDays_->setText(QString::number(kDefaultValidDays));
    passphrase_ = new PasswordField(this);
    confirm_ = new PasswordField(this);
    // Each call returns the top for the next row, so the order of the calls is the order on
    // screen, and the last value places the problem label.
    int top = BodyTop();
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kName), name_);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kOrganisation), organisation_);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kEmail), email_);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kCountry), country_);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kValidDays), validDays_);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kPassphrase), passphrase_);
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kConfirmPassphrase), confirm_);
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setGeometry(BodyLeft(), top, BodyWidth(), kDialogRowHeight);

    auto* create = new PushButton(SignatureText(kCreate), this);
    auto* cancel = new PushButton(SignatureText(kCancel), this);
    cancel->SetLook(PushButton::Look::kSecondary);
    const int buttonsTop = height() - kFrameWidth - kDialogButtonHeight - 16;
    create->setGeometry(width() - kMargin - kDialogButtonWidth, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    // Placed from the Create button's x, so that button's geometry must be set first.
    cancel->setGeometry(create->x() - kDialogButtonWidth - 10, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    connect(create, &QAbstractButton::clicked, this, &NewDigitalIdDialog::Create);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    name_->setFocus();
}

void NewDigitalIdDialog::Create() {
    if (Utf8(name_).empty()) {
        problem_->setText(SignatureText(kNameRequired));
        return;
    }
    if (passphrase_->Text().isEmpty()) {
        problem_->setText(SignatureText(kPassphraseRequired));
        return;
    }
    if (passphrase_->Text() != confirm_->Text()) {
        // Only the confirmation is emptied; the first entry stays, so the user can retype just the
        // second.
        confirm_->SetText(QString());
        problem_->setText(SignatureText(kPassphrasesDiffer));
        return;
    }
    // Cleared before the store is called, so after a failed creation the confirmation has to be
    // typed again.
    confirm_->SetText(QString());
    const platform::crypto::SecretText passphrase = TakePassphrase(*passphrase_);
    platform::crypto::NewIdHolder holder;
    holder.name = Utf8(name_);
    holder.organisation = Utf8(organisation_);
    holder.email = Utf8(email_);
    holder.country = country_->text().trimmed().toUpper().toStdString();
    platform::crypto::StoredId stored;
    platform::crypto::DigitalIdStore store = UserDigitalIdStore();
    // The validator still lets the field be left empty or at 0 while editing, and the button does
    // not check for that. Both give 0 here, and the call below then uses the default of 1825 days.
    const int days = validDays_->text().toInt();
    if (store.Create(holder, days > 0 ? days : kDefaultValidDays, passphrase, &stored) !=
        platform::crypto::IdStoreError::None) {
        problem_->setText(SignatureText(kCreateFailed));
        return;
    }
    // Set only after the store succeeded and before the dialog closes, so a failed or cancelled
    // dialog never carries a new thumbprint.
    created_ = stored.details.thumbprint;
    accept();
}
