/*
 * Answers MuPDF's requests for fonts that are not embedded, through two callbacks that
 * InstallSystemFontLoaders registers on a context. Each callback tries its sources in turn and
 * returns the first font found; null hands the request back to MuPDF. Searches of the installed
 * fonts build a SystemFontRequest and end in LoadFace, which asks fontconfig for a file and has
 * MuPDF open it. The Chinese face preference is the state kept here, created at its first use and
 * shared by later requests.
 */
#include "core/fonts/system_font_loader.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/fonts/chinese_font_preference.h"
#include "core/fonts/font_system_lookup.h"
#include "core/fonts/external_font_mapper.h"
#include "core/mupdf_guard.h"

namespace pdsdk {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

constexpr char kChineseLanguage[] = "zh-cn";
constexpr int kSimplifiedChineseCodePage = 936;
constexpr int kRegularWeight = 400;
constexpr int kBoldWeight = 700;

// The 14 standard fonts, which every reader supplies itself: MuPDF draws them with its own
// faces, so they need no search of the installed fonts (and no start of fontconfig).
constexpr std::string_view kStandardFonts[] = {
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Symbol",      "ZapfDingbats",
};

const FcChar8* Fc(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// Tells names fontconfig can take from names in other encodings: the GBK bytes CB CE fail, because
// CE cannot continue the sequence that CB starts.
bool IsUtf8(std::string_view text) {
    int characters = 0;
    int width = 0;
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
    // A null list ends the loop at once and gives the empty answer, just as a list without a
    // matching name does.
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
            const std::string_view name(reinterpret_cast<const char*>(family));
            // Returns the family name that matched, which need not be the first name the face
            // lists.
            if (name.find(english) != std::string_view::npos || name.find(chinese) != std::string_view::npos)
                return std::string(name);
        }
    }
    return {};
}

// Construction waits for the first Chinese request, so a process that never makes one does not pay
// for it. C++ runs the initialisation once even when several threads arrive together.
ChineseFacePreference& Preference() {
    static ChineseFacePreference preference(FindInstalledFace);
    return preference;
}

// Picks the last-resort family so that a substitute keeps the general look: "KaiTi" gives "serif",
// "SimHei" gives "sans-serif".
std::string_view GenericFamily(std::string_view face) {
    const bool serif = face == kFaceSimSun || face.find("FangSong") != std::string_view::npos ||
                       face.find("KaiTi") != std::string_view::npos;
    return serif ? "serif" : "sans-serif";
}

// The installed face that answers the request, loaded; null when there is none.
fz_font* LoadFace(fz_context* ctx, const SystemFontRequest& request) {
    const std::optional<SystemFontFace> file = FindSystemFont(request);
    if (!file)
        return nullptr;
    // The body given to TryMu may be left by longjmp, so it uses only plain values prepared here.
    // The path stays valid because file outlives the call, and font remains null when MuPDF
    // throws.
    fz_font* font = nullptr;
    const char* path = file->path.c_str();
    const int index = file->index;
    TryMu(ctx, [&] { font = fz_new_font_from_file(ctx, nullptr, path, index, 0); });
    return font;
}

fz_font* LoadChineseFace(fz_context* ctx, std::string_view requested, int serif) {
    // The callback for CJK fonts gets no bold flag, so the weight is read from the name:
    // "SimSun,Bold" asks for 700.
    const int weight = requested.find("Bold") != std::string_view::npos ? kBoldWeight : kRegularWeight;
    const std::string face = Preference().Choose(requested, weight, serif ? 0x10 : 0);
    // The requested face itself first, when it is installed; then the preferred one.
    SystemFontRequest request;
    // A name in GBK bytes is left out of the pattern, and the preferred face then leads the
    // search.
    if (IsUtf8(requested))
        request.family = std::string(requested);
    // familyOnly stays false here, so fontconfig may settle on another face when none of these
    // families is installed.
    request.fallbackFamilies = {face, std::string(GenericFamily(face))};
    request.weight = weight;
    request.codePage = kSimplifiedChineseCodePage;
    return LoadFace(ctx, request);
}

// The installed face of the family a PDF font names ("DejaVuSans,Bold" names DejaVu Sans).
fz_font* LoadInstalledFamily(fz_context* ctx, std::string_view pdfName, bool bold, bool italic) {
    // Drops a subset tag and then the style suffix: "ABCDEF+DejaVuSans,Bold" becomes "DejaVuSans".
    // The style is not lost, as it arrives in bold and italic.
    const size_t subset = pdfName.find('+');
    if (subset != std::string_view::npos)
        pdfName.remove_prefix(subset + 1);
    SystemFontRequest request;
    request.family = std::string(pdfName.substr(0, pdfName.find_first_of(",-")));
    request.weight = bold ? kBoldWeight : kRegularWeight;
    request.italic = italic;
    // Without this, fontconfig would offer some unrelated face for a family that is not installed,
    // and MuPDF's own substitutes would not get their turn.
    request.familyOnly = true;
    if (request.family.empty() || !IsUtf8(request.family))
        return nullptr;
    return LoadFace(ctx, request);
}

// MuPDF calls this from C code, which a C++ exception must not cross, so a failure becomes null.
// The external mapper is asked before the standard-name test, which lets it replace even
// "Helvetica".
fz_font* LoadSystemFont(fz_context* ctx, const char* name, int bold, int italic, int) {
    try {
        const std::string_view requested = name ? name : "";
        if (fz_font* font = fonts::FindExternalFont(ctx, requested, bold != 0, italic != 0))
            return font;
        if (IsStandardFontName(requested))
            return nullptr;
        return LoadInstalledFamily(ctx, requested, bold != 0, italic != 0);
    } catch (...) {
        return nullptr;
    }
}

fz_font* LoadSystemCjkFont(fz_context* ctx, const char* name, int ordering, int serif) {
    try {
        const std::string_view requested = name ? name : "";
        if (fz_font* font =
                fonts::FindExternalFont(ctx, requested, requested.find("Bold") != std::string_view::npos, false))
            return font;
        if (fz_font* font =
                LoadInstalledFamily(ctx, requested, requested.find("Bold") != std::string_view::npos, false))
            return font;
        // Only Adobe-GB1 requests have a preferred face to fall back on; for other orderings null
        // leaves the choice to MuPDF.
        return ordering == FZ_ADOBE_GB ? LoadChineseFace(ctx, requested, serif) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

bool IsStandardFontName(std::string_view name) {
    return std::find(std::begin(kStandardFonts), std::end(kStandardFonts), name) != std::end(kStandardFonts);
}

void InstallSystemFontLoaders(fz_context* ctx) {
    // The last argument is the loader for fallback fonts; with null, MuPDF uses its own fallbacks
    // there.
    fz_install_load_system_font_funcs(ctx, LoadSystemFont, LoadSystemCjkFont, nullptr);
}

}  // namespace pdsdk
