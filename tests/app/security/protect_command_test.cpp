// Protect > Password in a page view, as a user goes through it: the protection dialog, the
// save hint's "Save", and what the saved file grants to whoever has its open password, read
// back by qpdf.
#include <gtest/gtest.h>

#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <string>

#include "../view/view_test_support.h"
#include "pdsdk.h"
#include "security/PasswordProtectionDialog.h"
#include "security/PermissionsPasswordDialog.h"
#include "security/PasswordField.h"
#include "security/PermissionModel.h"
#include "security/SecurityPrompts.h"
#include "security_fixture.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"
#include "support/tool_run.h"

namespace {

using namespace security_test;
namespace pm = permission_model;

void TypeBoth(PasswordPage* page, const char* password) {
    page->PasswordEdit()->Edit()->setText(QString::fromLatin1(password));
    page->ConfirmEdit()->Edit()->setText(QString::fromLatin1(password));
}

std::string EncryptionAsQpdfSees(const std::filesystem::path& file, const std::string& password) {
    std::string out;
    pelcaro_test::RunTool({"qpdf", "--show-encryption", "--password=" + password, file.string()}, &out);
    return out;
}

// Services whose prompts answer with one password, the open password as a user who knows no
// other would type it.
class OnePasswordServices : public view_test::QuietServices {
public:
    explicit OnePasswordServices(const char* password) : password_(password) {}
    PasswordAnswer AskPassword(const QString&, const QString&) override { return {PasswordAnswer::End::Ok, password_}; }

private:
    QByteArray password_;
};

class ProtectCommandTest : public SecurityTest {
protected:
    void SetUp() override {
        SecurityTest::SetUp();
        static const bool engine = [] { return PDF_LoadSDK(), true; }();
        (void)engine;
    }

    // Opens a copy of the plain file in a page view, protects it through the dialog (filled
    // by fill) and saves it from the save hint; the saved file.
    std::filesystem::path Protect(const std::function<void(PasswordProtectionDialog*)>& fill) {
        const std::filesystem::path file = pelcaro_test::NewTempFolder("protect") / "protected.pdf";
        pelcaro_test::CopyWritable(PlainFile(), file);
        view_test::QuietServices services;
        std::unique_ptr<PdfDocument> document =
            view_test::OpenDocument(QString::fromStdString(file.string()), services);
        EXPECT_TRUE(document);
        if (!document)
            return file;
        QMainWindow window;
        auto* view = new PdfView(document.get(), services.host);
        window.setCentralWidget(view);
        window.show();
        bool saved = false;
        WhenModal<PasswordProtectionDialog>([&](PasswordProtectionDialog* dialog) {
            fill(dialog);
            WhenModal<PasswordSaveHintDialog>([&saved](PasswordSaveHintDialog* hint) {
                saved = true;
                hint->FirstButton()->click();
            });
            dialog->ApplyButton()->click();
        });
        view->ChangeSecurity(false);
        EXPECT_TRUE(saved);
        return file;
    }
};

// Whoever has only the open password gets a reader's rights, never the owner's: the owner
// password is not the open password, whether or not a permission password was typed.
TEST_F(ProtectCommandTest, TheOpenPasswordNeverGivesOwnerRights) {
    const auto openOnly = Protect([](PasswordProtectionDialog* dialog) { TypeBoth(dialog->OpenPage(), "open"); });
    const std::string shown = EncryptionAsQpdfSees(openOnly, "open");
    EXPECT_NE(shown.find("Supplied password is user password"), std::string::npos) << shown;
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--requires-password", openOnly.string()}), 0);
    // qpdf names a password that is both the open and the owner password a user password; the
    // engine tells them apart.
    DocumentPtr reader = Load(openOnly, "open");
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->IsOwner(), 0) << "the open password opens the file with the owner's rights";

    const auto restricted = Protect([](PasswordProtectionDialog* dialog) {
        TypeBoth(dialog->OpenPage(), "open");
        dialog->SelectTab(PasswordProtectionDialog::kPermissionTab);
        TypeBoth(dialog->PermissionPage(), "perm");
        dialog->PermissionPage()->ShowPermissions(0xFFFFF0C0u);
    });
    const std::string readers = EncryptionAsQpdfSees(restricted, "open");
    EXPECT_NE(readers.find("Supplied password is user password"), std::string::npos) << readers;
    for (const char* line : {"print low resolution: not allowed", "modify other: not allowed",
                             "extract for any purpose: not allowed", "modify annotations: not allowed"})
        EXPECT_NE(readers.find(line), std::string::npos) << line << "\n" << readers;
    const std::string owners = EncryptionAsQpdfSees(restricted, "perm");
    EXPECT_NE(owners.find("Supplied password is owner password"), std::string::npos) << owners;
}

