/*
 * Turns presses, pointer moves, releases, keys and menu picks on annotations into selection
 * changes, moves, reshapes, edits and pop-ups. The drag in progress lives in the workspace, so
 * handlers of different types share it: a press records it, pointer moves update its current
 * point, painting previews it and the release applies it. The base class supplies this sequence
 * for a plain rectangle. Subclasses replace some of Grips, Reshaped, ApplyGeometry and Outline,
 * which have to agree on the grip codes and on the part of AnnotGeometry they work with.
 */
#include "annotations/AnnotHandler.h"

#include <QMenu>
#include <QPainter>

#include <string.h>
#include <strings.h>

#include <algorithm>
#include <cmath>

#include "IPDF_Annot.h"
#include "annotations/AnnotCommandStates.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotGrips.h"
#include "annotations/AnnotNames.h"
#include "annotations/AnnotTexts.h"
#include "annotations/AnnotUndo.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/AnnotItem.h"
#include "annotations/FreeTextTool.h"
#include "annotations/tools/EraserTool.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "view/PdfView.h"
#include "view/InputCodes.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"
#include "document/UndoManager.h"
#include "view/ViewHost.h"

namespace {

QPointF ToClient(PageViewItem* item, const FloatPoint& point) {
    const IntPoint at = item->PageToDevicePoint(point);
    return QPointF(at.x, at.y);
}

// Tests a square, not a circle: with a distance of 7, a point 7 pixels off on both axes still
// counts.
bool Near(IntPoint a, IntPoint b, int distance) {
    return std::abs(a.x - b.x) <= distance && std::abs(a.y - b.y) <= distance;
}

// Distance from p to the segment a-b.
double SegmentDistance(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    // t is the place of the nearest point along a-b, clamped so that points beyond an end measure
    // to that end. For a (0,0), b (10,0) and p (13,4), 130 / 100 clamps to 1, the nearest point is
    // (10,0) and the distance 5. Equal ends would divide by zero, so t is then 0.
    const double t = length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + ab * t;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// The closed outline of a page rectangle in client pixels.
QPolygonF RectOutline(PageViewItem* item, const PageRect& r) {
    // The first corner is repeated at the end: drawPolyline then draws the fourth side, and
    // isClosed() holds, which GripAt needs to count the inside as body.
    return QPolygonF({ToClient(item, {r.left, r.top}), ToClient(item, {r.right, r.top}),
                      ToClient(item, {r.right, r.bottom}), ToClient(item, {r.left, r.bottom}),
                      ToClient(item, {r.left, r.top})});
}

QColor FrameColor() { return theme_color::ToQColor(ThemeManager::GetAccentColor()); }

// Converts both points and subtracts, so the page's position in the view cancels out while its
// scale and axis directions stay in the result. At two pixels per page unit, a 20 pixel move along
// the page's x axis gives 10.
FloatPoint PageOffset(PageViewItem* item, IntPoint from, IntPoint to) {
    const FloatPoint a = item->DeviceToPagePoint(from);
    const FloatPoint b = item->DeviceToPagePoint(to);
    return FloatPoint{b.x - a.x, b.y - a.y};
}

}  // namespace

bool IsEraserCurrent(AppHost& host) {
    ToolInterface* tool = host.GetCurrentTool();
    return tool && strcmp(tool->GetName(), EraserTool::kName) == 0;
}

// The workspace is held by reference and must outlive the handler. The type serves both as the
// handler's id and as the filter in Accepts; the type name is what Serves compares selected items
// with.
AnnotHandler::AnnotHandler(AnnotWorkspace& workspace, int type, std::string typeName)
    : workspace_(workspace), type_(type), typeName_(std::move(typeName)) {}

bool AnnotHandler::Accepts(IPDF_Annot* annotation) { return annotation && annotation->GetType() == type_; }

std::vector<AnnotGrip> AnnotHandler::Grips(PageViewItem* item, IPDF_Annot* annotation) {
    // PageRect and FloatRect are filled by field name here because the conversion takes its edges
    // in the order left, bottom, right, top.
    const IntRect r = item->PageToDeviceRect([&] {
        const PageRect p = annotation->GetRect();
        return FloatRect{p.left, p.bottom, p.right, p.top};
    }());
    const int midX = (r.left + r.right) / 2;
    const int midY = (r.top + r.bottom) / 2;
    // The order matters to GripAt, which takes the first grip in reach: on a box so small that the
    // grips overlap, the top left corner wins.
    return {{kGripTopLeft, {r.left, r.top}},         {kGripLeft, {r.left, midY}},
            {kGripBottomLeft, {r.left, r.bottom}},   {kGripBottom, {midX, r.bottom}},
            {kGripBottomRight, {r.right, r.bottom}}, {kGripRight, {r.right, midY}},
            {kGripTopRight, {r.right, r.top}},       {kGripTop, {midX, r.top}}};
}

// Works on a copy and changes only the rectangle; points and strokes keep their old values.
// DrawSelection and FinishDrag both call it, so the dashed preview and the applied result come
// from the same calculation.
AnnotGeometry AnnotHandler::Reshaped(const AnnotGeometry& geometry, int grip, float dx, float dy) {
    AnnotGeometry reshaped = geometry;
    reshaped.rect = ResizeRect(geometry.rect, grip, dx, dy);
    return reshaped;
}

void AnnotHandler::ApplyGeometry(IPDF_Annot* annotation, const AnnotGeometry& geometry) {
    RestoreGeometry(annotation, geometry);
}

QPolygonF AnnotHandler::Outline(PageViewItem* item, const AnnotGeometry& geometry) {
    return RectOutline(item, geometry.rect);
}

// Tries the most specific target first: the grips, then the inside of a closed outline, then its
// edges, and last the annotation's own hit test. Grips must come first, since they sit on the
// outline and would otherwise be taken for the body.
int AnnotHandler::GripAt(PageViewItem* item, IPDF_Annot* annotation, IntPoint point) {
    if (!item || !annotation)
        return kGripNone;
    for (const AnnotGrip& grip : Grips(item, annotation)) {
        // The reach is 4 + 3 = 7 pixels on each axis from the grip's centre.
        if (Near(grip.at, point, kGripHalfSize + kHitSlop))
            return grip.code;
    }
    const QPolygonF outline = Outline(item, CaptureGeometry(annotation));
    const QPointF p(point.x, point.y);
    // An open outline, such as that of a polyline, has no inside to hit, so it is left to the edge
    // test. With the odd-even rule, an area a self-crossing polygon encloses twice counts as
    // outside.
    if (outline.size() > 2 && outline.isClosed() && outline.containsPoint(p, Qt::OddEvenFill))
        return kGripBody;
    // Edges answer within 3 + 2 = 5 pixels. An outline of fewer than two points has no edge and
    // skips the loop.
    for (int i = 0; i + 1 < outline.size(); ++i) {
        if (SegmentDistance(p, outline[i], outline[i + 1]) <= kHitSlop + 2)
            return kGripBody;
    }
    // The annotation's hit test takes page coordinates, so the client point is converted first.
    const FloatPoint page = item->DeviceToPagePoint(point);
    return annotation->HitTest(page.x, page.y) ? kGripBody : kGripNone;
}

int AnnotHandler::HitTestSelected(PageViewItem* item, IPDF_Annot* annotation, IntPoint point) {
    return GripAt(item, annotation, point) != kGripNone ? 1 : 0;
}

// Returns 0 when the press can't be handled and 1 once it is used. A press on an annotation
// already selected leaves the selection alone, so that a body drag can move all of it.
int AnnotHandler::OnLButtonDown(PageViewItem* item, IPDF_Annot* annotation, uint32_t flags, IntPoint point) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document || !annotation)
        return 0;
    const IntPoint at = point;
    const bool control = (static_cast<uint32_t>(flags) & kMkControl) != 0;
    const bool selected = document->IsSelected(annotation) != 0;
    // Ctrl on a selected annotation only takes it out of the selection; returning here keeps a
    // drag from starting on it.
    if (control && selected) {
        AnnotItem entry(annotation, item, typeName_);
        document->RemoveFromSelection(&entry);
        item->GetViewHost()->InvalidateView();
        return 1;
    }
    // Grips are looked up only if the annotation was selected before this press. On a fresh
    // selection the press is a body press, even where a grip is about to appear. This has to be
    // read before SelectAnnotation changes the selection.
    const int grip = selected ? GripAt(item, annotation, at) : kGripBody;
    if (!selected)
        SelectAnnotation(item, annotation, control);
    AnnotItem focus(annotation, item, typeName_);
    document->SetFocusObject(&focus);
    AnnotDrag& drag = workspace_.Drag();
    // Start and current point both begin at the press, so until the pointer moves no preview is
    // drawn, and a release on the spot changes nothing. A press that GripAt places nowhere drags
    // the body.
    drag = AnnotDrag{true, AnnotRef::Of(item, annotation), grip == kGripNone ? kGripBody : grip, at, at};
    if (ViewHost* view = item->GetViewHost())
        view->InvalidateView();
    return 1;
}

