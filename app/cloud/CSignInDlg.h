// CSignInDlg: signs the user in to the web service with an e-mail address and a password.
// "Sign In" asks the service on a worker thread (the dialog stays responsive and shows a
// spinner); a token it hands out becomes the session (CloudSession) and the dialog closes. A
// refusal or a failure keeps the dialog open and says why. The password is kept nowhere: the
// field is emptied whatever the answer.
#pragma once

#include <QString>

#include <functional>
#include <thread>

#include "cloud/ApiClient.h"
#include "ui/kit/CVktEdt_SkinnedDialog.h"

class CVktEdt_Edit;
class CVktEdt_LoadingSpinner;
class CVktEdt_PushButton;
class QLabel;

namespace cloud {
struct SignInResult;
}

class CSignInDlg : public CVktEdt_SkinnedDialog {
    Q_OBJECT
public:
    // The service's address and the client's words; by default the API client's.
    using ContextSource = std::function<cloud::RequestContext()>;

    explicit CSignInDlg(QWidget* parent = nullptr, ContextSource context = {});
    ~CSignInDlg() override;

    CVktEdt_Edit* EmailEdit() const { return email_; }
    CVktEdt_Edit* PasswordEdit() const { return password_; }
    CVktEdt_PushButton* SignInButton() const { return signIn_; }
    QString ErrorText() const;
    bool IsBusy() const { return busy_; }

    // What "Sign In" does.
    void Submit();

signals:
    // The service answered (signed in or not).
    void Answered(bool signedIn);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateButton();
    void OnAnswer(const cloud::SignInResult& result);
    void SetBusy(bool busy);

    ContextSource context_;
    CVktEdt_Edit* email_ = nullptr;
    CVktEdt_Edit* password_ = nullptr;
    QLabel* intro_ = nullptr;
    QLabel* error_ = nullptr;
    CVktEdt_PushButton* signIn_ = nullptr;
    CVktEdt_PushButton* cancel_ = nullptr;
    CVktEdt_LoadingSpinner* spinner_ = nullptr;
    bool busy_ = false;
    // Joined before the dialog goes.
    std::thread worker_;
};

// Shows the dialog; true when the user is signed in afterwards.
bool SignInWithDialog(QWidget* parent);
