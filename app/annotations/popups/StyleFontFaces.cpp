#include "annotations/popups/StyleFontFaces.h"

#include "platform/fonts/InstalledFonts.h"

namespace style_kit {

namespace {

constexpr char kCjkSans[] = "Noto Sans CJK SC";
constexpr char kCjkSerif[] = "Noto Serif CJK SC";
// Rows by their place in the family table.
constexpr int kYaHeiRow = 0;
constexpr int kSongRow = 8;
constexpr int kHeiRow = 9;
constexpr int kKaiRow = 10;
constexpr int kFangSongRow = 11;

QString RequestOf(int row) {
    switch (row) {
    case kYaHeiRow:
    case kHeiRow: return QString::fromLatin1(kCjkSans);
    case kSongRow:
    case kKaiRow:
    case kFangSongRow: return QString::fromLatin1(kCjkSerif);
    default: return FontFamilyAt(row);
    }
}

// A family or PostScript name without blanks, hyphens and the style after them.
QString Bare(const QString& name) {
    QString bare = name.section(QLatin1Char('-'), 0, 0);
    bare.remove(QLatin1Char(' '));
    return bare.toLower();
}

}  // namespace

FontFaces InstalledFontFaces() {
    FontFaces faces;
    for (int row = 0; row < kFontFamilyCount; ++row) {
        const QString matched = platform::MatchInstalledFamily(RequestOf(row));
        faces[static_cast<size_t>(row)] = matched.isEmpty() ? FontFamilyAt(row) : matched;
    }
    return faces;
}

bool IsRowFont(const QString& font, int row, const FontFaces& faces) {
    if (font.isEmpty() || row < 0 || row >= kFontFamilyCount)
        return false;
    return IsSameFontFamily(font, FontFamilyAt(row)) || Bare(font) == Bare(faces[static_cast<size_t>(row)]);
}

}  // namespace style_kit
