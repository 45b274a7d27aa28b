// Bold and italic as the paragraph code reads them from fonts and pieces.
#pragma once

class CPDF_Font;
class CParaTextPiece;

// The font's style as the engine's font wrapper reports it: the face's own flag, or the
// word in the family, style or base font name.
bool FontIsBold(const CPDF_Font* font);
bool FontIsItalic(const CPDF_Font* font);
// The face's own style: its flags, and for italic also its style name.
bool FaceIsBold(const CPDF_Font* font);
bool FaceIsItalic(const CPDF_Font* font);
