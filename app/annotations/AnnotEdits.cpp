/*
 * Carries out annotation edits so that the page's list, the selection, the undo history and the
 * window stay in step. Moving or deleting the selection first takes a snapshot of it, checks the
 * document's rights, records every change inside one undo group and refreshes afterwards.
 * RemoveAnnotation and MoveAnnotationRecorded handle a single annotation and leave the refresh to
 * their caller. RemoveAnnotation records no undo step either, so a caller that wants one must add
 * it beforehand.
 */
#include "annotations/AnnotEdits.h"

#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotNames.h"
#include "annotations/AnnotUndo.h"
#include "annotations/AnnotItem.h"
#include "base/host/AnnotHandlerInterface.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "view/InputCodes.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"
#include "document/UndoManager.h"
#include "view/ViewHost.h"

namespace {

// Drops the selected items and the focus object of that annotation.
void Unselect(DocumentInterface* document, IPDF_Annot* annotation) {
    if (!document || !annotation)
        return;
    // Runs from the end, so that removing an entry does not make the loop step over its neighbour.
    for (int i = document->GetSelectionCount() - 1; i >= 0; --i) {
        SelectableItem* selected = document->GetSelectedAt(i);
        if (SelectedAnnotation(selected) == annotation)
            document->RemoveFromSelection(selected);
    }
    // The focus object is held apart from the selection and must be cleared separately.
    if (SelectedAnnotation(document->GetFocusObject()) == annotation)
        document->SetFocusObject(nullptr);
}

void TellHandlers(AppHost& host, PageViewItem* item, IPDF_Annot* annotation) {
    const int count = host.GetAnnotHandlerCount();
    for (int i = 0; i < count; ++i) {
        if (AnnotHandlerInterface* handler = host.GetAnnotHandlerAt(i))
            handler->OnAnnotRemoving(item, annotation);
    }
}

// Comments go with the right to comment, which a certification that allows comments
// leaves open; a form field is part of the form, and removing it changes the document.
DocumentRight RightToDelete(const std::vector<SelectedAnnotationEntry>& entries) {
    // One form field raises the right needed for the whole selection: two comments and a field
    // together ask for Modify, not for the right to comment.
    for (const SelectedAnnotationEntry& entry : entries)
        if (entry.annotation->GetType() == kAnnotWidget)
            return DocumentRight::Modify;
    return DocumentRight::AnnotateAndFill;
}

}  // namespace

void TellAnnotationAdded(PageViewItem* item, IPDF_Annot* annotation) {
    if (ViewHost* view = item ? item->GetViewHost() : nullptr)
        view->NotifyAnnotAdded(item, annotation);
}

std::vector<SelectedAnnotationEntry> SelectedAnnotations(DocumentInterface* document) {
    std::vector<SelectedAnnotationEntry> entries;
    // A null document gives an empty list, which the callers treat as nothing to do.
    for (int i = 0; document && i < document->GetSelectionCount(); ++i) {
        SelectableItem* selected = document->GetSelectedAt(i);
        IPDF_Annot* annotation = SelectedAnnotation(selected);
        PageViewItem* item = SelectedAnnotationPage(selected);
        IPDF_Page* page = item ? item->GetPage() : nullptr;
        IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
        // Compared by address only: an item whose annotation is gone is never touched.
        if (annotation && list && list->IndexOf(annotation) >= 0)
            entries.push_back({item, annotation});
    }
    return entries;
}

QString UndoNameDeleteAnnots() { return QStringLiteral("Delete Annots"); }
QString UndoNamePasteAnnots() { return QStringLiteral("Paste Annots"); }
QString UndoNameMoveAnnots() { return QStringLiteral("Move Annots"); }

void RemoveAnnotation(AppHost& host, PageViewItem* item, IPDF_Annot* annotation) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!list || !annotation || list->IndexOf(annotation) < 0)
        return;
    IPDF_Annot* popup = annotation->GetPopup();
    // A popup that is not in this page's list is left alone; neither the handlers nor the list
    // hear of it.
    if (popup && list->IndexOf(popup) < 0)
        popup = nullptr;
    // The order matters: handlers and window are told while the annotation is still in the list,
    // then selection and focus let go of it, and only then does it leave the list.
    TellHandlers(host, item, annotation);
    if (popup)
        TellHandlers(host, item, popup);
    if (ViewHost* view = item->GetViewHost())
        view->NotifyAnnotRemoved(item, annotation);
    Unselect(item->GetDocument(), annotation);
    Unselect(item->GetDocument(), popup);
    list->Remove(annotation);
    if (popup)
        list->Remove(popup);
}

void SelectAnnotation(PageViewItem* item, IPDF_Annot* annotation, bool keepOthers) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document || !annotation)
        return;
    if (!keepOthers)
        ClearAnnotationSelection(document);
    AnnotItem selected(annotation, item, AnnotItemName(annotation->GetType()));
    document->AddToSelection(&selected);
}

