// The duplicate and delete buttons of the floating style bars, on one annotation.
#pragma once

class IPDF_Annot;
class PageViewItem;
class QWidget;
class AppHost;

// Places a copy of the annotation (with its pop-up) 14 units right of and below it as one undo
// step "Duplicate Annot", selects the copy alone and marks the document modified. The copy;
// null when the document may not be annotated (the refusal is shown over parent) or the copy
// could not be made.
IPDF_Annot* DuplicateAnnotation(AppHost& host, PageViewItem* item, IPDF_Annot* annotation, QWidget* parent);

// Deletes the annotation with its pop-up as one undo step, as the Delete key does on it
// selected alone; false when it was not deleted.
bool DeleteAnnotation(AppHost& host, PageViewItem* item, IPDF_Annot* annotation, QWidget* parent);
