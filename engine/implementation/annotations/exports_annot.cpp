// The annotation exports.
#include <new>

#include "pdsdk.h"
#include "pdsdk_freetext_frame.h"
#include "implementation/annotations/annot.h"
#include "implementation/annotations/annot_xml.h"
#include "implementation/annotations/textbox_annot.h"
#include "implementation/document.h"
#include "implementation/xml/xml_element.h"

// The element is cast without a check, so it must be an XmlElement; the document's type is checked
// at run time.
PDSDK_EXPORT IPDF_Annot* PDSDK_NewAnnotFromXML(IPDF_XmlElement* element, IPDF_Document* document) {
    auto* impl = dynamic_cast<DocumentImpl*>(document);
    auto* handle = static_cast<XmlElement*>(element);
    if (!handle || !impl || !impl->Pdf())
        return nullptr;
    // Running out of memory becomes a null result here, so that bad_alloc does not leave the
    // exported function.
    try {
        return AnnotXml::ReadAnnot(impl->Pdf(), handle->Element());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Returns 0 for other annotation types or a missing dictionary, and then leaves color untouched.
PDSDK_EXPORT int PDSDK_GetFreeTextFrameColor(IPDF_Annot* annot, int* color) {
    auto* box = dynamic_cast<TextBoxAnnot*>(annot);
    if (!box || !color || !box->Dict())
        return 0;
    *color = box->FrameColor();
    return 1;
}

// Fails under the same conditions as the getter, without changing anything.
PDSDK_EXPORT int PDSDK_SetFreeTextFrameColor(IPDF_Annot* annot, int color) {
    auto* box = dynamic_cast<TextBoxAnnot*>(annot);
    if (!box || !box->Dict())
        return 0;
    box->SetFrameColor(color);
    return 1;
}
