// Font variants and style tests for pieces.
#pragma once

#include <memory>

#include "paragraphs/para_text_span.h"

class CPDF_Font;

// The bold and/or italic face of f's family installed on the system, added to the holder's
// document with the charset; null when the system has no face of that family (fontconfig fell
// back to another family) or the font cannot be written.
std::shared_ptr<CPDF_Font> FindStyledFont(const CPDF_PageObjects& holder, const CPDF_Font& f, int charset, bool bold,
                                          bool italic);
// A piece made from p's text in a raised or lowered run takes p's script state and baseline.
void InheritScript(const CParaTextPiece& p, int s, CParaTextPiece& n);
// The font has a code for every character of the piece.
bool CanEncodeAll(const CParaTextPiece& piece, const CPDF_Font& font);
