// The permission (owner) password of an engine document: telling a typed one right, whether
// a change of the document's security needs it at all, and the prompt that asks for it on
// behalf of a file whose pages are wanted in another document.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include "security/UnlockPromptLoop.h"

class IPDF_Document;
class QWidget;

// Whether the text is the document's permission password.
bool IsPermissionPassword(IPDF_Document& document, const QByteArray& utf8);

// Whether the document's security may be removed or changed without its permission password:
// it was opened with the owner's rights, its permission password is empty, or it grants every
// right, so that its permission password guards nothing.
bool PermissionPasswordGuardsNothing(IPDF_Document& document);

// Asks for the permission password of the file at `path`, whose pages the user wants in
// another document: the prompt says so, and a password that `isRight` refuses shows
// "Incorrect password". Nothing when the user gave up.
std::optional<QByteArray> AskPagesPermissionPassword(QWidget* parent, const QString& path,
                                                     const PasswordCheck& isRight);

// Why the pages of the file at `path` were left out.
QString PagesRefusal(const QString& path);
// Why the pages of the open document do not go into another one.
QString DocumentPagesRefusal();

// Asks for a file's permission password with the check that tells a right one; nothing when
// the user gave up.
using PermissionPasswordAsker = std::function<std::optional<QByteArray>(const PasswordCheck& isRight)>;

// Asks for the permission password of the document read from `path` and reads the file again
// with it, so that the document has the owner's rights from then on. The password (UTF-8),
// or nothing when the user gave up or the file no longer opens with it.
std::optional<QByteArray> UnlockWithPermissionPassword(IPDF_Document& document, const QString& path,
                                                       const PermissionPasswordAsker& ask);
