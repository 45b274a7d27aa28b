/*
 * Replays annotation edits by looking the annotation up again on every undo or redo, and does
 * nothing to it when the lookup fails. Each step lists itself with its document for as long as it
 * lives, which is how FollowInUndoSteps reaches it when dictionaries are replaced. The add step
 * puts its kept dictionaries back, whereas the delete step builds a new annotation from a copy and
 * must then tell the other steps about the new dictionary. Changes to a page are followed by
 * AfterAnnotationsChanged.
 */
#include "annotations/AnnotUndo.h"

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotClipboard.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotSaveRebinder.h"
#include "annotations/FreeTextTool.h"
#include "pdsdk.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "view/PageViewItem.h"

namespace {

// A step without a popup stays without one; null is not looked up in the map.
PDSDK_Object* FollowPopup(const AnnotRebindMap& map, PDSDK_Object* popup) {
    return popup ? map.Follow(popup) : nullptr;
}

// Serves both undoing an add and redoing a delete. Resolve also fills in the page item that the
// removal and the redraw need.
void TakeOff(AppHost& host, const AnnotRef& ref) {
    PageViewItem* item = nullptr;
    if (IPDF_Annot* annotation = ref.Resolve(&item)) {
        RemoveAnnotation(host, item, annotation);
        AfterAnnotationsChanged(item, false);
    }
}

void PutBack(const AnnotRef& ref, PDSDK_Object* popupDict) {
    PageViewItem* item = ref.FindPageItem();
    // If the annotation resolves, it is already on the page, and inserting its dictionary again
    // would list it twice.
    if (!item || ref.Resolve())
        return;
    if (IPDF_Annot* annotation = PutBackAnnotation(item, ref.AnnotDict(), popupDict))
        SelectAnnotation(item, annotation, true);
    AfterAnnotationsChanged(item, false);
}

}  // namespace

void FreeTextStateRelease::operator()(PdfFreeTextState* state) const {
    if (state)
        PDSDK_ReleaseFreeTextState(state);
}

AnnotUndoStep::AnnotUndoStep(QString name, AnnotRef ref)
    : name_(std::move(name)), ref_(ref), document_(ref.Document()) {
    // A step whose reference has no document is never listed, so no rebind reaches it through the
    // document's list.
    if (document_)
        document_->AddLiveUndoStep(this);
}

AnnotUndoStep::~AnnotUndoStep() {
    // The document's list holds plain pointers, so a step must leave it before it is destroyed.
    // The document has to outlive the step for this call.
    if (document_)
        document_->RemoveLiveUndoStep(this);
}

QByteArray CopyAnnotation(PageViewItem* item, IPDF_Annot* annotation) {
    return WriteAnnotationContainer({annotation}, item, item ? item->GetIndex() : -1);
}

IPDF_Annot* PutBackAnnotation(PageViewItem* item, PDSDK_Object* annotDict, PDSDK_Object* popupDict) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!list || !annotDict)
        return nullptr;
    // Inserting at the current count appends: on a page with 3 annotations this one gets index 3
    // and its popup index 4.
    IPDF_Annot* annotation = list->InsertDict(list->GetCount(), annotDict);
    // A popup already on the list is not inserted a second time.
    if (annotation && popupDict && !list->FindByDict(popupDict)) {
        if (IPDF_Annot* popup = list->InsertDict(list->GetCount(), popupDict))
            annotation->SetPopup(popup);
    }
    if (annotation)
        TellAnnotationAdded(item, annotation);
    return annotation;
}

AnnotAddUndo::AnnotAddUndo(AppHost& host, AnnotRef ref, PDSDK_Object* popupDict)
    : AnnotUndoStep(QStringLiteral("Add Annot"), ref), host_(host), popupDict_(popupDict) {}

void AnnotAddUndo::Undo() { TakeOff(host_, ref_); }

void AnnotAddUndo::Redo() { PutBack(ref_, popupDict_); }

void AnnotAddUndo::FollowRebind(const AnnotRebindMap& map) {
    ref_.Follow(map);
    popupDict_ = FollowPopup(map, popupDict_);
}

