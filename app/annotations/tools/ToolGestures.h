// Small steps the annotation creation tools share while the user draws.
#pragma once

#include "pdsdk_types.h"

class AnnotWorkspace;
class IPDF_Annot;
class PageViewItem;
class AppHost;

// The point moved into the page's rectangle in view client pixels, so that what is drawn
// stays on its page.
IntPoint ClampIntoPage(PageViewItem* item, const IntPoint& point);
// The cross the drawing tools show over the page view.
void ShowDrawingCursor(PageViewItem* item);
// Draws the page view of the item again (nothing without one).
void RepaintToolPage(PageViewItem* item);
// Renders the item's pages again, so that an annotation changed while it is drawn shows as
// it now is, and draws the view.
void RedrawLiveAnnotation(PageViewItem* item);
// Takes an annotation drawn live off the item's page, when it is still there; the annotation
// is gone afterwards.
void RemoveLiveAnnotation(PageViewItem* item, IPDF_Annot* annotation);
// Drops the active document's selected annotations; the view is drawn again when there were.
void ClearToolSelection(AppHost& host);
// A double click: the note of the top-most annotation whose rectangle holds the point
// opens there. 1 when one did, 0 when none holds it.
int OpenNoteOfTopAnnotation(AnnotWorkspace& workspace, PageViewItem* item, const IntPoint* point);
