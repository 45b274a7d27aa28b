/*
 * Asks for a password and closes with Accepted only once the typed text passes the test that
 * applies. SetPromptInfo, SetPermissionPrompt and SetPasswordCheck belong before the prompt is
 * shown, since they decide the message and the test. Unlock and the Enter key both run OnUnlock,
 * which either swaps the edit for an error box or stores the password and accepts. The stored
 * bytes then wait for TakePassword, which Ask calls itself; the destructor wipes whatever was not
 * taken.
 */
#include "security/UnlockPasswordDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

#include "IPDF_Document.h"
#include "base/lang/Localize.h"
#include "base/values/SecretWipe.h"
#include "pdsdk.h"
#include "security/PasswordField.h"
#include "security/SecurityTexts.h"
#include "ui/ThemeManager.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "base/engine/EngineHandle.h"

namespace {

using namespace security_texts;

constexpr int kWidth = 440;
constexpr int kErrorBorderSlot = 195;
constexpr int kErrorFillSlot = 196;
constexpr int kErrorTextSlot = 208;
constexpr int kMessageSlot = 204;

// Whether the password opens the file; true as well when the file needs none or does not
// load for another reason (the caller's own load then tells what is wrong).
bool PasswordOpens(const QString& path, const QByteArray& utf8) {
    // If the engine gives no document, the password counts as right, so the prompt closes and the
    // caller's own load reports the trouble.
    EngineDocument probe(PDSDK_NewDocument());
    if (!probe)
        return true;
    const std::u16string wide = path.toStdU16String();
    // The first load goes without a password to learn whether one is needed at all; only
    // kLoadPassword leads on to the real test.
    if (probe->LoadFromFileW(wide.c_str(), 0) != kLoadPassword)
        return true;
    probe->SetPassword(utf8.constData());
    // Only another kLoadPassword means a wrong password. A load that now fails for a different
    // reason still counts as right, since asking again would not help.
    return probe->LoadFromFileW(wide.c_str(), 0) != kLoadPassword;
}

// Gives the #rrggbb form for style sheets and drops the alpha byte: 0xFF336699 becomes #336699.
QString Css(uint32_t argb) { return QColor::fromRgba(argb).name(QColor::HexRgb); }

}  // namespace

