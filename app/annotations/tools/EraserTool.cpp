/*
 * Erases ink points under the pointer during a drag and turns the whole drag into one undo step at
 * its end. EraseAt changes the annotations at once and keeps, in touched_, how each one looked
 * before its first change. EndDrag then pairs that with the geometry at the end of the drag. A new
 * press, a release and a deactivation all go through EndDrag, so a drag cut short is recorded as
 * well.
 */
#include "annotations/tools/EraserTool.h"

#include <QString>

#include <algorithm>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotUndo.h"
#include "annotations/tools/ToolGestures.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "view/PageViewItem.h"
#include "view/ToolGroups.h"

namespace {

constexpr int kUndoGroupKind = 1;

// The stroke count alone does not tell: an ink with two strokes of 0 points is empty, and so is
// one with no strokes.
bool HasNoPoints(IPDF_Annot* ink) {
    for (int stroke = 0; stroke < ink->GetStrokeCount(); ++stroke) {
        if (ink->GetStrokePointCount(stroke) > 0)
            return false;
    }
    return true;
}

}  // namespace

void EraserTool::Activate(int) {
    if (!host_)
        return;
    host_->SetToolButtonPopupAllViews(tool_group_buttons::kDrawingTools, nullptr);
    ClearToolSelection(*host_);
}

void EraserTool::Deactivate(ToolInterface*) {
    EndDrag();
    if (host_)
        ClearToolSelection(*host_);
}

int EraserTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !item->GetDocument())
        return 0;
    EndDrag();
    erasing_ = 1;
    item_ = item;
    if (point)
        EraseAt(item, *point);
    return 1;
}

int EraserTool::OnLButtonUp(PageViewItem*, uint32_t, IntPoint*) {
    EndDrag();
    return 1;
}

int EraserTool::OnMouseMove(PageViewItem* item, uint32_t, IntPoint* point) {
    ShowDrawingCursor(item);
    // Over another page, or off the pages, nothing is erased, but the drag stays open and goes on
    // when the pointer returns to its page.
    if (erasing_ && point && item == item_)
        EraseAt(item, *point);
    return 1;
}

void EraserTool::EraseAt(PageViewItem* item, const IntPoint& point) {
    IPDF_Page* page = item->GetPage();
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!list || list->GetCount() == 0)
        return;
    // A pointer at (200,300) gives the device square from (190,290) to (210,310), converted to
    // page units because the ink's points are tested there.
    const FloatRect square =
        item->DeviceToPageRect(IntRect{point.x - kReach, point.y - kReach, point.x + kReach, point.y + kReach});
    const PageRect rect{square.left, square.bottom, square.right, square.top};
    bool changed = false;
    // Inks that lose their last point stay in the list here; RecordErase removes them after the
    // drag, so the index stays valid in this loop.
    for (int i = 0; i < list->GetCount(); ++i) {
        IPDF_Annot* annotation = list->GetAnnot(i);
        if (!annotation || annotation->GetType() != kAnnotInk || !annotation->HasPointInRect(rect))
            continue;
        const bool known =
            std::any_of(touched_.begin(), touched_.end(), [&](const Touched& t) { return t.ref.Refers(annotation); });
        // Captured on the first touch only, and before the points go. A later capture would make
        // undo bring back a half-erased ink.
        if (!known)
            touched_.push_back(Touched{AnnotRef::Of(item, annotation), CaptureGeometry(annotation)});
        annotation->ErasePointsInRect(rect);
        annotation->GenerateAppearance();
        changed = true;
    }
    // The drag marks the document once, when its step is recorded, so that undoing the step
    // takes the document back to where it was.
    if (changed)
        AfterAnnotationsChanged(item, false);
}

void EraserTool::EndDrag() {
    erasing_ = 0;
    PageViewItem* item = item_;
    item_ = nullptr;
    // The list is taken out of the member first, so a further EndDrag with no drag between finds
    // nothing and records no second step.
    std::vector<Touched> touched = std::move(touched_);
    touched_.clear();
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    UndoManager* undo = document ? document->GetUndoManager() : nullptr;
    if (touched.empty())
        return;
    // Without an undo manager or host no step is recorded and emptied inks stay, but the change is
    // still reported below.
    if (undo && host_)
        RecordErase(*undo, item, touched);
    AfterAnnotationsChanged(item, true);
}

void EraserTool::RecordErase(UndoManager& undo, PageViewItem* item, const std::vector<Touched>& touched) {
    undo.BeginGroup(QStringLiteral("Erase Ink"), kUndoGroupKind);
    for (const Touched& entry : touched) {
        IPDF_Annot* ink = entry.ref.Resolve();
        if (!ink)
            continue;
        undo.AddAction(new AnnotGeometryUndo(entry.ref, entry.before, CaptureGeometry(ink)));
        if (HasNoPoints(ink)) {
            // The copy for undo has to be made before RemoveAnnotation takes the ink off its page.
            undo.AddAction(new AnnotDeleteUndo(*host_, entry.ref, CopyAnnotation(item, ink)));
            RemoveAnnotation(*host_, item, ink);
        }
    }
    undo.EndGroup();
}
