// The installed faces behind the style windows' twelve font families: what the user gets when
// picking a row. The Chinese families are asked for as the installed CJK faces of their kind
// (sans for the Hei faces, serif for Song, Kai and Fangsong), the others by their own names;
// fontconfig then gives its substitute.
#pragma once

#include <QRect>
#include <QString>

#include <array>

#include "annotations/popups/StyleKitPainting.h"

class QPainter;

namespace style_kit {

using FontFaces = std::array<QString, kFontFamilyCount>;

// The installed family of each row (the row's own name when fontconfig finds nothing).
FontFaces InstalledFontFaces();

// Whether a font (family or PostScript name) is the row's family or its installed face.
bool IsRowFont(const QString& font, int row, const FontFaces& faces);
// The first row whose family or face the font is; -1 none.
int CheckedFontRow(const QString& font, const FontFaces& faces);
// The row's family as the user knows it (the Chinese families by their English names).
QString FontRowLabel(int row);
// One row of a font list: the family set in its installed face, the face's name beside it
// when it is another family, a hover fill and a check mark.
void PaintFontRow(QPainter& painter, const QRect& rect, int row, const FontFaces& faces, bool hovered, bool checked);

}  // namespace style_kit
