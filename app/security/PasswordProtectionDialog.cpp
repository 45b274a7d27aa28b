/*
 * Checks the user's right to change a document's security, fills two password pages from the
 * document and turns what is typed into a ProtectionChoice. The caller sets the known passwords
 * and the document first, then calls Run, which does the owner check, works out whether the open
 * password is unknown, fills the pages and shows the dialog. Apply goes through Refusal before it
 * builds the choice, so the later code can rely on at least one valid page. The document's cipher
 * and the unknown-password flag decide what may be kept, and both must be settled before the pages
 * are filled.
 */
#include "security/PasswordProtectionDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include "IPDF_Document.h"
#include "base/lang/Localize.h"
#include "security/PermissionsPasswordDialog.h"
#include "security/PasswordPage.h"
#include "security/UnlockPasswordDialog.h"
#include "security/PasswordField.h"
#include "ui/kit/SkinnedEdit.h"
#include "security/PermissionModel.h"
#include "security/PermissionPassword.h"
#include "security/SecurityTexts.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SegmentButton.h"
#include "base/values/SecretWipe.h"

namespace {

using namespace security_texts;
namespace pm = permission_model;

constexpr int kWidth = 480;
constexpr char kNote[] =
    "Note:\nIf a Document Open Password is set, the Permission Password can still open the document and change "
    "the permission settings.\nSecurity settings will be applied to the document when you save it.";

}  // namespace

// Covers just the two strings; the flags, cipher and permissions keep their values.
void ProtectionChoice::Wipe() {
    WipeSecret(openPassword);
    WipeSecret(permissionPassword);
}

PasswordProtectionDialog::PasswordProtectionDialog(bool startOnPermission, QWidget* parent)
    : SkinnedDialog(parent), startOnPermission_(startOnPermission),
      openTab_(new SegmentButton(SecurityText(kDocumentOpen), this)),
      permissionTab_(new SegmentButton(SecurityText(kPermission), this)), openPage_(new OpenPasswordDialog(this)),
      permissionPage_(new PermissionsPasswordDialog(this)), note_(new QLabel(QString::fromLatin1(kNote), this)),
      apply_(new PushButton(QStringLiteral("Apply"), this)), cancel_(new PushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(SecurityText(kPasswordProtectionTitle));
    setFixedWidth(kWidth);
    openTab_->AddToGroup(permissionTab_);
    permissionTab_->AddToGroup(openTab_);
    connect(openTab_, &QAbstractButton::clicked, this, [this] { SelectTab(kOpenTab); });
    connect(permissionTab_, &QAbstractButton::clicked, this, [this] { SelectTab(kPermissionTab); });
    // The pages have already collapsed themselves in their constructors, so these connections see
    // later changes only and FitToPage does not run before the layout exists.
    for (PasswordPage* page : Pages())
        connect(page, &PasswordPage::HeightChanged, this, &PasswordProtectionDialog::FitToPage);
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: %1;").arg(PasswordPage::GreyText().name()));
    ApplyDialogButtonColors(apply_, cancel_);
    // Enter in any password field applies.
    for (PasswordPage* page : Pages()) {
        for (PasswordField* field : {page->PasswordEdit(), page->ConfirmEdit()})
            connect(field->Edit(), &QLineEdit::returnPressed, this, &PasswordProtectionDialog::OnApply);
    }
    connect(apply_, &QAbstractButton::clicked, this, &PasswordProtectionDialog::OnApply);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);

    auto* strip = new QHBoxLayout;
    strip->setSpacing(0);
    strip->addWidget(openTab_);
    strip->addWidget(permissionTab_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    // The top margin includes the caption height, so the tab strip starts 12 pixels below the
    // caption.
    layout->setContentsMargins(24, kCaptionHeight + 12, 24, 20);
    layout->setSpacing(12);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(strip);
    layout->addWidget(openPage_);
    layout->addWidget(permissionPage_);
    layout->addWidget(note_);
    layout->addLayout(buttons);
}

// The pages are child widgets and are destroyed after this body, so their fields can still be
// emptied here.
PasswordProtectionDialog::~PasswordProtectionDialog() {
    WipeSecret(openPassword_);
    WipeSecret(permissionPassword_);
    choice_.Wipe();
    for (PasswordPage* page : Pages())
        page->SetPassword(QString());
}

