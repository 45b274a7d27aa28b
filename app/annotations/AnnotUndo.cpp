#include "annotations/AnnotUndo.h"

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotSaveRebinder.h"
#include "view/PageViewItem.h"

namespace {

// The steps alive now, so that a save that reads the document again can reach the ones
// inside groups too.
std::vector<AnnotUndoStep*>& Live() {
    static std::vector<AnnotUndoStep*> steps;
    return steps;
}

PDSDK_Object* FollowPopup(const AnnotRebindMap& map, PDSDK_Object* popup) { return popup ? map.Find(popup) : nullptr; }

void TakeOff(iVktEdt_AppHost& host, const AnnotRef& ref) {
    PageViewItem* item = nullptr;
    if (IPDF_Annot* annotation = ref.Resolve(&item)) {
        RemoveAnnotation(host, item, annotation);
        AfterAnnotationsChanged(item, false);
    }
}

void PutBack(const AnnotRef& ref, PDSDK_Object* popupDict) {
    PageViewItem* item = ref.FindPageItem();
    if (!item || ref.Resolve())
        return;
    if (IPDF_Annot* annotation = PutBackAnnotation(item, ref.AnnotDict(), popupDict))
        SelectAnnotation(item, annotation, true);
    AfterAnnotationsChanged(item, false);
}

}  // namespace

AnnotUndoStep::AnnotUndoStep(QString name, AnnotRef ref) : name_(std::move(name)), ref_(ref) { Live().push_back(this); }

AnnotUndoStep::~AnnotUndoStep() { std::erase(Live(), this); }

const std::vector<AnnotUndoStep*>& AnnotUndoStep::LiveSteps() { return Live(); }

IPDF_Annot* PutBackAnnotation(PageViewItem* item, PDSDK_Object* annotDict, PDSDK_Object* popupDict) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!list || !annotDict)
        return nullptr;
    IPDF_Annot* annotation = list->InsertDict(list->GetCount(), annotDict);
    if (annotation && popupDict && !list->FindByDict(popupDict)) {
        if (IPDF_Annot* popup = list->InsertDict(list->GetCount(), popupDict))
            annotation->SetPopup(popup);
    }
    if (annotation)
        TellAnnotationAdded(item, annotation);
    return annotation;
}

AnnotAddUndo::AnnotAddUndo(iVktEdt_AppHost& host, AnnotRef ref, PDSDK_Object* popupDict)
    : AnnotUndoStep(QStringLiteral("Add Annot"), ref), host_(host), popupDict_(popupDict) {}

void AnnotAddUndo::Undo() { TakeOff(host_, ref_); }

void AnnotAddUndo::Redo() { PutBack(ref_, popupDict_); }

void AnnotAddUndo::FollowRebind(const AnnotRebindMap& map) {
    ref_.Follow(map);
    popupDict_ = FollowPopup(map, popupDict_);
}

AnnotDeleteUndo::AnnotDeleteUndo(iVktEdt_AppHost& host, AnnotRef ref, PDSDK_Object* popupDict)
    : AnnotUndoStep(QStringLiteral("Delete Annot"), ref), host_(host), popupDict_(popupDict) {}

void AnnotDeleteUndo::Undo() { PutBack(ref_, popupDict_); }

void AnnotDeleteUndo::Redo() { TakeOff(host_, ref_); }

void AnnotDeleteUndo::FollowRebind(const AnnotRebindMap& map) {
    ref_.Follow(map);
    popupDict_ = FollowPopup(map, popupDict_);
}

AnnotMoveUndo::AnnotMoveUndo(AnnotRef ref, float dx, float dy)
    : AnnotUndoStep(QStringLiteral("Move Annot"), ref), dx_(dx), dy_(dy) {}

void AnnotMoveUndo::MoveBy(float dx, float dy) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = ref_.Resolve(&item);
    if (!annotation || (dx == 0 && dy == 0))
        return;
    annotation->Move(dx, dy);
    if (IPDF_Annot* popup = annotation->GetPopup())
        popup->Move(dx, dy);
    AfterAnnotationsChanged(item, false);
}

AnnotGeometryUndo::AnnotGeometryUndo(AnnotRef ref, AnnotGeometry before, AnnotGeometry after)
    : AnnotUndoStep(QStringLiteral("Change Annot"), ref), before_(std::move(before)), after_(std::move(after)) {}

void AnnotGeometryUndo::Apply(const AnnotGeometry& geometry) {
    PageViewItem* item = nullptr;
    if (IPDF_Annot* annotation = ref_.Resolve(&item)) {
        RestoreGeometry(annotation, geometry);
        AfterAnnotationsChanged(item, false);
    }
}