UnlockPasswordDialog::UnlockPasswordDialog(QWidget* parent)
    : SkinnedDialog(parent), messageLabel_(new QLabel(this)), field_(new PasswordField(this)), error_(new QLabel(this)),
      unlock_(new PushButton(QStringLiteral("Unlock"), this)), cancel_(new PushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(SecurityText(kAttention));
    setFixedWidth(kWidth);
    // The message can contain a file name, and plain text shows characters such as < and & in it
    // as they are.
    messageLabel_->setTextFormat(Qt::PlainText);
    messageLabel_->setWordWrap(true);
    const ThemeManager* theme = ThemeManager::GetInstance();
    messageLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(Css(theme->Slot(kMessageSlot))));
    error_->setText(SecurityText(kIncorrectPassword));
    error_->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 6px; background: %2; color: %3; "
                                         "padding-left: 8px;")
                              .arg(Css(theme->Slot(kErrorBorderSlot)), Css(theme->Slot(kErrorFillSlot)),
                                   Css(theme->Slot(kErrorTextSlot))));
    error_->setCursor(Qt::IBeamCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's mouse presses through
    // eventFilter.
    error_->installEventFilter(this);
    error_->hide();
    ApplyDialogButtonColors(unlock_, cancel_);
    connect(field_->Edit(), &QLineEdit::returnPressed, this, &UnlockPasswordDialog::OnUnlock);
    connect(unlock_, &QAbstractButton::clicked, this, &UnlockPasswordDialog::OnUnlock);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(unlock_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, kCaptionHeight + 16, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(messageLabel_);
    layout->addWidget(field_);
    layout->addWidget(error_);
    layout->addLayout(buttons);
    RefreshMessage();
}

UnlockPasswordDialog::~UnlockPasswordDialog() {
    WipeSecret(entered_);
    field_->Edit()->clear();
}

void UnlockPasswordDialog::SetPromptInfo(const QString& path, const QString& fileName, const QString& message) {
    path_ = path;
    fileName_ = fileName;
    message_ = message;
    RefreshMessage();
}

void UnlockPasswordDialog::SetPermissionPrompt(bool on) {
    permissionPrompt_ = on;
    RefreshMessage();
}

// The caller's message wins, then the permission prompt, then the default with the file name. Each
// setter calls this again, so the setters may come in either order.
void UnlockPasswordDialog::RefreshMessage() {
    QString text = message_;
    if (text.isEmpty())
        text = permissionPrompt_ ? SecurityText(kEnterPermissionPassword)
                                 : SecurityText(kFileNeedsPassword).arg(fileName_);
    messageLabel_->setText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

QString UnlockPasswordDialog::Message() const { return messageLabel_->text(); }

// Asks isHidden rather than isVisible because a child of a dialog not yet on screen is never
// visible, while isHidden reflects the explicit hide and show calls.
bool UnlockPasswordDialog::IsShowingError() const { return !error_->isHidden(); }

QByteArray UnlockPasswordDialog::TakePassword() {
    QByteArray taken = entered_;
    WipeSecret(entered_);
    return taken;
}

// An empty optional means Cancel, which keeps it apart from a password.
std::optional<QByteArray> UnlockPasswordDialog::Ask() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return TakePassword();
}

void UnlockPasswordDialog::showEvent(QShowEvent* event) {
    LocalizeDialog(this, kDialogId);
    SkinnedDialog::showEvent(event);
    field_->setFocus();
}

// While the error box shows, Unlock only brings the edit back and tests nothing; the next press
// tests. Empty text is ignored. With a path the file decides, without one the check decides, and
// with neither any text that is not empty is accepted.
void UnlockPasswordDialog::OnUnlock() {
    if (IsShowingError()) {
        SetErrorShown(false);
        return;
    }
    const QString typed = field_->Text();
    if (typed.isEmpty())
        return;
    QByteArray utf8 = typed.toUtf8();
    // Without a file and without a check the caller checks the text itself.
    const bool right = !path_.isEmpty() ? PasswordOpens(path_, utf8) : !check_ || check_(utf8);
    if (!right) {
        WipeSecret(utf8);
        SetErrorShown(true);
        return;
    }
    // The password must be stored before accept, because exec returns after it and Ask then reads
    // entered_.
    entered_ = utf8;
    WipeSecret(utf8);
    field_->Edit()->clear();
    accept();
}

// The error box gets at least the field's height, which keeps the dialog from shrinking when the
// two swap. Focus goes back to the edit by hand because hiding it took the focus away.
void UnlockPasswordDialog::SetErrorShown(bool shown) {
    // The box takes the edit's place; the text typed before waits in the edit.
    error_->setMinimumHeight(field_->height());
    field_->setVisible(!shown);
    error_->setVisible(shown);
    if (!shown)
        field_->setFocus();
}

void UnlockPasswordDialog::keyPressEvent(QKeyEvent* event) {
    // Typing on after "Incorrect password" starts a new password in the edit, as a click on
    // the box would, instead of being lost.
    if (IsShowingError() && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        // The edit must be visible again before it gets the key. Selecting the old text lets the
        // key replace it: after a wrong "abc", typing x leaves "x". Keys without a printable
        // character, such as Esc, go to the base class instead.
        SetErrorShown(false);
        field_->Edit()->selectAll();
        QCoreApplication::sendEvent(field_->Edit(), event);
        return;
    }
    SkinnedDialog::keyPressEvent(event);
}

bool UnlockPasswordDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == error_ && event->type() == QEvent::MouseButtonPress) {
        SetErrorShown(false);
        return true;
    }
    return SkinnedDialog::eventFilter(watched, event);
}