// A null document leaves the earlier state alone, and Run then returns kNotShown if none was ever
// set.
void PasswordProtectionDialog::SetDocument(IPDF_Document* document) {
    if (!document)
        return;
    document_ = document;
    // When the permission password guards nothing, this alone passes the owner check and no prompt
    // appears.
    authorised_ = PermissionPasswordGuardsNothing(*document);
    // The key pointer is there because the call fills it; only the length is used. A document
    // reported as kAes128 with a 32-byte key becomes kAes256, with a 16-byte key it stays kAes128.
    const uint8_t* key = nullptr;
    int keyLength = 0;
    // Zero stands for no encryption in Run and FillPages, so a value from an earlier document must
    // not survive.
    documentCipher_ = 0;
    if (document->IsEncrypted())
        document->GetCryptInfo(&documentCipher_, &key, &keyLength);
    // The engine names every AES cipher alike; its 32-byte key tells 256-bit AES apart.
    if (documentCipher_ == pm::kAes128 && keyLength >= pm::KeyLengthOf(pm::kAes256))
        documentCipher_ = pm::kAes256;
    permissions_ = document->GetPermissions();
    // A document without encryption starts with its metadata encrypted too.
    dontEncryptMetadata_ = document->IsEncrypted() && !document->IsMetadataEncrypted() ? 1 : 0;
}

// Tries the cheapest proof first: rights already held, then the password the caller supplied, then
// the prompt. A supplied password that proves wrong is not an error; it just leads to the prompt.
bool PasswordProtectionDialog::PassOwnerCheck() {
    if (!authorised_ && !permissionPassword_.isEmpty()) {
        // The engine takes UTF-8, so a temporary copy is made and wiped as soon as the check has
        // answered.
        QByteArray utf8 = permissionPassword_.toUtf8();
        authorised_ = IsPermissionPassword(*document_, utf8);
        WipeSecret(utf8);
    }
    if (authorised_)
        return true;
    // The prompt says "Incorrect password" until the right one is typed or the user gives up.
    UnlockPasswordDialog prompt(parentWidget());
    prompt.SetPermissionPrompt(true);
    prompt.SetPasswordCheck([this](const QByteArray& utf8) { return IsPermissionPassword(*document_, utf8); });
    std::optional<QByteArray> typed = prompt.Ask();
    if (!typed)
        return false;
    // Kept so that FillPages can show it on the permission page and OnApply knows that the
    // document had one.
    permissionPassword_ = QString::fromUtf8(*typed);
    WipeSecret(*typed);
    authorised_ = true;
    return true;
}

PasswordProtectionDialog::Outcome PasswordProtectionDialog::Run() {
    if (!document_ || !PassOwnerCheck())
        return kNotShown;
    // A file that opens with no password, or with the one known here, loses nothing.
    const QByteArray known = openPassword_.toUtf8();
    // True when the document is encrypted, does not open with an empty password, and the supplied
    // one is missing or refused. The last argument 0 checks the open password, where
    // IsPermissionPassword passes 1. An unencrypted document stops at the first test, so no
    // password is tried on it.
    unknownOpenPassword_ =
        documentCipher_ != 0 && document_->CheckPassword(nullptr, 0, 0) == 0 &&
        (known.isEmpty() ||
         document_->CheckPassword(reinterpret_cast<const uint8_t*>(known.constData()), uint32_t(known.size()), 0) == 0);
    FillPages();
    return exec() == QDialog::Accepted ? kApplied : kCancelled;
}

void PasswordProtectionDialog::FillPages() {
    // A document without encryption starts on the strongest cipher.
    const int cipher = documentCipher_ != 0 ? documentCipher_ : pm::kAes256;
    // A supplied password that did not open the document is not shown, so the open page stays
    // invalid until a new one is typed.
    openPage_->SetPassword(unknownOpenPassword_ ? QString() : openPassword_);
    permissionPage_->SetPassword(permissionPassword_);
    for (PasswordPage* page : Pages()) {
        // Both pages get the same cipher and metadata choice, since either may end up supplying
        // the result.
        page->SetCipher(cipher);
        page->SetDontEncryptMetadata(dontEncryptMetadata_ != 0);
    }
    permissionPage_->ShowPermissions(permissions_);
    SelectTab(startOnPermission_ ? kPermissionTab : kOpenTab);
}

void PasswordProtectionDialog::showEvent(QShowEvent* event) {
    // Done before the base class handles the event, so the texts are in place when the dialog
    // appears, and repeated at each show.
    LocalizeDialog(this, kDialogId);
    SkinnedDialog::showEvent(event);
}

