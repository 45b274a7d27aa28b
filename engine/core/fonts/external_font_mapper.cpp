/*
 * Makes substitute fonts from the faces found in one folder, matching a normalised form of the
 * requested name. A thread on a shared context takes a share of the process-wide mapper and builds
 * fonts from file buffers the mapper caches. A thread with a context of its own copies the face
 * entry under the lock and opens the file itself, so no cached buffer reaches its context.
 */
#include "core/fonts/external_font_mapper.h"

#include <memory>
#include <optional>

#include "core/engine_context.h"
#include "core/fonts/font_names.h"
#include "core/mupdf_guard.h"
#include "core/name_text.h"
#include "core/text_encoding.h"

namespace {

using pdsdk::Contains;
using pdsdk::Lower;

std::string WithoutSpaces(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// The English face a Chinese name stands for, with the variants the folder faces carry.
std::string EnglishFace(std::string_view requested) {
    std::string face = pdsdk::MapChineseFamilyName(requested);
    // A name the mapping leaves as it is keeps its own variant words; only translated names go
    // through the rules below.
    if (face == requested)
        return face;
    if (face.rfind("Microsoft YaHei", 0) == 0)
        return Contains(requested, "light") ? "Microsoft YaHei UI Light" : "Microsoft YaHei";
    if (face == "DengXian") {
        for (const std::string_view variant : {"Light", "Bold", "Italic"}) {
            if (Contains(requested, variant))
                return face + " " + std::string(variant);
        }
    }
    return face;
}

// The face answers with its own style; a bold request on a face that is not bold is drawn
// emboldened.
fz_font* InFaceStyle(fz_font* font, const pdsdk::fonts::FolderFace& face, bool bold) {
    // The flag is stored in the font object itself, so the font must be one made for this request.
    fz_font_flags(font)->fake_bold = bold && !face.bold;
    return font;
}

std::mutex g_mapperMutex;
std::shared_ptr<ExternalFontMapper> g_mapper;

}  // namespace

ExternalFontMapper::~ExternalFontMapper() {
    // The buffers go with the context of the thread that gives up the last share. StopEngine
    // releases the mapper before it marks the engine stopped, as Ctx() answers null after that.
    for (auto& [path, buffer] : files_)
        fz_drop_buffer(pdsdk::Ctx(), buffer);
}

// Call it before the mapper is shared: lookups read faces_ without a lock and hand out pointers
// into it. The FreeType library made here serves the scan alone.
void ExternalFontMapper::SetFolder(const std::string& folder) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    pdsdk::fonts::ScanFolder(library, folder, &faces_);
    FT_Done_FreeType(library);
}

// When the mapping leaves the name alone, a bold request for "Arial" and a plain one for
// "Arial-Bold" both give "arialbold".
std::string ExternalFontMapper::LookupName(std::string_view requested, bool bold) {
    std::string name;
    for (const char c : EnglishFace(requested))
        if (c != ' ' && c != '-' && c != ',')
            name += c;
    name = Lower(std::move(name));
    if (bold && !Contains(name, "bold"))
        name += "bold";
    return name;
}

const pdsdk::fonts::FolderFace* ExternalFontMapper::FaceNamed(const std::string& lookupName) const {
    for (const auto& face : faces_) {
        if (Lower(WithoutSpaces(pdsdk::Utf16ToUtf8(face.faceName))) == lookupName)
            return &face;
    }
    return nullptr;
}

// The mapper keeps the reference, so callers must not drop the buffer. The lock spans the read, so
// two threads asking for one file load it once. Failed and empty files are not cached and are
// tried again at the next request.
fz_buffer* ExternalFontMapper::FileData(fz_context* ctx, const std::string& path) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (const auto it = files_.find(path); it != files_.end())
        return it->second;
    fz_buffer* buffer = nullptr;
    const char* file = path.c_str();
    if (!pdsdk::TryMu(ctx, [&] { buffer = fz_read_file(ctx, file); }) || !buffer)
        return nullptr;
    if (fz_buffer_storage(ctx, buffer, nullptr) == 0) {
        fz_drop_buffer(ctx, buffer);
        return nullptr;
    }
    files_.emplace(path, buffer);
    return buffer;
}

const pdsdk::fonts::FolderFace* ExternalFontMapper::FaceFor(std::string_view requested, bool bold) const {
    return FaceNamed(LookupName(requested, bold));
}

fz_font* ExternalFontMapper::FindSubstFont(fz_context* ctx, std::string_view requested, bool bold, bool) {
    const pdsdk::fonts::FolderFace* face = FaceFor(requested, bold);
    if (!face)
        return nullptr;
    fz_buffer* data = FileData(ctx, face->path);
    if (!data)
        return nullptr;
    fz_font* font = nullptr;
    const int index = face->faceIndex;
    // The font takes its own reference to the buffer and can outlive the mapper.
    if (!pdsdk::TryMu(ctx, [&] { font = fz_new_font_from_buffer(ctx, nullptr, data, index, 0); }))
        return nullptr;
    return InFaceStyle(font, *face, bold);
}

namespace pdsdk::fonts {

// The folder is scanned before the lock is taken, so lookups do not wait for it. The pointer
// returned carries no ownership.
void* InstallExternalFontMapper(const std::string& folder) {
    auto mapper = std::make_shared<ExternalFontMapper>();
    mapper->SetFolder(folder);
    std::lock_guard<std::mutex> guard(g_mapperMutex);
    g_mapper = mapper;
    return mapper.get();
}

void ReleaseExternalFontMapper() {
    std::lock_guard<std::mutex> guard(g_mapperMutex);
    g_mapper.reset();
}

fz_font* FindExternalFont(fz_context* ctx, std::string_view requested, bool bold, bool italic) {
    if (HasOwnThreadContext()) {
        // The face is looked up under the lock, so the mapper never goes on this thread.
        std::optional<FolderFace> face;
        {
            std::lock_guard<std::mutex> guard(g_mapperMutex);
            if (const FolderFace* found = g_mapper ? g_mapper->FaceFor(requested, bold) : nullptr)
                face = *found;
        }
        if (!face)
            return nullptr;
        fz_font* font = nullptr;
        const char* path = face->path.c_str();
        const int index = face->faceIndex;
        // Cached buffers are not used here: their reference counts change under the shared
        // contexts' locks, which this context does not take.
        if (!TryMu(ctx, [&] { font = fz_new_font_from_file(ctx, nullptr, path, index, 0); }))
            return nullptr;
        return InFaceStyle(font, *face, bold);
    }
    std::shared_ptr<ExternalFontMapper> mapper;
    {
        // The share keeps the mapper alive through the lookup even if it is replaced or released
        // meanwhile, and files are read without holding this lock.
        std::lock_guard<std::mutex> guard(g_mapperMutex);
        mapper = g_mapper;
    }
    return mapper ? mapper->FindSubstFont(ctx, requested, bold, italic) : nullptr;
}

}  // namespace pdsdk::fonts