AnnotDeleteUndo::AnnotDeleteUndo(AppHost& host, AnnotRef ref, QByteArray copy)
    : AnnotUndoStep(QStringLiteral("Delete Annot"), ref), host_(host), copy_(std::move(copy)),
      knownAs_(ref.AnnotDict()) {
    // Build the step while the annotation is still on its page; if it does not resolve here, the
    // name and dates stay empty and Undo leaves them unset.
    if (IPDF_Annot* annotation = ref.Resolve()) {
        auto text = [](const char* value) { return std::string(value ? value : ""); };
        // This name_ is the class's own string and hides the base member of the same name, which
        // GetName still returns as the step's title.
        name_ = text(annotation->GetName());
        created_ = text(annotation->GetDate(0));
        modified_ = text(annotation->GetDate(1));
    }
}

// Only called while the annotation is off its page, so its old dictionary is not looked up.
void AnnotDeleteUndo::Undo() {
    PageViewItem* item = ref_.FindPageItem();
    if (!item)
        return;
    const std::vector<AddedAnnotation> made = AddAnnotationsFromContainer(item, copy_);
    if (made.empty()) {
        AfterAnnotationsChanged(item, false);
        return;
    }
    // The copy holds the annotation and its popup, and the first entry made is taken as the
    // annotation.
    IPDF_Annot* annotation = made.front().annotation;
    if (!name_.empty())
        annotation->SetName(name_.c_str());
    if (!created_.empty())
        annotation->SetDate(created_.c_str(), 0);
    if (!modified_.empty())
        annotation->SetDate(modified_.c_str(), 1);
    // Every step that knew the annotation by its old dictionary follows the new one, this one
    // included.
    AnnotRebindMap map(false);
    // The map is partial, so steps about other annotations keep their dictionaries. If knownAs_ is
    // null the map stays empty and no other step is touched.
    if (knownAs_)
        map.Add(knownAs_, annotation->GetDict());
    // Set directly, since an empty map would not bring this step along. With A replaced by B, the
    // step already holds B when FollowInUndoSteps reaches it, and the map has only A as a key, so
    // B stays.
    knownAs_ = annotation->GetDict();
    ref_ = ref_.WithAnnotation(knownAs_);
    FollowInUndoSteps(Document(), map);
    SelectAnnotation(item, annotation, false);
    AfterAnnotationsChanged(item, false);
}

void AnnotDeleteUndo::Redo() { TakeOff(host_, ref_); }

void AnnotDeleteUndo::FollowRebind(const AnnotRebindMap& map) {
    ref_.Follow(map);
    // Becomes null when the map says the dictionary is gone; Undo can still work from the copy.
    knownAs_ = knownAs_ ? map.Follow(knownAs_) : nullptr;
}

AnnotFreeTextEditUndo::AnnotFreeTextEditUndo(AppHost& host, AnnotRef ref, int anchorBefore, int anchorAfter,
                                             FreeTextStatePtr before, FreeTextStatePtr after)
    : AnnotUndoStep(QStringLiteral("Edit FreeText"), ref), host_(host), anchorBefore_(anchorBefore),
      anchorAfter_(anchorAfter), before_(std::move(before)), after_(std::move(after)) {}

void AnnotFreeTextEditUndo::Apply(PdfFreeTextState* state, int anchor) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = ref_.Resolve(&item);
    if (!annotation || !state)
        return;
    annotation->SetFreeTextState(state);
    AfterAnnotationsChanged(item, false);
    // The caret is restored only if the text tool is the current one, and after the state is set,
    // since the anchor belongs to that state's text.
    if (auto* tool = dynamic_cast<FreeTextTool*>(host_.GetCurrentTool()))
        tool->SetEditAnchor(anchor);
}

AnnotMoveUndo::AnnotMoveUndo(AnnotRef ref, float dx, float dy)
    : AnnotUndoStep(QStringLiteral("Move Annot"), ref), dx_(dx), dy_(dy) {}

// The popup shifts by the same offset and so keeps its distance to the annotation. A move by (10,
// -5) is undone with (-10, 5).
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

// Both directions hand in a complete geometry, not a difference, so the current shape is not
// needed to work out the result.
void AnnotGeometryUndo::Apply(const AnnotGeometry& geometry) {
    PageViewItem* item = nullptr;
    if (IPDF_Annot* annotation = ref_.Resolve(&item)) {
        RestoreGeometry(annotation, geometry);
        AfterAnnotationsChanged(item, false);
    }
}
