// The single-byte Windows charsets whose codes 128 to 255 a simple font encodes with a
// table of its own: Thai, Eastern European, Cyrillic, Greek, Turkish, Hebrew, Arabic, Baltic.
#pragma once

#include <array>
#include <cstdint>

namespace pdsdk {

// Unicode values of codes 128 to 255; 0 where the code page defines nothing.
using CharsetHighTable = std::array<uint16_t, 128>;

// The table of a Windows charset, or null when the charset has none.
const CharsetHighTable* CharsetHighHalf(int charset);

}  // namespace pdsdk
