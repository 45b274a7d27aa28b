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
CPDSDK_AnnotImpl* Make(pdf_obj* dict, pdf_document* doc, CPDSDK_AnnotListImpl* list) {
    return new (std::nothrow) T(dict, doc, list);
}

}  // namespace

CPDSDK_AnnotImpl* CPDSDK_AnnotImpl::CreateTyped(pdf_obj* dict, pdf_document* doc, CPDSDK_AnnotListImpl* list) {
    if (!dict)
        return nullptr;
    const std::string subtype = Bytes(Get(dict, "Subtype"));
    if (subtype == "Line" || subtype == "Arrow")
        return Make<CPDSDK_LineAnnot>(dict, doc, list);
    if (subtype == "Circle")
        return Make<CPDSDK_CircleAnnot>(dict, doc, list);
    if ((subtype == "Square" && !IsKitSquare(dict)) || subtype == "Redact")
        return Make<CPDSDK_RectAnnot>(dict, doc, list);
    if (subtype == "Polygon")
        return Make<CPDSDK_PolygonAnnot>(dict, doc, list);
    if (subtype == "PolyLine")
        return Make<CPDSDK_PolylineAnnot>(dict, doc, list);
    if (IsKitSquare(dict))
        return Make<CPDSDK_APKAnnot>(dict, doc, list);
    if (subtype == "FileAttachment")
        return Make<CPDSDK_FileAttachmentAnnot>(dict, doc, list);
    if (subtype == "Sound")
        return Make<CPDSDK_SoundAnnot>(dict, doc, list);
    if (subtype == "Movie")
        return Make<CPDSDK_MovieAnnot>(dict, doc, list);
    if (subtype == "RichMedia")
        return Make<CPDSDK_RichMediaAnnot>(dict, doc, list);
    if (subtype == "Stamp")
        return Make<CPDSDK_StampAnnot>(dict, doc, list);
    if (subtype == "Ink")
        return Make<CPDSDK_PencilAnnot>(dict, doc, list);
    if (subtype == "Highlight")
        return Make<CPDSDK_HilightAnnot>(dict, doc, list);
    if (subtype == "Underline" || subtype == "StrikeOut" || subtype == "Squiggly")
        return Make<CPDSDK_UnderlineAnnot>(dict, doc, list);
    if (subtype == "Caret")
        return Make<CPDSDK_CaretAnnot>(dict, doc, list);
    if (subtype == "Text")
        return Make<CPDSDK_StickNoteAnnot>(dict, doc, list);
    if (subtype == "Link")
        return Make<CPDSDK_LinkAnnot>(dict, doc, list);
    if (subtype == "FreeText")
        return Make<CPDSDK_TextBoxAnnot>(dict, doc, list);
    if (subtype == "Popup")
        return Make<CPDSDK_PopupAnnot>(dict, doc, list);
    return Make<CPDSDK_AnnotImpl>(dict, doc, list);
}
