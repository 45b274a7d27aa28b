/*
 * Puts short yes-or-no questions to the user: a shared base lays out a message above two buttons
 * and ties the first to accept and the second to reject, while the subclasses supply texts and
 * small changes of look. The base constructor has finished before a subclass body runs, so a
 * subclass can already restyle the label, recolour a button or add to the layout. The texts passed
 * in are English, and localization by dialog id follows when the dialog is shown.
 */
#include "security/SecurityPrompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/lang/Localize.h"
#include "security/SecurityTexts.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace security_texts;

constexpr int kWidth = 460;
// The remove button warns: its colours are the theme's for a destructive answer.
constexpr int kWarningFillSlot = 57;
constexpr int kWarningHotSlot = 58;

}  // namespace

SecurityPromptDialog::SecurityPromptDialog(int dialogId, const QString& title, const QString& message,
                                           const QString& first, const QString& second, QWidget* parent)
    : SkinnedDialog(parent), dialogId_(dialogId), message_(new QLabel(message, this)),
      first_(new PushButton(first, this)), second_(new PushButton(second, this)) {
    setWindowTitle(title);
    setFixedWidth(kWidth);
    message_->setWordWrap(true);
    // Plain text keeps Qt from taking a message for rich text; a newline in it still breaks the
    // line.
    message_->setTextFormat(Qt::PlainText);
    ApplyDialogButtonColors(first_, second_);
    connect(first_, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(second_, &QAbstractButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(first_);
    buttons->addWidget(second_);
    auto* layout = new QVBoxLayout(this);
    // The layout spans the whole dialog, caption band included, so the top margin adds the band's
    // height to keep the message below it.
    layout->setContentsMargins(24, kCaptionHeight + 16, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(message_);
    layout->addLayout(buttons);
}

QString SecurityPromptDialog::Message() const { return message_->text(); }

void SecurityPromptDialog::SetMessage(const QString& message) { message_->setText(message); }

// Localization waits until the show because the subclass constructors are still changing labels
// and buttons after the base is built.
void SecurityPromptDialog::showEvent(QShowEvent* event) {
    LocalizeDialog(this, dialogId_);
    SkinnedDialog::showEvent(event);
    first_->setFocus();
}

ChangeSecurityPromptDialog::ChangeSecurityPromptDialog(QWidget* parent)
    : SecurityPromptDialog(
          kDialogId, SecurityText(kAttention),
          QStringLiteral("This document has an open password or a permission password.\nAre you sure you "
                         "want to change the security setting on this document?"),
          QStringLiteral("Change Settings"), QStringLiteral("Cancel"), parent) {}

RemovePasswordPromptDialog::RemovePasswordPromptDialog(QWidget* parent)
    : SecurityPromptDialog(kDialogId, SecurityText(kAttention),
                           QStringLiteral("Are you sure to remove the security attributes of this document?"),
                           QStringLiteral("Remove"), QStringLiteral("Cancel"), parent) {
    // Starts from the button's present colours so that only fill entries 0 and 1 change and the
    // others stay as the base set them.
    PushButton::Colors colors = FirstButton()->CurrentColors();
    const ThemeManager* theme = ThemeManager::GetInstance();
    colors.fill[0] = theme->Slot(kWarningFillSlot);
    colors.fill[1] = theme->Slot(kWarningHotSlot);
    FirstButton()->SetColors(colors);
}

PasswordSaveHintDialog::PasswordSaveHintDialog(QWidget* parent)
    : SecurityPromptDialog(
          kDialogId, QString(),
          QStringLiteral("Security settings will not be applied to the document until you save the "
                         "document. You will be able to continue to change security settings until you "
                         "close the document."),
          QStringLiteral("Save"), QStringLiteral("Later"), parent),
      headline_(new QLabel(QStringLiteral("This document is successfully protected by a permission password."), this)) {
    QFont bold = headline_->font();
    bold.setBold(true);
    bold.setPointSizeF(10.5);
    headline_->setFont(bold);
    headline_->setWordWrap(true);
    headline_->setAlignment(Qt::AlignCenter);
    MessageLabel()->setAlignment(Qt::AlignCenter);
    // The cast holds because the base constructor installs a QVBoxLayout; another layout type
    // there would need a change here. Index 0 puts the headline above the message.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, headline_);
}

// An empty headline is ignored, so the result of ProtectionHeadline can be passed on unchecked:
// with no open password the constructor's text stays.
void PasswordSaveHintDialog::SetHeadline(const QString& headline) {
    if (!headline.isEmpty())
        headline_->setText(headline);
}

QString PasswordSaveHintDialog::Headline() const { return headline_->text(); }
