// The password protection dialog: the owner check before any change, what Apply hands back
// (cipher and key length of the page whose password is valid), and an open password nobody
// typed that must not get lost.
#include <QMessageBox>
#include <QPushButton>

#include "security/PasswordProtectionDialog.h"
#include "security/PermissionsPasswordDialog.h"
#include "security/UnlockPasswordDialog.h"
#include "security/PasswordField.h"
#include "security/PermissionModel.h"
#include "security_fixture.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SegmentButton.h"

namespace {

using namespace security_test;
namespace pm = permission_model;

// The tests share one order: build the dialog, give it its document, set up a WhenModal step, then
// call Run(), which holds the test until that step has closed the dialog. What the step records by
// reference is checked afterwards, together with the outcome.
class ProtectionDialogTest : public SecurityTest {};

// Takes the two texts apart, so that a test can make the confirmation differ from the password.
void Fill(PasswordPage* page, const QString& password, const QString& confirmation) {
    page->PasswordEdit()->Edit()->setText(password);
    page->ConfirmEdit()->Edit()->setText(confirmation);
}

// Closes the message box that the next step opens, and notes its text.
void AnswerNextMessage(QString* text) {
    // Has to be set up before the click that opens the box, since that click does not return until
    // the box is closed. The text is written through the pointer, so the string must outlive the
    // box.
    WhenModal<QMessageBox>([text](QMessageBox* box) {
        *text = box->text();
        box->accept();
    });
}

// The cipher comes from the page in view when its password is valid, otherwise from the other page
// with a valid one.
TEST_F(ProtectionDialogTest, ApplyHandsBackTheCipherOfTheValidPage) {
    DocumentPtr document = Load(PlainFile());
    ASSERT_TRUE(document);
    struct Case {
        const char* what;
        int tab;
        int openCipher;
        bool permissionValid;
        int expectedCipher;
        int expectedKey;
    };
    // In the second case the permission page is in view but empty, so the open page's AES-128 and
    // its 16-byte key are handed back. In the third both pages are valid and the one in view wins:
    // AES-256, although the open page was set to RC4.
    const Case cases[] = {
        {"open page in view, AES-256", PasswordProtectionDialog::kOpenTab, pm::kAes256, false, pm::kAes256, 32},
        {"permission page in view, only the open password valid", PasswordProtectionDialog::kPermissionTab, pm::kAes128,
         false, pm::kAes128, 16},
        {"permission page in view and valid", PasswordProtectionDialog::kPermissionTab, pm::kRc4, true, pm::kAes256,
         32},
    };
    for (const Case& c : cases) {
        PasswordProtectionDialog dialog(false);
        dialog.SetDocument(document.get());
        WhenModal<PasswordProtectionDialog>([&](PasswordProtectionDialog* shown) {
            EXPECT_EQ(shown->OpenPage()->Cipher(), pm::kAes256) << "a plain document starts on 256-bit AES";
            Fill(shown->OpenPage(), QStringLiteral("o"), QStringLiteral("o"));
            // The permission page's cipher is left alone, so the third case expects its starting
            // value.
            shown->OpenPage()->SetCipher(c.openCipher);
            if (c.permissionValid)
                Fill(shown->PermissionPage(), QStringLiteral("p"), QStringLiteral("p"));
            // Selected after both pages are filled, so that this is the page in view when Apply is
            // clicked.
            shown->SelectTab(c.tab);
            shown->ApplyButton()->click();
        });
        ASSERT_EQ(dialog.Run(), PasswordProtectionDialog::kApplied) << c.what;
        const ProtectionChoice& choice = dialog.Choice();
        EXPECT_EQ(choice.cipher, c.expectedCipher) << c.what;
        EXPECT_EQ(choice.keyLength, c.expectedKey) << c.what;
        EXPECT_TRUE(choice.openPasswordGiven) << c.what;
        EXPECT_EQ(choice.openPassword, QStringLiteral("o")) << c.what;
        EXPECT_EQ(choice.permissionPasswordGiven, c.permissionValid) << c.what;
        // A plain document has no open password that could be unknown.
        EXPECT_FALSE(choice.keepUnknownOpenPassword) << c.what;
    }
}

TEST_F(ProtectionDialogTest, NoValidPasswordSaysWhichConfirmationDiffers) {
    DocumentPtr document = Load(PlainFile());
    PasswordProtectionDialog dialog(true);
    dialog.SetDocument(document.get());
    QString message;
    WhenModal<PasswordProtectionDialog>([&](PasswordProtectionDialog* shown) {
        // The open page stays empty and the permission page's two texts differ, so neither page
        // has a valid password to apply.
        Fill(shown->PermissionPage(), QStringLiteral("a"), QStringLiteral("b"));
        AnswerNextMessage(&message);
        shown->ApplyButton()->click();
        // A refused Apply leaves the dialog open for another try; the step must close it itself,
        // or Run() would not return.
        EXPECT_TRUE(shown->isVisible());
        shown->reject();
    });
    EXPECT_EQ(dialog.Run(), PasswordProtectionDialog::kCancelled);
    EXPECT_EQ(message, QStringLiteral("Confirm Permissions Password does not match. Please start over and enter the "
                                      "password again."));
}

// Opened with the open password, a document that restricts anything asks for the permission
// password before any change, whichever page the dialog starts on: a wrong one, the open
// password too, says "Incorrect password" and is asked again; Cancel ends it. A document that
// grants every right has nothing its permission password guards and asks nothing.
TEST_F(ProtectionDialogTest, APermissionPasswordIsAskedOnlyWhereItGuardsSomething) {
    // Both files have the same passwords and are opened with the open one. They differ in the
    // assembling right alone, which is enough to make the dialog ask.
    DocumentPtr restricted = Load(ProtectedCopy("open", "perm", 256, "gate.pdf", {"--assemble=n"}), "open");
    DocumentPtr granting = Load(ProtectedCopy("open", "perm", 256, "open.pdf"), "open");
    ASSERT_TRUE(restricted && granting);
    // The outcome kCancelled means that the dialog did appear and was closed by the test itself;
    // kNotShown means that the prompt was cancelled and the dialog stayed away.
    struct Case {
        const char* what;
        IPDF_Document* document;
        std::vector<const char*> typed;  // to the permission prompt, in order; null: Cancel
        int outcome;
        int wrongShown;
    };
    // In the second case "open" and "nope" are each refused before "perm" is accepted, hence two
    // errors. In the third, "open" is refused once and the null then cancels the prompt.
    const Case cases[] = {
        {"right at once", restricted.get(), {"perm"}, PasswordProtectionDialog::kCancelled, 0},
        {"the open password, then the right one",
         restricted.get(),
         {"open", "nope", "perm"},
         PasswordProtectionDialog::kCancelled,
         2},
        {"cancelled after a wrong one", restricted.get(), {"open", nullptr}, PasswordProtectionDialog::kNotShown, 1},
        {"every right granted", granting.get(), {}, PasswordProtectionDialog::kCancelled, 0},
    };
    for (const bool startOnPermission : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (startOnPermission ? ", permission page" : ", open page"));
            PasswordProtectionDialog dialog(startOnPermission);
            dialog.SetOpenPassword(QStringLiteral("open"));
            dialog.SetDocument(c.document);
            int wrongShown = 0;
            bool prompted = false;
            // Kept as a function because the moment to set it up differs: at once when no prompt
            // is expected, otherwise just before the right password is sent.
            const auto closeDialog = [] {
                WhenModal<PasswordProtectionDialog>([](PasswordProtectionDialog* shown) { shown->reject(); });
            };
            if (c.typed.empty()) {
                closeDialog();
            } else {
                WhenModal<UnlockPasswordDialog>([&](UnlockPasswordDialog* prompt) {
                    prompted = true;
                    EXPECT_TRUE(prompt->Message().contains(QStringLiteral("Permission Password")));
                    for (const char* typed : c.typed) {
                        if (!typed) {
                            prompt->reject();
                            return;
                        }
                        prompt->Field()->Edit()->setText(QString::fromLatin1(typed));
                        // The click with the right password ends the prompt and lets the dialog
                        // appear, so the step that closes the dialog must be waiting by then.
                        if (std::string(typed) == "perm")
                            closeDialog();
                        prompt->UnlockButton()->click();
                        // A refused password keeps the prompt open with the error in place of the
                        // edit. The second click on the same button puts the edit back, which the
                        // next password in the list needs.
                        if (prompt->IsShowingError()) {
                            ++wrongShown;
                            EXPECT_TRUE(prompt->isVisible());
                            EXPECT_EQ(prompt->ErrorBox()->text(), QStringLiteral("Incorrect password"));
                            prompt->UnlockButton()->click();  // back to the edit
                        }
                    }
                });
            }
            EXPECT_EQ(dialog.Run(), c.outcome);
            // Also catches a prompt that did not appear, in which case the checks inside its step
            // would not have run at all.
            EXPECT_EQ(prompted, !c.typed.empty());
            EXPECT_EQ(wrongShown, c.wrongShown);
            // Both the right password and a document with nothing to guard count as authorised; a
            // cancelled prompt does not.
            EXPECT_EQ(dialog.IsAuthorised(), c.outcome != PasswordProtectionDialog::kNotShown);
        }
    }
}

