/*
 * Puts a question about a file to the user and reduces however the dialog closes to one of three
 * answers. The constructor builds the message and the buttons, each button ends the modal loop
 * with its own result code, and Run starts that loop and reads the code.
 */
#include "dialogs/RepairedFileSaveDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kWidth = 480;

}  // namespace

RepairedFileSaveDialog::RepairedFileSaveDialog(const QString& fileName, QWidget* parent)
    : SkinnedDialog(parent), message_(new QLabel(LoadLangString(strings::kReplaceRepairedFile).arg(fileName), this)),
      replace_(new PushButton(QStringLiteral("Replace"), this)),
      saveAs_(new PushButton(QStringLiteral("Save As..."), this)),
      cancel_(new PushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(LoadLangString(strings::kAttention));
    setFixedWidth(kWidth);
    message_->setWordWrap(true);
    // QLabel would otherwise guess the format, and a file name holding markup such as <b> could be
    // drawn as rich text.
    message_->setTextFormat(Qt::PlainText);
    // Keeping the original is the answer Enter gives: "Save As" has the focus.
    ApplyDialogButtonColors(saveAs_, replace_);
    ApplyDialogButtonColors(nullptr, cancel_);
    connect(replace_, &QAbstractButton::clicked, this, [this] { done(kReplace); });
    connect(saveAs_, &QAbstractButton::clicked, this, [this] { done(kSaveAs); });
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(replace_);
    buttons->addWidget(saveAs_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, kCaptionHeight + 16, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(message_);
    layout->addLayout(buttons);
}

void RepairedFileSaveDialog::showEvent(QShowEvent* event) {
    SkinnedDialog::showEvent(event);
    // Set on each show, after the base class has handled the event, so that its handling cannot
    // move the focus afterwards.
    saveAs_->setFocus();
}

RepairedFileSaveDialog::Answer RepairedFileSaveDialog::Run() {
    const int answer = exec();
    // reject() gives 0, which is kCancel, and an unknown code becomes kCancel too. kReplace equals
    // QDialog::Accepted (1), so a call to accept() would count as Replace.
    return answer == kReplace || answer == kSaveAs ? static_cast<Answer>(answer) : kCancel;
}

QString RepairedFileSaveDialog::Message() const { return message_->text(); }
