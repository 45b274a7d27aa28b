/*
 * Builds the list of caret places for a paragraph by walking its lines and their pieces from left
 * to right. BuildCharIndex takes the places of each piece, fills the gap before it with places
 * that stand for spaces, and fits each place to the line's height as it is added. Neighbouring
 * pieces that touch share one place, while a line keeps its own end place. Two lines "ab" and "cd"
 * therefore give six places and five characters, the third being the space between the lines. A
 * budget per line, used up from left to right, limits the places made for gaps.
 */
#include "paragraphs/char_index.h"

#include <algorithm>
#include <cmath>

namespace {

// Page y grows upwards, so an upright caret has a positive height and one lying flat has none.
float Height(const CaretPosition& p) { return p.top.y - p.bottom.y; }

float SpaceWidthOf(const CaretPosition& p) { return p.piece ? p.piece->ScaledSpaceWidth() : 0; }

// The gap between the end of a piece (a) and the next text (b) on the line holds as many
// spaces as space widths fit in it, rounded, and at least one when it is half a space wide. A
// single space is the left end kept as a place; the places of several divide the gap evenly.
GapPositions FillWordGap(const CaretPosition& a, const CaretPosition& b, int maxSpaces) {
    GapPositions out;
    // The taller side sets the space width; at equal height it is the left piece.
    const float w = SpaceWidthOf(Height(b) > Height(a) ? b : a);
    const float g = b.bottom.x - a.bottom.x;
    // Overlapping text gives a negative gap and ends here as well.
    if (w <= 0 || g < w / 2)
        return out;
    const float widths = g / w;
    // Comparing with the limit before rounding keeps a huge quotient away from the integer
    // conversion.
    const int spaces = widths > static_cast<float>(maxSpaces) ? 1 : std::max(1, static_cast<int>(std::lround(widths)));
    if (spaces == 1) {
        out.gap = true;
        return out;
    }
    // With a space width of 3 and a gap of 7, 2.33 rounds to 2 spaces, so places stand 0 and 3.5
    // to the right of a. The first takes over from the end of the piece, which BuildCharIndex has
    // not added. They carry no piece, so CharAt reads them as spaces.
    const float step = g / static_cast<float>(spaces);
    for (int i = 0; i < spaces; ++i) {
        CaretPosition space;
        space.line = a.line;
        space.top = fz_make_point(a.top.x + static_cast<float>(i) * step, a.top.y);
        space.bottom = fz_make_point(a.bottom.x + static_cast<float>(i) * step, a.bottom.y);
        out.positions.push_back(space);
    }
    return out;
}

}  // namespace

CaretPositions MakePiecePositions(ParaTextPiece& piece, bool skewed) {
    CaretPositions out;
    const PageTextObject* text = piece.TextObject();
    if (!text || !text->TextState())
        return out;
    const Matrix2x2& m = text->TextState()->matrix;
    // A quarter turn means that a and d are under a thousandth of b and c. Its carets lie flat,
    // and giving both ends one x would shrink them to a point.
    const bool quarterTurn = std::fabs(1000 * m.a) < std::fabs(m.b) && std::fabs(1000 * m.d) < std::fabs(m.c);
    const auto& positions = text->CharPositions();
    const int n = static_cast<int>(positions.size());
    // One more round than there are characters, for the place after the last.
    for (int i = 0; i <= n; ++i) {
        CaretPosition p;
        p.piece = &piece;
        p.charIndex = i;
        GetCaretEdge(*text, i, p.top, p.bottom);
        if (!skewed && !quarterTurn) {
            // A slanted caret is straightened outwards: with ends at x 10 and 12, a place before a
            // character takes 10 and the last place takes 12. Both ends get the very same x, which
            // FitPositionToLine tests for.
            const float x = i < n ? std::min(p.top.x, p.bottom.x) : std::max(p.top.x, p.bottom.x);
            p.top.x = p.bottom.x = x;
        }
        out.push_back(p);
    }
    return out;
}

