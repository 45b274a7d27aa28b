/*
 * Pairs a line edit with a checkable button that switches between masked and readable text. The
 * edit's echo mode holds the state; SetShown changes it and brings the button's caption, tooltip
 * and checked state into line, whether the call comes from the button or from code.
 */
#include "security/PasswordField.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "ui/kit/SkinnedEdit.h"

namespace {

constexpr QChar kMaskCharacter(0x26AB);
constexpr int kToggleWidth = 52;

}  // namespace

PasswordField::PasswordField(QWidget* parent)
    : QWidget(parent), edit_(new SkinnedEdit(this)), toggle_(new QToolButton(this)) {
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The style property takes the character as a decimal code, here 9899 for 0x26AB.
    edit_->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(kMaskCharacter.unicode()));
    toggle_->setCheckable(true);
    // A click on the button leaves the keyboard focus in the edit.
    toggle_->setFocusPolicy(Qt::NoFocus);
    toggle_->setAutoRaise(true);
    toggle_->setFixedWidth(kToggleWidth);
    connect(toggle_, &QToolButton::toggled, this, &PasswordField::SetShown);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(edit_, 1);
    layout->addWidget(toggle_);
    SetShown(false);
    setFocusProxy(edit_);
}

QString PasswordField::Text() const { return edit_->text(); }

void PasswordField::SetText(const QString& text) { edit_->setText(text); }

bool PasswordField::IsShown() const { return edit_->echoMode() == QLineEdit::Normal; }

void PasswordField::SetShown(bool shown) {
    edit_->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    toggle_->setText(shown ? tr("Hide") : tr("Show"));
    toggle_->setToolTip(shown ? tr("Hide the password") : tr("Show the password"));
    // When called from code, setChecked emits toggled and enters SetShown again with the same
    // value; the states then agree and the recursion ends.
    if (toggle_->isChecked() != shown)
        toggle_->setChecked(shown);
}
