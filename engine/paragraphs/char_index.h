// The character index of a paragraph: one caret place for every place where the caret can
// stand, in reading order. A character of the paragraph is what lies between two consecutive
// places; a place without a piece between two pieces stands for a space (a gap on the page).
// The paragraph rebuilds the index after every change of its block.
#pragma once

#include <vector>

#include "paragraphs/para_block.h"

struct CaretPosition {
    CParaTextPiece* piece = nullptr;  // null for a place without text (gap, indent, empty line)
    CParaLine* line = nullptr;
    // Before character charIndex of the piece; the piece's count: after its last character;
    // -1 without a piece.
    int charIndex = -1;
    // Nonzero on a right-hand place stops gap filling before it.
    int flag = 0;
    fz_point top{0, 0};
    fz_point bottom{0, 0};
};

using CaretPositions = std::vector<CaretPosition>;

// The places of the block.
CaretPositions BuildCharIndex(CParaBlock& block);
// The n + 1 places of a piece of n characters; upright unless skewed or turned a quarter.
CaretPositions MakePiecePositions(CParaTextPiece& piece, bool skewed);

// The places inside the gap between a (left) and b (right): one per whole space width after the
// first. gap is set when the gap is at least half a space wide but makes no place of its own.
struct GapPositions {
    CaretPositions positions;
    bool gap = false;
};
GapPositions FillGapPositions(const CaretPosition& a, const CaretPosition& b);
// Stretches an upright caret to the line's height (to its right edge for a vertical line).
void FitPositionToLine(CaretPosition& position, const CParaLine& line);
// The one place of a line without pieces, placed by the block's alignment.
CaretPosition MakeEmptyLinePosition(CParaLine& line, int alignment);
