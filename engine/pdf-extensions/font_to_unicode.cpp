/*
 * Writes the text of a ToUnicode CMap from a table indexed by two-byte code. Runs first compresses
 * the table into stretches of codes with rising values; TwoByteToUnicodeCMap then sorts these into
 * single codes and ranges, and AppendSections prints each group between a fixed header and
 * trailer.
 */
#include "pdf-extensions/font_to_unicode.h"

#include <algorithm>
#include <cstdio>

namespace pdsdk {
namespace {

// A CMap section may hold at most 100 entries.
constexpr size_t kSectionLimit = 100;

// The mask limits the result to four digits, which fit the buffer with their terminator.
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

std::string Utf16Hex(char32_t c) {
    if (c < 0x10000)
        return "<" + Hex4(static_cast<unsigned>(c)) + ">";
    // Values above the BMP become a surrogate pair: U+1F600 leaves v = 0xF600, giving D83D and
    // DE00, written <D83DDE00>.
    const char32_t v = c - 0x10000;
    return "<" + Hex4(0xD800 + (v >> 10)) + Hex4(0xDC00 + (v & 0x3FF)) + ">";
}

// Both ends are inclusive; unicode is the value of first.
struct Entry {
    unsigned first;
    unsigned last;
    char32_t unicode;
};

// Runs of codes whose values rise by one, within one high byte and inside the BMP.
std::vector<Entry> Runs(const std::vector<char32_t>& unicodes) {
    std::vector<Entry> runs;
    // Two bytes cannot express codes above 0xFFFF, so a longer table is cut there.
    const size_t count = std::min<size_t>(unicodes.size(), 0x10000);
    for (size_t code = 0; code < count;) {
        if (unicodes[code] == 0) {
            ++code;
            continue;
        }
        size_t end = code + 1;
        // A range raises just the last byte of code and value, so a run stops where either low
        // byte returns to 0. Codes 00FE to 0101 with rising values become 00FE-00FF and 0100-0101.
        // A start above the BMP stays a single entry.
        while (end < count && (end & 0xFF) != 0 && unicodes[code] < 0xFFFF &&
               unicodes[end] == unicodes[code] + (end - code) && (unicodes[end] & 0xFF) != 0)
            ++end;
        runs.push_back(Entry{static_cast<unsigned>(code), static_cast<unsigned>(end - 1), unicodes[code]});
        code = end;
    }
    return runs;
}

void AppendSections(std::string& out, const std::vector<Entry>& entries, bool ranges) {
    // 250 entries give sections of 100, 100 and 50; an empty list writes no section.
    for (size_t start = 0; start < entries.size(); start += kSectionLimit) {
        const size_t end = std::min(entries.size(), start + kSectionLimit);
        out += std::to_string(end - start) + (ranges ? " beginbfrange\n" : " beginbfchar\n");
        for (size_t i = start; i < end; ++i) {
            const Entry& e = entries[i];
            out += "<" + Hex4(e.first) + ">";
            if (ranges)
                out += " <" + Hex4(e.last) + ">";
            out += " " + Utf16Hex(e.unicode) + "\n";
        }
        out += ranges ? "endbfrange\n" : "endbfchar\n";
    }
}

}  // namespace

std::string TwoByteToUnicodeCMap(const std::vector<char32_t>& unicodes) {
    std::vector<Entry> singles;
    std::vector<Entry> ranges;
    for (const Entry& run : Runs(unicodes))
        (run.first == run.last ? singles : ranges).push_back(run);

    std::string out =
        "/CIDInit /ProcSet findresource begin\n"
        "12 dict begin\n"
        "begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n"
        "/CMapType 2 def\n"
        "1 begincodespacerange\n"
        "<0000> <FFFF>\n"
        "endcodespacerange\n";
    AppendSections(out, ranges, true);
    AppendSections(out, singles, false);
    out +=
        "endcmap\n"
        "CMapName currentdict /CMap defineresource pop\n"
        "end\n"
        "end\n";
    return out;
}

}  // namespace pdsdk
