/*
 * Changes one property or the opacity of an annotation in a fixed order: limit the value, compare
 * it with the current one, write it, record an undo step holding both values, then refresh the
 * page and the command states. An unchanged value or a refused write ends the sequence before the
 * undo step, so undo has no empty steps to walk through.
 */
#include "annotations/AnnotProperties.h"

#include <algorithm>

#include "IPDF_Annot.h"
#include "annotations/AnnotCommandStates.h"
#include "annotations/AnnotEdits.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "view/PageViewItem.h"
#include "document/UndoManager.h"

bool ChangeAnnotProperty(AppHost& host, PageViewItem* item, IPDF_Annot* annotation, AnnotProperty property, int value) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document || !annotation || !AppliesTo(property, annotation->GetType()))
        return false;
    // Limited before the comparison: 40 becomes 30, and on a border that is 30 wide already it
    // counts as no change.
    if (property == AnnotProperty::BorderWidth)
        value = std::clamp(value, 0, kMaxAnnotBorderWidth);
    // Read before the write, as this is the value undo puts back.
    const int before = ReadProperty(annotation, property);
    if (before == value || !WriteProperty(annotation, property, value))
        return false;
    document->GetUndoManager()->AddAction(
        new AnnotPropertyUndo(AnnotRef::Of(item, annotation), property, before, value));
    // The colour new annotations of the kind take is their line colour: a shape's fill never
    // stands in for it, while a note's or a mark's one colour is both.
    const bool lineColor =
        property == AnnotProperty::LineColor ||
        (property == AnnotProperty::FillColor && !AppliesTo(AnnotProperty::LineColor, annotation->GetType()));
    if (lineColor)
        host.SetAnnotKindValue(annotation->GetType(), value);
    AfterAnnotationsChanged(item, true);
    RefreshCommandStates(item);
    return true;
}

bool ChangeAnnotOpacity(PageViewItem* item, IPDF_Annot* annotation, float opacity) {
    if (!item || !annotation)
        return false;
    // Limiting first means that 1.5 asked of a fully opaque annotation becomes 1 and records
    // nothing.
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    const float before = annotation->GetOpacity();
    DocumentInterface* document = item->GetDocument();
    if (before == opacity || !document)
        return false;
    annotation->SetOpacity(opacity);
    document->GetUndoManager()->AddAction(new AnnotOpacityUndo(AnnotRef::Of(item, annotation), before, opacity));
    // WriteProperty rebuilds the appearance itself; the opacity is set directly, so it has to be
    // done here.
    annotation->GenerateAppearance();
    AfterAnnotationsChanged(item, true);
    RefreshCommandStates(item);
    return true;
}
