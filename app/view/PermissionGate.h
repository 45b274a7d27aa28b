// The one check every document-changing or copying command of the page view goes through:
// the document's seven permission answers, the permission-password prompt when a right is
// missing, the "protected document" message when it stays missing, and the question before
// the refusal of what a certification does not permit, and the question before the first
// change of a signed document.
#pragma once

#include <QByteArray>
#include <QString>

#include "security/PermissionPassword.h"

class IPDF_Document;
class QWidget;
class DocumentInterface;

enum class DocumentRight {
    Modify,
    Assemble,
    AnnotateAndFill,
    FillForms,
    Copy,  // copying and extracting text
    ModifyAndAnnotate,
    CopyPages,  // whole pages going into another document: page assembly
};

// Whether the document grants the right now; false without a document.
bool HasDocumentRight(DocumentInterface* document, DocumentRight right);
// The same for an engine document the program opened for itself (no window shows it).
bool HasEngineDocumentRight(IPDF_Document* engine, DocumentRight right);
// For an engine document the program read from `path` for itself: true when it grants the
// right, or once the user gave its permission password (asked with `ask`), with which the
// file is read again, so that the document has the owner's rights from then on. The password
// given goes to `given` when the caller keeps it.
bool EnsureEngineDocumentRight(IPDF_Document& engine, const QString& path, DocumentRight right,
                               const PermissionPasswordAsker& ask, QByteArray* given = nullptr);

// True when the document grants the right, or grants it after the user typed the permission
// password; otherwise the refusal is shown over the parent and the answer is false. For a
// right that changes the document, a certified document refuses what its certification does
// not permit (saying so), and a signed document asks before its first change
// (DocumentInterface::MayChange); the answer is false when the user keeps it unchanged.
bool EnsureDocumentRight(DocumentInterface* document, DocumentRight right, QWidget* parent);
// The part of EnsureDocumentRight after the permission answers, for a change whose right was
// checked already: what the certification does not permit is refused (saying so), and a
// signed document asks before its first change.
bool MayMakeChange(DocumentInterface* document, DocumentRight right);
