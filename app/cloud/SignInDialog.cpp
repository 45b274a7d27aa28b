/*
 * Builds the sign-in form and runs its two slow steps, the secret-store probe and the sign-in
 * request, on one background job that posts its results back to the dialog. The button stays
 * disabled until the probe has answered, so the request cannot start before it. Submit takes the
 * password out of its field, the worker asks the service and keeps the token, and OnAnswer makes
 * the token the session, then closes the dialog or leaves it open with a message.
 */
#include "cloud/SignInDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "cloud/CloudSession.h"
#include "cloud/HttpRequest.h"
#include "cloud/SessionTokenStore.h"
#include "cloud/SignInRequest.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/LoadingSpinner.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 400;
constexpr int kMargin = 24;
constexpr int kLabelWidth = 90;
constexpr int kRowHeight = 30;
constexpr int kRowGap = 14;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;
constexpr int kSpinnerSide = 30;

}  // namespace

SignInDialog::SignInDialog(QWidget* parent, ContextSource context)
    : SkinnedDialog(parent), context_(std::move(context)) {
    // An empty source falls back to the API client's context, read at each Submit rather than once
    // here.
    if (!context_)
        context_ = [] { return cloud::ApiClient::Instance().Context(); };
    setWindowTitle(LoadLangString(strings::kSignInTitle));
    setFixedSize(kWidth, kHeight);

    intro_ = new QLabel(LoadLangString(strings::kSignInIntro), this);
    intro_->setWordWrap(true);
    auto* emailLabel = new QLabel(LoadLangString(strings::kSignInEmail), this);
    auto* passwordLabel = new QLabel(LoadLangString(strings::kSignInPassword), this);
    email_ = new SkinnedEdit(this);
    email_->SetPlaceholder(LoadLangString(strings::kSampleAddress));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    password_ = new SkinnedEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    password_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    error_ = new QLabel(this);
    error_->setWordWrap(true);
    error_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    keeping_ = new QLabel(LoadLangString(strings::kSignInLookingForStore), this);
    keeping_->setWordWrap(true);
    keepInFile_ = new CheckBox(LoadLangString(strings::kSignInKeepInFile), this);
    keepInFile_->hide();
    signIn_ = new PushButton(LoadLangString(strings::kSignInTitle), this);
    cancel_ = new PushButton(QStringLiteral("Cancel"), this);
    ApplyDialogButtonColors(signIn_, cancel_);

    // Rows are stacked by advancing top past each height and gap, while the buttons hang from the
    // bottom edge: signIn_ lands at x = 480 - 24 - 110 = 346 and y = 400 - 30 - 18 = 352, and
    // cancel_ at x = 346 - 110 - 12 = 224.
    int top = kCaptionHeight + 16;
    intro_->setGeometry(kMargin, top, kWidth - 2 * kMargin, 40);
    top += 40 + kRowGap;
    const int editLeft = kMargin + kLabelWidth;
    const int editWidth = kWidth - editLeft - kMargin;
    emailLabel->setGeometry(kMargin, top, kLabelWidth, kRowHeight);
    email_->setGeometry(editLeft, top, editWidth, kRowHeight);
    top += kRowHeight + kRowGap;
    passwordLabel->setGeometry(kMargin, top, kLabelWidth, kRowHeight);
    password_->setGeometry(editLeft, top, editWidth, kRowHeight);
    top += kRowHeight + 8;
    error_->setGeometry(editLeft, top, editWidth, 48);
    top += 48 + 4;
    keeping_->setGeometry(kMargin, top, kWidth - 2 * kMargin, 36);
    top += 36 + 4;
    keepInFile_->setGeometry(kMargin, top, kWidth - 2 * kMargin, 24);
    signIn_->setGeometry(kWidth - kMargin - kButtonWidth, kHeight - kButtonHeight - 18, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(signIn_->x() - kButtonWidth - 12, signIn_->y(), kButtonWidth, kButtonHeight);
    spinner_ = new LoadingSpinner(this);
    spinner_->setGeometry(kMargin, signIn_->y(), kSpinnerSide, kSpinnerSide);
    spinner_->hide();
    setTabOrder(email_, password_);
    setTabOrder(password_, keepInFile_);
    setTabOrder(keepInFile_, signIn_);
    setTabOrder(signIn_, cancel_);
    keepInFile_->installEventFilter(this);

    connect(email_, &QLineEdit::textChanged, this, &SignInDialog::UpdateButton);
    connect(password_, &QLineEdit::textChanged, this, &SignInDialog::UpdateButton);
    connect(email_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));
    connect(password_, &QLineEdit::returnPressed, this, &SignInDialog::Submit);
    connect(signIn_, &QAbstractButton::clicked, this, &SignInDialog::Submit);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    // storeKnown_ is still false, so this first call disables the button; it can be enabled only
    // once OnStoreFound has run.
    UpdateButton();

    // Asking the store is a D-Bus round trip: it runs beside the dialog.
    job_.Start(this, [this](const BackgroundJob::Control& control) {
        const bool answers = cloud::SecretStoreAnswers();
        // Widgets may be touched only on the UI thread, so the worker just hands over the answer.
        control.Post([this, answers] { OnStoreFound(answers); });
    });
}

