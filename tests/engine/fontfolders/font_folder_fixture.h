// A folder of font files made from the installed fonts, for the folder scans.
#pragma once

#include <cstdint>
#include <filesystem>

// Installed fonts the fixtures use (fonts-dejavu-core, fonts-inter, fonts-noto-cjk).
inline const std::filesystem::path kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline const std::filesystem::path kDejaVuSerifBoldItalic =
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf";
inline const std::filesystem::path kInterRegular = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";
inline const std::filesystem::path kNotoSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Links target into folder under name (folders on the way are made).
void LinkFont(const std::filesystem::path& folder, const std::string& name, const std::filesystem::path& target);

// A copy of a TrueType file whose OS/2 table claims exactly the given code-page bits.
void WriteWithCodePages(const std::filesystem::path& source, const std::filesystem::path& target, uint32_t bits);

// A copy of a TrueType file with every from in its name table replaced by to (of the same
// length), so that the face carries a family name of its own.
void WriteWithNameReplaced(const std::filesystem::path& source, const std::filesystem::path& target,
                           const std::string& from, const std::string& to);
