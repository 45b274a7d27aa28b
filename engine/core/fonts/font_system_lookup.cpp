/*
 * Turns a SystemFontRequest into a fontconfig pattern, lets fontconfig pick the closest installed
 * face and returns that face's file and index. The request's fields become pattern values, which
 * fontconfig weighs as preferences, so a strict family match has to be checked on the answer
 * afterwards. Fontconfig objects are held by owning pointers, which lets each early return release
 * them.
 */
#include "core/fonts/font_system_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string_view>

namespace pdsdk {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

struct LanguageEntry {
    int codePage;
    std::string_view language;
};

// A code page without a row, such as 1252, adds no language to the pattern.
constexpr LanguageEntry kLanguages[] = {
    {874, "th"},  {932, "ja"},  {936, "zh-cn"}, {949, "ko"},  {950, "zh-tw"}, {1250, "pl"}, {1251, "ru"},
    {1253, "el"}, {1254, "tr"}, {1255, "he"},   {1256, "ar"}, {1257, "lt"},   {1258, "vi"}, {1361, "ko"},
};

// A family name without blanks, in lower case (ASCII).
std::string FamilyKey(std::string_view name) {
    std::string key;
    for (char c : name)
        if (c != ' ')
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return key;
}

// A face can list several family names, for instance in different languages, so each is compared.
// "DejaVuSans" finds "DejaVu Sans" because both give the key "dejavusans".
bool HasFamily(FcPattern* face, const std::string& family) {
    const std::string wanted = FamilyKey(family);
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FamilyKey(reinterpret_cast<const char*>(name)) == wanted)
            return true;
    return false;
}

}  // namespace

std::string CodePageLanguage(int codePage) {
    for (const auto& entry : kLanguages)
        if (entry.codePage == codePage)
            return std::string(entry.language);
    return {};
}

std::optional<SystemFontFace> FindSystemFont(const SystemFontRequest& request) {
    if (!FcInit())
        return std::nullopt;
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    // Families are appended in order of preference, since fontconfig ranks earlier values higher;
    // the fallbacks must therefore come after the requested family.
    if (!request.family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    for (const std::string& family : request.fallbackFamilies)
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    const int weight = request.weight > 0 ? request.weight : 400;
    // Fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (request.monospace)
        FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    const std::string language = CodePageLanguage(request.codePage);
    if (!language.empty())
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (!request.characters.empty()) {
        CharSetPtr characters(FcCharSetCreate());
        if (!characters)
            return std::nullopt;
        for (const char32_t c : request.characters)
            FcCharSetAddChar(characters.get(), c);
        // The pattern keeps its own reference to the set, so the local owner may release its one
        // at the end of the block.
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters.get());
    }

    // FcFontMatch expects a pattern that has been through the configuration's substitutions and
    // then the defaults, in this order.
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return std::nullopt;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch)
        return std::nullopt;

    // The closest face may belong to quite another family; for a familyOnly request that counts as
    // no answer.
    if (request.familyOnly && !HasFamily(match.get(), request.family))
        return std::nullopt;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return std::nullopt;
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // The upper 16 bits of the index select a named instance of a variable font, and only the face
    // number is kept: 0x00020001 gives 1. The path is copied here, before match releases the
    // string.
    return SystemFontFace{reinterpret_cast<const char*>(file), index & 0xFFFF};
}

}  // namespace pdsdk