SignInDialog::~SignInDialog() = default;

bool SignInDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == keepInFile_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Submit();
            // The key is used up here; every other event goes on to the base class.
            return true;
        }
    }
    return SkinnedDialog::eventFilter(watched, event);
}

QString SignInDialog::ErrorText() const { return error_->text(); }

QString SignInDialog::KeepingText() const { return keeping_->text(); }

void SignInDialog::OnStoreFound(bool answers) {
    storeKnown_ = true;
    keeping_->setText(LoadLangString(answers ? strings::kSignInKeptInStore : strings::kSignInKeptThisRun));
    // The box's visibility doubles as state: Submit and OnAnswer read a visible box as no store
    // having answered.
    keepInFile_->setVisible(!answers);
    UpdateButton();
    emit StoreFound(answers);
}

// An e-mail address filled in beforehand sends the focus straight to the password.
void SignInDialog::showEvent(QShowEvent* event) {
    SkinnedDialog::showEvent(event);
    (email_->text().isEmpty() ? email_ : password_)->setFocus();
}

void SignInDialog::UpdateButton() {
    // The address is trimmed as the request trims it, so blanks alone do not count; in a password
    // they do.
    signIn_->setEnabled(storeKnown_ && !busy_ && !email_->text().trimmed().isEmpty() && !password_->text().isEmpty());
}

// cancel_ is left enabled, so the user can still close the dialog while a request runs.
void SignInDialog::SetBusy(bool busy) {
    busy_ = busy;
    email_->setEnabled(!busy);
    password_->setEnabled(!busy);
    keepInFile_->setEnabled(!busy);
    spinner_->setVisible(busy);
    UpdateButton();
}

void SignInDialog::Submit() {
    // Return in the password field or on the check box comes here without a click, so the button's
    // state stands in for the tests on the fields and the store.
    if (busy_ || !signIn_->isEnabled())
        return;
    error_->clear();
    // Everything the worker needs is copied from the widgets here, before it starts.
    const cloud::RequestContext context = context_();
    const QString email = email_->text();
    QString password = password_->text();
    // Clearing the field also runs UpdateButton, so after a refusal the button stays disabled
    // until a password is typed again.
    password_->clear();
    const bool fileAllowed = keepInFile_->isVisible() && keepInFile_->GetCheck() != 0;
    SetBusy(true);
    job_.Start(this, [this, context, email, password, fileAllowed](const BackgroundJob::Control& control) {
        // Ties the request made on this thread to the job's cancellation, so it must be in place
        // before the request starts.
        const cloud::ThreadAbortScope abortOnClose([&control] { return control.IsCancelled(); });
        const cloud::SignInResult result = cloud::RequestSessionToken(context, email, password);
        cloud::SessionKeeping kept = cloud::SessionKeeping::ThisRunOnly;
        // Cancellation is tested again after the request, so a token that arrives once the job is
        // cancelled is not written anywhere.
        if (result.ok && !control.IsCancelled())
            kept = cloud::KeepSessionToken(result.token, fileAllowed);
        control.Post([this, result, kept] { OnAnswer(result, kept); });
    });
}

void SignInDialog::OnAnswer(const cloud::SignInResult& result, cloud::SessionKeeping kept) {
    // Comes first because a disabled field cannot take the focus given to it below.
    SetBusy(false);
    if (!result.ok) {
        error_->setText(result.message);
        password_->setFocus();
        emit Answered(false);
        return;
    }
    // Adopted whatever kept says: a session that could not be stored still serves this run.
    cloud::AdoptSession(result.token);
    emit Answered(true);
    // The session was to be kept and is not: the store refused it (or its password prompt was
    // cancelled), or the file the user asked for could not be written. They are told before
    // the dialog closes.
    const bool fileAsked = keepInFile_->isVisible();
    // With the box shown and unticked, ThisRunOnly is what the user chose and the dialog closes.
    // With it ticked, or hidden because a store answered, the same value means that keeping
    // failed.
    if (kept == cloud::SessionKeeping::ThisRunOnly && (!fileAsked || keepInFile_->GetCheck() != 0)) {
        if (fileAsked)
            error_->setText(LoadLangString(strings::kSignInNotKept));
        else
            keeping_->setText(LoadLangString(strings::kSignInStoreRefused));
        signIn_->setEnabled(false);
        // The button still rejects the dialog, although the user is signed in by now.
        cancel_->setText(LoadLangString(strings::kSignInClose));
        return;
    }
    accept();
}

bool SignInWithDialog(QWidget* parent) {
    SignInDialog dialog(parent);
    // The result of exec is not used: a session that was adopted but not kept ends in a rejected
    // dialog and still counts as signed in.
    dialog.exec();
    return cloud::IsSignedIn();
}
