// A small reader of XMP packets: the values of the properties the document Info maps to.
#pragma once

#include <string>
#include <string_view>

namespace pdsdk {

class XmpMetadata {
public:
    explicit XmpMetadata(std::string packet) : packet_(std::move(packet)) {}

    // The value for an Info key ("Title", "Author", "Subject", "Creator", "Producer",
    // "CreateDate", "CreationDate", "ModDate", "MetadataDate"); empty when absent.
    std::string Value(std::string_view infoKey) const;

private:
    std::string Property(std::string_view qualifiedName) const;

    std::string packet_;
};

}  // namespace pdsdk
