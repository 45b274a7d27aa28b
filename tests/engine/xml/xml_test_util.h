// Small helpers shared by the XML tests.
#pragma once

#include <memory>
#include <string>

#include "iVkt_XmlElement.h"
#include "pdsdk.h"

struct XmlReleaser {
    void operator()(iVkt_XmlElement* element) const {
        if (element)
            element->Release();
    }
};
using XmlHandle = std::unique_ptr<iVkt_XmlElement, XmlReleaser>;

inline XmlHandle ParseXml(const std::string& bytes) {
    return XmlHandle(PDSDK_ParseXmlFromBuf(bytes.data(), static_cast<int>(bytes.size())));
}

inline std::string SerializeXml(iVkt_XmlElement* element) {
    const int size = element->Serialize(nullptr, -1);
    std::string bytes(static_cast<size_t>(size), '\0');
    element->Serialize(bytes.data(), size);
    return bytes;
}