// Opened with the permission password, the open password is unknown: AES-256 keeps it with
// its file key; another cipher needs it typed again before Apply goes through.
TEST_F(ProtectionDialogTest, AnOpenPasswordNobodyTypedIsKept) {
    struct Case {
        const char* what;
        int keyBits;
        bool keeps;
    };
    const Case cases[] = {{"256-bit AES", 256, true}, {"128-bit RC4", 128, false}};
    for (const Case& c : cases) {
        const auto file = ProtectedCopy("open", "perm", c.keyBits, "unknown.pdf");
        // Opened as its owner, so the step below waits for the dialog itself and not for an unlock
        // prompt.
        DocumentPtr document = Load(file, "perm");
        ASSERT_TRUE(document) << c.what;
        PasswordProtectionDialog dialog(true);
        dialog.SetPermissionPassword(QStringLiteral("perm"));
        dialog.SetDocument(document.get());
        QString message;
        WhenModal<PasswordProtectionDialog>([&](PasswordProtectionDialog* shown) {
            EXPECT_TRUE(shown->HasUnknownOpenPassword()) << c.what;
            // Sets the page to "nothing allowed"; the same value must come back in the choice,
            // also after the RC4 case has gone through a refused Apply.
            shown->PermissionPage()->ShowPermissions(0xFFFFF0C0);
            if (!c.keeps)
                AnswerNextMessage(&message);
            shown->ApplyButton()->click();
            // With AES-256 the first click has already applied. With RC4 it was refused with a
            // message and the dialog moved from the permission page to the open page, where the
            // password is typed before applying again.
            if (!c.keeps) {
                EXPECT_EQ(shown->CurrentTab(), PasswordProtectionDialog::kOpenTab) << c.what;
                Fill(shown->OpenPage(), QStringLiteral("open"), QStringLiteral("open"));
                shown->ApplyButton()->click();
            }
        });
        ASSERT_EQ(dialog.Run(), PasswordProtectionDialog::kApplied) << c.what;
        const ProtectionChoice& choice = dialog.Choice();
        // The two ways exclude each other: AES-256 keeps the unknown password, shows no message
        // and reports none given; RC4 shows the message and reports the typed one.
        EXPECT_EQ(choice.keepUnknownOpenPassword, c.keeps) << c.what;
        EXPECT_EQ(message.isEmpty(), c.keeps) << c.what;
        EXPECT_EQ(choice.openPasswordGiven, !c.keeps) << c.what;
        EXPECT_EQ(choice.permissions, 0xFFFFF0C0u) << c.what;
        EXPECT_NE(choice.cipher, 0) << c.what;
    }
}

}  // namespace