GapPositions FillGapPositions(const CaretPosition& a, const CaretPosition& b, int maxSpaces) {
    GapPositions out;
    if (b.flag)
        return out;
    if (a.piece)
        return FillWordGap(a, b, maxSpaces);
    // From here on a has no piece, so b supplies the space width and height in either case. The
    // comparison decides only whether a, being at least as tall, becomes a place itself.
    const CaretPosition* p = Height(b) > Height(a) ? &b : &a;
    bool leftFirst = false;
    if (p == &a && !a.piece) {
        p = &b;
        leftFirst = true;
    }
    const float w = SpaceWidthOf(*p);
    if (w == 0)
        return out;
    const float g = b.bottom.x - a.bottom.x;
    if (g < w) {
        out.gap = g >= w / 2;
        return out;
    }
    const int whole = static_cast<int>(std::trunc(w));
    const int gap = static_cast<int>(std::trunc(g));
    // A space narrower than one unit truncates to 0 and would be a divisor below.
    if (whole == 0 || gap == 0)
        return out;
    // n - 1 places, and the left end when it goes first.
    const int n = gap / whole;
    // The left side is the exact number of places about to be made, so the caller's budget cannot
    // be overrun by them.
    if (n - (leftFirst ? 0 : 1) > maxSpaces) {
        out.gap = true;
        if (leftFirst)
            out.positions.push_back(a);
        return out;
    }
    if (leftFirst)
        out.positions.push_back(a);
    // The places divide the gap evenly from its left end on: none stands over the text after it.
    const float step = g / static_cast<float>(n);
    // With a space width of 3.6 and a gap of 20.5, n is 20 / 3 = 6 and the step about 3.42. Five
    // places follow the left end, the last one step short of b.
    for (int i = 0; i + 1 < n; ++i) {
        const float x = static_cast<float>(i + 1) * step;
        CaretPosition space;
        space.line = p->line;
        space.top = fz_make_point(a.top.x + x, p->top.y);
        space.bottom = fz_make_point(a.bottom.x + x, p->bottom.y);
        out.positions.push_back(space);
    }
    return out;
}

void FitPositionToLine(CaretPosition& position, const ParaLine& line) {
    if (line.skewed)
        return;
    if (line.vertical) {
        // Flat or slanted carets on a line that is not vertical fall through both branches and
        // keep their ends.
        position.top.x = line.box.x1;
    } else if (position.top.x == position.bottom.x) {
        position.top.y = line.box.Top();
        position.bottom.y = line.box.Bottom();
    }
}

CaretPosition MakeEmptyLinePosition(ParaLine& line, int alignment) {
    CaretPosition p;
    p.line = &line;
    const ParaQuad& b = line.box;
    // Both ends take y0, so the caret lies flat across the line; alignment plays no part.
    if (line.vertical && !line.skewed) {
        p.top = fz_make_point(b.x3, b.y0);
        p.bottom = fz_make_point(b.x0, b.y0);
        return p;
    }
    p.top = fz_make_point(b.x3, b.y3);
    p.bottom = fz_make_point(b.x0, b.y0);
    // The corners run from 0 at the bottom left through 1 and 2 on the right to 3 at the top left,
    // so the centre is halfway along each edge.
    if (alignment == kAlignCenter) {
        p.top.x = (b.x3 + b.x2) / 2;
        p.bottom.x = (b.x0 + b.x1) / 2;
    } else if (alignment == kAlignRight) {
        p.top.x = b.x2;
        p.bottom.x = b.x1;
    }
    return p;
}

namespace {

// The spaces the gaps and the indent of one line may hold together: as many as the line has
// characters, and no fewer than this. Text moved far along its line by a hostile offset then
// costs places in proportion to its characters, not to the distance.
constexpr int kMinSpacesPerLine = 64;

int SpacesAllowed(const ParaLine& line) {
    int characters = 0;
    for (const auto& piece : line.pieces)
        characters += piece->CountChars();
    return std::max(characters, kMinSpacesPerLine);
}

}  // namespace

