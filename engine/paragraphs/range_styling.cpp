// Font, size, bold, italic and spacing over a range of a line's pieces. Each styled piece grows
// or shrinks; the pieces after it move by that much along the line, so the line stays packed.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/objects/font.h"
#include "paragraphs/para_line.h"
#include "paragraphs/span_style.h"

namespace {

// Styles pieces first..last of the line with change; each styled piece after the first moves by
// the growth of those before it, and the pieces after the range by the whole growth.
void StyleRun(ParaLine& line, int first, int last, const std::function<void(ParaTextPiece&)>& change) {
    // Each box is rebuilt before and after the change, and before is a copy because GetBox returns
    // a reference to the very box it overwrites. If two styled pieces grow by 3 and 2, the second
    // moves by 3 and whatever follows the range by 5. On a skewed line the pieces are restyled but
    // none is moved.
    float total = 0;
    for (int i = first; i <= last; ++i) {
        ParaTextPiece& piece = *line.Piece(i);
        const ParaQuad before = piece.GetBox(true);
        change(piece);
        piece.GetBox(true);
        if (total != 0 && !line.skewed)
            line.MovePieceAlong(piece, total);
        total += Growth(before, piece.Box(), line.vertical != 0);
    }
    if (total != 0 && !line.skewed)
        for (int i = last + 1; i < line.CountPieces(); ++i)
            line.MovePieceAlong(*line.Piece(i), total);
    line.Layout(true);
}

}  // namespace

// A split puts the tail behind p, so the index found first still names p and only the head is
// styled. The tail then moves with the rest of the line. A null font or a size of 0 leaves that
// property as it was.
void ParaLine::SetPieceFont(ParaTextPiece* p, int b, const std::shared_ptr<PdfFont>& font, float size) {
    const int at = IndexOf(p);
    if (at < 0)
        return;
    if (b > 0 && b < p->CountChars() - 1)
        SplitPieceAt(p, b, false);
    StyleRun(*this, at, at, [&](ParaTextPiece& piece) {
        if (font)
            piece.SetFont(font);
        if (size > 0)
            piece.SetFontSize(size);
    });
}

float ParaLine::SetFontRange(ParaTextPiece* a, ParaTextPiece* last, int b, const std::shared_ptr<PdfFont>& font,
                             float size) {
    const int first = IndexOf(a);
    const int end = IndexOf(last);
    if (first < 0 || end < first)
        return 0;
    // Only the first piece is tested up front. A later piece with a character the font lacks keeps
    // its own font, since SetFont refuses it, yet still takes the new size.
    if (font && !CanEncodeAll(*a, *font))
        return 0;
    const ParaQuad before = Layout(false);
    if (first == end) {
        SetPieceFont(a, b, font, size);
    } else {
        if (b > 0 && b < last->CountChars() - 1)
            SplitPieceAt(last, b, false);
        StyleRun(*this, first, end, [&](ParaTextPiece& piece) {
            if (font)
                piece.SetFont(font);
            if (size > 0)
                piece.SetFontSize(size);
        });
    }
    if (skewed)
        return 0;
    // How far one corner coordinate of the line's box went down through the restyling: 700 before
    // and 697 after gives 3. A range that is rejected and a skewed line both give 0.
    return vertical ? before.x1 - box.x1 : before.y3 - box.y3;
}

void ParaLine::SetBoldItalic(ParaTextPiece* a, ParaTextPiece* last, int b, int bold, int italic) {
    const int first = IndexOf(a);
    const int end = IndexOf(last);
    if (first < 0 || end < first)
        return;
    if (b > 0 && b < last->CountChars() - 1)
        SplitPieceAt(last, b, false);
    StyleRun(*this, first, end, [&](ParaTextPiece& piece) {
        // A negative bold or italic leaves that style alone, 0 switches it off and a positive
        // value switches it on.
        if (bold >= 0)
            piece.SetBold(bold != 0);
        if (italic >= 0)
            piece.SetItalic(italic != 0);
    });
}

namespace {

void ApplyCharSpacing(ParaTextPiece& piece, float x) {
    PageTextObject* text = piece.TextObject();
    if (!text || !text->TextState())
        return;
    TextStateData& state = text->MutableTextState();
    // x is a distance in the holder's space, while charSpace is scaled by the text matrix. With c
    // = 0 and d = 2, an x of 3 is stored as 1.5. A zero scale stores x as it is rather than
    // dividing by it.
    const float scale = std::sqrt(state.matrix.c * state.matrix.c + state.matrix.d * state.matrix.d);
    state.charSpace = scale != 0 ? x / scale : x;
    text->ClearAdjustments();
}

}  // namespace

// Cuts the piece so that characters from through to - 1 stand alone. With 10 characters, from 3
// and to 7, the first split leaves a tail of 7; to becomes 4, because the tail counts from 0, and
// the second split cuts there.
void ParaLine::SetPieceCharSpacing(ParaTextPiece* p, int from, int to, float x) {
    if (IndexOf(p) < 0)
        return;
    ParaTextPiece* styled = p;
    if (from > 0) {
        styled = SplitPieceAt(p, from, false);
        if (!styled)
            return;
        to -= from;
    }
    if (to > 0 && to < styled->CountChars())
        SplitPieceAt(styled, to, false);
    const int at = IndexOf(styled);
    StyleRun(*this, at, at, [x](ParaTextPiece& piece) { ApplyCharSpacing(piece, x); });
}

void ParaLine::SetCharSpacing(ParaTextPiece* a, int from, ParaTextPiece* last, int to, float x) {
    if (a == last) {
        SetPieceCharSpacing(a, from, to, x);
        return;
    }
    if (IndexOf(a) < 0 || IndexOf(last) < IndexOf(a))
        return;
    if (from > 0) {
        a = SplitPieceAt(a, from, false);
        if (!a)
            return;
    }
    if (to > 0 && to < last->CountChars())
        SplitPieceAt(last, to, false);
    // The indexes are looked up only now, because splitting a has pushed last one place further
    // on.
    StyleRun(*this, IndexOf(a), IndexOf(last), [x](ParaTextPiece& piece) { ApplyCharSpacing(piece, x); });
}

void ParaLine::SetWordSpacing(int first, int last, float x) {
    if (first < 0 || last < 1)
        return;
    last = std::min(last, CountPieces() - 1);
    for (int i = first; i <= last; ++i) {
        ParaTextPiece& piece = *Piece(i);
        PageTextObject* text = piece.TextObject();
        if (!text || !text->TextState())
            continue;
        const ParaQuad before = piece.GetBox(true);
        // The state is written directly, so the object's bounding box has to be recalculated
        // before GetBox rebuilds the piece's box from it.
        text->MutableTextState().wordSpace = x;
        text->CalcBoundingBox();
        const float growth = Growth(before, piece.GetBox(true), false);
        // Later pieces move at once, so the next round measures its piece where it now stands. The
        // shift is along x only.
        for (int k = i + 1; k < CountPieces(); ++k)
            Piece(k)->Move(growth, 0);
    }
    Layout(true);
}
