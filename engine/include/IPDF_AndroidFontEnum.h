// Font files in folders: an enumerator that lists the faces of the TrueType and OpenType
// files (.ttf, .otf, .ttc) below the folders it is given, with names, styles and charsets.
// Made by PDSDK_NewAndroidFontEnum; the caller releases it, and it owns its faces.
#pragma once

#include <cstdint>

class IPDF_FolderFontInfo {
public:
    virtual int CountCharsets() = 0;
    // Windows charset numbers: 128 Shift-JIS, 134 GB2312, 136 Big5, 129 Hangul, 2 Symbol, 0 ANSI.
    virtual int GetCharset(int index) = 0;
    virtual int IsItalic() = 0;
    virtual int IsBold() = 0;
    // The family name, then a space and the style name unless the style is Regular or Normal.
    virtual const char16_t* GetFaceName() = 0;
    virtual const char16_t* GetFaceNameAlt() = 0;
    virtual const char16_t* GetFilePath() = 0;
    virtual ~IPDF_FolderFontInfo() = default;
};

class IPDF_AndroidFontEnum {
public:
    virtual void Release() = 0;
    // A folder to scan, its subfolders included (UTF-8 path).
    virtual void AddFolder(const char* path) = 0;
    virtual int CountFaces() = 0;
    virtual IPDF_FolderFontInfo* GetFace(int index) = 0;
    virtual ~IPDF_AndroidFontEnum() = default;
    // Scans every folder added, appending the faces found; 1, or -3 when the font library
    // cannot start.
    virtual int EnumFonts() = 0;
};
