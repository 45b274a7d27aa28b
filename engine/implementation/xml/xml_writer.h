// Serialises an element: UTF-8, no declaration, no indentation, CR LF after every element.
#pragma once

#include <string>

#include "implementation/xml/xml_tree.h"

namespace pdsdk::xml {

std::string Serialize(const Element& element);

}  // namespace pdsdk::xml
