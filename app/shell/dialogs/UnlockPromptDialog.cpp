#include "shell/dialogs/UnlockPromptDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

UnlockPromptDialog::UnlockPromptDialog(const QString& fullPath, const QString& fileName, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(fileName);
    auto* label = new QLabel(fullPath, this);
    label->setWordWrap(true);
    edit_ = new QLineEdit(this);
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
}

PasswordAnswer UnlockPromptDialog::Ask() {
    PasswordAnswer answer;
    answer.end = exec() == QDialog::Accepted ? PasswordAnswer::End::Ok : PasswordAnswer::End::Cancel;
    if (answer.end == PasswordAnswer::End::Ok)
        answer.utf8 = edit_->text().toUtf8();
    edit_->clear();
    return answer;
}
