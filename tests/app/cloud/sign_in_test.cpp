// Signing in to the web service through the sign-in dialog, against a loopback service: the
// right password starts the session (stored token and API client), a refusal or a failing
// service keeps the dialog open with the reason and stores nothing.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "../ui/qt_app.h"
#include "cloud/ApiClient.h"
#include "cloud/CSignInDlg.h"
#include "cloud/CloudSession.h"
#include "cloud/SessionTokenFile.h"
#include "fake_cloud_files.h"
#include "support/loopback_service.h"
#include "ui/kit/CVktEdt_Edit.h"

namespace {

using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

constexpr char kToken[] = "signed-in-token";

class SignIn : public testing::Test {
protected:
    SignIn() : fake(service, storage, kToken) {
        EnsureQtApplication();
        fake.SetAccount("ada@example.com", "correct horse");
        cloud::EndSession();
    }
    ~SignIn() override { cloud::EndSession(); }

    // Types the address and password, presses "Sign In" and waits for the answer.
    bool Answer(CSignInDlg& dialog, const QString& email, const QString& password) {
        dialog.EmailEdit()->setText(email);
        dialog.PasswordEdit()->setText(password);
        QSignalSpy answered(&dialog, &CSignInDlg::Answered);
        dialog.Submit();
        EXPECT_TRUE(dialog.IsBusy());
        EXPECT_TRUE(answered.wait(10000));
        return !answered.isEmpty() && answered.at(0).at(0).toBool();
    }
    CSignInDlg::ContextSource Context(const std::string& base) const {
        return [base] {
            return cloud::RequestContext{QString::fromStdString(base), {}, QStringLiteral("1.0.0.0001"),
                                         QStringLiteral("linux")};
        };
    }

    LoopbackService service;
    LoopbackService storage;
    pelcaro_test::FakeCloudFiles fake;
};

TEST_F(SignIn, TheRightPasswordStartsTheSession) {
    CSignInDlg dialog(nullptr, Context(service.BaseUrl()));
    dialog.show();
    ASSERT_TRUE(Answer(dialog, QStringLiteral(" ada@example.com "), QStringLiteral("correct horse")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(cloud::ReadSessionToken(), QString::fromLatin1(kToken));
    EXPECT_EQ(cloud::ApiClient::Instance().SessionToken(), QString::fromLatin1(kToken));
    EXPECT_TRUE(cloud::IsSignedIn());
    const auto requests = service.RequestsTo("/api/v1/auth/session");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_TRUE(dialog.PasswordEdit()->text().isEmpty()) << "the password is kept nowhere";

    cloud::EndSession();
    EXPECT_FALSE(cloud::IsSignedIn());
    EXPECT_TRUE(cloud::ReadSessionToken().isEmpty());
}

TEST_F(SignIn, ARefusalOrAFailingServiceKeepsTheDialogOpenWithTheReason) {
    struct Case {
        const char* what;
        const char* password;
        std::string base;
        const char* message;
    };
    LoopbackService down;
    down.Set("POST", "/api/v1/auth/session", Reply{503, "text/plain", "maintenance"});
    LoopbackService garbled;
    garbled.Set("POST", "/api/v1/auth/session", Reply{200, "application/json", "{\"token\":\"a\\r\\nX-Evil: 1\"}"});
    const std::string closed = [] {
        LoopbackService gone;
        return gone.BaseUrl();
    }();
    const Case cases[] = {
        {"wrong password", "wrong", service.BaseUrl(), "The e-mail address or the password is not right."},
        {"service down", "correct horse", down.BaseUrl(),
         "The service is temporarily unavailable. Please try again later."},
        {"token that is not one line", "correct horse", garbled.BaseUrl(), "The operation failed. Please try again."},
        {"no service", "correct horse", closed,
         "The network request failed. Check your connection and try again."},
    };
    for (const Case& c : cases) {
        CSignInDlg dialog(nullptr, Context(c.base));
        dialog.show();
        EXPECT_FALSE(Answer(dialog, QStringLiteral("ada@example.com"), QString::fromLatin1(c.password))) << c.what;
        EXPECT_TRUE(dialog.isVisible()) << c.what;
        EXPECT_EQ(dialog.ErrorText(), QString::fromUtf8(c.message)) << c.what;
        EXPECT_FALSE(dialog.IsBusy()) << c.what;
        EXPECT_TRUE(cloud::ReadSessionToken().isEmpty()) << c.what;
        EXPECT_FALSE(cloud::IsSignedIn()) << c.what;
    }
}

}  // namespace
