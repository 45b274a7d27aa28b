// EditParagraphTool: the pointer's shape tells what a press there does. Over a handle of the
// picked object a resize arrow along the handle's direction, over the picked object or any other
// image or path a move cross, over a paragraph's side grip a left-right arrow, over the band
// around the current paragraph a move cross, over text an I-beam, and a cross where "Add Text"
// would place a new box.
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "editing/EditParagraphTool.h"
#include "editing/ObjectGrips.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

Qt::CursorShape EditParagraphTool::CursorAt(PageViewItem* item, IntPoint point) {
    if (!item)
        return Qt::ArrowCursor;
    const QPoint at(point.x, point.y);
    // Marked objects are moved together by a press on one of them.
    if (item == marked_.item && !marked_.Empty())
        return OnMarked(item, point) ? Qt::SizeAllCursor : Qt::ArrowCursor;
    // The picked object's frame is reached even where other content covers it.
    if (IPDF_PageObject* picked = item == picked_.item ? PickedObject() : nullptr) {
        const QRect frame = object_grips::DeviceFrame(*item, *picked);
        if (object_grips::Reaches(frame, at)) {
            const object_grips::Code code = object_grips::HitCode(frame, at);
            return object_grips::Cursor(code == object_grips::kOutside ? object_grips::kMove : code);
        }
    }
    if (state_.paragraph && item == state_.item) {
        if (GripAt(item, point) >= 0)
            return Qt::SizeHorCursor;
        if (OnMoveBand(item, point))
            return Qt::SizeAllCursor;
    }
    if (ParagraphAt(item, point))
        return Qt::IBeamCursor;
    if (addTextMode_)
        return Qt::CrossCursor;
    IPDF_Page* page = item->GetPage();
    IPDF_PageObject* object = page ? page->GetObjectAtPoint(item->DeviceToPagePoint(point)) : nullptr;
    if (object && (object->AsImageObject() || object->AsPathObject()))
        return Qt::SizeAllCursor;
    return Qt::ArrowCursor;
}

void EditParagraphTool::UpdateCursor(PageViewItem* item, IntPoint point) {
    ViewHost* host = item ? item->GetViewHost() : nullptr;
    if (PdfView* view = host ? host->GetView() : nullptr) {
        view->setCursor(CursorAt(item, point));
        cursorView_ = view;
    }
}
