// The page view's signature commands in a document window, as the menu runs them: the refusal
// to sign or certify unsaved changes, verifying every signature with its summary, and showing
// and hiding the signatures panel.
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/security/signatures/test_digital_ids.h"
#include "app/view/view_test_support.h"
#include "dialogs/PromptDialog.h"
#include "base/host/DocumentWindowPanels.h"
#include "frame/DocumentView.h"
#include "security/signatures/DigitalSignatureDialog.h"
#include "security/signatures/SignatureSettings.h"
#include "security/signatures/UserDigitalIds.h"
#include "support/test_env.h"
#include "security/signatures/DocumentSigning.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/SignatureCommandIds.h"

namespace {

namespace fs = std::filesystem;

constexpr char kIdPassphrase[] = "command passphrase";

// Answers the modal windows that open while it lives: the program's message box is noted and
// closed, a sign dialog noted and cancelled.
class ModalAnswers {
public:
    ModalAnswers() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(20);
    }
    std::vector<QString> messages;
    int signDialogs = 0;

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* prompt = qobject_cast<PromptDialog*>(modal)) {
            messages.push_back(prompt->Message());
            prompt->accept();
        } else if (auto* dialog = qobject_cast<DigitalSignatureDialog*>(modal)) {
            ++signDialogs;
            dialog->reject();
        }
    }

    QTimer timer_;
};

class SignatureCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        view_test::StartQtEngineAndTheme();
        id_.emplace(UserDigitalIdStore(), signature_test::SharedId(), kIdPassphrase);
        // Opening a signed document asks nothing.
        SignatureSettings settings;
        settings.verifyOnOpen = false;
        settings.Save();
    }
    void TearDown() override {
        window_.reset();
        document_.reset();
        SignatureSettings().Save();
    }

    // A fresh copy of the corpus' one-page document, open in a document window.
    QString OpenCopy(const char* name) {
        const fs::path path = folder_ / name;
        pelcaro_test::CopyWritable(pelcaro_test::TestDataDir() / "minimal-document.pdf", path);
        Open(QString::fromStdString(path.string()));
        return QString::fromStdString(path.string());
    }
    void Open(const QString& path) {
        window_.reset();
        document_ = view_test::OpenDocument(path, services_);
        ASSERT_TRUE(document_);
        window_ = std::make_unique<DocumentView>(document_.get(), services_.host);
        window_->resize(1000, 700);
        window_->show();
        window_->OnInitialUpdate();
    }
    bool PanelShown() const { return window_->GetPDFView()->IsRightPanelShowing(right_panel::kSignatures); }

    // Made once the program's folders are known, in SetUp.
    std::optional<signature_test::IdInStore> id_;
    fs::path folder_ = pelcaro_test::NewTempFolder("signature-commands");
    view_test::QuietServices services_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<DocumentView> window_;
};

// Unsaved changes are never signed: the user is told to save first and no sign dialog opens.
// Signing and certifying visibly show the signatures panel first; the hidden certification not.
TEST_F(SignatureCommandsTest, ADocumentWithUnsavedChangesIsNotSigned) {
    const std::pair<int, bool> commands[] = {{view_commands::kSignDocument, true},
                                             {view_commands::kCertifyVisible, true},
                                             {view_commands::kCertifyHidden, false}};
    for (const auto& [command, panel] : commands) {
        SCOPED_TRACE(command);
        OpenCopy(("changed-" + std::to_string(command) + ".pdf").c_str());
        document_->SetModified(1);
        ModalAnswers answers;
        EXPECT_TRUE(window_->OnCommand(command));
        EXPECT_EQ(answers.signDialogs, 0);
        EXPECT_EQ(PanelShown(), panel);
        EXPECT_EQ(answers.messages,
                  std::vector<QString>{QStringLiteral("Save the document first, then add a digital signature.")});
    }
}

// Verify all counts the signatures by what checking found, also none, and shows the panel;
// the panel's command shows it and, again, hides it.
TEST_F(SignatureCommandsTest, VerifyAllSummarisesEverySignatureAndThePanelToggles) {
    const QString plain = OpenCopy("plain.pdf");
    {
        ModalAnswers answers;
        EXPECT_TRUE(window_->OnCommand(view_commands::kVerifyAllSignatures));
        EXPECT_EQ(answers.messages,
                  std::vector<QString>{QStringLiteral("0 signatures:\nvalid 0, intact but the signer is unknown 0, "
                                                      "invalid 0, certificate expired 0, could not "
                                                      "verify 0.")});
        EXPECT_TRUE(PanelShown());
    }
    SignatureRequest request;
    request.sourcePath = plain;
    request.outputPath = QString::fromStdString((folder_ / "signed.pdf").string());
    request.rect = QRectF(300, 36, 200, 60);
    request.idThumbprint = id_->Thumbprint();
    ASSERT_EQ(SignDocument(request, UserDigitalIdStore(),
                           platform::crypto::SecretText(kIdPassphrase, sizeof kIdPassphrase - 1)),
              SigningOutcome::Signed);
    Open(request.outputPath);
    {
        ModalAnswers answers;
        EXPECT_TRUE(window_->OnCommand(view_commands::kVerifyAllSignatures));
        EXPECT_EQ(answers.messages,
                  std::vector<QString>{QStringLiteral("1 signature:\nvalid 1, intact but the signer is unknown 0, "
                                                      "invalid 0, certificate expired 0, could not "
                                                      "verify 0.")});
    }
    Open(plain);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(window_->OnCommand(view_commands::kToggleSignaturePanel));
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(window_->OnCommand(view_commands::kToggleSignaturePanel));
    EXPECT_FALSE(PanelShown());
}

}  // namespace
