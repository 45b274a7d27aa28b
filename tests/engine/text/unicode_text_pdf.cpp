/*
 * Builds a one-page PDF whose character positions can be worked out by hand. UnicodeTextPdf turns
 * the lines into two streams, the page content and the map from codes back to Unicode, and hands
 * them with the font dictionaries to RawPdf. Both streams write a UTF-16 unit as the same four hex
 * digits through Hex4, so a code in the content finds its own entry in the map.
 */
#include "unicode_text_pdf.h"

#include <cstdio>
#include <set>

#include "support/raw_pdf.h"

namespace pelcaro_test {
namespace {

std::string Hex4(char16_t unit) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(unit));
    return text;
}

// The set keeps repeated characters down to one entry. A CMap block may hold at most 100 entries,
// so 250 different units are written as blocks of 100, 100 and 50.
std::string ToUnicodeMap(const std::vector<UnicodeLine>& lines) {
    std::set<char16_t> units;
    for (const UnicodeLine& line : lines)
        units.insert(line.text.begin(), line.text.end());
    std::string map =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Test-UCS def /CMapType 2 def\n"
        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n";
    std::vector<char16_t> list(units.begin(), units.end());
    for (size_t i = 0; i < list.size(); i += 100) {
        const size_t n = std::min<size_t>(100, list.size() - i);
        map += std::to_string(n) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k)
            map += "<" + Hex4(list[k]) + "> <" + Hex4(list[k]) + ">\n";
        map += "endbfchar\n";
    }
    map += "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    return map;
}

// Lines get their own BT and ET because Td adds to the current text position: in a shared block
// the second line's x and y would be added to the first's.
std::string Content(const std::vector<UnicodeLine>& lines) {
    std::string content;
    for (const UnicodeLine& line : lines) {
        std::string hex;
        for (const char16_t unit : line.text)
            hex += Hex4(unit);
        content += "BT /F1 " + std::to_string(line.size) + " Tf " + std::to_string(line.x) + " " +
                   std::to_string(line.y) + " Td <" + hex + "> Tj ET\n";
    }
    return content;
}

}  // namespace

std::string UnicodeTextPdf(const std::vector<UnicodeLine>& lines, float width, float height) {
    // Objects are numbered by their place here, starting at 1, so references such as 5 0 R depend
    // on this order. /DW 1000 gives the 1 em width, as no other widths are listed.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) +
            "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        RawStream(Content(lines)),
        "<< /Type /Font /Subtype /Type0 /BaseFont /TestSans /Encoding /Identity-H "
        "/DescendantFonts [6 0 R] /ToUnicode 8 0 R >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /TestSans "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
        "/FontDescriptor 7 0 R /DW 1000 /CIDToGIDMap /Identity >>",
        "<< /Type /FontDescriptor /FontName /TestSans /Flags 4 /FontBBox [0 -200 1000 800] "
        "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>",
        RawStream(ToUnicodeMap(lines)),
    };
    return RawPdf(objects);
}

}  // namespace pelcaro_test