int AnnotHandler::OnMouseMove(PageViewItem* item, IPDF_Annot* annotation, uint32_t flags, IntPoint point) {
    ViewHost* view = item ? item->GetViewHost() : nullptr;
    if (!view || !annotation)
        return 0;
    // Kept as an AnnotRef, which OnAnnotRemoving resets when this annotation goes.
    hovered_ = AnnotRef::Of(item, annotation);
    const bool selected = item->GetDocument() && item->GetDocument()->IsSelected(annotation);
    // An unselected annotation has no active grips and shows the move cursor all over, matching
    // what a press there would do.
    const int grip = selected ? GripAt(item, annotation, point) : kGripBody;
    if (QWidget* widget = view->GetView())
        widget->setCursor(CursorForBoxGrip(grip == kGripNone ? kGripBody : grip));
    // A stamp shows its words itself; other annotations resting under the pointer tell their
    // contents or measurement, unless a button is held or their property popup is open.
    const bool buttons = (static_cast<uint32_t>(flags) & (kMkLButton | kMkRButton)) != 0;
    const AnnotPopupWindow* properties = workspace_.Popups().Properties();
    if (type_ != kAnnotStamp && !buttons && !(properties && properties->isVisible()))
        workspace_.Popups().ShowHoverTip(item, annotation, point);
    return 1;
}

