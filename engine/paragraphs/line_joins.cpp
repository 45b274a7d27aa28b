// Moving text between lines: pulling pieces up from the next line and joining a line in front.
#include "core/objects/font.h"
#include "paragraphs/char_classes.h"
#include "paragraphs/para_line.h"

namespace {

bool BeginsBlank(const ParaTextPiece& piece) {
    return piece.CountChars() > 0 && IsBlank(static_cast<char32_t>(piece.GetUnicodeAt(0)));
}

bool EndsBlank(const ParaTextPiece& piece) {
    const int count = piece.CountChars();
    return count > 0 && IsBlank(static_cast<char32_t>(piece.GetUnicodeAt(count - 1)));
}

bool CanShowSpace(const ParaTextPiece& piece) {
    const PageTextObject* text = piece.TextObject();
    return text && text->Font() && text->Font()->CodeOf(U' ') >= 0;
}

bool IsCJKCode(int c) { return c >= 0 && IsCJKChar(static_cast<char32_t>(c)); }

// Ideographs run on from line to line without a space between them.
bool JoinsWithoutSpace(const ParaTextPiece& before, const ParaTextPiece& after) {
    const int count = before.CountChars();
    return before.IsCJK() || (count > 0 && IsCJKCode(before.GetUnicodeAt(count - 1))) ||
           (after.CountChars() > 0 && IsCJKCode(after.GetUnicodeAt(0)));
}

// Takes the break hyphen off the end of the line's text, so that the word it broke joins the
// text put after it. Answers whether it went.
bool DropBreakHyphen(ParaLine& line) {
    ParaTextPiece* last = line.LastPiece();
    if (!last || !last->breakHyphen)
        return false;
    last->breakHyphen = 0;
    const int count = last->CountChars();
    const int c = count > 0 ? last->GetUnicodeAt(count - 1) : -1;
    if (c < 0 || !IsHyphen(static_cast<char32_t>(c)))
        return false;
    if (last->DeleteChars(count - 1, count - 1))
        line.pieces.pop_back();  // its text object has left the holder
    else
        last->GetBox(true);
    return true;
}

}  // namespace

void ParaLine::PullPieces(ParaLine& next, int n, bool addSpace) {
    if (n < 0 || next.pieces.empty())
        return;
    n = std::min(n, next.CountPieces() - 1);
    // A word broken at this line's end joins its rest without a space.
    if (DropBreakHyphen(*this))
        addSpace = false;
    const fz_point end = GetEndPoint();
    float w = 0;
    ParaTextPiece* last = LastPiece();
    if (addSpace && last && !BeginsBlank(*next.FirstPiece()) && !JoinsWithoutSpace(*last, *next.FirstPiece())) {
        if (CanShowSpace(*last) && !EndsBlank(*last))
            last->AppendSpace();
        w = last->ScaledSpaceWidth();
    }
    const float shift = end.x - next.FirstPiece()->GetBox(true).Left() + w;
    for (int i = 0; i <= n; ++i) {
        std::unique_ptr<ParaTextPiece>& piece = next.pieces[static_cast<size_t>(i)];
        piece->SetOrigin(piece->GetBox(true).Left() + shift, end.y);
        pieces.push_back(std::move(piece));
    }
    next.pieces.erase(next.pieces.begin(), next.pieces.begin() + n + 1);
}

void ParaLine::PrependLine(ParaLine& m, bool addSpace, float& extentChange, float& bottomChange) {
    extentChange = 0;
    bottomChange = 0;
    if (m.pieces.empty() || !TakesLineInFront())
        return;
    const ParaQuad before = Layout(false);
    if (!pieces.empty()) {
        // A word broken at the end of m joins its rest at this line's start.
        if (DropBreakHyphen(m)) {
            addSpace = false;
            if (m.pieces.empty())
                return;
        }
        const fz_point origin = FirstPiece()->TextObject()->Origin();
        ParaTextPiece& tail = *m.LastPiece();
        const int count = tail.CountChars();
        const int lastChar = count > 0 ? tail.GetUnicodeAt(count - 1) : -1;
        // A font without a space character keeps the words apart by a space's width instead.
        float spaceGap = 0;
        if (addSpace && !EndsBlank(tail) && !tail.IsCJK() &&
            !(lastChar >= 0 && IsCJKChar(static_cast<char32_t>(lastChar))) && !tail.AppendSpace())
            spaceGap = tail.ScaledSpaceWidth();
        const ParaQuad& joined = m.Layout(true);
        Move(joined.Width() + spaceGap, 0);
        const fz_point head = m.FirstPiece()->TextObject()->Origin();
        m.Move(origin.x - head.x, origin.y - head.y);
        pieces.insert(pieces.begin(), std::make_move_iterator(m.pieces.begin()),
                      std::make_move_iterator(m.pieces.end()));
    } else {
        const float dx = box.x0 - m.box.x0;
        const float dy = box.y0 - m.box.y0;
        for (auto& piece : m.pieces) {
            if (!vertical)
                piece->Move(dx, dy);
            pieces.push_back(std::move(piece));
        }
    }
    m.pieces.clear();
    Layout(true);
    if (!before.IsZero() && !skewed) {
        extentChange = vertical ? before.x1 - box.x1 : before.y3 - box.y3;
        bottomChange = box.y0 - before.y0;
    }
}

fz_point ParaLine::GetEndAfterSpace() {
    ParaTextPiece* last = LastPiece();
    if (!last || EndsBlank(*last))
        return GetEndPoint();
    const bool added = last->AppendSpace();
    fz_point end = GetEndPoint();
    // A font without a space character: one space's width past the end, as pulled text is put.
    if (!added && !vertical)
        end.x += last->ScaledSpaceWidth();
    if (added) {
        const int count = last->CountChars();
        last->DeleteChars(count - 1, count - 1);
        last->GetBox(true);
    }
    return end;
}
