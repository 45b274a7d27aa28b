// Windows charsets, their code pages, and the English names of Chinese font families.
#pragma once

#include <string>
#include <string_view>

namespace pdsdk {

// The Windows code page of a Windows charset number; 0 when the charset is unknown.
int CharsetToCodePage(int charset);
// The Windows charset of a CID character collection ("GB1", "CNS1", "Japan1", "Korea1"); 0
// for any other.
int CharsetOfCidOrdering(std::string_view ordering);

// A family name that contains one of the known Chinese family names is replaced by its
// English name ("SimSun", "KaiTi", ...); any other name comes back unchanged. Names from
// PDF files carry GBK bytes and names from the system carry UTF-8: both forms are found.
std::string MapChineseFamilyName(std::string_view name);

}  // namespace pdsdk
