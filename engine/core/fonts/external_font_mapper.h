// The external font mapper: substitute faces for fonts that are not embedded, taken from
// the font files of one folder. PDSDK_SetExtFontMapper installs it; MuPDF asks it before
// its own fonts and keeps those when it answers nothing.
#pragma once

#include <mupdf/fitz.h>

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/fonts/folder_font_scan.h"

class ExternalFontMapper {
public:
    ExternalFontMapper() = default;
    ~ExternalFontMapper();
    ExternalFontMapper(const ExternalFontMapper&) = delete;
    ExternalFontMapper& operator=(const ExternalFontMapper&) = delete;

    // Adds the faces of the folder's font files.
    void SetFolder(const std::string& folder);

    // A new font on the folder face that answers the request, or null when none does.
    fz_font* FindSubstFont(fz_context* ctx, std::string_view requested, bool bold, bool italic);

    // The folder face that answers the request, or null when none does.
    const pdsdk::fonts::FolderFace* FaceFor(std::string_view requested, bool bold) const;

    // The face name the request is looked up under: Chinese names replaced by English ones,
    // spaces, hyphens and commas removed, lower case, "bold" added for a bold request.
    static std::string LookupName(std::string_view requested, bool bold);

private:
    const pdsdk::fonts::FolderFace* FaceNamed(const std::string& lookupName) const;
    // The file's data, read once and kept; null when it cannot be read.
    fz_buffer* FileData(fz_context* ctx, const std::string& path);

    std::vector<pdsdk::fonts::FolderFace> faces_;
    std::mutex mutex_;
    std::map<std::string, fz_buffer*> files_;
};

namespace pdsdk::fonts {

// Installs a mapper over the folder in place of any earlier one; answers it as a handle.
void* InstallExternalFontMapper(const std::string& folder);
// Ends the mapper's use; the engine calls it when it stops.
void ReleaseExternalFontMapper();
// The installed mapper's answer; null without a mapper. A thread with a context of its own
// gets a font on file data read for it, as the mapper's kept data belongs to the shared
// contexts.
fz_font* FindExternalFont(fz_context* ctx, std::string_view requested, bool bold, bool italic);

}  // namespace pdsdk::fonts
