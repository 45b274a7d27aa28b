/*
 * Lays out a small fixed-size dialog by hand: the prompt, the masked field and an empty message
 * label run down from the top of the body, while the two buttons are placed from the bottom edge.
 * The accepting button and Enter both end in accept, which closes the dialog without looking at
 * the passphrase. Checking is therefore left to the code that opened it, which takes the
 * passphrase afterwards and can put a message in place before showing the dialog again.
 */
#include "security/signatures/PassphraseDialog.h"

#include <QLabel>
#include <QLineEdit>

#include "security/PasswordField.h"
#include "security/signatures/DialogRows.h"
#include "security/signatures/PassphraseInput.h"
#include "security/signatures/SignatureTexts.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 230;
constexpr int kLabelWidth = 100;

}  // namespace

PassphraseDialog::PassphraseDialog(const QString& title, const QString& prompt, const QString& acceptText,
                                   QWidget* parent)
    : RedactionUiDialog(title, QSize(kWidth, kHeight), parent) {
    auto* label = new QLabel(prompt, this);
    label->setWordWrap(true);
    label->setGeometry(BodyLeft(), BodyTop(), BodyWidth(), 2 * kDialogRowHeight);
    field_ = new PasswordField(this);
    AddDialogRow(*this, BodyTop() + 2 * kDialogRowHeight, kLabelWidth,
                 signature_texts::SignatureText(signature_texts::kPassphrase), field_);
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    // Reads the field's geometry, so it has to come after AddDialogRow.
    problem_->setGeometry(BodyLeft(), field_->geometry().bottom() + 6, BodyWidth(), 2 * kDialogRowHeight - 12);
    auto* ok = new PushButton(acceptText, this);
    auto* cancel = new PushButton(signature_texts::SignatureText(signature_texts::kCancel), this);
    cancel->SetLook(PushButton::Look::kSecondary);
    const int buttonsTop = height() - kFrameWidth - kDialogButtonHeight - 16;
    ok->setGeometry(width() - kMargin - kDialogButtonWidth, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    cancel->setGeometry(ok->x() - kDialogButtonWidth - 10, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Enter in the field presses the accepting button.
    connect(field_->Edit(), &QLineEdit::returnPressed, ok, &QAbstractButton::click);
    field_->setFocus();
}

// The leading :: is needed: without it the name finds this method, which takes no argument, and
// the call does not compile.
platform::crypto::SecretText PassphraseDialog::TakePassphrase() { return ::TakePassphrase(*field_); }

void PassphraseDialog::ShowProblem(const QString& text) { problem_->setText(text); }

QString PassphraseDialog::ProblemShown() const { return problem_->text(); }
