// Reads an XML tree from UTF-8 bytes.
//
// Comments, processing instructions, declarations and CDATA sections are dropped; white
// space after markup and at the end of each text run is trimmed. End-tag names are not
// compared with their start tags. An element that cannot be read (a broken tag, a bad
// character reference, the end of input before its end tag) is dropped and reading stops
// there: what was read before it remains. Parsing never recurses, so nesting depth is
// bounded only by memory.
#pragma once

#include <string_view>

#include "implementation/xml/xml_tree.h"

namespace pdsdk::xml {

// The root element, or null when no root element could be read.
ElementPtr Parse(std::string_view bytes);

}  // namespace pdsdk::xml
