// Pulling text up into a line that has room, from the lines that follow it.
#include <algorithm>
#include <iterator>

#include "paragraphs/char_classes.h"
#include "implementation/paragraph/para_impl.h"

namespace {

// Less room than this at a line's end takes no text.
constexpr float kMinRoom = 2;
// A line that took a whole line tries again while the block is this much wider.
constexpr float kRetryRoom = 4;
// A break may overshoot the room by less than this.
constexpr float kOvershoot = 0.5f;

bool IsBlankAt(const ParaTextPiece& piece, int i) {
    const int c = piece.GetUnicodeAt(i);
    return c >= 0 && IsBlank(static_cast<char32_t>(c));
}

// The last character that goes with the text before a break (a space before the break is
// measured without it) and how far it reaches from the line's left edge.
struct BreakReach {
    int pieceIndex = -1;
    int lastChar = -1;  // the last character pulled up with the text
    float width = 0;
};

BreakReach ReachOf(const ParaLine& line, const BreakPosition& at) {
    const ParaTextPiece& piece = *at.piece;
    int measured = at.charIndex;
    int last = at.charIndex;
    if (at.charIndex > 0 && IsBlankAt(piece, at.charIndex)) {
        measured = at.charIndex - 1;
    } else if (at.charIndex > 0 && piece.HasWordGapAfter(at.charIndex - 1)) {
        // A word space the text moves on by: the word before it goes up, the next one stays.
        measured = last = at.charIndex - 1;
    } else if (at.charIndex == 0 && at.pieceIndex > 0 && !IsBlankAt(piece, 0)) {
        // A break between pieces: the text up to the end of the piece before.
        const ParaTextPiece& before = *line.Piece(at.pieceIndex - 1);
        fz_point start, end;
        before.GetCharTopEdge(before.CountChars() - 1, start, end);
        return {at.pieceIndex - 1, before.CountChars() - 1, end.x - line.box.Left()};
    }
    fz_point start, end;
    piece.GetCharTopEdge(measured, start, end);
    return {at.pieceIndex, last, end.x - line.box.Left()};
}

}  // namespace

bool ParagraphImpl::PullUpLines(ParaLine& line, bool addSpace, bool again) {
    if (block_->skewed || block_->kind != 0)
        return true;
    auto here = block_->Find(&line);
    if (here == block_->lines.end() || std::next(here) == block_->lines.end())
        return false;
    const ParaQuad& block = block_->box;
    line.Layout(true);
    if (line.box.Right() >= block.Right()) {
        if (line.box.Left() > block.Left())
            line.Move(block.Left() - line.box.Left(), 0);
        if (line.box.Right() >= block.Right())
            return false;
    }
    if (block.Right() - line.box.Right() < kMinRoom)
        return false;
    auto nextIt = std::next(here);
    ParaLine& next = **nextIt;
    if (line.box.Left() > block.Left() && !line.hardBreak)
        line.Move(block.Left() - line.box.Left(), 0);
    const float room = block.Right() - line.GetEndAfterSpace().x;

    // Takes the emptied next line out and moves the lines after it up into its place.
    const auto dropNext = [&](ParaBlock::LineList::iterator it) {
        line.hardBreak = (*it)->hardBreak;
        auto after = std::next(it);
        if (after != block_->lines.end()) {
            const float dy = (*it)->box.Top() - (*after)->box.Top();
            for (auto later = after; later != block_->lines.end(); ++later)
                (*later)->Move(0, dy);
        }
        return block_->lines.erase(it);
    };

    // The selection's anchors are pieces with a character in them: pieces that come up carry an
    // anchor with them, so a selection ending on the next line still ends at its text.
    if (next.Layout(true).Width() <= room) {
        if (!next.pieces.empty())
            line.PullPieces(next, next.CountPieces() - 1, addSpace);
        dropNext(nextIt);
        line.Layout(true);
        // The line now ends where the next one ended: a line end of the text, which stood for a
        // space between its words.
        if ((again || !line.hardBreak) && block.Width() - line.box.Width() > kRetryRoom)
            PullUpLines(line, true, false);
    } else {
        std::vector<BreakPosition> breaks;
        if (next.GetBreakPositions(breaks) == 0)
            return false;
        const BreakReach* chosen = nullptr;
        std::vector<BreakReach> reaches;
        for (const BreakPosition& at : breaks)
            reaches.push_back(ReachOf(next, at));
        for (size_t i = 0; i < reaches.size() && !chosen; ++i) {
            if (reaches[i].width < room)
                continue;
            if (reaches[i].width - room < kOvershoot)
                chosen = &reaches[i];
            else if (i == 0)
                return false;
            else
                chosen = &reaches[i - 1];
        }
        if (!chosen)
            chosen = &reaches.back();
        ParaTextPiece* piece = next.Piece(chosen->pieceIndex);
        if (chosen->lastChar + 1 < piece->CountChars())
            next.SplitPieceAt(piece, chosen->lastChar + 1, false);
        line.PullPieces(next, chosen->pieceIndex, addSpace);
        line.Layout(true);
        if (next.pieces.empty()) {
            nextIt = dropNext(nextIt);
        } else {
            PlaceLineByAlignment(next);
            next.Layout(true);
        }
        // The line that gave text fills up from the lines after it in turn, across its own line
        // end, which stood for a space between its words.
        if (nextIt != block_->lines.end() && !(*nextIt)->hardBreak && !line.hardBreak) {
            PullUpLines(**nextIt, true, false);
            PlaceLineByAlignment(**nextIt);
        }
    }
    block_->UpdateBottomFromLastLine();
    RebuildDecorations();
    RebuildCharIndex();
    return true;
}
