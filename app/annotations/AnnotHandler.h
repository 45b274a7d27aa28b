// AnnotHandler: the handler of one annotation type, with both of its faces: the annotation
// handler the host routes pointer events to, and the selection handler of the items it
// selects (keys and the edit commands).
//
// A press selects the annotation (Ctrl adds to or takes from the selection) and starts a
// drag: on the body every selected annotation moves, on a grip the annotation changes shape.
// The drag is drawn as an outline and applied once, when the button is released, as one
// undo step. The handler keeps no pointer to an annotation between events.
#pragma once

#include <QPolygonF>

#include <string>
#include <vector>

#include "annotations/AnnotGeometry.h"
#include "annotations/AnnotRef.h"
#include "base/host/AnnotHandlerInterface.h"

class AnnotWorkspace;
class PageViewItem;
class AppHost;
class QMenu;

// Whether the eraser is the current tool (annotations then do not answer clicks themselves).
bool IsEraserCurrent(AppHost& host);

struct AnnotGrip {
    int code;
    IntPoint at;
};

class AnnotHandler : public AnnotHandlerInterface, public SelectionHandler {
public:
    // Half the side of a grip square, and how far from a grip or the frame a press still
    // counts, in pixels.
    static constexpr int kGripHalfSize = 4;
    static constexpr int kHitSlop = 3;

    AnnotHandler(AnnotWorkspace& workspace, int type, std::string typeName);

