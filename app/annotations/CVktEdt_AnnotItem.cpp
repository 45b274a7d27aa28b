/*
 * Answers whether a selected item is an annotation, by comparing its family name without regard to
 * case, and if so gives its annotation or page.
 */
#include "annotations/CVktEdt_AnnotItem.h"

#include <strings.h>

#include "annotations/AnnotNames.h"
#include "view/PageViewItem.h"

void CVktEdt_AnnotItem::GetFamilyName(std::string& out) { out = kAnnotFamily; }

iVktEdt_PageItem* CVktEdt_AnnotItem::GetPage() { return pageItem_; }

namespace {

bool IsAnnotItem(iVktEdt_SelectableItem* item) {
    if (!item)
        return false;
    std::string family;
    item->GetFamilyName(family);
    return strcasecmp(family.c_str(), kAnnotFamily) == 0;
}

}  // namespace

IPDF_Annot* SelectedAnnotation(iVktEdt_SelectableItem* item) {
    return IsAnnotItem(item) ? static_cast<IPDF_Annot*>(item->GetIdentity()) : nullptr;
}

// Null for a null item, another family, or a page that is not a PageViewItem.
PageViewItem* SelectedAnnotationPage(iVktEdt_SelectableItem* item) {
    return IsAnnotItem(item) ? dynamic_cast<PageViewItem*>(item->GetPage()) : nullptr;
}
