// Style changes on a range of a line's pieces, keeping the line packed.
#include "paragraphs/para_line.h"
#include "paragraphs/script_metrics.h"

void ParaLine::MovePieceAlong(ParaTextPiece& piece, float w) const {
    if (vertical)
        piece.Move(0, w);
    else
        piece.Move(w, 0);
}

// With useBase, size and offset are outputs, computed against the nearest normal-script piece
// before first, or null if there is none; otherwise the caller's values apply.
void ParaLine::SetScript(int first, int last, int s, bool useBase, float& size, float& offset) {
    if (first < 0 || last >= CountPieces() || first > last)
        return;
    if (useBase) {
        const ParaTextPiece* base = nullptr;
        for (int i = first - 1; i >= 0 && !base; --i)
            if (Piece(i)->script == kScriptNormal)
                base = Piece(i);
        CalcScriptMetrics(base, *Piece(first), s, size, offset);
    }
    // Growth adds up along the line, so each piece shifts by that of the restyled pieces before
    // it: with growths of -2 and -1, the second piece moves by -2 and the pieces after last by -3.
    float total = 0;
    for (int i = first; i <= last; ++i) {
        ParaTextPiece& piece = *Piece(i);
        const ParaQuad before = piece.GetBox(true);
        piece.SetFontSize(size);
        piece.Move(total, offset);
        piece.script = s;
        total += Growth(before, piece.Box(), vertical != 0);
    }
    if (total != 0)
        for (int i = last + 1; i < CountPieces(); ++i)
            Piece(i)->Move(total, 0);
    Layout(true);
}