namespace {

TEST_F(ProtectionDialogTest, MoreOptionsShowsTheAlgorithmAndSwitchingPagesCollapsesIt) {
    DocumentPtr document = Load(PlainFile());
    PasswordProtectionDialog dialog(false);
    dialog.SetDocument(document.get());
    WhenModal<PasswordProtectionDialog>([](PasswordProtectionDialog* shown) {
        PasswordPage* page = shown->OpenPage();
        EXPECT_FALSE(page->IsExpanded());
        // Measured before the options open, to show that the dialog grows to make room for the
        // algorithm list.
        const int collapsed = shown->height();
        page->MoreOptions()->click();
        EXPECT_TRUE(page->IsExpanded());
        EXPECT_TRUE(page->AlgorithmList()->isVisible());
        EXPECT_GT(shown->height(), collapsed);
        // Going to the other page and back is what collapses the options; the check is made on the
        // page that had them open.
        shown->SelectTab(PasswordProtectionDialog::kPermissionTab);
        shown->SelectTab(PasswordProtectionDialog::kOpenTab);
        EXPECT_FALSE(page->IsExpanded());
        shown->reject();
    });
    EXPECT_EQ(dialog.Run(), PasswordProtectionDialog::kCancelled);
}

// Picking a tab by a click leaves only that tab underlined, whichever was picked before.
TEST_F(ProtectionDialogTest, OnlyThePickedTabIsUnderlined) {
    DocumentPtr document = Load(PlainFile());
    PasswordProtectionDialog dialog(false);
    dialog.SetDocument(document.get());
    WhenModal<PasswordProtectionDialog>([](PasswordProtectionDialog* shown) {
        // Direct children only, so that segment buttons nested deeper, inside a page, are not
        // taken for tabs. The tab constants serve as indices below, so the buttons must be found
        // in the order of those constants.
        const auto tabs = shown->findChildren<SegmentButton*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(tabs.size(), 2);
        // The dialog starts on the open page, so this order leaves and enters both tabs by a
        // click.
        for (int picked : {PasswordProtectionDialog::kPermissionTab, PasswordProtectionDialog::kOpenTab,
                           PasswordProtectionDialog::kPermissionTab}) {
            tabs[picked]->click();
            EXPECT_EQ(shown->CurrentTab(), picked);
            EXPECT_TRUE(tabs[picked]->GetCheck()) << "tab " << picked;
            // With two tabs, 1 - picked is the other one: 0 gives 1 and 1 gives 0.
            EXPECT_FALSE(tabs[1 - picked]->GetCheck()) << "tab " << picked;
        }
        shown->reject();
    });
    EXPECT_EQ(dialog.Run(), PasswordProtectionDialog::kCancelled);
}

}  // namespace