void PasswordProtectionDialog::SelectTab(int tab) {
    // Any value other than kPermissionTab selects the open page, so currentTab_ never holds an
    // unknown tab.
    currentTab_ = tab == kPermissionTab ? kPermissionTab : kOpenTab;
    (currentTab_ == kOpenTab ? openTab_ : permissionTab_)->SetCheck(1);
    // Collapsing both pages already triggers FitToPage through their signals; the call at the end
    // is still needed, because the visible page changes after this loop.
    for (PasswordPage* page : Pages())
        page->SetExpanded(false);
    openPage_->setVisible(currentTab_ == kOpenTab);
    permissionPage_->setVisible(currentTab_ == kPermissionTab);
    (currentTab_ == kOpenTab ? static_cast<QWidget*>(openPage_) : permissionPage_)->setFocus();
    FitToPage();
}

void PasswordProtectionDialog::FitToPage() {
    if (layout())
        layout()->activate();
    adjustSize();
}

std::array<PasswordPage*, 2> PasswordProtectionDialog::Pages() const { return {openPage_, permissionPage_}; }

// One valid page is enough to pass the first test. The second concerns an open password that would
// be lost.
QString PasswordProtectionDialog::Refusal() const {
    const bool openValid = openPage_->IsValid();
    const bool permissionValid = permissionPage_->IsValid();
    if (!openValid && !permissionValid) {
        // The message names the confirmation label of the page in view, as that is the field the
        // user can see.
        const PasswordPage* visible =
            currentTab_ == kPermissionTab ? static_cast<const PasswordPage*>(permissionPage_) : openPage_;
        return SecurityText(kPasswordMismatch).arg(visible->ConfirmLabel());
    }
    // The open password the document has stays unless a new one is typed, or the permission
    // password alone can carry it over (256-bit AES keeps its file key).
    const int keptCipher = permissionValid ? permissionPage_->Cipher() : openPage_->Cipher();
    // With the open page invalid, the permission page is the valid one here, so its cipher is the
    // one OnApply will choose. A kAes256 document kept on kAes256 passes; switching it to kAes128
    // is refused, because the unknown password cannot be carried over.
    if (unknownOpenPassword_ && !openValid && !(documentCipher_ == pm::kAes256 && keptCipher == pm::kAes256))
        return SecurityText(kKeepOpenPassword);
    return {};
}

void PasswordProtectionDialog::OnApply() {
    const QString refusal = Refusal();
    if (!refusal.isEmpty()) {
        QMessageBox::information(this, windowTitle(), refusal);
        // With one page valid, the refusal can only be about the unknown open password, so the
        // page where a new one can be typed comes forward. Otherwise the tab stays.
        if (unknownOpenPassword_ && (openPage_->IsValid() || permissionPage_->IsValid()))
            SelectTab(kOpenTab);
        return;
    }
    const bool openValid = openPage_->IsValid();
    const bool permissionValid = permissionPage_->IsValid();
    ProtectionChoice choice;
    // An invalid page contributes an empty string, not the text typed in it.
    choice.openPassword = openValid ? openPage_->Password() : QString();
    choice.permissionPassword = permissionValid ? permissionPage_->Password() : QString();
    // If the document was known to open with "abc" and both fields were cleared, this is true with
    // an empty password, which tells the writer to remove it. An unknown password is reported
    // through keepUnknownOpenPassword instead.
    choice.openPasswordGiven = openValid || (!unknownOpenPassword_ && !openPassword_.isEmpty());
    choice.permissionPasswordGiven = permissionValid || !permissionPassword_.isEmpty();
    choice.keepUnknownOpenPassword = unknownOpenPassword_ && !openValid;
    // The restrictions hold only behind a permission password; without one they are greyed.
    choice.permissions =
        permissionPage_->HasPermissionPassword() ? permissionPage_->ComputePermissions() : pm::kAllPermissions;
    // The cipher of the page in view when its password is valid, else of the page that is.
    const PasswordPage* visible =
        currentTab_ == kPermissionTab ? static_cast<const PasswordPage*>(permissionPage_) : openPage_;
    // Refusal guarantees a valid page, so the last branch is valid too. With a blank permission
    // page in view and a filled open page, the open page's cipher is used.
    const PasswordPage* source = visible->IsValid() ? visible
                                 : openValid        ? static_cast<const PasswordPage*>(openPage_)
                                                    : permissionPage_;
    choice.cipher = source->Cipher();
    choice.keyLength = pm::KeyLengthOf(choice.cipher);
    choice.dontEncryptMetadata = visible->DontEncryptMetadata();
    // Wiped before being overwritten, so passwords from an earlier choice are not merely released.
    choice_.Wipe();
    choice_ = choice;
    choice.Wipe();
    // Ends exec() with Accepted, which Run reports as kApplied; the choice must be complete by
    // then.
    accept();
}
