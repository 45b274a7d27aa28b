// SignInDialog: signs the user in to the web service with an e-mail address and a password.
// It says where the session will be kept: in the desktop's secret store, or, where none
// answers, only until the program closes unless the user ticks keeping it in a file only they
// can read. "Sign In" asks the service and keeps the token on a worker thread (the dialog stays
// responsive and shows a spinner); the token becomes the session (CloudSession) and the dialog
// closes. A refusal or a failure keeps the dialog open and says why; so does a session that
// could not be kept where the dialog said (the store refused it, or the file could not be
// written): the user is signed in for this run and closes the dialog. The password is kept
// nowhere: the field is emptied whatever the answer. Closing the dialog aborts the request.
#pragma once

#include <QString>

#include <functional>

#include "base/jobs/BackgroundJob.h"
#include "cloud/ApiClient.h"
#include "ui/kit/SkinnedDialog.h"

class CheckBox;
class SkinnedEdit;
class LoadingSpinner;
class PushButton;
class QLabel;

namespace cloud {
enum class SessionKeeping;
struct SignInResult;
}  // namespace cloud

class SignInDialog : public SkinnedDialog {
    Q_OBJECT
public:
    // The service's address and the client's words; by default the API client's.
    using ContextSource = std::function<cloud::RequestContext()>;

    // The name of the dialog's worker thread, as the system lists it.
    static constexpr char kThreadName[] = "sign-in";

    explicit SignInDialog(QWidget* parent = nullptr, ContextSource context = {});
    ~SignInDialog() override;

    SkinnedEdit* EmailEdit() const { return email_; }
    SkinnedEdit* PasswordEdit() const { return password_; }
    PushButton* SignInButton() const { return signIn_; }
    PushButton* CancelButton() const { return cancel_; }
    QString ErrorText() const;
    // What the dialog says about where the session will be kept.
    QString KeepingText() const;
    CheckBox* KeepInFileBox() const { return keepInFile_; }
    bool IsBusy() const { return busy_; }
    bool IsStoreKnown() const { return storeKnown_; }

    // What "Sign In" does.
    void Submit();

signals:
    // The service answered (signed in or not).
    void Answered(bool signedIn);
    // The dialog learnt whether a secret store answers.
    void StoreFound(bool answers);

protected:
    void showEvent(QShowEvent* event) override;
    // Enter on the "keep me signed in" box signs in, as it does in the boxes above it; Space
    // ticks the box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateButton();
    void OnStoreFound(bool answers);
    void OnAnswer(const cloud::SignInResult& result, cloud::SessionKeeping kept);
    void SetBusy(bool busy);

    ContextSource context_;
    SkinnedEdit* email_ = nullptr;
    SkinnedEdit* password_ = nullptr;
    QLabel* intro_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* keeping_ = nullptr;
    CheckBox* keepInFile_ = nullptr;
    PushButton* signIn_ = nullptr;
    PushButton* cancel_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    bool busy_ = false;
    bool storeKnown_ = false;
    // Waited for before the dialog goes (at once, as closing aborts its request).
    BackgroundJob job_{kThreadName};
};

// Shows the dialog; true when the user is signed in afterwards.
bool SignInWithDialog(QWidget* parent);
