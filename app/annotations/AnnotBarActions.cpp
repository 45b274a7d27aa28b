/*
 * Duplicates or deletes one annotation through the same container and selection routines that
 * pasting and deleting a selection use. A duplicate is written to XML, read back as a new
 * annotation on the same page, then moved, recorded and selected inside one undo group. Deleting
 * makes the annotation the sole selected one and hands over to the selection delete.
 */
#include "annotations/AnnotBarActions.h"

#include "IPDF_Annot.h"
#include "annotations/AnnotClipboard.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotUndo.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"

namespace {

// Right and down, in page units (the page's y grows upwards).
constexpr float kDuplicateOffsetX = 14.0f;
constexpr float kDuplicateOffsetY = -14.0f;

}  // namespace

IPDF_Annot* DuplicateAnnotation(AppHost& host, PageViewItem* item, IPDF_Annot* annotation, QWidget* parent) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document || !annotation || !item->GetPage() ||
        !EnsureDocumentRight(document, DocumentRight::AnnotateAndFill, parent))
        return nullptr;
    // With no page item given, the elements get no page mark; the fixed offset does not need one.
    const QByteArray container = WriteAnnotationContainer({annotation}, nullptr, 0);
    if (container.isEmpty())
        return nullptr;
    UndoManager* undo = document->GetUndoManager();
    if (undo)
        undo->BeginGroup(QStringLiteral("Duplicate Annot"), 1);
    const std::vector<AddedAnnotation> added = AddAnnotationsFromContainer(item, container);
    IPDF_Annot* copy = added.empty() ? nullptr : added.front().annotation;
    if (copy) {
        copy->Move(kDuplicateOffsetX, kDuplicateOffsetY);
        IPDF_Annot* popup = added.front().popup;
        if (popup)
            popup->Move(kDuplicateOffsetX, kDuplicateOffsetY);
        if (undo)
            undo->AddAction(new AnnotAddUndo(host, AnnotRef::Of(item, copy), popup ? popup->GetDict() : nullptr));
        SelectAnnotation(item, copy, false);
    }
    // Closed on the path without a copy too, since the group was opened before the outcome was
    // known.
    if (undo)
        undo->EndGroup();
    if (copy)
        AfterAnnotationsChanged(item, true);
    return copy;
}

bool DeleteAnnotation(AppHost& host, PageViewItem* item, IPDF_Annot* annotation, QWidget* parent) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document || !annotation)
        return false;
    // The delete works on the whole selection, so other selected annotations must be dropped first
    // or they would go too.
    SelectAnnotation(item, annotation, false);
    return DeleteSelectedAnnotations(host, document, parent) > 0;
}
