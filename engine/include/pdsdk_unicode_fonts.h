// Fonts that show any character of their face: a Type0 font with the Identity-H encoding,
// whose codes are the face's glyph numbers, and a ToUnicode map, so that text written with
// it is found, selected and copied in every script the face covers.
#pragma once
#include "pdsdk_types.h"
class IPDF_Document;
class IPDF_Font;

// Adds the face faceIndex of the font file at path (UTF-8) to the document. With embed set,
// the font program goes into the file (a face of a collection is never embedded: the file
// would carry every face); without it, readers draw the text with a face of their own.
// The font belongs to the document; null when the file cannot be read or written as such a font.
PDSDK_EXPORT IPDF_Font* PDSDK_AddUnicodeFont(IPDF_Document* document, const char* path, int faceIndex, int embed);

// Cuts the embedded program of a font made by PDSDK_AddUnicodeFont down to the glyphs that
// show the characters of text (UTF-16, the whole text written with the font), and tags its
// name as a subset's. The cut starts from the program the font was read with, so it may be
// repeated with a longer text while the document is open; call it after the last text is
// written with the font before the document is saved: text written later may show glyphs the
// program no longer holds. 0 when the font has no TrueType program to cut (nothing changes
// then), 1 when it was cut.
PDSDK_EXPORT int PDSDK_SubsetUnicodeFont(IPDF_Document* document, IPDF_Font* font, const char16_t* text);
