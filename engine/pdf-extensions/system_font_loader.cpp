/*
 * Gives MuPDF the fonts installed on the system through two callbacks that
 * InstallSystemFontLoaders registers on a context. Both ask fonts::FindExternalFont first. For the
 * Adobe GB ordering, the CJK one then turns to fontconfig: Preference chooses a face name,
 * MatchChineseFace finds a file and face index for it, and MuPDF opens that file. Null means no
 * font was found. Both catch C++ exceptions, which must not travel through MuPDF's C code.
 */
#include "pdf-extensions/system_font_loader.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pdf-extensions/chinese_font_preference.h"
#include "sdk/fontenum/external_font_mapper.h"
#include "sdk/mupdf_guard.h"

namespace pdsdk {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

struct FaceFile {
    std::string path;
    int index = 0;
};

constexpr char kChineseLanguage[] = "zh-cn";
constexpr int kRegularWeight = 400;
constexpr int kBoldWeight = 700;

const FcChar8* Fc(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

bool IsUtf8(std::string_view text) {
    int characters = 0;
    int width = 0;
    // FcUtf8Len answers false for malformed text; the two counts are only there because the call
    // demands them.
    return FcUtf8Len(Fc(text.data()), static_cast<int>(text.size()), &characters, &width) != 0;
}

// The first installed family with Chinese coverage whose name holds either name.
std::string FindInstalledFace(std::string_view english, std::string_view chinese) {
    if (!FcInit())
        return {};
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_LANG, Fc(kChineseLanguage));
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                        &FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // One font can carry several family names, for example an English and a Chinese one, so k
        // runs until fontconfig has no more. The name belongs to the font set and is copied before
        // the set is destroyed.
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
            const std::string_view name(reinterpret_cast<const char*>(family));
            if (name.find(english) != std::string_view::npos || name.find(chinese) != std::string_view::npos)
                return std::string(name);
        }
    }
    return {};
}

ChineseFacePreference& Preference() {
    // Built on first use and then shared by all contexts for the life of the process.
    static ChineseFacePreference preference(FindInstalledFace);
    return preference;
}

// The best installed face for families tried in order, with Chinese coverage.
std::optional<FaceFile> MatchChineseFace(std::initializer_list<std::string_view> families, int weight) {
    if (!FcInit())
        return std::nullopt;
    PatternPtr pattern(FcPatternCreate());
    for (const std::string_view family : families) {
        // A string_view need not end in a null byte, so a temporary string supplies it; fontconfig
        // copies the text into the pattern.
        if (!family.empty() && IsUtf8(family))
            FcPatternAddString(pattern.get(), FC_FAMILY, Fc(std::string(family).c_str()));
    }
    FcPatternAddString(pattern.get(), FC_LANG, Fc(kChineseLanguage));
    // Fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // FcFontMatch expects a pattern that has been through both FcConfigSubstitute and
    // FcDefaultSubstitute, so these steps must stay ahead of it.
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return std::nullopt;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // The low 16 bits are the face's place in a font collection; the high bits number a named
    // instance of a variable font. 0x20001 thus gives face 1.
    return FaceFile{reinterpret_cast<const char*>(file), index & 0xFFFF};
}

std::string_view GenericFamily(std::string_view face) {
    const bool serif = face == kFaceSimSun || face.find("FangSong") != std::string_view::npos ||
                       face.find("KaiTi") != std::string_view::npos;
    return serif ? "serif" : "sans-serif";
}

fz_font* LoadChineseFace(fz_context* ctx, std::string_view requested, int serif) {
    const int weight = requested.find("Bold") != std::string_view::npos ? kBoldWeight : kRegularWeight;
    const std::string face = Preference().Choose(requested, weight, serif ? 0x10 : 0);
    // Fontconfig prefers earlier families, so the generic one only decides when neither the
    // requested nor the chosen face is installed.
    const std::optional<FaceFile> file = MatchChineseFace({requested, face, GenericFamily(face)}, weight);
    if (!file)
        return nullptr;
    fz_font* font = nullptr;
    const char* path = file->path.c_str();
    const int index = file->index;
    TryMu(ctx, [&] { font = fz_new_font_from_file(ctx, nullptr, path, index, 0); });
    return font;
}

fz_font* LoadSystemFont(fz_context* ctx, const char* name, int bold, int italic, int) {
    try {
        return fonts::FindExternalFont(ctx, name ? name : "", bold != 0, italic != 0);
    } catch (...) {
        return nullptr;
    }
}

fz_font* LoadSystemCjkFont(fz_context* ctx, const char* name, int ordering, int serif) {
    try {
        const std::string_view requested = name ? name : "";
        if (fz_font* font = fonts::FindExternalFont(ctx, requested, requested.find("Bold") != std::string_view::npos,
                                                    false))
            return font;
        return ordering == FZ_ADOBE_GB ? LoadChineseFace(ctx, requested, serif) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void InstallSystemFontLoaders(fz_context* ctx) {
    fz_install_load_system_font_funcs(ctx, LoadSystemFont, LoadSystemCjkFont, nullptr);
}

}  // namespace pdsdk
