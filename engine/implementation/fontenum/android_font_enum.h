// FolderFontEnum: the faces of the font files below a list of folders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IPDF_AndroidFontEnum.h"
#include "core/fonts/folder_font_scan.h"

// One face found by a scan. It owns its strings and does not change them after construction, so
// the pointers it returns last as long as the object.
class FolderFontInfo : public IPDF_FolderFontInfo {
public:
    explicit FolderFontInfo(const pdsdk::fonts::FolderFace& face);

    int CountCharsets() override { return static_cast<int>(charsets_.size()); }
    int GetCharset(int index) override;
    int IsItalic() override { return italic_ ? 1 : 0; }
    int IsBold() override { return bold_ ? 1 : 0; }
    const char16_t* GetFaceName() override { return faceName_.c_str(); }
    const char16_t* GetFaceNameAlt() override { return faceNameAlt_.c_str(); }
    const char16_t* GetFilePath() override { return filePath_.c_str(); }

private:
    std::u16string filePath_;
    std::u16string faceName_;
    std::u16string faceNameAlt_;
    bool italic_;
    bool bold_;
    std::vector<int> charsets_;
};

// Call AddFolder, then EnumFonts, then CountFaces and GetFace; adding a folder does not scan it.
class FolderFontEnum : public IPDF_AndroidFontEnum {
public:
    // The object must come from new, and the faces it handed out end with it.
    void Release() override { delete this; }
    // A null path is stored as an empty one, since a string cannot be built from null.
    void AddFolder(const char* path) override { folders_.emplace_back(path ? path : ""); }
    int CountFaces() override { return static_cast<int>(faces_.size()); }
    IPDF_FolderFontInfo* GetFace(int index) override;
    int EnumFonts() override;

private:
    // Not emptied by a scan, so a later EnumFonts goes through the earlier folders too.
    std::vector<std::string> folders_;
    std::vector<std::unique_ptr<FolderFontInfo>> faces_;
};
