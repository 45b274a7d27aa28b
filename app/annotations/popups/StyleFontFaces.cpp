/*
 * Maps the rows of the font family table to installed faces and paints those rows.
 * InstalledFontFaces builds the face table, and the matching and painting functions take it as an
 * argument, so one lookup serves a whole list. A row number means the same family in the name
 * table, in the face table and in the switches here.
 */
#include "annotations/popups/StyleFontFaces.h"

#include "platform/fonts/InstalledFonts.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace style_kit {

namespace {

constexpr char kCjkSans[] = "Noto Sans CJK SC";
constexpr char kCjkSerif[] = "Noto Serif CJK SC";
// Rows by their place in the family table.
constexpr int kYaHeiRow = 0;
constexpr int kSongRow = 8;
// These numbers must follow the order of kFontFamilyNames; moving a family there without changing
// them gives rows the wrong label and request.
constexpr int kHeiRow = 9;
constexpr int kKaiRow = 10;
constexpr int kFangSongRow = 11;

// The Chinese families' English names, by row.
const char* EnglishName(int row) {
    switch (row) {
    case kYaHeiRow: return "Microsoft YaHei";
    case kSongRow: return "SimSun";
    case kHeiRow: return "SimHei";
    case kKaiRow: return "KaiTi";
    case kFangSongRow: return "FangSong";
    default: return nullptr;
    }
}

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
    // Text after the first hyphen is dropped, then blanks and case: "SegoeUI-Bold" and "Segoe UI"
    // both become "segoeui", so a PostScript name can match a family name.
    QString bare = name.section(QLatin1Char('-'), 0, 0);
    bare.remove(QLatin1Char(' '));
    return bare.toLower();
}

}  // namespace

FontFaces InstalledFontFaces() {
    FontFaces faces;
    for (int row = 0; row < kFontFamilyCount; ++row) {
        const QString matched = platform::MatchInstalledFamily(RequestOf(row));
        // The fallback to the row's own name keeps the entry from being empty when nothing
        // matched.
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

namespace style_kit {

int CheckedFontRow(const QString& font, const FontFaces& faces) {
    // Several rows may share one face. If Song, Kai and Fangsong all resolve to the same serif
    // face, a font named after that face checks row 8, the first of them.
    for (int row = 0; row < kFontFamilyCount; ++row) {
        if (IsRowFont(font, row, faces))
            return row;
    }
    return -1;
}

QString FontRowLabel(int row) {
    const char* english = EnglishName(row);
    return english ? QString::fromLatin1(english) : FontFamilyAt(row);
}

void PaintFontRow(QPainter& painter, const QRect& rect, int row, const FontFaces& faces, bool hovered, bool checked) {
    constexpr float kRowPoints = 9.375f;
    constexpr float kFacePoints = 7.875f;
    if (hovered)
        FillRoundRect(painter, rect, 6, ThemeSlotColor(kHoverSlot));
    // The index is not checked here, so row must lie between 0 and kFontFamilyCount - 1.
    const QString& face = faces[static_cast<size_t>(row)];
    const QString label = FontRowLabel(row);
    TextBoxFormat format;
    format.singleLine = true;
    format.ellipsis = true;
    // The text stops 30 pixels before the right edge to leave room for the check mark. In a row
    // 200 wide at 0 it spans 10 to 170, and the mark spans 176 to 190.
    const QRectF text(rect.left() + 10, rect.top(), rect.width() - 40, rect.height());
    // A substituted row splits the text area in half, label left and face right. A Chinese row
    // without a match holds its Chinese name, which differs from the English label and so is shown
    // as well.
    const bool substituted = Bare(face) != Bare(label);
    DrawTextInRect(painter, label, substituted ? text.adjusted(0, 0, -text.width() / 2, 0) : text, format,
                   ThemeSlotColor(kTextSlot), face, kRowPoints, kFontRegular);
    if (substituted) {
        format.right = true;
        DrawTextInRect(painter, face, text.adjusted(text.width() / 2, 0, 0, 0), format,
                       ThemeSlotColor(kSecondaryTextSlot), QStringLiteral("Inter"), kFacePoints, kFontRegular);
    }
    if (checked)
        DrawStyleIcon(painter, kIconCheck, QRectF(rect.right() + 1 - 24, rect.center().y() - 7, 14, 14),
                      ThemeSlotColor(kAccentSlot));
}

}  // namespace style_kit
