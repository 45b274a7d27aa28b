// Inline images ("BI ... ID ... EI") written back into a content stream.
#pragma once

#include <string>
#include <string_view>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "pdf-extensions/resource_registry.h"

namespace pdsdk {

// Appends "BI", the image dictionary with the inline abbreviations (keys and name values),
// " ID\n", the encoded image data and "\nEI ". Strings in the dictionary are escaped; a colour
// space that refers to other objects is registered as a "ColorSpace" resource and named, since
// an inline image cannot hold references; data that holds the bytes "EI" is wrapped in an
// ASCIIHex filter so that no reader can take it for the end of the image. Answers false when
// a resource cannot be registered. Names registered are added to used.
bool AppendInlineImage(std::string& out, const ResourceHolder& holder, pdf_obj* imageDict, std::string_view data,
                       UsedResources* used = nullptr);

}  // namespace pdsdk
