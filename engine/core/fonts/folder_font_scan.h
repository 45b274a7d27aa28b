// The faces of the TrueType and OpenType files (.ttf, .otf, .ttc) below a folder: names from
// the name table (family 1, style 2), style flags and Windows charsets from the OS/2 table.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace pdsdk::fonts {

struct FolderFace {
    std::string path;           // the font file, UTF-8
    int faceIndex = 0;          // the face inside a collection
    std::u16string faceName;    // the family, then a space and the style unless Regular or Normal
    bool italic = false;        // the style holds "Italic" or "Oblique"
    bool bold = false;          // the style holds "Bold"
    std::vector<int> charsets;  // ending with 0 (ANSI)
};

// Appends the faces of every font file below the folder, subfolders included; false when
// the folder cannot be opened. Files and faces that cannot be read are skipped.
bool ScanFolder(FT_Library library, const std::string& folder, std::vector<FolderFace>* faces);

}  // namespace pdsdk::fonts
