// AnnotItem: the selectable item of one annotation on a page. Its identity is the
// annotation; its selection type name picks the handler that serves it.
#pragma once

#include <string>

#include "base/host/DocumentInterface.h"

class IPDF_Annot;
class PageViewItem;

class AnnotItem final : public SelectableItem {
public:
    AnnotItem(IPDF_Annot* annotation, PageViewItem* pageItem, std::string name)
        : annotation_(annotation), pageItem_(pageItem), name_(std::move(name)) {}

    void Release() override { delete this; }
    void GetFamilyName(std::string& out) override;
    void* GetIdentity() override { return annotation_; }
    void Reserved3() override {}
    void GetSelectionTypeName(std::string& out) override { out = name_; }
    SelectableItem* Clone() override { return new AnnotItem(annotation_, pageItem_, name_); }
    PageItemInterface* GetPage() override;

    IPDF_Annot* GetAnnot() const { return annotation_; }
    PageViewItem* GetPageItem() const { return pageItem_; }

private:
    IPDF_Annot* annotation_;
    PageViewItem* pageItem_;
    std::string name_;
};

// The annotation of a selected item of the family "Annot"; null for any other item.
IPDF_Annot* SelectedAnnotation(SelectableItem* item);
// Its page item; null for any other item.
PageViewItem* SelectedAnnotationPage(SelectableItem* item);
