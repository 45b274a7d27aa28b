/*
 * Answers whether a document operation may go ahead, by mapping each right to one permission flag
 * and, for changes, adding the certification and signature checks. The plain Has functions only
 * read the flags, while the Ensure functions may ask for a password and then decide again.
 * EnsureDocumentRight settles the permissions first and passes changing rights on to
 * MayMakeChange, which callers can also use alone once the right is known to be granted.
 */
#include "view/PermissionGate.h"

#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "base/values/SecretWipe.h"
#include "dialogs/PromptDialog.h"
#include "document/DocumentPermissions.h"
#include "pdsdk_types.h"

namespace {

bool Grants(const DocumentPermissions& p, DocumentRight right) {
    switch (right) {
    case DocumentRight::Modify: return p.modify != 0;
    case DocumentRight::Assemble: return p.assemble != 0;
    case DocumentRight::AnnotateAndFill: return p.annotateAndFill != 0;
    case DocumentRight::FillForms: return p.fillForms != 0;
    case DocumentRight::Copy: return p.copy != 0;
    case DocumentRight::ModifyAndAnnotate: return p.modifyAndAnnotate != 0;
    // A page put into another document leaves the protection of its own behind.
    case DocumentRight::CopyPages: return p.assemble != 0;
    }
    // Reached only by a value outside the enumerators, which is refused.
    return false;
}

// Copying text or pages leaves the source document as it is, so these two rights skip the
// certification and signature checks.
bool ChangesDocument(DocumentRight right) { return right != DocumentRight::Copy && right != DocumentRight::CopyPages; }

// Whether a certification (PDSDK_CertificationPermission) leaves a change of that kind open:
// form filling and signing, and comments where it says so.
bool CertificationPermits(int certification, DocumentRight right) {
    switch (certification) {
    case kCertificationNone: return true;
    case kCertificationFormFill: return right == DocumentRight::FillForms;
    case kCertificationAnnotateAndFormFill:
        return right == DocumentRight::FillForms || right == DocumentRight::AnnotateAndFill;
    // A certification value not listed above permits no change of any kind.
    default: return false;
    }
}

}  // namespace

bool HasDocumentRight(DocumentInterface* document, DocumentRight right) {
    if (!document)
        return false;
    DocumentPermissions p;
    document->GetPermissions(&p.modify, &p.assemble, &p.annotateAndFill, &p.fillForms, &p.copy, &p.accessibility,
                             &p.modifyAndAnnotate);
    return Grants(p, right);
}

bool HasEngineDocumentRight(IPDF_Document* engine, DocumentRight right) {
    return engine && Grants(ReadDocumentPermissions(engine, false), right);
}

// A right already granted returns at once without asking, and in that case nothing is written to
// the given password.
bool EnsureEngineDocumentRight(IPDF_Document& engine, const QString& path, DocumentRight right,
                               const PermissionPasswordAsker& ask, QByteArray* given) {
    if (HasEngineDocumentRight(&engine, right))
        return true;
    std::optional<QByteArray> typed = UnlockWithPermissionPassword(engine, path, ask);
    if (!typed)
        return false;
    if (given)
        *given = *typed;
    WipeSecret(*typed);
    // The permissions are read again, because a password having been accepted does not by itself
    // show that this right is now granted.
    return HasEngineDocumentRight(&engine, right);
}

bool EnsureDocumentRight(DocumentInterface* document, DocumentRight right, QWidget* parent) {
    if (!document)
        return false;
    if (!HasDocumentRight(document, right)) {
        document->RequestPassword();
        // After the prompt the unlocked state decides, not a second look at the single right. If
        // it is still locked, the message depends on whether pages or something else were asked
        // for.
        if (!document->IsPermissionUnlocked()) {
            const QString why = right == DocumentRight::CopyPages ? DocumentPagesRefusal()
                                                                  : LoadLangString(strings::kProtectedDocument);
            PromptDialog refusal(QString(), why, parent);
            refusal.DoModal();
            return false;
        }
    }
    return !ChangesDocument(right) || MayMakeChange(document, right);
}

bool MayMakeChange(DocumentInterface* document, DocumentRight right) {
    if (!document)
        return false;
    // Certification comes before the signature question, so the user is not asked about a change
    // that would be refused anyway. With kCertificationFormFill, for example, Modify is refused
    // here and MayChange is not called.
    if (!CertificationPermits(document->GetCertification(), right)) {
        document->TellCertificationRefusal();
        return false;
    }
    // A signed document asks before the change is made, so that "Cancel" leaves it untouched.
    return document->MayChange() != 0;
}
