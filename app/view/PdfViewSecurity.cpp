// PdfView: the Protect tab's password commands. New security never goes to the file
// at once: it becomes the document's pending security, which its next save applies.
#include <QApplication>
#include <QCursor>

#include "IPDF_Document.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "dialogs/DocumentPropertiesDialog.h"
#include "dialogs/PromptDialog.h"
#include "document/PdfDocument.h"
#include "security/EncryptWithPasswordDialog.h"
#include "security/PasswordProtectionDialog.h"
#include "security/PermissionPassword.h"
#include "security/SecurityPrompts.h"
#include "security/SecurityTexts.h"
#include "view/PdfView.h"

namespace {

using namespace security_texts;

// Where the menu opens: centred on the pointer, one pixel under the strip that holds the
// pressed button; at the pointer when no strip is under it.
QPoint MenuAnchor() {
    constexpr int kTallestStrip = 64;
    const QPoint pointer = QCursor::pos();
    // No widget of the application under the pointer gives null, and one taller than 64 pixels is
    // not taken for a strip. Under a 30-pixel strip whose top is at screen y 100, the menu opens
    // at y 131, with the pointer's x.
    const QWidget* under = QApplication::widgetAt(pointer);
    if (!under || under->height() > kTallestStrip)
        return pointer;
    return QPoint(pointer.x(), under->mapToGlobal(QPoint(0, under->height() + 1)).y());
}

// Tells that the settings wait for the save, and saves at once when asked.
void ShowSaveHint(PdfDocument& document, const QString& headline, QWidget* parent) {
    // Callers hand the security to the document before this runs, so declining loses nothing: the
    // settings stay pending for a later save.
    PasswordSaveHintDialog hint(parent);
    hint.SetHeadline(headline);
    if (hint.exec() == QDialog::Accepted)
        document.Save();
}

}  // namespace

void PdfView::OnPasswordCommand() {
    if (!dynamic_cast<PdfDocument*>(document_))
        return;
    EncryptWithPasswordDialog menu(this);
    menu.SetAnchor(MenuAnchor());
    // Closing the menu without a choice falls to the default and changes nothing.
    switch (menu.Run()) {
    case EncryptWithPasswordDialog::kDocumentOpenEntry: ChangeSecurity(false); break;
    case EncryptWithPasswordDialog::kPermissionEntry: ChangeSecurity(true); break;
    case EncryptWithPasswordDialog::kSecurityPropertiesEntry: ShowSecurityProperties(); break;
    default: break;
    }
}

// Nothing in the document changes until SetSecurity near the end, so leaving either dialog early
// keeps the present security. The flag only picks where the password dialog starts.
void PdfView::ChangeSecurity(bool startOnPermission) {
    auto* document = dynamic_cast<PdfDocument*>(document_);
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    if (!engine)
        return;
    const QByteArray current = document->CurrentPassword();
    // With an empty current password the test stops at its first half and the prompt is never
    // shown.
    if (!current.isEmpty() && ChangeSecurityPromptDialog(window()).exec() != QDialog::Accepted)
        return;
    PasswordProtectionDialog protection(startOnPermission, window());
    // Only the password the document was opened with is known, so it fills one field: the
    // permission password for an owner, the open password otherwise.
    if (engine->IsOwner())
        protection.SetPermissionPassword(QString::fromUtf8(current));
    else
        protection.SetOpenPassword(QString::fromUtf8(current));
    protection.SetDocument(engine);
    if (protection.Run() != PasswordProtectionDialog::kApplied)
        return;
    const ProtectionChoice& choice = protection.Choice();
    DocumentSecurity security;
    // An open password that is to be kept but isn't known can't be written anew, so then only the
    // permissions are updated.
    security.action = choice.keepUnknownOpenPassword ? DocumentSecurity::UpdatePermissions : DocumentSecurity::Apply;
    // The given flags travel apart from the texts, because a password can be marked as given and
    // still be empty.
    security.userPasswordGiven = choice.openPasswordGiven;
    security.ownerPasswordGiven = choice.permissionPasswordGiven;
    security.userPassword = choice.openPassword.toUtf8();
    security.ownerPassword = choice.permissionPassword.toUtf8();
    security.cipher = choice.cipher;
    security.keyLength = choice.keyLength;
    // Without a permission password the writer makes a random one: the open password alone
    // never carries the owner's rights.
    security.permissions = static_cast<int>(choice.permissions);
    // The dialog's choice is phrased the other way round: ticking "don't encrypt" must arrive here
    // as false.
    security.encryptMetadata = !choice.dontEncryptMetadata;
    // A password counts for the headline only when it is given and not empty. The text is built
    // from the dialog's choice, so moving the security away below doesn't affect it.
    const QString headline = ProtectionHeadline(choice.openPasswordGiven && !choice.openPassword.isEmpty(),
                                                choice.permissionPasswordGiven && !choice.permissionPassword.isEmpty());
    // The order matters: the hint may save at once, and that save must already find the pending
    // security and the modified mark.
    document->SetSecurity(std::move(security));
    document->SetModified(1);
    ShowSaveHint(*document, headline, window());
}

void PdfView::OnRemovePassword() {
    auto* document = dynamic_cast<PdfDocument*>(document_);
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    if (!engine || RemovePasswordPromptDialog(window()).exec() != QDialog::Accepted)
        return;
    // Any one of three things lets the removal go on, tried in this order: the permission password
    // guards nothing, the permissions are already unlocked, or the user passes the password
    // request. The request comes last, so the user is asked only when the other two fail. A
    // refusal ends with a notice, before the document is touched.
    if (!PermissionPasswordGuardsNothing(*engine) && !document->IsPermissionUnlocked() &&
        !document->RequestPassword()) {
        PromptDialog(QString(), LoadLangString(strings::kProtectedDocument), window()).DoModal();
        return;
    }
    DocumentSecurity security;
    // Removal needs just the action; the other fields keep their defaults.
    security.action = DocumentSecurity::Remove;
    document->SetSecurity(std::move(security));
    document->SetModified(1);
    ShowSaveHint(*document, SecurityText(kSecurityRemoved), window());
}

void PdfView::ShowSecurityProperties() {
    auto* document = dynamic_cast<PdfDocument*>(document_);
    if (!document)
        return;
    DocumentPropertiesDialog properties(document->GetPDFDocument(), document->PathName(), CurrentPage(), window());
    properties.SelectTab(DocumentPropertiesDialog::kSecurityTab);
    // The properties dialog only reports the wish to change security; the change starts after
    // exec() has returned, at the open password.
    if (properties.exec() == DocumentPropertiesDialog::kChangeSecurity)
        ChangeSecurity(false);
}
