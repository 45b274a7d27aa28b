// The Chinese, Japanese and Korean charsets a font is written for as a Type0 font: the
// predefined CMap of each, its character collection and the codes its W array describes.
#pragma once

#include <mupdf/fitz.h>

#include <span>
#include <vector>

namespace pdsdk {

// Codes firstCode..lastCode, shown by CIDs from firstCid on.
struct CjkWidthRun {
    int firstCid;
    int firstCode;
    int lastCode;
};

struct CjkCharset {
    int charset;
    const char* horizontalCMap;
    const char* verticalCMap;
    const char* ordering;
    int supplement;
    std::span<const CjkWidthRun> widthRuns;
};

// The entry of a Windows charset (128 Shift-JIS, 129 Hangeul, 134 GB2312, 136 Big5), or null.
const CjkCharset* FindCjkCharset(int charset);

// The Unicode value each code of the run shows through the charset's CMap and its
// collection's Unicode map (0 where it shows none); empty when MuPDF lacks those maps.
std::vector<char32_t> UnicodesOfRun(fz_context* ctx, const CjkCharset& charset, const CjkWidthRun& run);

}  // namespace pdsdk
