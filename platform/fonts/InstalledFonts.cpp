/*
 * Reduces fontconfig's faces to one InstalledFace per family, resolves a requested family name to
 * an installed one, and maps a locale to an ANSI code page. The enumeration reads patterns through
 * small helpers that cope with missing properties, scores each named face by its distance from
 * regular, and keeps the nearest. The code page mapping is a separate switch that needs no
 * fontconfig.
 */
#include "platform/fonts/InstalledFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace platform {
namespace {

// One language stands for a whole character set: a face that has Polish is reported as 238. The
// two Chinese entries need the exact territory, because zh-cn and zh-tw differ by territory alone
// and a face for one would otherwise be reported for both.
struct CharsetLanguage {
    int charset;
    const char* language;
    bool exactTerritory;
};

// In the order of the code-page bits of a font's OS/2 table.
constexpr CharsetLanguage kCharsetLanguages[] = {
    {0, "en", false},   {238, "pl", false},   {204, "ru", false}, {161, "el", false},   {162, "tr", false},
    {177, "he", false}, {178, "ar", false},   {186, "lt", false}, {163, "vi", false},   {222, "th", false},
    {128, "ja", false}, {134, "zh-cn", true}, {129, "ko", false}, {136, "zh-tw", true},
};

constexpr int kSymbolCharset = 2;

std::vector<int> CharsetsOf(FcPattern* pattern) {
    std::vector<int> charsets;
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &languages) == FcResultMatch && languages) {
        for (const CharsetLanguage& entry : kCharsetLanguages) {
            const FcLangResult result = FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(entry.language));
            if (result == FcLangEqual || (!entry.exactTerritory && result == FcLangDifferentTerritory))
                charsets.push_back(entry.charset);
        }
    }
    // Keeps the list from being empty: a face with none of the languages above is reported as a
    // symbol face.
    if (charsets.empty())
        charsets.push_back(kSymbolCharset);
    return charsets;
}

// Reads value 0 only, so a face that lists its family under several names is known by the first.
QString StringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// The getter writes to value only when it finds a number, so the fallback survives a missing
// property and the result needs no check.
int IntOf(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

// How far a face is from the family's regular upright face.
int DistanceFromRegular(FcPattern* pattern) {
    // The slant penalty outweighs weight differences, as fontconfig's named weights span 0 to 215.
    // With regular at 80, an upright bold (200) scores 120 and a regular italic 1000, so the bold
    // is nearer.
    return std::abs(IntOf(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR) +
           (IntOf(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN ? 1000 : 0);
}

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};

}  // namespace

std::vector<InstalledFace> EnumerateInstalledFaces() {
    std::vector<InstalledFace> faces;
    if (!FcInit())
        return faces;
    std::unique_ptr<FcPattern, PatternDeleter> query(FcPatternCreate());
    // The empty query matches all fonts. The object list decides which properties the results
    // carry: one that is read below but not named here would come back as missing.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_POSTSCRIPT_NAME, FC_LANG, FC_OUTLINE, FC_WEIGHT, FC_SLANT, FC_SPACING, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, query.get(), objects.get()));
    if (!set)
        return faces;

    // The face closest to regular stands for its family.
    std::map<QString, size_t> byFamily;
    // Parallel to faces: distances[i] is the score of the face now at faces[i], and byFamily holds
    // that i.
    std::vector<int> distances;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* pattern = set->fonts[i];
        const QString family = StringOf(pattern, FC_FAMILY);
        if (family.isEmpty())
            continue;
        FcBool outline = FcFalse;
        FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline);
        InstalledFace face;
        face.family = family;
        face.postscriptName = outline ? StringOf(pattern, FC_POSTSCRIPT_NAME) : QString();
        face.charsets = CharsetsOf(pattern);
        // Converts between scales: fontconfig's 80 (regular) becomes 400, its 200 (bold) 700.
        face.weight = FcWeightToOpenType(IntOf(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR));
        face.italic = IntOf(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
        // Spacing values are ordered: proportional 0, dual 90, mono 100, charcell 110. Dual-width
        // faces therefore do not count as fixed pitch.
        face.fixedPitch = IntOf(pattern, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
        const int distance = DistanceFromRegular(pattern);

        const auto known = byFamily.find(family);
        if (known == byFamily.end()) {
            // The size before push_back is the index the new face will get, so this has to come
            // first.
            byFamily.emplace(family, faces.size());
            faces.push_back(std::move(face));
            distances.push_back(distance);
        } else if (distance < distances[known->second]) {
            // Replacing in place keeps the family at the position of its first face. If bold (120)
            // comes first, regular (0) takes its slot and a later italic (1000) changes nothing;
            // on a tie the earlier face stays.
            faces[known->second] = std::move(face);
            distances[known->second] = distance;
        }
    }
    return faces;
}

int SystemAnsiCodePage() { return AnsiCodePageOf(QLocale::system()); }

QString MatchInstalledFamily(const QString& family) {
    if (!FcInit())
        return {};
    std::unique_ptr<FcPattern, PatternDeleter> request(FcPatternCreate());
    if (!request)
        return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    // FcFontMatch expects both substitution steps first, the configuration's rules before the
    // defaults.
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    // The match is the nearest font, not necessarily the one asked for, so the returned family can
    // differ from the request.
    std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(nullptr, request.get(), &result));
    return match ? StringOf(match.get(), FC_FAMILY) : QString();
}

int AnsiCodePageOf(const QLocale& locale) {
    switch (locale.language()) {
    // Chinese is the one language decided by more than itself: the three territories give 950, and
    // so does Traditional Han script elsewhere; the rest gives 936.
    case QLocale::Chinese:
        return (locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong ||
                locale.territory() == QLocale::Macao || locale.script() == QLocale::TraditionalHanScript)
                   ? 950
                   : 936;
    case QLocale::Japanese: return 932;
    case QLocale::Korean: return 949;
    case QLocale::Thai: return 874;
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian: return 1250;
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Bulgarian:
    case QLocale::Serbian: return 1251;
    case QLocale::Greek: return 1253;
    case QLocale::Turkish: return 1254;
    case QLocale::Hebrew: return 1255;
    case QLocale::Arabic: return 1256;
    case QLocale::Lithuanian:
    case QLocale::Latvian:
    case QLocale::Estonian: return 1257;
    case QLocale::Vietnamese: return 1258;
    default: return 1252;
    }
}

}  // namespace platform
