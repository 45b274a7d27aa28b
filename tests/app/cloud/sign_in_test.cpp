// Signing in to the web service through the sign-in dialog, against a loopback service: the
// dialog says where the session will be kept; the right password starts the session (API
// client, and the secret store or, where none answers and the user agreed, a private file), a
// refusal or a failing service keeps the dialog open with the reason and keeps nothing.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QFileInfo>
#include <QTest>

#include <chrono>
#include <memory>

#include "../ui/qt_app.h"
#include "cloud/ApiClient.h"
#include "cloud/SignInDialog.h"
#include "cloud/CloudSession.h"
#include "../../platform/private_keyring.h"
#include "cloud/SessionTokenFile.h"
#include "cloud/SessionTokenStore.h"
#include "fake_cloud_files.h"
#include "silent_service.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

using pelcaro_test::LoopbackService;
using pelcaro_test::PermissionBits;
using pelcaro_test::Reply;

// The token the fake service hands out, so finding it in the store, the file or the API client
// shows that it came from the sign-in.
constexpr char kToken[] = "signed-in-token";
// These texts are compared in full, so a change to the dialog's wording has to be made here as
// well.
const QString kKeptInStore = QStringLiteral("You stay signed in: your session is kept in your desktop's secret store.");
const QString kKeptThisRun =
    QStringLiteral("No secret store answers on this desktop, so your session is kept only until Pelcaro closes.");

// Waits until the dialog knows whether a secret store answers.
void WaitForStore(SignInDialog& dialog) {
    // The signal may have been sent already. A spy made after it would see nothing and wait out
    // the full ten seconds, so the state is asked first.
    if (dialog.IsStoreKnown())
        return;
    QSignalSpy found(&dialog, &SignInDialog::StoreFound);
    EXPECT_TRUE(found.wait(10000));
}

class SignIn : public testing::Test {
protected:
    // The API client and the kept token outlive a single test. Ending the session both here and in
    // the destructor keeps a token from passing from one test to the next.
    SignIn() : fake(service, storage, kToken) {
        EnsureQtApplication();
        fake.SetAccount("ada@example.com", "correct horse");
        cloud::EndSession();
    }
    ~SignIn() override { cloud::EndSession(); }

    // Types the address and password, presses "Sign In" and waits for the answer.
    bool Answer(SignInDialog& dialog, const QString& email, const QString& password) {
        WaitForStore(dialog);
        dialog.EmailEdit()->setText(email);
        dialog.PasswordEdit()->setText(password);
        // The spy has to exist before Submit, or an answer that came quickly would be missed.
        QSignalSpy answered(&dialog, &SignInDialog::Answered);
        dialog.Submit();
        // Checked before the event loop runs again, so the dialog must be busy as soon as Submit
        // returns.
        EXPECT_TRUE(dialog.IsBusy());
        EXPECT_TRUE(answered.wait(10000));
        // After a timeout the spy is empty and at(0) would be out of range, hence the check in
        // front. The signal's first argument says whether the sign-in succeeded.
        return !answered.isEmpty() && answered.at(0).at(0).toBool();
    }
    SignInDialog::ContextSource Context(const std::string& base) const {
        // The base address is captured by value because the dialog calls this later, when the
        // argument of Context may be gone.
        return [base] {
            return cloud::RequestContext{
                QString::fromStdString(base), {}, QStringLiteral("1.0.0.0001"), QStringLiteral("linux")};
        };
    }

    // Members are built in the order they are declared, so both services exist before fake
    // receives them, and fake is destroyed before they are. Moving fake up would break this.
    LoopbackService service;
    LoopbackService storage;
    pelcaro_test::FakeCloudFiles fake;
};

