// Choosing the wrapper class of an annotation dictionary.
#include <new>

#include "annotations/annot_types.h"
#include "annotations/dict_access.h"
#include "implementation/annotations/ink_annot.h"
#include "implementation/annotations/markup_annots.h"
#include "implementation/annotations/media_annots.h"
#include "implementation/annotations/note_link_annots.h"
#include "implementation/annotations/shape_annots.h"
#include "implementation/annotations/stamp_annot.h"
#include "implementation/annotations/textbox_annot.h"

using namespace pdsdk::annot;

namespace {

// The classes the engine builds appearances for, by /Subtype; every other annotation gets
// the common wrapper and keeps its appearance.
template <typename T>
AnnotImpl* Make(pdf_obj* dict, pdf_document* doc, AnnotListImpl* list) {
    // If the object's memory cannot be had, this gives null instead of throwing, so CreateTyped
    // can answer null even for a usable dictionary.
    return new (std::nothrow) T(dict, doc, list);
}

}  // namespace

// Tests the subtype from top to bottom and returns at the first match, so the order matters
// wherever two conditions can hold for one dictionary. The class is chosen once, from what the
// dictionary holds at this moment; later edits to it do not change the wrapper's class.
AnnotImpl* AnnotImpl::CreateTyped(pdf_obj* dict, pdf_document* doc, AnnotListImpl* list) {
    if (!dict)
        return nullptr;
    const std::string subtype = Bytes(Get(dict, "Subtype"));
    if (subtype == "Line" || subtype == "Arrow")
        return Make<LineAnnot>(dict, doc, list);
    if (subtype == "Circle")
        return Make<CircleAnnot>(dict, doc, list);
    // A /Square that IsKitSquare accepts must be passed over here, or it would become a plain
    // rectangle and never reach the ImageSquareAnnot test below. /Redact has no such exception.
    if ((subtype == "Square" && !IsKitSquare(dict)) || subtype == "Redact")
        return Make<RectAnnot>(dict, doc, list);
    if (subtype == "Polygon")
        return Make<PolygonAnnot>(dict, doc, list);
    if (subtype == "PolyLine")
        return Make<PolylineAnnot>(dict, doc, list);
    // This test does not look at the subtype itself, so it relies on the earlier returns: a
    // /Circle or /Redact has already left the function by now.
    if (IsKitSquare(dict))
        return Make<ImageSquareAnnot>(dict, doc, list);
    if (subtype == "FileAttachment")
        return Make<FileAttachmentAnnot>(dict, doc, list);
    if (subtype == "Sound")
        return Make<SoundAnnot>(dict, doc, list);
    if (subtype == "Movie")
        return Make<MovieAnnot>(dict, doc, list);
    if (subtype == "RichMedia")
        return Make<RichMediaAnnot>(dict, doc, list);
    if (subtype == "Stamp")
        return Make<StampAnnot>(dict, doc, list);
    if (subtype == "Ink")
        return Make<InkAnnot>(dict, doc, list);
    if (subtype == "Highlight")
        return Make<HighlightAnnot>(dict, doc, list);
    // The three line-like text markups share one class, while /Highlight has its own.
    if (subtype == "Underline" || subtype == "StrikeOut" || subtype == "Squiggly")
        return Make<UnderlineAnnot>(dict, doc, list);
    if (subtype == "Caret")
        return Make<CaretAnnot>(dict, doc, list);
    if (subtype == "Text")
        return Make<StickyNoteAnnot>(dict, doc, list);
    if (subtype == "Link")
        return Make<LinkAnnot>(dict, doc, list);
    if (subtype == "FreeText")
        return Make<TextBoxAnnot>(dict, doc, list);
    if (subtype == "Popup")
        return Make<PopupAnnot>(dict, doc, list);
    // Subtypes not named above, such as /Widget, get the base class, whose GenerateAppearance only
    // rewrites an appearance that already exists.
    return Make<AnnotImpl>(dict, doc, list);
}
