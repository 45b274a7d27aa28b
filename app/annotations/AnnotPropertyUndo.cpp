/*
 * Decides which property belongs to which annotation type, reads and writes the values, and
 * replays them for undo and redo. A first change and its replay share WriteProperty, so both
 * follow the same type rules and rebuild the appearance. The undo steps hold an AnnotRef instead
 * of a pointer and look the annotation up on each run; when it can't be found, the step does
 * nothing.
 */
#include "annotations/AnnotPropertyUndo.h"

#include "IPDF_Annot.h"
#include "annotations/AnnotEdits.h"
#include "view/PageViewItem.h"

bool AppliesTo(AnnotProperty property, int type) {
    switch (property) {
    case AnnotProperty::LineColor:
    case AnnotProperty::BorderWidth: return type >= kAnnotLine && type <= kAnnotInk;
    case AnnotProperty::FillColor:
        // Codes 5 to 7, 1 and 10 to 14. Lines (4), polylines (8) and ink (9) have a line colour
        // but no fill.
        return (type >= kAnnotSquare && type <= kAnnotPolygon) || type == kAnnotText ||
               (type >= kAnnotHighlight && type <= kAnnotCaret);
    }
    return false;
}

namespace {

// These types keep an interior colour apart from their line colour. For the other types with a
// fill, FillColor means the annotation's plain colour.
bool UsesInteriorColor(int type) { return type >= kAnnotSquare && type <= kAnnotPolygon; }

}  // namespace

int ReadProperty(IPDF_Annot* annotation, AnnotProperty property) {
    // Remains -1 without an annotation, or when a colour getter writes nothing. Unlike
    // WriteProperty, this doesn't check that the property applies to the type.
    int value = -1;
    if (!annotation)
        return value;
    switch (property) {
    case AnnotProperty::LineColor: annotation->GetColor(&value); break;
    case AnnotProperty::BorderWidth: value = annotation->GetBorderWidth(); break;
    case AnnotProperty::FillColor:
        if (UsesInteriorColor(annotation->GetType()))
            annotation->GetInteriorColor(&value);
        else
            annotation->GetColor(&value);
        break;
    }
    return value;
}

bool WriteProperty(IPDF_Annot* annotation, AnnotProperty property, int value) {
    // The null test also serves undo and redo, which pass on the result of Resolve unchecked.
    if (!annotation || !AppliesTo(property, annotation->GetType()))
        return false;
    switch (property) {
    case AnnotProperty::LineColor: annotation->SetColor(value); break;
    case AnnotProperty::BorderWidth: annotation->SetBorderWidth(value); break;
    case AnnotProperty::FillColor:
        if (UsesInteriorColor(annotation->GetType()))
            annotation->SetInteriorColor(value);
        else
            annotation->SetColor(value);
        break;
    }
    annotation->GenerateAppearance();
    return true;
}

AnnotPropertyUndo::AnnotPropertyUndo(AnnotRef ref, AnnotProperty property, int before, int after)
    : AnnotUndoStep(QStringLiteral("Change Annot"), ref), property_(property), before_(before), after_(after) {}

void AnnotPropertyUndo::Apply(int value) {
    PageViewItem* item = nullptr;
    // Resolve fills in item while the argument is evaluated. A successful write means the
    // annotation was found, so item is set by the time the page is refreshed.
    if (WriteProperty(ref_.Resolve(&item), property_, value))
        AfterAnnotationsChanged(item, false);
}

AnnotOpacityUndo::AnnotOpacityUndo(AnnotRef ref, float before, float after)
    : AnnotUndoStep(QStringLiteral("Change Annot"), ref), before_(before), after_(after) {}

void AnnotOpacityUndo::Apply(float opacity) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = ref_.Resolve(&item);
    if (!annotation)
        return;
    annotation->SetOpacity(opacity);
    annotation->GenerateAppearance();
    AfterAnnotationsChanged(item, false);
}
