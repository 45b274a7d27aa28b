/*
 * Turns the font files below a folder into FolderFace records that are appended to the caller's
 * vector. ScanFolder walks the tree and hands each font file to ScanFile, which opens it once to
 * count its faces and then once per face. ReportFace builds the record: the names come from the
 * name table, the style flags from the style text and the charsets from the OS/2 table. Nothing is
 * kept between calls, and a face must stay open until its record is built.
 */
#include "core/fonts/folder_font_scan.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace pdsdk::fonts {
namespace {

constexpr FT_UShort kFamilyName = 1;
constexpr FT_UShort kStyleName = 2;
constexpr FT_UShort kEnglishUnitedStates = 0x0409;

// Compares the last four characters in upper case, so "Arial.ttf" is tested as ".TTF". A name of
// four characters or fewer is compared whole.
bool IsFontFile(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    std::string tail = name.size() > 4 ? name.substr(name.size() - 4) : name;
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::toupper(c); });
    return tail == ".TTF" || tail == ".OTF" || tail == ".TTC";
}

std::u16string DecodeName(const FT_SfntName& name) {
    std::u16string text;
    if (name.platform_id == TT_PLATFORM_MICROSOFT) {
        // Microsoft name strings are big-endian UTF-16: the bytes 5B 8B become U+5B8B. Testing i +
        // 1 leaves out a lone last byte instead of reading past the string.
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2)
            text += static_cast<char16_t>(name.string[i] << 8 | name.string[i + 1]);
    } else {
        for (FT_UInt i = 0; i < name.string_len; ++i)
            text += static_cast<char16_t>(name.string[i]);
    }
    return text;
}

// A name of the face: Windows Unicode in US English first, then any Windows Unicode name,
// then Macintosh Roman.
std::u16string ReadName(FT_Face face, FT_UShort nameId) {
    std::optional<FT_SfntName> best;
    int bestRank = 0;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId)
            continue;
        int rank = 0;
        if (name.platform_id == TT_PLATFORM_MICROSOFT &&
            (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4))
            rank = name.language_id == kEnglishUnitedStates ? 3 : 2;
        else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN)
            rank = 1;
        // The strict comparison keeps the first record among equals, and a record of rank 0 is
        // never taken because bestRank starts at 0.
        if (rank > bestRank) {
            best = name;
            bestRank = rank;
        }
    }
    // The copied record still points at bytes the face owns, so the text is decoded while the face
    // is open.
    return best ? DecodeName(*best) : std::u16string();
}

// Windows charsets from the code-page bits of the OS/2 table, then ANSI.
std::vector<int> Charsets(FT_Face face) {
    std::vector<int> charsets;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The code-page fields exist only from table version 1 on, and FreeType marks a missing table
    // with version 0xFFFF.
    if (os2 && os2->version != 0xFFFF && os2->version >= 1) {
        const FT_ULong pages = os2->ulCodePageRange1;
        if (pages & (1UL << 17))
            charsets.push_back(128);
        if (pages & (1UL << 18))
            charsets.push_back(134);
        if (pages & (1UL << 20))
            charsets.push_back(136);
        // Both Korean bits stand for the one charset 129, so they are tested together and add it
        // once. A font with bits 17, 19 and 21 set gives 128, 129, 0.
        if (pages & ((1UL << 19) | (1UL << 21)))
            charsets.push_back(129);
        if (pages & (1UL << 31))
            charsets.push_back(2);
    }
    charsets.push_back(0);
    return charsets;
}

void ReportFace(FT_Face face, const std::string& path, int index, std::vector<FolderFace>* faces) {
    const std::u16string family = ReadName(face, kFamilyName);
    if (family.empty())
        return;
    const std::u16string style = ReadName(face, kStyleName);
    FolderFace found;
    found.path = path;
    found.faceIndex = index;
    found.faceName = family;
    // Family "Arial" with style "Bold" becomes "Arial Bold", while "Arial" with "Regular" stays
    // "Arial".
    if (!style.empty() && style != u"Regular" && style != u"Normal")
        found.faceName += u" " + style;
    found.italic = style.find(u"Italic") != std::u16string::npos || style.find(u"Oblique") != std::u16string::npos;
    found.bold = style.find(u"Bold") != std::u16string::npos;
    found.charsets = Charsets(face);
    faces->push_back(std::move(found));
}

void ScanFile(FT_Library library, const std::string& path, std::vector<FolderFace>* faces) {
    FT_Face probe = nullptr;
    // Index -1 makes FreeType check the format and fill in num_faces without loading a face; the
    // probe still has to be closed.
    if (FT_New_Face(library, path.c_str(), -1, &probe) != 0)
        return;
    const FT_Long count = probe->num_faces;
    FT_Done_Face(probe);
    for (FT_Long index = 0; index < count; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), index, &face) != 0)
            continue;
        ReportFace(face, path, static_cast<int>(index), faces);
        FT_Done_Face(face);
    }
}

}  // namespace

bool ScanFolder(FT_Library library, const std::string& folder, std::vector<FolderFace>* faces) {
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                     ec);
    if (ec)
        return false;
    for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        // An entry whose type cannot be read is passed over, and the next increment resets ec, so
        // one such entry does not end the walk.
        if (it->is_regular_file(ec) && IsFontFile(it->path()))
            ScanFile(library, it->path().string(), faces);
    }
    return true;
}

}  // namespace pdsdk::fonts