void AnnotHandler::OnMouseLeave(PageViewItem*, IPDF_Annot* annotation) { workspace_.Popups().HideHoverTip(annotation); }

int AnnotHandler::OnRButtonDown(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document || !annotation)
        return 0;
    // A right press inside a selection of several keeps it whole, so the menu's edit commands
    // apply to all of them.
    if (!document->IsSelected(annotation))
        SelectAnnotation(item, annotation, false);
    item->GetViewHost()->InvalidateView();
    return 1;
}

int AnnotHandler::OnRButtonUp(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint point) {
    if (!item || !annotation || !item->GetViewHost())
        return 0;
    ShowContextMenu(item, annotation, point);
    return 1;
}

void AnnotHandler::ShowContextMenu(PageViewItem* item, IPDF_Annot* annotation, IntPoint point) {
    ViewHost* view = item->GetViewHost();
    QMenu menu(view->GetView());
    FillContextMenu(menu);
    const AnnotRef ref = AnnotRef::Of(item, annotation);
    // TrackPopupMenu gets a copy through a non-const pointer; the original client point is still
    // needed to place a note or the properties.
    IntPoint screen = point;
    const int chosen = view->TrackPopupMenu(&menu, &screen);
    // The menu ran its own event loop: the annotation is looked up again.
    PageViewItem* current = nullptr;
    // A result of 0 means nothing was chosen. Resolve also supplies the page item, and that one is
    // used from here on instead of the item from before the menu.
    if (IPDF_Annot* still = ref.Resolve(&current); still && chosen != 0)
        RunMenuCommand(chosen, current, still, point);
}

void AnnotHandler::FillContextMenu(QMenu& menu) { annot_texts::FillAnnotContextMenu(menu); }

void AnnotHandler::RunMenuCommand(int id, PageViewItem* item, IPDF_Annot* annotation, IntPoint point) {
    DocumentInterface* document = item->GetDocument();
    ViewHost* view = item->GetViewHost();
    // The edit commands act on the selection, and only while it holds this annotation.
    const bool selected = document && document->IsSelected(annotation);
    switch (id) {
    case annot_texts::kCmdOpenPopupNote: workspace_.Popups().OpenNote(item, annotation, point); break;
    case annot_texts::kCmdProperties:
        if (HasShapeStyleBar(annotation->GetType()))
            workspace_.Popups().ShowShapeBar(item, annotation);
        else
            workspace_.Popups().ShowProperties(item, annotation, point);
        break;
    case annot_texts::kCmdCopy:
        if (selected)
            workspace_.Clipboard().Copy(document);
        break;
    case annot_texts::kCmdCut:
        if (selected) {
            // The copy must come first, because the clipboard reads the selection that the delete
            // removes.
            workspace_.Clipboard().Copy(document);
            DeleteSelectedAnnotations(workspace_.Host(), document, view ? view->GetView() : nullptr);
        }
        break;
    case annot_texts::kCmdPaste:
        if (selected && workspace_.Clipboard().CanPaste(document))
            workspace_.Clipboard().Paste(document);
        break;
    case annot_texts::kCmdDelete:
        if (selected)
            DeleteSelectedAnnotations(workspace_.Host(), document, view ? view->GetView() : nullptr);
        break;
    default: break;
    }
    // Runs after every choice, including refused ones. It takes only the page item, since a cut or
    // delete may have removed the annotation.
    RefreshCommandStates(item);
}

