// Font variants and style tests for pieces.
#pragma once

#include <memory>

#include "paragraphs/para_text_span.h"

class PdfFont;

// The bold and/or italic face of f's family installed on the system, added to the holder's
// document with the charset; null when the system has no face of that family (fontconfig fell
// back to another family) or the font cannot be written.
std::shared_ptr<PdfFont> FindStyledFont(const ContentObjects& holder, const PdfFont& f, int charset, bool bold,
                                        bool italic);
// A piece made from p's text in a raised or lowered run takes p's script state and baseline.
void InheritScript(const ParaTextPiece& p, int s, ParaTextPiece& n);
// The font has a code for every character of the piece.
bool CanEncodeAll(const ParaTextPiece& piece, const PdfFont& font);
