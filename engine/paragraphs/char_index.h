// The character index of a paragraph: one caret place for every place where the caret can
// stand, in reading order. A character of the paragraph is what lies between two consecutive
// places; a place without a piece between two pieces stands for a space (a gap on the page).
// The paragraph rebuilds the index after every change of its block.
#pragma once

#include <vector>

#include "paragraphs/para_block.h"

struct CaretPosition {
    ParaTextPiece* piece = nullptr;  // null for a place without text (gap, indent, empty line)
    ParaLine* line = nullptr;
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
CaretPositions BuildCharIndex(ParaBlock& block);
// The n + 1 places of a piece of n characters; upright unless skewed or turned a quarter.
CaretPositions MakePiecePositions(ParaTextPiece& piece, bool skewed);

// The places inside the gap between a (left) and b (right). After the end of a piece, the gap
// holds one space per space width (rounded, at least one from half a space): one space sets gap
// (the left end is kept as its place), several give a place each, dividing the gap evenly.
// Before a line's first piece (a without piece), one place per whole space width after the first.
// A gap that would hold more than maxSpaces spaces is one space, however wide it is.
struct GapPositions {
    CaretPositions positions;
    bool gap = false;
};
GapPositions FillGapPositions(const CaretPosition& a, const CaretPosition& b, int maxSpaces);
// Stretches an upright caret to the line's height (to its right edge for a vertical line).
void FitPositionToLine(CaretPosition& position, const ParaLine& line);
// The one place of a line without pieces, placed by the block's alignment.
CaretPosition MakeEmptyLinePosition(ParaLine& line, int alignment);
