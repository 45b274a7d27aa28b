// A font file's program in the form PDF embeds it: a TrueType or OpenType face on its own
// (taken out of a collection when the file holds several), or a Type 1 font in the three
// parts of an embedded Type 1 program (taken out of the segments of a .pfb file); and the tag
// of a program cut down to some of its glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pdsdk {

enum class FontProgramKind {
    kNone,         // a format PDF cannot embed as it is, CID-keyed CFF outlines, or a damaged file
    kTrueType,     // TrueType outlines: /FontFile2
    kOpenTypeCff,  // CFF outlines in an OpenType file: /FontFile3 /Subtype /OpenType
    kType1,        // /FontFile with /Length1, /Length2 and /Length3
};

struct FontProgram {
    FontProgramKind kind = FontProgramKind::kNone;
    std::vector<uint8_t> bytes;
    // A Type 1 program's clear-text, encrypted and trailing parts, in that order.
    size_t type1Lengths[3] = {0, 0, 0};
};

// The program of face faceIndex of a font file's bytes.
FontProgram ReadFontProgram(std::string_view file, int faceIndex);

// The six capital letters that tag a subset font's name, the same for the same glyphs.
std::string SubsetTag(const std::set<uint16_t>& glyphs);

}  // namespace pdsdk
