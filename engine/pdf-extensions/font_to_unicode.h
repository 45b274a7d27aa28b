// The ToUnicode CMap of a font whose two-byte codes are glyph ids.
#pragma once

#include <string>
#include <vector>

namespace pdsdk {

// CMap text mapping code i to unicodes[i]; codes whose value is 0 are left out.
std::string TwoByteToUnicodeCMap(const std::vector<char32_t>& unicodes);

}  // namespace pdsdk