int AnnotHandler::OnLButtonDblClk(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint point) {
    if (!item || !annotation)
        return 0;
    workspace_.Popups().HideProperties();
    workspace_.Popups().OpenNote(item, annotation, point);
    return 1;
}

// Only records the pointer and asks for a repaint; DrawSelection draws the preview from the shared
// drag.
void AnnotHandler::DrawDragFeedback(ViewHost* view, IPDF_Annot*, int, IntPoint, IntPoint, IntPoint current, int) {
    AnnotDrag& drag = workspace_.Drag();
    if (!drag.active || !view)
        return;
    drag.current = current;
    view->InvalidateView();
}

void AnnotHandler::ApplyDrag(ViewHost* view, IPDF_Annot*, int, IntPoint, IntPoint release) {
    // The document calls this for every selected annotation; the first call applies the
    // drag to all of them and ends it.
    if (!workspace_.Drag().active)
        return;
    FinishDrag(release);
    if (view)
        view->InvalidateView();
}

void AnnotHandler::InvalidateDragArea(ViewHost* view, IPDF_Annot*, int, IntPoint, IntPoint) {
    if (view)
        view->InvalidateView();
}

// Applies the drag held in the workspace, which may have begun on an annotation of another type
// than this handler's. A body drag moves the whole selection; a grip drag reshapes only the
// pressed annotation.
void AnnotHandler::FinishDrag(IntPoint end) {
    AnnotDrag drag = workspace_.Drag();
    // Cleared before anything else, so that each return below leaves no drag behind and the calls
    // ApplyDrag gets for the other selected annotations do nothing.
    workspace_.Drag() = AnnotDrag();
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = drag.pressed.Resolve(&item);
    // Nothing to apply if the annotation can no longer be found or the button came up where it
    // went down.
    if (!annotation || (drag.start.x == end.x && drag.start.y == end.y))
        return;
    const FloatPoint offset = PageOffset(item, drag.start, end);
    if (drag.grip == kGripBody) {
        // A result above 0 means something moved; otherwise the command states stay as they are.
        if (MoveSelectedAnnotations(item->GetDocument(), offset.x, offset.y) > 0)
            RefreshCommandStates(item);
        return;
    }
    // The pressed annotation's own handler must do the reshaping, because grip codes mean
    // different things by type: code 4 is the bottom left corner of a box but the third point of a
    // polygon.
    AnnotHandlerInterface* owner = workspace_.Host().GetAnnotHandlerById(annotation->GetType());
    auto* handler = dynamic_cast<AnnotHandler*>(owner);
    if (!handler || !MayMakeChange(item->GetDocument(), DocumentRight::AnnotateAndFill))
        return;
    const AnnotGeometry before = CaptureGeometry(annotation);
    handler->ApplyGeometry(annotation, handler->Reshaped(before, drag.grip, offset.x, offset.y));
    // Read back from the annotation instead of reusing the computed geometry, because applying it
    // can change more than was asked: the rectangle of a polygon follows its points.
    const AnnotGeometry after = CaptureGeometry(annotation);
    // No undo step for a drag without effect, for instance when the annotation refused the new
    // points.
    if (after == before)
        return;
    item->GetDocument()->GetUndoManager()->AddAction(new AnnotGeometryUndo(drag.pressed, before, after));
    AfterAnnotationsChanged(item, true);
    RefreshCommandStates(item);
}

