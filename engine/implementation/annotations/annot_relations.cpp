// Links between annotations: parent, popup and replies.
#include "annotations/dict_access.h"
#include "implementation/annotations/annot.h"
#include "implementation/annotations/annot_list.h"

using namespace pdsdk::annot;

namespace {

// Null for a null annotation, so a caller's single test covers both a missing annotation and one
// without a dictionary.
pdf_obj* DictOf(IPDF_Annot* annot) { return annot ? static_cast<AnnotImpl*>(annot)->Dict() : nullptr; }

pdf_obj* ParentOf(pdf_obj* dict) {
    pdf_obj* parent = Get(dict, "Parent");
    return IsDict(parent) ? parent : nullptr;
}

}  // namespace

void AnnotImpl::SetParent(IPDF_Annot* parent) {
    if (!DictOf(parent))
        return;
    PutReference(dict_, "Parent", DictOf(parent));
}

IPDF_Annot* AnnotImpl::FindBySameParent() {
    if (!dict_ || !list_)
        return nullptr;
    pdf_obj* parent = ParentOf(dict_);
    for (int i = 0; i < list_->GetCount(); ++i) {
        auto* other = static_cast<AnnotImpl*>(list_->GetAnnot(i));
        if (other && SameObject(ParentOf(other->Dict()), parent))
            return other;
    }
    return nullptr;
}

IPDF_Annot* AnnotImpl::GetPopup() {
    pdf_obj* popup = Get(dict_, "Popup");
    if (!list_ || !IsDict(popup))
        return nullptr;
    // A /Popup dictionary alone is not enough: the annotation object for it is looked up in the
    // list, so without a list the answer is null.
    return list_->FindByDict(popup);
}

void AnnotImpl::SetPopup(IPDF_Annot* popup) {
    pdf_obj* popupDict = DictOf(popup);
    if (!dict_ || !popupDict)
        return;
    // Both directions are written together. Both dictionaries were checked above, so when either
    // is missing neither link is touched.
    PutReference(dict_, "Popup", popupDict);
    PutReference(popupDict, "Parent", dict_);
}

PDSDK_Object* AnnotImpl::GetInReplyTo() {
    pdf_obj* target = Get(dict_, "IRT");
    return IsDict(target) ? target : nullptr;
}

void AnnotImpl::SetInReplyTo(IPDF_Annot* other) {
    if (!dict_ || !DictOf(other))
        return;
    PutReference(dict_, "IRT", DictOf(other));
}

void AnnotImpl::SetReplyGroup(IPDF_Annot* other) {
    if (!dict_ || !DictOf(other))
        return;
    // /RT with Group makes this a member of the other annotation's group instead of a plain reply.
    // SetInReplyTo writes only /IRT and leaves /RT as it stands.
    PutName(dict_, "RT", "Group");
    PutReference(dict_, "IRT", DictOf(other));
}
