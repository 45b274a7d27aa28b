/*
 * Annotation items are told from other selectable items by their family name, compared without
 * regard to case, and only then is the untyped identity cast back to an annotation.
 */
#include "annotations/AnnotItem.h"

#include <strings.h>

#include "annotations/AnnotNames.h"
#include "view/PageViewItem.h"

void AnnotItem::GetFamilyName(std::string& out) { out = kAnnotFamily; }

// Defined here because the conversion to the base class needs the full PageViewItem type, which
// the header only declares.
PageItemInterface* AnnotItem::GetPage() { return pageItem_; }

namespace {

bool IsAnnotItem(SelectableItem* item) {
    if (!item)
        return false;
    std::string family;
    item->GetFamilyName(family);
    return strcasecmp(family.c_str(), kAnnotFamily) == 0;
}

}  // namespace

IPDF_Annot* SelectedAnnotation(SelectableItem* item) {
    return IsAnnotItem(item) ? static_cast<IPDF_Annot*>(item->GetIdentity()) : nullptr;
}

PageViewItem* SelectedAnnotationPage(SelectableItem* item) {
    return IsAnnotItem(item) ? dynamic_cast<PageViewItem*>(item->GetPage()) : nullptr;
}
