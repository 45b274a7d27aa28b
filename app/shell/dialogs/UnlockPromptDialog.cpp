/*
 * Builds the modal password prompt and hands the typed text out once. The constructor sets all the
 * texts, so a further attempt with the warning needs a new dialog. Ask runs the prompt, takes the
 * password after OK and empties the field.
 */
#include "shell/dialogs/UnlockPromptDialog.h"

#include <QDir>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "resources/StringTable.h"
#include "shell/lang/LanguageLayer.h"

namespace {

// Plain text keeps a file name that contains HTML tags from being rendered as markup.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

UnlockPromptDialog::UnlockPromptDialog(const QString& fullPath, const QString& fileName, bool wrongBefore,
                                       QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(fileName);
    explanation_ = PlainLabel(LoadLangString(strings::kPasswordNeeded).arg(fileName), this);
    auto* path = PlainLabel(QDir::toNativeSeparators(fullPath), this);
    path->setForegroundRole(QPalette::PlaceholderText);
    warning_ = PlainLabel(wrongBefore ? LoadLangString(strings::kWrongPassword) : QString(), this);
    QPalette warningColors = warning_->palette();
    warningColors.setColor(QPalette::WindowText, QColor(0xC4, 0x2B, 0x1C));
    warning_->setPalette(warningColors);
    // A hidden label takes no room in the layout, so a first prompt shows no gap.
    warning_->setVisible(wrongBefore);
    edit_ = new QLineEdit(this);
    edit_->setEchoMode(QLineEdit::Password);
    // Asks on-screen keyboards and other input methods not to store or predict what is typed.
    edit_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation_);
    layout->addWidget(path);
    layout->addWidget(warning_);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    edit_->setFocus();
}

QString UnlockPromptDialog::Explanation() const { return explanation_->text(); }

QString UnlockPromptDialog::Warning() const { return warning_->text(); }

PasswordAnswer UnlockPromptDialog::Ask() {
    PasswordAnswer answer;
    answer.end = exec() == QDialog::Accepted ? PasswordAnswer::End::Ok : PasswordAnswer::End::Cancel;
    if (answer.end == PasswordAnswer::End::Ok)
        answer.utf8 = edit_->text().toUtf8();
    // Emptied after Cancel too; the copy in the answer is the caller's to wipe.
    edit_->clear();
    return answer;
}