    // AnnotHandlerInterface
    int GetId() override { return type_; }
    bool Accepts(IPDF_Annot* annotation) override;
    int OnLButtonDown(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    // A click on the annotation selected last opens its context bar, for kinds with a
    // property popup.
    int OnLButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    // Opens the annotation's pop-up note.
    int OnLButtonDblClk(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    // Sets the cursor for the grip under the pointer and shows the annotation's hover tip.
    int OnMouseMove(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    // The hover tip goes with the pointer.
    void OnMouseLeave(PageViewItem* pageItem, IPDF_Annot* annotation) override;
    int OnRButtonDown(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    int OnRButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    int OnExtraEvent(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) override { return 1; }
    void DrawDragFeedback(ViewHost* view, IPDF_Annot* annotation, int kind, IntPoint press, IntPoint previous,
                          IntPoint current, int first) override;
    void ApplyDrag(ViewHost* view, IPDF_Annot* annotation, int kind, IntPoint press, IntPoint release) override;
    void InvalidateDragArea(ViewHost* view, IPDF_Annot* annotation, int kind, IntPoint press,
                            IntPoint release) override;
    void OnAnnotRemoving(PageViewItem* pageItem, IPDF_Annot* annotation) override;
    void DrawSelection(PageViewItem* pageItem, IPDF_Annot* annotation, QPainter* painter) override;
    int HitTestSelected(PageViewItem* pageItem, IPDF_Annot* annotation, IntPoint point) override;

    // SelectionHandler
    const char* GetTypeName() override { return typeName_.c_str(); }
    int OnKeyDown(DocumentInterface* document, SelectableItem* item, uint32_t key, uint32_t flags) override;
    int OnKeyUp(DocumentInterface*, SelectableItem*, uint32_t, uint32_t) override { return 0; }
    int CanDelete(DocumentInterface* document, SelectableItem* item) override;
    void Delete(DocumentInterface* document, SelectableItem* item) override;
    int CanCopy(DocumentInterface* document, SelectableItem* item) override;
    void Copy(DocumentInterface* document, SelectableItem* item) override;
    int CanCut(DocumentInterface* document, SelectableItem* item) override { return CanCopy(document, item); }
    void Cut(DocumentInterface* document, SelectableItem* item) override;
    int CanPaste(DocumentInterface* document) override;
    void Paste(DocumentInterface* document) override;

    // The grip or body under the client point of an annotation; kGripNone off it.
    int GripAt(PageViewItem* item, IPDF_Annot* annotation, IntPoint point);

protected:
    // The grips of the annotation in client pixels. Boxes have eight.
    virtual std::vector<AnnotGrip> Grips(PageViewItem* item, IPDF_Annot* annotation);
    // The geometry after dragging the grip by the page offset.
    virtual AnnotGeometry Reshaped(const AnnotGeometry& geometry, int grip, float dx, float dy);
    // Gives the annotation the geometry and rebuilds its appearance.
    virtual void ApplyGeometry(IPDF_Annot* annotation, const AnnotGeometry& geometry);
    // The outline of the geometry in client pixels.
    virtual QPolygonF Outline(PageViewItem* item, const AnnotGeometry& geometry);
    // The annotation's context menu, and what its chosen command does: open the pop-up note,
    // copy, cut, paste, delete or show the properties.
    virtual void FillContextMenu(QMenu& menu);
    virtual void RunMenuCommand(int id, PageViewItem* item, IPDF_Annot* annotation, IntPoint point);

    AnnotWorkspace& workspace_;

private:
    void FinishDrag(IntPoint end);
    void ShowContextMenu(PageViewItem* item, IPDF_Annot* annotation, IntPoint point);
    bool Serves(SelectableItem* item);

    int type_;
    std::string typeName_;
    AnnotRef hovered_;
};

// Circle, Square, Stamp: resized by eight grips.
class BoxAnnotHandler final : public AnnotHandler {
public:
    using AnnotHandler::AnnotHandler;
};

// Ink: resized by eight grips, the strokes scaled into the new box.
class InkAnnotHandler final : public AnnotHandler {
public:
    InkAnnotHandler(AnnotWorkspace& workspace) : AnnotHandler(workspace, 9, "Annot_Ink") {}

protected:
    void ApplyGeometry(IPDF_Annot* annotation, const AnnotGeometry& geometry) override;
};

// Line, Polygon, PolyLine: each point is a grip of its own.
class PointsAnnotHandler final : public AnnotHandler {
public:
    PointsAnnotHandler(AnnotWorkspace& workspace, int type, std::string typeName, bool closed)
        : AnnotHandler(workspace, type, std::move(typeName)), closed_(closed) {}

protected:
    std::vector<AnnotGrip> Grips(PageViewItem* item, IPDF_Annot* annotation) override;
    AnnotGeometry Reshaped(const AnnotGeometry& geometry, int grip, float dx, float dy) override;
    void ApplyGeometry(IPDF_Annot* annotation, const AnnotGeometry& geometry) override;
    QPolygonF Outline(PageViewItem* item, const AnnotGeometry& geometry) override;

private:
    bool closed_;
};

// FreeText: text boxes, typewriter text and callouts. The grips resize the box the text
// flows in, and a callout's point is a grip of its own; a double click edits the text in
// place.
class FreeTextAnnotHandler final : public AnnotHandler {
public:
    explicit FreeTextAnnotHandler(AnnotWorkspace& workspace);

    int OnLButtonDown(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    int OnLButtonDblClk(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    // A release over the box selected last shows its style bar.
    int OnLButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    // Editing the text of a box that leaves its page ends.
    void OnAnnotRemoving(PageViewItem* pageItem, IPDF_Annot* annotation) override;

    // The style bar of text boxes: shown over a box, and read again after the box changed
    // (only when it shows that box).
    void ShowStyleBar(PageViewItem* item, IPDF_Annot* annotation);
    void RefreshStyleBar(IPDF_Annot* annotation);

protected:
    std::vector<AnnotGrip> Grips(PageViewItem* item, IPDF_Annot* annotation) override;
    AnnotGeometry Reshaped(const AnnotGeometry& geometry, int grip, float dx, float dy) override;
    QPolygonF Outline(PageViewItem* item, const AnnotGeometry& geometry) override;
};

// Text notes, and the text markup types (which stay on their text): never resized.
class FixedAnnotHandler final : public AnnotHandler {
public:
    using AnnotHandler::AnnotHandler;

protected:
    std::vector<AnnotGrip> Grips(PageViewItem*, IPDF_Annot*) override { return {}; }
};
