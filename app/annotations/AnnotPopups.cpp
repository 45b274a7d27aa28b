/*
 * Creates, places and puts away the popups that stand over a page's view widget. Each Show or Open
 * method first checks that there is a view and a suitable annotation, then clears away what would
 * compete with the new popup, and only then builds or retargets it. The popups are held in
 * QPointers, which turn null when the widget is deleted, whether here or together with its parent
 * view, so a set pointer means the widget still exists. Forget must be called when an annotation
 * leaves its page, so that no popup keeps standing for it.
 */
#include "annotations/AnnotPopups.h"

#include "IPDF_Annot.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/NotePopup.h"
#include "annotations/popups/AnnotColorPopup.h"
#include "annotations/popups/AnnotContextPopup.h"
#include "annotations/popups/ShapePropertyPopup.h"
#include "annotations/popups/StrokePropertyPopup.h"
#include "annotations/popups/PopupPlacement.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

// Null at any link of the chain gives null, so the callers test the view alone and may then use
// the item.
QWidget* ViewOf(PageViewItem* item) {
    ViewHost* host = item ? item->GetViewHost() : nullptr;
    return host ? host->GetView() : nullptr;
}

// A type without a case of its own gets the colour popup, so ShowProperties asks HasPropertyPopup
// first to keep out kinds that should have none.
AnnotPopupWindow* MakePropertyPopup(const AnnotPopupTarget& target, QWidget* view) {
    switch (target.Type()) {
    case kAnnotLine:
    case kAnnotPolyLine:
    case kAnnotInk: return new StrokePropertyPopup(target, view);
    case kAnnotSquare:
    case kAnnotCircle:
    case kAnnotPolygon: return new ShapePropertyPopup(target, view);
    default: return new AnnotColorPopup(target, view);
    }
}

}  // namespace

// The two ranges are codes 4 to 9 and 10 to 14. With notes (1) added, links (2), free text (3) and
// stamps (15) are left without a property popup.
bool HasPropertyPopup(int type) {
    return type == kAnnotText || (type >= kAnnotLine && type <= kAnnotInk) ||
           (type >= kAnnotHighlight && type <= kAnnotCaret);
}

// Not the same set as HasPropertyPopup: stamps have this bar but no property popup, notes and text
// markup the reverse.
bool HasShapeStyleBar(int type) {
    return type == kAnnotSquare || type == kAnnotCircle || type == kAnnotStamp || type == kAnnotInk ||
           type == kAnnotLine || type == kAnnotPolygon || type == kAnnotPolyLine;
}

AnnotPopups::~AnnotPopups() {
    // A popup that went with its parent view has already cleared its pointer, and deleting null
    // does nothing, so no widget is deleted twice.
    delete shapeBar_.data();
    delete textBar_.data();
    delete properties_.data();
    delete context_.data();
    delete note_.data();
    delete hoverTip_.data();
}

AnnotPopupWindow* AnnotPopups::ShowProperties(PageViewItem* item, IPDF_Annot* annotation, IntPoint point) {
    QWidget* view = ViewOf(item);
    if (!view || !annotation || !HasPropertyPopup(annotation->GetType()))
        return nullptr;
    // Puts away the context bar as well, along with a popup opened from it, so two property popups
    // don't stand side by side.
    HideProperties();
    delete properties_.data();
    properties_ = MakePropertyPopup(AnnotPopupTarget::ForAnnotation(workspace_.Host(), item, annotation), view);
    const PageRect r = annotation->GetRect();
    const IntRect anchor = item->PageToDeviceRect(FloatRect{r.left, r.bottom, r.right, r.top});
    // Placement is worked out in the view's own coordinates, within 0, 0 to its width and height;
    // only the move turns the result into screen coordinates.
    const IntRect placed = PlacePopupNear(anchor, point, properties_->width(), properties_->height(),
                                          IntRect{0, 0, view->width(), view->height()}, AnnotPopupWindow::kLeaveInset);
    properties_->move(view->mapToGlobal(QPoint(placed.left, placed.top)));
    properties_->show();
    properties_->raise();
    properties_->activateWindow();
    return properties_;
}

AnnotContextPopup* AnnotPopups::ShowContext(PageViewItem* item, IPDF_Annot* annotation, IntPoint point) {
    QWidget* view = ViewOf(item);
    if (!view || !annotation)
        return nullptr;
    // Runs while the old context bar still exists, because the popup which that bar opened is
    // reached through it.
    HideProperties();
    delete context_.data();
    context_ = new AnnotContextPopup(workspace_, item, annotation, view);
    context_->ShowNear(point);
    return context_;
}

