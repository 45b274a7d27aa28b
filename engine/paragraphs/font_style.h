// Bold and italic as the paragraph code reads them from fonts and pieces.
#pragma once

class PdfFont;
class ParaTextPiece;

// The font's style as the engine's font wrapper reports it: the face's own flag, or the
// word in the family, style or base font name.
bool FontIsBold(const PdfFont* font);
bool FontIsItalic(const PdfFont* font);
// The face's own style: its flags, and for italic also its style name.
bool FaceIsBold(const PdfFont* font);
bool FaceIsItalic(const PdfFont* font);
