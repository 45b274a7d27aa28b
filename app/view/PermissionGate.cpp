#include "view/PermissionGate.h"

#include "resources/StringTable.h"
#include "shell/dialogs/CVktEdt_PromptDlg.h"
#include "shell/host/iVktEdt_Document.h"
#include "shell/lang/LanguageLayer.h"

bool HasDocumentRight(iVktEdt_Document* document, DocumentRight right) {
    if (!document)
        return false;
    int modify = 0;
    int assemble = 0;
    int annotateAndFill = 0;
    int fillForms = 0;
    int copy = 0;
    int extract = 0;
    int modifyAndAnnotate = 0;
    document->GetPermissions(&modify, &assemble, &annotateAndFill, &fillForms, &copy, &extract, &modifyAndAnnotate);
    switch (right) {
    case DocumentRight::Modify: return modify != 0;
    case DocumentRight::Assemble: return assemble != 0;
    case DocumentRight::AnnotateAndFill: return annotateAndFill != 0;
    case DocumentRight::FillForms: return fillForms != 0;
    case DocumentRight::Copy: return copy != 0 && extract != 0;
    case DocumentRight::ModifyAndAnnotate: return modifyAndAnnotate != 0;
    }
    return false;
}

bool EnsureDocumentRight(iVktEdt_Document* document, DocumentRight right, QWidget* parent) {
    if (!document)
        return false;
    if (HasDocumentRight(document, right))
        return true;
    document->RequestPassword();
    if (document->IsPermissionUnlocked())
        return true;
    CVktEdt_PromptDlg refusal(QString(), LoadLangString(strings::kProtectedDocument), parent);
    refusal.DoModal();
    return false;
}