// Protected with an open password alone, the file has a permission password nobody ever typed,
// and grants every right: whoever opens it with its open password may remove its security or
// change it, without being asked for a permission password.
TEST_F(ProtectCommandTest, AnOpenPasswordAloneMayBeRemovedOrChangedWithIt) {
    struct Case {
        const char* what;
        std::function<void(PdfView*)> command;
        const char* password;  // that opens the saved file; null: it opens with none
    };
    const Case cases[] = {
        {"Remove Password",
         [](PdfView* view) {
             WhenModal<RemovePasswordPromptDialog>([](RemovePasswordPromptDialog* prompt) {
                 WhenModal<PasswordSaveHintDialog>([](PasswordSaveHintDialog* hint) { hint->FirstButton()->click(); });
                 prompt->FirstButton()->click();
             });
             view->OnRemovePassword();
         },
         nullptr},
        {"a new open password",
         [](PdfView* view) {
             WhenModal<ChangeSecurityPromptDialog>([](ChangeSecurityPromptDialog* prompt) {
                 WhenModal<PasswordProtectionDialog>([](PasswordProtectionDialog* dialog) {
                     TypeBoth(dialog->OpenPage(), "new");
                     WhenModal<PasswordSaveHintDialog>(
                         [](PasswordSaveHintDialog* hint) { hint->FirstButton()->click(); });
                     dialog->ApplyButton()->click();
                 });
                 prompt->FirstButton()->click();
             });
             view->ChangeSecurity(false);
         },
         "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = Protect([](PasswordProtectionDialog* dialog) { TypeBoth(dialog->OpenPage(), "open"); });
        {
            OnePasswordServices services("open");
            std::unique_ptr<PdfDocument> document =
                view_test::OpenDocument(QString::fromStdString(file.string()), services);
            ASSERT_TRUE(document);
            document->SetCurrentPassword("open");
            ASSERT_EQ(document->GetPDFDocument()->IsOwner(), 0);
            QMainWindow window;
            auto* view = new PdfView(document.get(), services.host);
            window.setCentralWidget(view);
            window.show();
            c.command(view);
            EXPECT_EQ(document->IsModified(), 0) << "saved from the hint";
        }
        if (!c.password) {
            const std::string shown = EncryptionAsQpdfSees(file, "");
            EXPECT_NE(shown.find("File is not encrypted"), std::string::npos) << shown;
            continue;
        }
        const std::string shown = EncryptionAsQpdfSees(file, c.password);
        EXPECT_NE(shown.find("Supplied password is user password"), std::string::npos) << shown;
        EXPECT_NE(pelcaro_test::RunTool({"qpdf", "--password=open", "--check", file.string()}), 0)
            << "the old open password no longer opens it";
    }
}

// The Permission page's restrictions wait for a permission password: greyed until one is
// typed, and without one the file restricts nothing.
TEST_F(ProtectCommandTest, RestrictionsWaitForAPermissionPassword) {
    DocumentPtr document = Load(PlainFile());
    ASSERT_TRUE(document);
    PasswordProtectionDialog dialog(true);
    dialog.SetDocument(document.get());
    WhenModal<PasswordProtectionDialog>([](PasswordProtectionDialog* shown) {
        PermissionsPasswordDialog* page = shown->PermissionPage();
        const QWidget* restrictions[] = {page->PrintList(), page->ChangesList(), page->CopyBox(),
                                         page->AccessibilityBox()};
        for (const QWidget* control : restrictions)
            EXPECT_FALSE(control->isEnabled());
        page->PasswordEdit()->Edit()->setText(QStringLiteral("p"));
        for (const QWidget* control : restrictions)
            EXPECT_TRUE(control->isEnabled());
        page->PasswordEdit()->Edit()->clear();
        for (const QWidget* control : restrictions)
            EXPECT_FALSE(control->isEnabled());
        page->ShowPermissions(0xFFFFF0C0u);
        TypeBoth(shown->OpenPage(), "open");
        shown->ApplyButton()->click();
    });
    ASSERT_EQ(dialog.Run(), PasswordProtectionDialog::kApplied);
    EXPECT_FALSE(dialog.Choice().permissionPasswordGiven);
    EXPECT_EQ(dialog.Choice().permissions, pm::kAllPermissions);
}

}  // namespace