ShapeStyleBar* AnnotPopups::ShowShapeBar(PageViewItem* item, IPDF_Annot* annotation) {
    QWidget* view = ViewOf(item);
    if (!view || !annotation || !HasShapeStyleBar(annotation->GetType()))
        return nullptr;
    HideProperties();
    // The bar stands over the view it was made for; another view gets a bar of its own.
    if (shapeBar_ && shapeBar_->parentWidget() != view)
        delete shapeBar_.data();
    // The delete above has cleared the pointer, so a change of view ends up here too. In the same
    // view the bar is kept and ShowFor only points it at the new annotation.
    if (!shapeBar_)
        shapeBar_ = new ShapeStyleBar(workspace_, view);
    shapeBar_->ShowFor(item, annotation);
    return shapeBar_;
}

TextBoxStyleBar* AnnotPopups::ShowTextBar(PageViewItem* item, IPDF_Annot* annotation) {
    QWidget* view = ViewOf(item);
    if (!view || !annotation || annotation->GetType() != kAnnotFreeText)
        return nullptr;
    HideProperties();
    // As with the shape bar, a bar is reused within one view and made anew for another.
    if (textBar_ && textBar_->parentWidget() != view)
        delete textBar_.data();
    if (!textBar_)
        textBar_ = new TextBoxStyleBar(workspace_, view);
    textBar_->ShowFor(item, annotation);
    return textBar_;
}

NotePopup* AnnotPopups::OpenNote(PageViewItem* item, IPDF_Annot* annotation, IntPoint point) {
    QWidget* view = ViewOf(item);
    if (!view || !annotation)
        return nullptr;
    HideHoverTip();
    // The old note is closed rather than deleted, so that its edited text gets written before the
    // pointer moves on to the new note.
    if (note_)
        note_->close();
    note_ = new NotePopup(item, annotation, view);
    note_->ShowAt(point);
    if (ViewHost* host = item->GetViewHost())
        host->SetActiveNotePopup(note_);
    return note_;
}

void AnnotPopups::ApplyNoteText(DocumentInterface* document) {
    // A note that belongs to another document is left alone.
    if (note_ && note_->Document() == document)
        note_->ApplyText();
}

void AnnotPopups::ShowHoverTip(PageViewItem* item, IPDF_Annot* annotation, IntPoint point) {
    QWidget* view = ViewOf(item);
    if (!view || !MeasurePopup::HasTip(annotation))
        return;
    // Only a visible note counts: one that is hidden but not yet deleted doesn't hold back the
    // tip.
    if (note_ && note_->isVisible() && note_->Shows(annotation)) {
        HideHoverTip();
        return;
    }
    // Repeated calls for the same annotation, as while the mouse moves over it, neither rebuild
    // nor move the tip.
    if (hoverTip_ && hoverTip_->Shows(annotation))
        return;
    HideHoverTip();
    hoverTip_ = new MeasurePopup(item, annotation, view->mapToGlobal(QPoint(point.x, point.y)), view);
    hoverTip_->show();
}

void AnnotPopups::HideHoverTip(IPDF_Annot* annotation) {
    // Without an annotation any tip matches. The delete clears the pointer, so ShowHoverTip can
    // build a new tip straight away.
    if (hoverTip_ && (!annotation || hoverTip_->Shows(annotation)))
        delete hoverTip_.data();
}

AnnotPopupWindow* AnnotPopups::Properties() const { return properties_; }

AnnotContextPopup* AnnotPopups::Context() const { return context_; }

NotePopup* AnnotPopups::Note() const { return note_; }

MeasurePopup* AnnotPopups::HoverTip() const { return hoverTip_; }

// Hides without deleting: the pointers stay set, and the next ShowProperties or ShowContext
// deletes the old widget before making its own.
void AnnotPopups::HideProperties() {
    if (properties_)
        properties_->hide();
    if (context_) {
        context_->hide();
        // The context bar holds the popup it opened itself, so properties_ doesn't cover it.
        if (AnnotPopupWindow* opened = context_->PropertyPopup())
            opened->hide();
    }
}

void AnnotPopups::Forget(IPDF_Annot* annotation) {
    // The popup may be the one whose button deleted the annotation: it goes once its event
    // is over.
    if (properties_ && properties_->Target().Refers(annotation)) {
        properties_->hide();
        properties_->deleteLater();
        // The widget lives on until the event loop deletes it, so the QPointer would still be set.
        // Clearing it by hand keeps Properties() from handing out a popup for an annotation that
        // has gone.
        properties_ = nullptr;
    }
    if (context_ && context_->Shows(annotation)) {
        context_->hide();
        if (AnnotPopupWindow* opened = context_->PropertyPopup())
            opened->hide();
        context_->deleteLater();
        context_ = nullptr;
    }
    // Deleted at once and not closed as in OpenNote, because the text must not be written to an
    // annotation that is leaving.
    if (note_ && note_->Shows(annotation))
        delete note_.data();
    // The style bars are only hidden, since they can serve the next annotation in the same view.
    if (shapeBar_ && shapeBar_->Shows(annotation))
        shapeBar_->Hide();
    if (textBar_ && textBar_->Shows(annotation))
        textBar_->Hide();
    HideHoverTip(annotation);
}
