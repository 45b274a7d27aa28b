// The installed faces behind the style windows' twelve font families: what the user gets when
// picking a row. The Chinese families are asked for as the installed CJK faces of their kind
// (sans for the Hei faces, serif for Song, Kai and Fangsong), the others by their own names;
// fontconfig then gives its substitute.
#pragma once

#include <QString>

#include <array>

#include "annotations/popups/StyleKitPainting.h"

namespace style_kit {

using FontFaces = std::array<QString, kFontFamilyCount>;

// The installed family of each row (the row's own name when fontconfig finds nothing).
FontFaces InstalledFontFaces();

// Whether a font (family or PostScript name) is the row's family or its installed face.
bool IsRowFont(const QString& font, int row, const FontFaces& faces);

}  // namespace style_kit
