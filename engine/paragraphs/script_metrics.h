// Superscript and subscript: the size and baseline shift of a raised or lowered run, and
// applying them to a run of pieces.
#pragma once

#include "paragraphs/para_line.h"

// The size and offset for putting piece p into script s (superscript, subscript, or back to
// normal), measured on base (the normal text it follows) or, without a base, on p itself.
// A raised or lowered run is half its base's size; back to normal restores the size of the
// run before it was raised or lowered, in every script (CJK text as Latin text).
void CalcScriptMetrics(const ParaTextPiece* base, const ParaTextPiece& p, int s, float& size, float& offset);