void ClearAnnotationSelection(DocumentInterface* document) {
    if (!document)
        return;
    // Runs from the end because entries are removed on the way; objects that are not annotations
    // are passed over.
    for (int i = document->GetSelectionCount() - 1; i >= 0; --i) {
        SelectableItem* selected = document->GetSelectedAt(i);
        if (SelectedAnnotation(selected))
            document->RemoveFromSelection(selected);
    }
    if (SelectedAnnotation(document->GetFocusObject()))
        document->SetFocusObject(nullptr);
}

void AfterAnnotationsChanged(PageViewItem* item, bool modified) {
    if (!item)
        return;
    if (modified) {
        if (DocumentInterface* document = item->GetDocument())
            document->SetModified(1);
    }
    if (ViewHost* view = item->GetViewHost()) {
        view->RefreshViewer();
        view->InvalidateView();
        // Null names no particular annotation, so one call can stand for a whole batch of changes.
        view->NotifyAnnotChanged(item, nullptr);
    }
}

// Opens no undo group and does not redraw. A caller moving several annotations wraps the calls in
// a group and calls AfterAnnotationsChanged itself.
void MoveAnnotationRecorded(PageViewItem* item, IPDF_Annot* annotation, float dx, float dy) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document || !annotation || (dx == 0 && dy == 0))
        return;
    // The record keeps exactly the offset the annotation moved by, fractions included, so
    // that undo puts it back where it was.
    annotation->Move(dx, dy);
    // The popup takes the same offset, which keeps its place relative to the annotation.
    if (IPDF_Annot* popup = annotation->GetPopup())
        popup->Move(dx, dy);
    document->GetUndoManager()->AddAction(new AnnotMoveUndo(AnnotRef::Of(item, annotation), dx, dy));
}

int MoveSelectedAnnotations(DocumentInterface* document, float dx, float dy) {
    std::vector<SelectedAnnotationEntry> entries = SelectedAnnotations(document);
    // Types that cannot be moved are dropped before the rights are checked, so a selection of
    // nothing else returns 0 without reaching that check.
    std::erase_if(entries, [](const SelectedAnnotationEntry& e) { return !IsMovableType(e.annotation->GetType()); });
    if (entries.empty() || (dx == 0 && dy == 0) || !MayMakeChange(document, DocumentRight::AnnotateAndFill))
        return 0;
    UndoManager* undo = document->GetUndoManager();
    undo->BeginGroup(UndoNameMoveAnnots(), 1);
    for (const SelectedAnnotationEntry& entry : entries)
        MoveAnnotationRecorded(entry.item, entry.annotation, dx, dy);
    undo->EndGroup();
    // Refreshed for each entry, as the selected annotations may lie on different pages.
    for (const SelectedAnnotationEntry& entry : entries)
        AfterAnnotationsChanged(entry.item, true);
    return static_cast<int>(entries.size());
}

// Steps are one page unit, and y grows upwards: Up and Page Up give (0, 1), Down and Page Down
// give (0, -1). For any other key dx and dy are left untouched.
bool NudgeOffsetForKey(uint32_t key, float* dx, float* dy) {
    float x = 0;
    float y = 0;
    switch (key) {
    case kVkLeft: x = -1; break;
    case kVkRight: x = 1; break;
    case kVkUp:
    case kVkPrior: y = 1; break;
    case kVkDown:
    case kVkNext: y = -1; break;
    default: return false;
    }
    *dx = x;
    *dy = y;
    return true;
}

int DeleteSelectedAnnotations(AppHost& host, DocumentInterface* document, QWidget* parent) {
    const std::vector<SelectedAnnotationEntry> entries = SelectedAnnotations(document);
    // The right is settled for the whole selection before the undo group opens, so a refusal
    // deletes nothing and leaves no group behind.
    if (entries.empty() || !EnsureDocumentRight(document, RightToDelete(entries), parent))
        return 0;
    UndoManager* undo = document->GetUndoManager();
    undo->BeginGroup(UndoNameDeleteAnnots(), 1);
    int deleted = 0;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        IPDF_Page* page = it->item->GetPage();
        IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
        // Looked up again because an earlier round may have removed it as a popup. With a popup
        // selected before its annotation, the backward loop deletes the annotation and its popup
        // first, then skips the popup, and the count is 1.
        if (!list || list->IndexOf(it->annotation) < 0)
            continue;
        // The record takes its reference and its copy before the removal, while the annotation is
        // still on its page.
        undo->AddAction(new AnnotDeleteUndo(host, AnnotRef::Of(it->item, it->annotation),
                                            CopyAnnotation(it->item, it->annotation)));
        RemoveAnnotation(host, it->item, it->annotation);
        ++deleted;
    }
    undo->EndGroup();
    if (deleted > 0)
        AfterAnnotationsChanged(entries.back().item, true);
    return deleted;
}
