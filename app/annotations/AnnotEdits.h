// The changes the handlers, the undo records and the clipboard make to the annotations of a
// page, each in one place: taking an annotation off its page (every handler is told first),
// selecting, moving, deleting the selection, and what follows every change (the page is
// drawn again and the document is marked modified).
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class IPDF_Annot;
class PageViewItem;
class QWidget;
class AppHost;
class DocumentInterface;

// A selected annotation still on its page, with the page item that shows it.
struct SelectedAnnotationEntry {
    PageViewItem* item;
    IPDF_Annot* annotation;
};

// The selected annotations that are still on their pages, first to last.
std::vector<SelectedAnnotationEntry> SelectedAnnotations(DocumentInterface* document);

// Tells every registered annotation handler (and the document window around the page's view)
// that the annotation and its popup leave the page, drops both from the document's selection
// and focus, and removes both from the list.
void RemoveAnnotation(AppHost& host, PageViewItem* item, IPDF_Annot* annotation);

// Tells the document window around the page's view that the annotation came onto the page,
// so that the panels listing annotations show it.
void TellAnnotationAdded(PageViewItem* item, IPDF_Annot* annotation);

// Selects the annotation under its handler's name; keepOthers adds it to the selection,
// otherwise the annotations selected before are dropped.
void SelectAnnotation(PageViewItem* item, IPDF_Annot* annotation, bool keepOthers);
// Drops every selected annotation (other selected objects stay).
void ClearAnnotationSelection(DocumentInterface* document);

// After a change of the page's annotations: the view renders the page again, the document
// window's panels are told, and with modified set the document is marked modified.
void AfterAnnotationsChanged(PageViewItem* item, bool modified);

// Moves an annotation by an offset in page units and records the step; nothing for (0, 0).
void MoveAnnotationRecorded(PageViewItem* item, IPDF_Annot* annotation, float dx, float dy);

// Moves every selected annotation by the page offset as one undo step "Move Annots"; the
// number moved (none when the user keeps a signed document unchanged).
int MoveSelectedAnnotations(DocumentInterface* document, float dx, float dy);

// The page offset an arrow or page key moves the selection by; false for other keys.
bool NudgeOffsetForKey(uint32_t key, float* dx, float* dy);

// Deletes the selected annotations with their popups as one undo step "Delete Annots", when
// the document may be changed (otherwise the refusal is shown over parent). The number
// deleted.
int DeleteSelectedAnnotations(AppHost& host, DocumentInterface* document, QWidget* parent);

// The names of the undo steps the handlers record.
QString UndoNameDeleteAnnots();
QString UndoNamePasteAnnots();
QString UndoNameMoveAnnots();
