/*
 * Answers questions about a document's permission password through the engine's own checks, and
 * reloads a file with owner rights once the right password is typed. The prompt is passed in as a
 * function, so the unlocking step does not depend on how the password is asked for.
 */
#include "security/PermissionPassword.h"

#include <QFileInfo>

#include <cstdint>

#include "IPDF_Document.h"
#include "base/values/PermissionBits.h"
#include "base/values/SecretWipe.h"
#include "pdsdk_types.h"
#include "security/UnlockPasswordDialog.h"
#include "security/SecurityTexts.h"

using namespace security_texts;

// The final 1 selects the permission password; 0 would test the open password.
bool IsPermissionPassword(IPDF_Document& document, const QByteArray& utf8) {
    return document.CheckPassword(reinterpret_cast<const uint8_t*>(utf8.constData()),
                                  static_cast<uint32_t>(utf8.size()), 1) != 0;
}

bool PermissionPasswordGuardsNothing(IPDF_Document& document) {
    // An empty permission password is tested as a null pointer of length 0. The first test that
    // holds settles the answer.
    return document.IsOwner() != 0 || document.CheckPassword(nullptr, 0, 1) != 0 ||
           permission_bits::GrantsEveryRight(document.GetPermissions());
}

std::optional<QByteArray> AskPagesPermissionPassword(QWidget* parent, const QString& path,
                                                     const PasswordCheck& isRight) {
    UnlockPasswordDialog prompt(parent);
    const QString message = SecurityText(kPagesNeedPermissionPassword).arg(QFileInfo(path).fileName());
    prompt.SetPromptInfo(QString(), QString(), message);
    prompt.SetPasswordCheck(isRight);
    return prompt.Ask();
}

QString PagesRefusal(const QString& path) { return SecurityText(kPagesLeftOut).arg(QFileInfo(path).fileName()); }

QString DocumentPagesRefusal() { return SecurityText(kDocumentKeepsItsPages); }

std::optional<QByteArray> UnlockWithPermissionPassword(IPDF_Document& document, const QString& path,
                                                       const PermissionPasswordAsker& ask) {
    std::optional<QByteArray> typed =
        ask([&document](const QByteArray& utf8) { return IsPermissionPassword(document, utf8); });
    if (!typed)
        return std::nullopt;
    // The password must be set before loading, because the load is what applies it.
    document.SetPassword(typed->constData());
    const std::u16string wide = path.toStdU16String();
    // A successful load is not enough: it must also have given owner rights. On failure the typed
    // password is wiped, and the caller gets the same empty result as when the user gave up.
    if (document.LoadFromFileW(wide.c_str(), 0) != kLoadSuccess || !document.IsOwner()) {
        WipeSecret(*typed);
        return std::nullopt;
    }
    return typed;
}