// Drops what refers to the annotation: its pop-ups, the hover reference and a drag that was
// pressed on it. A drag begun on another annotation goes on.
void AnnotHandler::OnAnnotRemoving(PageViewItem*, IPDF_Annot* annotation) {
    workspace_.Popups().Forget(annotation);
    if (hovered_.Refers(annotation))
        hovered_.Reset();
    AnnotDrag& drag = workspace_.Drag();
    if (drag.pressed.Refers(annotation))
        drag = AnnotDrag();
}

void AnnotHandler::DrawSelection(PageViewItem* item, IPDF_Annot* annotation, QPainter* painter) {
    if (!item || !annotation || !painter)
        return;
    // The annotation itself is unchanged during a drag, so this is still the geometry from before
    // it; the solid frame and the grips stay in place while the dashed outline moves.
    const AnnotGeometry geometry = CaptureGeometry(annotation);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(FrameColor(), 1);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(Outline(item, geometry));
    painter->setBrush(Qt::white);
    for (const AnnotGrip& grip : Grips(item, annotation))
        painter->drawRect(grip.at.x - kGripHalfSize, grip.at.y - kGripHalfSize, 2 * kGripHalfSize, 2 * kGripHalfSize);
    const AnnotDrag& drag = workspace_.Drag();
    if (drag.active && (drag.current.x != drag.start.x || drag.current.y != drag.start.y)) {
        PageViewItem* pressedItem = drag.pressed.FindPageItem();
        // The offset is measured on the page where the drag began, since pages can differ in how
        // they map pixels to page units. This item's page stands in if that one isn't found.
        const FloatPoint offset = PageOffset(pressedItem ? pressedItem : item, drag.start, drag.current);
        QPolygonF feedback;
        if (drag.grip == kGripBody) {
            // A body drag previews every selected annotation by shifting its outline in pixels:
            // from (100,100) to (130,90) shifts it by (30,-10).
            feedback = Outline(item, geometry).translated(drag.current.x - drag.start.x, drag.current.y - drag.start.y);
        } else if (drag.pressed.Refers(annotation)) {
            // A grip drag previews only the pressed annotation; for the others the feedback stays
            // empty and nothing is drawn.
            feedback = Outline(item, Reshaped(geometry, drag.grip, offset.x, offset.y));
        }
        pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(feedback);
    }
    painter->restore();
}

// Compares the item's type name with this handler's, ignoring case, so that keys meant for items
// of other kinds are left alone.
bool AnnotHandler::Serves(SelectableItem* item) {
    if (!item)
        return false;
    std::string name;
    item->GetSelectionTypeName(name);
    return strcasecmp(name.c_str(), typeName_.c_str()) == 0;
}

int AnnotHandler::OnKeyDown(DocumentInterface* document, SelectableItem* item, uint32_t key, uint32_t) {
    if (!document || !Serves(item))
        return 0;
    // Looked up before the delete, after which the item may no longer lead to its page.
    PageViewItem* page = SelectedAnnotationPage(item);
    if (key == kVkDelete) {
        Delete(document, item);
        RefreshCommandStates(page);
        return 1;
    }
    float dx = 0;
    float dy = 0;
    // Returns 0 for a key that is no nudge, and also when nothing moved, so the key counts as
    // unused.
    if (!NudgeOffsetForKey(key, &dx, &dy) || MoveSelectedAnnotations(document, dx, dy) == 0)
        return 0;
    RefreshCommandStates(page);
    return 1;
}

int AnnotHandler::CanDelete(DocumentInterface* document, SelectableItem* item) {
    return document && SelectedAnnotation(item) ? 1 : 0;
}

// Deletes the whole selection; the item only serves to find the view whose widget is passed along.
void AnnotHandler::Delete(DocumentInterface* document, SelectableItem* item) {
    PageViewItem* page = SelectedAnnotationPage(item);
    ViewHost* view = page ? page->GetViewHost() : nullptr;
    DeleteSelectedAnnotations(workspace_.Host(), document, view ? view->GetView() : nullptr);
}

// Judges by the first selected entry, not by the item passed in.
int AnnotHandler::CanCopy(DocumentInterface* document, SelectableItem*) {
    return document && document->GetSelectionCount() > 0 && SelectedAnnotation(document->GetSelectedAt(0)) ? 1 : 0;
}

void AnnotHandler::Copy(DocumentInterface* document, SelectableItem*) { workspace_.Clipboard().Copy(document); }

void AnnotHandler::Cut(DocumentInterface* document, SelectableItem* item) {
    workspace_.Clipboard().Copy(document);
    Delete(document, item);
}

