// Small helpers shared by the XML tests.
#pragma once

#include <memory>
#include <string>

#include "IPDF_XmlElement.h"
#include "pdsdk.h"

// Gives the raw element pointers of the engine an owner that releases them, and converts between
// elements and byte strings.
struct XmlReleaser {
    void operator()(IPDF_XmlElement* element) const {
        if (element)
            element->Release();
    }
};
using XmlHandle = std::unique_ptr<IPDF_XmlElement, XmlReleaser>;

inline XmlHandle ParseXml(const std::string& bytes) {
    return XmlHandle(PDSDK_ParseXmlFromBuf(bytes.data(), static_cast<int>(bytes.size())));
}

inline std::string SerializeXml(IPDF_XmlElement* element) {
    // A null buffer with -1 only measures; the second call then fills exactly that many bytes.
    const int size = element->Serialize(nullptr, -1);
    std::string bytes(static_cast<size_t>(size), '\0');
    element->Serialize(bytes.data(), size);
    return bytes;
}
