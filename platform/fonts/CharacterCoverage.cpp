/*
 * Picks a font file for one character by letting fontconfig sort the installed fonts against a
 * pattern of that character, the scalable flag and the user's language, then walking the sorted
 * list. The order is only a preference, so a candidate's own properties and charset are tested
 * before its path is returned.
 */
#include "platform/fonts/CharacterCoverage.h"

#include <QLocale>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

bool Covers(FcPattern* face, char32_t character) {
    // Borrowed from the face, like the other values read out of a pattern, so it is not destroyed
    // here.
    FcCharSet* coverage = nullptr;
    return FcPatternGetCharSet(face, FC_CHARSET, 0, &coverage) == FcResultMatch && coverage &&
           FcCharSetHasChar(coverage, character);
}

}  // namespace

QString FontFileCovering(char32_t character) {
    if (!FcInit())
        return {};
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
    if (!pattern || !wanted)
        return {};
    FcCharSetAddChar(wanted.get(), character);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    const QByteArray language = QLocale().bcp47Name().toLower().toUtf8();
    if (!language.isEmpty())
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language.constData()));
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return {};
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Trimming is off (FcFalse): faces that add no characters beyond earlier ones stay listed, and
    // one of them may be the first to pass the checks below.
    std::unique_ptr<FcFontSet, FontSetDeleter> sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return {};
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* face = sorted->fonts[i];
        FcChar8* file = nullptr;
        // Only an explicit value excludes a face; one without the property goes on to the next
        // check.
        FcBool scalable = FcFalse;
        FcBool colour = FcFalse;
        if (FcPatternGetBool(face, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
            continue;
        // Colour glyphs (emoji bitmaps) have no outlines a PDF font can carry.
        if (FcPatternGetBool(face, FC_COLOR, 0, &colour) == FcResultMatch && colour)
            continue;
        // The path is copied into the QString before sorted frees the pattern that owns it.
        if (Covers(face, character) && FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch && file)
            return QString::fromUtf8(reinterpret_cast<const char*>(file));
    }
    return {};
}

}  // namespace platform
