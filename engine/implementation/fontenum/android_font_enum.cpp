/*
 * Collects font faces from folders with FreeType and hands them out by index. EnumFonts scans each
 * folder into plain records, closes the library, then turns the records into FolderFontInfo
 * objects that copy what they need.
 */
#include "implementation/fontenum/android_font_enum.h"

#include "pdsdk.h"
#include "core/text_encoding.h"

namespace {

// What EnumFonts answers when FreeType cannot start; the faces already listed are untouched.
constexpr int kFontLibraryFailed = -3;

}  // namespace

FolderFontInfo::FolderFontInfo(const pdsdk::fonts::FolderFace& face)
    : filePath_(pdsdk::Utf8ToUtf16(face.path)), faceName_(face.faceName), faceNameAlt_(face.faceName),
      italic_(face.italic), bold_(face.bold), charsets_(face.charsets) {}

// An index out of range gives 0, so bound the loop by CountCharsets.
int FolderFontInfo::GetCharset(int index) { return index >= 0 && index < CountCharsets() ? charsets_[index] : 0; }

IPDF_FolderFontInfo* FolderFontEnum::GetFace(int index) {
    return index >= 0 && index < CountFaces() ? faces_[index].get() : nullptr;
}

// Faces found by earlier calls stay; scanning again adds them again.
int FolderFontEnum::EnumFonts() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return kFontLibraryFailed;
    std::vector<pdsdk::fonts::FolderFace> found;
    for (const std::string& folder : folders_)
        pdsdk::fonts::ScanFolder(library, folder, &found);
    FT_Done_FreeType(library);
    for (const auto& face : found)
        faces_.push_back(std::make_unique<FolderFontInfo>(face));
    // Reports that the scan ran, even when it found no face.
    return 1;
}

PDSDK_EXPORT IPDF_AndroidFontEnum* PDSDK_NewAndroidFontEnum() { return new FolderFontEnum; }