CaretPositions BuildCharIndex(ParaBlock& block) {
    CaretPositions index;
    const ParaQuad& blockBox = block.box;
    const int alignment = block.alignment;
    // A paragraph with no text at all gets one place at the block's left edge, as tall as the
    // block and whatever the alignment.
    if (block.lines.size() == 1 && block.lines.front()->pieces.empty()) {
        CaretPosition only;
        only.line = block.lines.front().get();
        only.top = fz_make_point(blockBox.x3, blockBox.y3);
        only.bottom = fz_make_point(blockBox.x0, blockBox.y0);
        index.push_back(only);
        return index;
    }
    for (auto& linePtr : block.lines) {
        ParaLine& line = *linePtr;
        // Works on a copy, so own and end keep the height of their piece, by which the gap code
        // picks the space width.
        auto add = [&](CaretPosition p) {
            p.line = &line;
            FitPositionToLine(p, line);
            index.push_back(p);
        };
        if (line.pieces.empty()) {
            add(MakeEmptyLinePosition(line, alignment));
            continue;
        }
        bool pending = false;
        CaretPosition end;
        int spacesLeft = SpacesAllowed(line);
        for (size_t k = 0; k < line.pieces.size(); ++k) {
            ParaTextPiece& piece = *line.pieces[k];
            const ParaQuad& pb = piece.Box();
            // Centred and right-aligned lines start away from the left edge anyway, so that
            // distance is no indent.
            if (k == 0 && alignment != kAlignCenter && alignment != kAlignRight) {
                const float indent = block.kind == 0 ? pb.x0 - blockBox.x0 : pb.y3 - blockBox.y3;
                if (indent > piece.ScaledSpaceWidth() * 0.5f) {
                    // The indent runs from the block's left edge, at the line's height.
                    CaretPosition lineStart;
                    lineStart.line = &line;
                    lineStart.top = fz_make_point(blockBox.x0, line.box.y3);
                    lineStart.bottom = fz_make_point(blockBox.x0, line.box.y0);
                    CaretPosition pieceStart;
                    pieceStart.piece = &piece;
                    pieceStart.line = &line;
                    pieceStart.top = fz_make_point(pb.x3, pb.y3);
                    pieceStart.bottom = fz_make_point(pb.x0, pb.y0);
                    const GapPositions indentPlaces = FillGapPositions(lineStart, pieceStart, spacesLeft);
                    spacesLeft -= static_cast<int>(indentPlaces.positions.size());
                    for (const CaretPosition& p : indentPlaces.positions)
                        add(p);
                }
            }
            CaretPositions own = MakePiecePositions(piece, block.skewed != 0);
            for (CaretPosition& p : own)
                p.line = &line;
            // A piece without places leaves end alone, so the next gap is measured from the last
            // piece that had some.
            if (own.empty())
                continue;
            if (pending) {
                GapPositions gap = FillGapPositions(end, own.front(), spacesLeft);
                // A single space has no entry in positions but still costs one from the budget.
                spacesLeft -= std::max(static_cast<int>(gap.positions.size()), gap.gap ? 1 : 0);
                if (!gap.positions.empty()) {
                    for (const CaretPosition& p : gap.positions)
                        add(p);
                } else if (gap.gap) {
                    // The kept end has a charIndex equal to its piece's count, which CharAt reads
                    // as a space.
                    add(end);
                }
            }
            end = own.back();
            pending = true;
            // The end place of an inner piece is held back, since the first place of the next
            // piece, or a gap place, takes its role.
            const size_t count = k + 1 == line.pieces.size() ? own.size() : own.size() - 1;
            for (size_t i = 0; i < count; ++i)
                add(own[i]);
        }
    }
    return index;
}