int AnnotHandler::CanPaste(DocumentInterface* document) { return workspace_.Clipboard().CanPaste(document) ? 1 : 0; }

void AnnotHandler::Paste(DocumentInterface* document) { workspace_.Clipboard().Paste(document); }

int AnnotHandler::OnLButtonUp(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint point) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    const int type = annotation ? annotation->GetType() : 0;
    const bool shape = HasShapeStyleBar(type);
    // Kinds with neither a property popup nor a shape bar don't use the release and return 0.
    if (!document || !annotation || !(HasPropertyPopup(type) || shape))
        return 0;
    // While the annotation's pop-up note is being written in, the bar stays away.
    const NotePopup* note = workspace_.Popups().Note();
    if (note && note->isVisible() && note->Shows(annotation))
        return 1;
    const int count = document->GetSelectionCount();
    // Only the entry selected last opens its bar. A release on another annotation, or on one just
    // taken out with Ctrl, is used up without opening anything.
    if (count <= 0 || SelectedAnnotation(document->GetSelectedAt(count - 1)) != annotation)
        return 1;
    if (!shape)
        workspace_.Popups().ShowContext(item, annotation, point);
    else if (!IsEraserCurrent(workspace_.Host()))
        workspace_.Popups().ShowShapeBar(item, annotation);
    return 1;
}

// Uses only the rectangle: the base Reshaped leaves the strokes as they were, and ScaleToRect fits
// them to the new box. The appearance is rebuilt afterwards so that it shows the scaled strokes.
void InkAnnotHandler::ApplyGeometry(IPDF_Annot* annotation, const AnnotGeometry& geometry) {
    annotation->ScaleToRect(geometry.rect);
    annotation->GenerateAppearance();
}

std::vector<AnnotGrip> PointsAnnotHandler::Grips(PageViewItem* item, IPDF_Annot* annotation) {
    std::vector<AnnotGrip> grips;
    const std::vector<FloatPoint> points = ReadPoints(annotation);
    for (size_t i = 0; i < points.size(); ++i)
        grips.push_back({kGripFirstPoint + static_cast<int>(i), item->PageToDevicePoint(points[i])});
    return grips;
}

AnnotGeometry PointsAnnotHandler::Reshaped(const AnnotGeometry& geometry, int grip, float dx, float dy) {
    AnnotGeometry reshaped = geometry;
    const int index = grip - kGripFirstPoint;
    // Grip 4 gives index 2. Codes below 2 give a negative index, and a point past the end can turn
    // up if the list got shorter during the drag; both leave the geometry unchanged.
    if (index >= 0 && index < static_cast<int>(reshaped.points.size())) {
        reshaped.points[static_cast<size_t>(index)].x += dx;
        reshaped.points[static_cast<size_t>(index)].y += dy;
    }
    return reshaped;
}

// The points alone: the annotation's rectangle follows them.
void PointsAnnotHandler::ApplyGeometry(IPDF_Annot* annotation, const AnnotGeometry& geometry) {
    WritePoints(annotation, geometry.points);
}

QPolygonF PointsAnnotHandler::Outline(PageViewItem* item, const AnnotGeometry& geometry) {
    QPolygonF outline;
    for (const FloatPoint& point : geometry.points)
        outline << ToClient(item, point);
    // Repeating the first point adds the closing edge and makes the inside of a polygon count as
    // body in GripAt. The empty check matters because front() needs an element.
    if (closed_ && !outline.isEmpty())
        outline << outline.front();
    return outline;
}

FreeTextAnnotHandler::FreeTextAnnotHandler(AnnotWorkspace& workspace)
    : AnnotHandler(workspace, kAnnotFreeText, AnnotItemName(kAnnotFreeText)) {}

// With the text tool current, a press on a text box edits its text.
int FreeTextAnnotHandler::OnLButtonDown(PageViewItem* item, IPDF_Annot* annotation, uint32_t flags, IntPoint point) {
    auto* tool = dynamic_cast<FreeTextTool*>(workspace_.Host().GetCurrentTool());
    // While a text is already being edited, the press falls through to the usual selecting and
    // dragging.
    if (tool && annotation && item && !tool->IsEditing())
        return tool->StartTextEditing(item, annotation) ? 1 : 0;
    return AnnotHandler::OnLButtonDown(item, annotation, flags, point);
}

