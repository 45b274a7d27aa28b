// Page objects as XML: the image object's ToXml and the export that reads its element back.
#include <algorithm>
#include <new>

#include "pdsdk.h"
#include "core/objects/image_object.h"
#include "implementation/page.h"
#include "implementation/page_object.h"
#include "core/text_encoding.h"
#include "implementation/xml/image_object_xml.h"

// Turns an image page object into an XML element and builds a page object back from such an
// element. ToXml gathers the image, its placement on the page and its fill look and leaves the
// writing to WriteImageObjectXml; the export hands the element, the page's PDF and a position to
// ReadImageObjectXml. Both give null for arguments they cannot use and when memory runs out.
IPDF_XmlElement* PageObjectImpl::ToXml(const char16_t* path) {
    const PageImageObject* image = Image();
    if (!image || !image->Image() || !path)
        return nullptr;
    const GeneralStateData* general = image->GeneralState();
    // A negative fill colour is raised to 0, which is black; the unsigned cast alone would turn -1
    // into 0xFFFFFFFF.
    const pdsdk::ImageLook look{static_cast<uint32_t>(std::max(GetFillColor(), 0)),
                                general ? general->fillAlpha : 1.0f};
    try {
        return pdsdk::WriteImageObjectXml(*image->Image(), fz_concat(image->Matrix(), toPage_), look,
                                          pdsdk::Utf16ToUtf8(path));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

PDSDK_EXPORT IPDF_PageObject* PDSDK_NewPageObjectFromXML(IPDF_XmlElement* element, IPDF_Page* page, float x, float y) {
    auto* impl = dynamic_cast<PageImpl*>(page);
    if (!element || !impl || !impl->Pdf())
        return nullptr;
    try {
        std::unique_ptr<PageImageObject> object = pdsdk::ReadImageObjectXml(element, impl->Pdf(), x, y);
        return object ? PageObjectImpl::Owning(std::move(object), 0) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
