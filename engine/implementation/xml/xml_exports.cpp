// The XML exports: new elements and parsing.
#include <new>

#include "pdsdk.h"
#include "implementation/xml/xml_element.h"
#include "implementation/xml/xml_parser.h"

// Creates an element from a prefix and a tag, with null read as empty, or parses one from a byte
// buffer, and gives the caller an owning handle whose Release frees the whole tree.
PDSDK_EXPORT IPDF_XmlElement* PDSDK_NewXmlElement(const char* prefix, const char* tag) {
    pdsdk::xml::QualifiedName name{prefix ? prefix : "", tag ? tag : ""};
    return XmlElement::Own(std::make_unique<pdsdk::xml::Element>(std::move(name)));
}

PDSDK_EXPORT IPDF_XmlElement* PDSDK_ParseXmlFromBuf(const char* buffer, int length) {
    if (!buffer || length <= 0)
        return nullptr;
    try {
        pdsdk::xml::ElementPtr root = pdsdk::xml::Parse(std::string_view(buffer, static_cast<size_t>(length)));
        // A buffer without a readable root gives null, just as an empty one does.
        return root ? XmlElement::Own(std::move(root)) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