TEST_F(SignIn, TheRightPasswordStartsTheSessionKeptInTheSecretStore) {
    const pelcaro_test::PrivateKeyring keyring;
    ASSERT_TRUE(keyring.Problem().isEmpty()) << keyring.Problem().toStdString();
    SignInDialog dialog(nullptr, Context(service.BaseUrl()));
    dialog.show();
    WaitForStore(dialog);
    EXPECT_EQ(dialog.KeepingText(), kKeptInStore);
    EXPECT_FALSE(dialog.KeepInFileBox()->isVisible());
    ASSERT_TRUE(Answer(dialog, QStringLiteral(" ada@example.com "), QStringLiteral("correct horse")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(cloud::LoadSessionToken(), QString::fromLatin1(kToken));
    // Both file places are checked: the token must be in the store and in no file besides.
    EXPECT_FALSE(QFileInfo::exists(cloud::PrivateSessionTokenPath()));
    EXPECT_FALSE(QFileInfo::exists(cloud::SessionTokenPath()));
    EXPECT_EQ(cloud::ApiClient::Instance().SessionToken(), QString::fromLatin1(kToken));
    EXPECT_TRUE(cloud::IsSignedIn());
    const auto requests = service.RequestsTo("/api/v1/auth/session");
    // One press of the button makes one request. The assertion also guards the index on the next
    // line.
    ASSERT_EQ(requests.size(), 1u);
    // There is no session yet at this point, so the request that asks for one must go out without
    // a token.
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_TRUE(dialog.PasswordEdit()->text().isEmpty()) << "the password is kept nowhere";

    // Ending the session has to clear both sides: the running client and the kept token, or the
    // next start would be signed in again.
    cloud::EndSession();
    EXPECT_FALSE(cloud::IsSignedIn());
    EXPECT_TRUE(cloud::LoadSessionToken().isEmpty());
}

// A store that answers but will not keep the session (it refuses, or its password prompt is
// cancelled): the user is signed in for this run, and the dialog says so before it closes.
TEST_F(SignIn, AStoreThatRefusesTheSessionIsSaidToHaveKeptNothing) {
    const pelcaro_test::PrivateKeyring keyring(pelcaro_test::PrivateKeyring::State::RefusesToStore);
    ASSERT_TRUE(keyring.Problem().isEmpty()) << keyring.Problem().toStdString();
    SignInDialog dialog(nullptr, Context(service.BaseUrl()));
    dialog.show();
    WaitForStore(dialog);
    // The store answers, so until the token is actually offered the dialog can only say that it
    // will be kept there. The text is corrected after the refusal, below.
    EXPECT_EQ(dialog.KeepingText(), kKeptInStore);
    // The sign-in itself still counts as successful: failing to keep the token does not undo the
    // session.
    ASSERT_TRUE(Answer(dialog, QStringLiteral("ada@example.com"), QStringLiteral("correct horse")));
    EXPECT_TRUE(cloud::IsSignedIn());
    EXPECT_TRUE(cloud::LoadSessionToken().isEmpty()) << "nothing was kept";
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays until the user has read why";
    EXPECT_TRUE(dialog.KeepingText().contains(QStringLiteral("until Pelcaro closes")))
        << dialog.KeepingText().toStdString();
    // The user is already signed in, so there is nothing left to submit. Closing is the one action
    // that remains, and the other button is renamed to say so.
    EXPECT_FALSE(dialog.SignInButton()->isEnabled());
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Close"));
}

TEST_F(SignIn, WithoutASecretStoreTheSessionLastsThisRunUnlessTheUserAsksForAFile) {
    // The first pass leaves the box alone and the second ticks it, each with a new dialog, so the
    // box must start unticked both times.
    for (const bool askForFile : {false, true}) {
        SignInDialog dialog(nullptr, Context(service.BaseUrl()));
        dialog.show();
        WaitForStore(dialog);
        EXPECT_EQ(dialog.KeepingText(), kKeptThisRun);
        ASSERT_TRUE(dialog.KeepInFileBox()->isVisible());
        EXPECT_EQ(dialog.KeepInFileBox()->GetCheck(), 0) << "a file only when the user asks for one";
        if (askForFile)
            dialog.KeepInFileBox()->click();
        ASSERT_TRUE(Answer(dialog, QStringLiteral("ada@example.com"), QStringLiteral("correct horse"))) << askForFile;
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(cloud::IsSignedIn());
        // One comparison covers both passes: no file when none was asked for, and a file when it
        // was.
        EXPECT_EQ(QFileInfo::exists(cloud::PrivateSessionTokenPath()), askForFile);
        // Without a file there is nothing to load, although the user is signed in: that token
        // lives only in the running program.
        EXPECT_EQ(cloud::LoadSessionToken(), askForFile ? QString::fromLatin1(kToken) : QString()) << askForFile;
        if (askForFile) {
            EXPECT_EQ(PermissionBits(cloud::PrivateSessionTokenPath().toStdString()), 0600);
            EXPECT_EQ(PermissionBits(QFileInfo(cloud::PrivateSessionTokenPath()).absolutePath().toStdString()), 0700);
        }
        // In the first pass there is no file to delete and ending the session must cope with that.
        // In the second the file has to go.
        cloud::EndSession();
        EXPECT_FALSE(QFileInfo::exists(cloud::PrivateSessionTokenPath()));
    }
}

// Closing the dialog while a silent service holds the request ends the request: the dialog
// goes at once.
TEST_F(SignIn, ClosingWhileTheServiceIsSilentDoesNotWaitForIt) {
    // Declared before the dialog so that it is destroyed after it, even when an assertion leaves
    // the test early.
    pelcaro_test::SilentService silent;
    auto dialog = std::make_unique<SignInDialog>(nullptr, Context(silent.BaseUrl()));
    dialog->show();
    WaitForStore(*dialog);
    dialog->EmailEdit()->setText(QStringLiteral("ada@example.com"));
    dialog->PasswordEdit()->setText(QStringLiteral("correct horse"));
    dialog->Submit();
    // Waits until the service has really taken the connection. Closing any earlier might only test
    // a dialog whose request had not started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.Accepted() > 0; }, 10000));
    const auto start = std::chrono::steady_clock::now();
    // Destroying the dialog is the step being timed. The service never answers, so a destructor
    // that waited for a reply would go past the five seconds.
    dialog.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the dialog waited for the service";
    EXPECT_FALSE(cloud::IsSignedIn());
}

TEST_F(SignIn, ARefusalOrAFailingServiceKeepsTheDialogOpenWithTheReason) {
    struct Case {
        const char* what;
        const char* password;
        // A std::string, unlike the other fields, because the loopback addresses are put together
        // at run time.
        std::string base;
        const char* message;
    };
    LoopbackService down;
    down.Set("POST", "/api/v1/auth/session", Reply{503, "text/plain", "maintenance"});
    LoopbackService garbled;
    // The doubled backslashes leave \r\n as JSON escapes, which the parser turns into real line
    // breaks inside the token. The status is 200, so the content of the token is the only reason
    // to refuse it.
    garbled.Set("POST", "/api/v1/auth/session", Reply{200, "application/json", "{\"token\":\"a\\r\\nX-Evil: 1\"}"});
    // The service is destroyed when the lambda returns, leaving an address on which it no longer
    // listens.
    const std::string closed = [] {
        LoopbackService gone;
        return gone.BaseUrl();
    }();
    const Case cases[] = {
        {"wrong password", "wrong", service.BaseUrl(), "The e-mail address or the password is not right."},
        {"service down", "correct horse", down.BaseUrl(),
         "The service is temporarily unavailable. Please try again later."},
        {"token that is not one line", "correct horse", garbled.BaseUrl(), "The operation failed. Please try again."},
        {"no service", "correct horse", closed, "The network request failed. Check your connection and try again."},
        {"plain http to another computer", "correct horse", "http://svc.example",
         "The service address must use https: plain http is allowed only to this computer."},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so an error text from the case before cannot pass for this
        // one's.
        SignInDialog dialog(nullptr, Context(c.base));
        dialog.show();
        EXPECT_FALSE(Answer(dialog, QStringLiteral("ada@example.com"), QString::fromLatin1(c.password))) << c.what;
        EXPECT_TRUE(dialog.isVisible()) << c.what;
        EXPECT_EQ(dialog.ErrorText(), QString::fromUtf8(c.message)) << c.what;
        // The dialog has to leave its busy state after a failure too, or the user could not
        // correct the password and try again.
        EXPECT_FALSE(dialog.IsBusy()) << c.what;
        EXPECT_TRUE(cloud::LoadSessionToken().isEmpty()) << c.what;
        EXPECT_FALSE(cloud::IsSignedIn()) << c.what;
    }
}

}  // namespace
