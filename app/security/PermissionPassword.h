// The permission (owner) password of an engine document: telling a typed one right, and
// whether a change of the document's security needs it at all.
#pragma once

#include <QByteArray>

class IPDF_Document;

// Whether the text is the document's permission password.
bool IsPermissionPassword(IPDF_Document& document, const QByteArray& utf8);

// Whether the document's security may be removed or changed without its permission password:
// it was opened with the owner's rights, its permission password is empty, or it grants every
// right, so that its permission password guards nothing.
bool PermissionPasswordGuardsNothing(IPDF_Document& document);