int FreeTextAnnotHandler::OnLButtonDblClk(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint) {
    if (!item || !annotation)
        return 0;
    workspace_.Popups().HideProperties();
    // The text tool of the box's form edits it.
    const char* name = FreeTextTool::NameForIntent(annotation->GetFreeTextIntent());
    auto* tool = dynamic_cast<FreeTextTool*>(workspace_.Host().GetToolByName(name));
    if (!tool)
        return 0;
    // The tool is made current before editing starts, since OnAnnotRemoving looks for a running
    // edit in the current tool only.
    workspace_.Host().SetCurrentTool(tool, 0);
    return tool->StartTextEditing(item, annotation) ? 1 : 0;
}

int FreeTextAnnotHandler::OnLButtonUp(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document || !annotation)
        return 0;
    const int count = document->GetSelectionCount();
    // As for shapes, only the box selected last shows its bar, and not while the eraser is
    // current. The release counts as used either way.
    if (count > 0 && SelectedAnnotation(document->GetSelectedAt(count - 1)) == annotation &&
        !IsEraserCurrent(workspace_.Host()))
        ShowStyleBar(item, annotation);
    return 1;
}

void FreeTextAnnotHandler::ShowStyleBar(PageViewItem* item, IPDF_Annot* annotation) {
    workspace_.Popups().ShowTextBar(item, annotation);
}

void FreeTextAnnotHandler::RefreshStyleBar(IPDF_Annot* annotation) {
    TextBoxStyleBar* bar = workspace_.Popups().TextBar();
    if (bar && bar->Shows(annotation))
        bar->Refresh();
}

void FreeTextAnnotHandler::OnAnnotRemoving(PageViewItem* item, IPDF_Annot* annotation) {
    AnnotHandler::OnAnnotRemoving(item, annotation);
    auto* tool = dynamic_cast<FreeTextTool*>(workspace_.Host().GetCurrentTool());
    // Ends the edit only if it is on this very annotation; an edit in another box goes on.
    if (tool && tool->IsEditing(annotation))
        tool->AbandonEdit();
}

std::vector<AnnotGrip> FreeTextAnnotHandler::Grips(PageViewItem* item, IPDF_Annot* annotation) {
    const AnnotGeometry geometry = CaptureGeometry(annotation);
    // The grips sit on the text box, not on the annotation's rectangle, because the text box is
    // what Reshaped resizes.
    const PageRect& t = geometry.textRect;
    const IntRect r = item->PageToDeviceRect(FloatRect{t.left, t.bottom, t.right, t.top});
    const int midX = (r.left + r.right) / 2;
    const int midY = (r.top + r.bottom) / 2;
    std::vector<AnnotGrip> grips;
    // The callout's point first: it may lie inside the box.
    if (geometry.hasCallout)
        grips.push_back({kGripCallout, item->PageToDevicePoint(geometry.callout)});
    const std::vector<AnnotGrip> box = {{kGripTopLeft, {r.left, r.top}},         {kGripLeft, {r.left, midY}},
                                        {kGripBottomLeft, {r.left, r.bottom}},   {kGripBottom, {midX, r.bottom}},
                                        {kGripBottomRight, {r.right, r.bottom}}, {kGripRight, {r.right, midY}},
                                        {kGripTopRight, {r.right, r.top}},       {kGripTop, {midX, r.top}}};
    grips.insert(grips.end(), box.begin(), box.end());
    return grips;
}

// The callout's point and the text box move independently: dragging one leaves the other in place.
// The text box stops shrinking at 12 by 8 page units instead of the 4 by 4 of other boxes.
AnnotGeometry FreeTextAnnotHandler::Reshaped(const AnnotGeometry& geometry, int grip, float dx, float dy) {
    AnnotGeometry reshaped = geometry;
    if (grip == kGripCallout) {
        reshaped.callout.x += dx;
        reshaped.callout.y += dy;
    } else {
        reshaped.textRect = ResizeRect(geometry.textRect, grip, dx, dy, kMinimumTextWidth, kMinimumTextHeight);
    }
    return reshaped;
}

// The callout's line is not part of the outline, so a press on it reaches the annotation's own hit
// test in GripAt.
QPolygonF FreeTextAnnotHandler::Outline(PageViewItem* item, const AnnotGeometry& geometry) {
    return RectOutline(item, geometry.textRect);
}
