/*
 * Runs a sign-in form whose request happens on a worker thread while the widgets stay on the
 * dialog's own thread. Submit copies the context, address and password, locks the form and starts
 * the worker; the worker queues its result to OnAnswer, which unlocks the form and either shows an
 * error or starts the session and accepts. SetBusy alone changes busy_, which together with the
 * two text fields decides in UpdateButton whether the form can be submitted. worker_ must be
 * joined before it is reassigned or destroyed.
 */
#include "cloud/CSignInDlg.h"

#include <QLabel>
#include <QPointer>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "cloud/CloudSession.h"
#include "cloud/SignInRequest.h"
#include "ui/kit/CVktEdt_Edit.h"
#include "ui/kit/CVktEdt_LoadingSpinner.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 330;
constexpr int kMargin = 24;
constexpr int kLabelWidth = 90;
constexpr int kRowHeight = 30;
constexpr int kRowGap = 14;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;
constexpr int kSpinnerSide = 30;

}  // namespace

CSignInDlg::CSignInDlg(QWidget* parent, ContextSource context)
    : CVktEdt_SkinnedDialog(parent), context_(std::move(context)) {
    // The fallback reads the API client at each Submit rather than once here, so a base URL
    // changed while the dialog is open reaches the next attempt.
    if (!context_)
        context_ = [] { return cloud::ApiClient::Instance().Context(); };
    setWindowTitle(LoadLangString(strings::kSignInTitle));
    setFixedSize(kWidth, kHeight);

    intro_ = new QLabel(LoadLangString(strings::kSignInIntro), this);
    intro_->setWordWrap(true);
    auto* emailLabel = new QLabel(LoadLangString(strings::kSignInEmail), this);
    auto* passwordLabel = new QLabel(LoadLangString(strings::kSignInPassword), this);
    email_ = new CVktEdt_Edit(this);
    email_->SetPlaceholder(LoadLangString(strings::kSampleAddress));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    password_ = new CVktEdt_Edit(this);
    password_->setEchoMode(QLineEdit::Password);
    password_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    error_ = new QLabel(this);
    error_->setWordWrap(true);
    error_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    signIn_ = new CVktEdt_PushButton(LoadLangString(strings::kSignInTitle), this);
    cancel_ = new CVktEdt_PushButton(QStringLiteral("Cancel"), this);
    ApplyDialogButtonColors(signIn_, cancel_);

    int top = kCaptionHeight + 16;
    intro_->setGeometry(kMargin, top, kWidth - 2 * kMargin, 40);
    top += 40 + kRowGap;
    // The edits start at 24 + 90 = 114 and are 480 - 114 - 24 = 342 wide, so they end at the same
    // right margin as the intro.
    const int editLeft = kMargin + kLabelWidth;
    const int editWidth = kWidth - editLeft - kMargin;
    emailLabel->setGeometry(kMargin, top, kLabelWidth, kRowHeight);
    email_->setGeometry(editLeft, top, editWidth, kRowHeight);
    top += kRowHeight + kRowGap;
    passwordLabel->setGeometry(kMargin, top, kLabelWidth, kRowHeight);
    password_->setGeometry(editLeft, top, editWidth, kRowHeight);
    top += kRowHeight + 8;
    error_->setGeometry(editLeft, top, editWidth, 48);
    signIn_->setGeometry(kWidth - kMargin - kButtonWidth, kHeight - kButtonHeight - 18, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(signIn_->x() - kButtonWidth - 12, signIn_->y(), kButtonWidth, kButtonHeight);
    spinner_ = new CVktEdt_LoadingSpinner(this);
    spinner_->setGeometry(kMargin, signIn_->y(), kSpinnerSide, kSpinnerSide);
    spinner_->hide();
    setTabOrder(email_, password_);
    setTabOrder(password_, signIn_);
    setTabOrder(signIn_, cancel_);

    connect(email_, &QLineEdit::textChanged, this, &CSignInDlg::UpdateButton);
    connect(password_, &QLineEdit::textChanged, this, &CSignInDlg::UpdateButton);
    connect(email_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));
    // Return calls Submit even while the button is disabled, so Submit has to check the button
    // itself.
    connect(password_, &QLineEdit::returnPressed, this, &CSignInDlg::Submit);
    connect(signIn_, &QAbstractButton::clicked, this, &CSignInDlg::Submit);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    UpdateButton();
}

CSignInDlg::~CSignInDlg() {
    // Destroying a joinable std::thread ends the program. The join also keeps the dialog alive
    // while the worker uses self; after a Cancel it waits for the running request to finish.
    if (worker_.joinable())
        worker_.join();
}

QString CSignInDlg::ErrorText() const { return error_->text(); }

void CSignInDlg::showEvent(QShowEvent* event) {
    CVktEdt_SkinnedDialog::showEvent(event);
    (email_->text().isEmpty() ? email_ : password_)->setFocus();
}

void CSignInDlg::UpdateButton() {
    // The password is not trimmed, since spaces may belong to it.
    signIn_->setEnabled(!busy_ && !email_->text().trimmed().isEmpty() && !password_->text().isEmpty());
}

void CSignInDlg::SetBusy(bool busy) {
    busy_ = busy;
    email_->setEnabled(!busy);
    password_->setEnabled(!busy);
    spinner_->setVisible(busy);
    UpdateButton();
}

void CSignInDlg::Submit() {
    if (busy_ || !signIn_->isEnabled())
        return;
    // The thread of an earlier attempt stays joinable after it has finished, and assigning over it
    // would call std::terminate.
    if (worker_.joinable())
        worker_.join();
    error_->clear();
    const cloud::RequestContext context = context_();
    const QString email = email_->text();
    QString password = password_->text();
    password_->clear();
    SetBusy(true);
    QPointer<CSignInDlg> self(this);
    worker_ = std::thread([self, context, email, password] {
        const cloud::SignInResult result = cloud::RequestSessionToken(context, email, password);
        // Widgets may be used only on their own thread, so the answer is queued there. Qt drops
        // the queued call if the dialog is destroyed first.
        QMetaObject::invokeMethod(
            self.data(),
            [self, result] {
                if (self)
                    self->OnAnswer(result);
            },
            Qt::QueuedConnection);
    });
}

void CSignInDlg::OnAnswer(const cloud::SignInResult& result) {
    // The form is unlocked before the focus moves, because a disabled field cannot take it.
    SetBusy(false);
    if (!result.ok) {
        error_->setText(result.message);
        password_->setFocus();
        emit Answered(false);
        return;
    }
    // A token that cannot be made the session counts as a failed sign-in, and the dialog stays
    // open.
    if (!cloud::StartSession(result.token)) {
        error_->setText(LoadLangString(strings::kSignInNotKept));
        emit Answered(false);
        return;
    }
    emit Answered(true);
    accept();
}

bool SignInWithDialog(QWidget* parent) {
    CSignInDlg dialog(parent);
    return dialog.exec() == QDialog::Accepted && cloud::IsSignedIn();
}
