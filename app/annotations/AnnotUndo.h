// The undo steps of annotation edits. Each finds its annotation again through an AnnotRef
// (page index, page identity and dictionary), never through a pointer, and draws the page
// again after undoing or redoing.
#pragma once

#include <QString>

#include <vector>

#include "annotations/AnnotGeometry.h"
#include "annotations/AnnotRef.h"
#include "view/iVktEdt_UndoAction.h"

class AnnotRebindMap;
class iVktEdt_AppHost;
class iVktEdt_Document;

// Base of the records below: names the step and releases itself. While it lives it can be
// told that its document was read again (FollowRebind).
class AnnotUndoStep : public iVktEdt_UndoAction {
public:
    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Refresh() override {}

    // The dictionaries the step names moved to the ones the map gives.
    virtual void FollowRebind(const AnnotRebindMap& map) { ref_.Follow(map); }
    iVktEdt_Document* Document() const { return ref_.Document(); }

    // Every live step, for the document's rebinding after a save.
    static const std::vector<AnnotUndoStep*>& LiveSteps();

protected:
    AnnotUndoStep(QString name, AnnotRef ref);
    ~AnnotUndoStep() override;

    QString name_;
    AnnotRef ref_;
};

// An annotation (and its popup) was put on its page: undo takes it off, redo puts it back
// on top and selects it.
class AnnotAddUndo final : public AnnotUndoStep {
public:
    AnnotAddUndo(iVktEdt_AppHost& host, AnnotRef ref, PDSDK_Object* popupDict);
    void Undo() override;
    void Redo() override;
    void FollowRebind(const AnnotRebindMap& map) override;

private:
    iVktEdt_AppHost& host_;
    PDSDK_Object* popupDict_;
};

// An annotation (and its popup) was taken off its page: the reverse of AnnotAddUndo.
class AnnotDeleteUndo final : public AnnotUndoStep {
public:
    AnnotDeleteUndo(iVktEdt_AppHost& host, AnnotRef ref, PDSDK_Object* popupDict);
    void Undo() override;
    void Redo() override;
    void FollowRebind(const AnnotRebindMap& map) override;

private:
    iVktEdt_AppHost& host_;
    PDSDK_Object* popupDict_;
};

// An annotation moved by an offset in page units.
class AnnotMoveUndo final : public AnnotUndoStep {
public:
    AnnotMoveUndo(AnnotRef ref, float dx, float dy);
    void Undo() override { MoveBy(-dx_, -dy_); }
    void Redo() override { MoveBy(dx_, dy_); }

private:
    void MoveBy(float dx, float dy);
    float dx_;
    float dy_;
};

// An annotation changed shape (resized, an end point or vertex dragged).
class AnnotGeometryUndo final : public AnnotUndoStep {
public:
    AnnotGeometryUndo(AnnotRef ref, AnnotGeometry before, AnnotGeometry after);
    void Undo() override { Apply(before_); }
    void Redo() override { Apply(after_); }

private:
    void Apply(const AnnotGeometry& geometry);
    AnnotGeometry before_;
    AnnotGeometry after_;
};

// Puts the dictionaries back on top of the page item's list, the popup right after its
// annotation and linked to it; the annotation put back, or null.
IPDF_Annot* PutBackAnnotation(PageViewItem* item, PDSDK_Object* annotDict, PDSDK_Object* popupDict);
