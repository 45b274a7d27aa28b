/*
 * Gives the drawing tools small steps that do nothing, or hand the input back, when the page view,
 * page or annotation list is missing. Calls go from the page item either to its view host, for the
 * cursor and repaints, or to its page's annotation list. No state is kept here, so a tool must
 * change its annotation first and ask for the redraw afterwards.
 */
#include "annotations/tools/ToolGestures.h"

#include <algorithm>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotWorkspace.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

// std::clamp needs an upper bound that is not below the lower one, so an inverted rectangle
// collapses to its left or top edge. With left 10 and right 110, an x of 150 becomes 110.
IntPoint ClampIntoPage(PageViewItem* item, const IntPoint& point) {
    if (!item)
        return point;
    const IntRect page = item->GetRect(1);
    return IntPoint{std::clamp(point.x, page.left, std::max(page.left, page.right)),
                    std::clamp(point.y, page.top, std::max(page.top, page.bottom))};
}

void ShowDrawingCursor(PageViewItem* item) {
    ViewHost* view = item ? item->GetViewHost() : nullptr;
    if (view && view->GetView())
        view->GetView()->setCursor(Qt::CrossCursor);
}

void RepaintToolPage(PageViewItem* item) {
    if (ViewHost* view = item ? item->GetViewHost() : nullptr)
        view->InvalidateView();
}

void RedrawLiveAnnotation(PageViewItem* item) {
    if (ViewHost* view = item ? item->GetViewHost() : nullptr) {
        view->RefreshViewer();
        view->InvalidateView();
    }
}

void RemoveLiveAnnotation(PageViewItem* item, IPDF_Annot* annotation) {
    IPDF_Page* page = item && annotation ? item->GetPage() : nullptr;
    // The list is asked first, since the annotation may already have been taken off the page.
    if (IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr; list && list->IndexOf(annotation) >= 0)
        list->Remove(annotation);
}

void ClearToolSelection(AppHost& host) {
    DocumentInterface* document = host.GetActiveDocument();
    if (!document || SelectedAnnotations(document).empty())
        return;
    ClearAnnotationSelection(document);
    int index = -1;
    RepaintToolPage(dynamic_cast<PageViewItem*>(document->GetCurrentPageObject(&index)));
}

int OpenNoteOfTopAnnotation(AnnotWorkspace& workspace, PageViewItem* item, const IntPoint* point) {
    IPDF_Page* page = item && point ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!list)
        return 0;
    const FloatPoint at = item->DeviceToPagePoint(*point);
    // Walks from the end of the list, where the top-most annotation is, so the first hit wins.
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        IPDF_Annot* annotation = list->GetAnnot(i);
        if (!annotation || annotation->GetType() == kAnnotPopup)
            continue;
        const PageRect r = annotation->GetRect();
        // Page space has y growing upwards, so bottom is the lower bound; a point on an edge
        // counts as inside.
        if (at.x >= r.left && at.x <= r.right && at.y >= r.bottom && at.y <= r.top) {
            workspace.Popups().OpenNote(item, annotation, *point);
            return 1;
        }
    }
    return 0;
}
