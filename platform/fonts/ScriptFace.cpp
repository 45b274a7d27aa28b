/*
 * Runs two kinds of fontconfig match, one for a family in a given language and one for the generic
 * cursive family, and copies the result into Qt types. Each call loads its own configuration and
 * font list and frees them on return, so nothing is shared between calls, but each pays for a full
 * load.
 */
#include "platform/fonts/ScriptFace.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform {
namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct LangSetFree {
    void operator()(FcLangSet* set) const { FcLangSetDestroy(set); }
};
struct ConfigFree {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

}  // namespace

FaceFile FindFaceForLanguage(const QString& family, const QString& language) {
    FaceFile face;
    std::unique_ptr<FcConfig, ConfigFree> config(FcInitLoadConfigAndFonts());
    Pattern pattern(FcPatternCreate());
    std::unique_ptr<FcLangSet, LangSetFree> languages(FcLangSetCreate());
    if (!config || !pattern || !languages)
        return face;
    const QByteArray familyName = family.toUtf8();
    const QByteArray languageName = language.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName.constData()));
    FcLangSetAdd(languages.get(), reinterpret_cast<const FcChar8*>(languageName.constData()));
    // The pattern keeps its own hold on the language set, so languages still frees the one created
    // here.
    FcPatternAddLangSet(pattern.get(), FC_LANG, languages.get());
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
    if (!match)
        return face;
    // A match comes back even when no font has the language, so the winner's own language set
    // decides. Only FcLangDifferentLang rejects it; the same language for another territory is
    // accepted.
    FcLangSet* covered = nullptr;
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &covered) != FcResultMatch ||
        FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>(languageName.constData())) == FcLangDifferentLang)
        return face;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return face;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // Filled in only after the checks, so the earlier returns all hand back an empty path.
    face.path = QString::fromUtf8(reinterpret_cast<const char*>(file));
    face.index = index;
    return face;
}

QString FindHandwritingFamily() {
    std::unique_ptr<FcConfig, ConfigFree> config(FcInitLoadConfigAndFonts());
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>("cursive")));
    if (!config || !pattern)
        return {};
    // "cursive" is a generic name, not an installed font: this step adds the real families the
    // configuration lists for it, which the match then looks for.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}

}  // namespace platform
