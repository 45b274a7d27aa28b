// The paragraph's own state and its read-only operations: box, text, caret places, selection,
// hit testing, index moves, selection rectangles and the style at a caret.
#include "implementation/paragraph/para_impl.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/objects/font.h"
#include "core/objects/text_object.h"
#include "core/text_encoding.h"
#include "paragraphs/char_classes.h"
#include "paragraphs/char_index_queries.h"
#include "implementation/document.h"
#include "implementation/paragraph/char_sets.h"

namespace {

// Boxes given out and hit tests reach this far beyond the block.
constexpr float kBoxMargin = 2;
// The starting value for nearest-distance searches: a line or place farther away than this is not
// chosen.
constexpr float kFar = 65535;

// A word gap the text moved over after character i of the piece, with no blank on either
// side: a reader takes it for a space.
bool ReadsSpaceAfter(const ParaTextPiece& piece, int i) {
    // A blank on either side already reads as the space, so adding one would double it.
    return piece.HasWordGapAfter(i) && !IsBlankCode(piece.GetUnicodeAt(i)) && !IsBlankCode(piece.GetUnicodeAt(i + 1));
}

// The line's text as a reader takes it: a word gap the text moved over without a space
// character, inside a piece or between two pieces (at least half a space wide), reads as one
// space.
void AppendReadableText(const ParaLine& line, std::u16string& out) {
    const ParaTextPiece* previous = nullptr;
    const bool upright = !line.skewed && !line.vertical;
    for (const auto& piece : line.pieces) {
        const int count = piece->CountChars();
        if (count == 0)
            continue;
        if (previous && upright) {
            // The wider of the two space widths sets the threshold. With widths 3 and 2.5, a gap
            // of 1.5 adds a space and a gap of 1.4 does not. Skewed and vertical lines are left
            // out because the gap is measured along x.
            const float space = std::max(previous->ScaledSpaceWidth(), piece->ScaledSpaceWidth());
            const float gap = piece->Box().Left() - previous->Box().Right();
            if (space > 0 && gap >= space / 2 && !IsBlankCode(previous->GetUnicodeAt(previous->CountChars() - 1)) &&
                !IsBlankCode(piece->GetUnicodeAt(0)))
                out += u' ';
        }
        std::u16string own;
        piece->GetChars(own);
        // Gaps are placed by character: only where each character is one UTF-16 unit.
        if (upright && static_cast<int>(own.size()) == count) {
            for (int i = 0; i < count; ++i) {
                out += own[static_cast<size_t>(i)];
                if (ReadsSpaceAfter(*piece, i))
                    out += u' ';
            }
        } else {
            out += own;
        }
        previous = piece.get();
    }
}

// A negative code means there is no character. CJK characters do not count as letters here, so a
// hyphen next to one is not taken for a broken word.
bool IsLetterCode(int c) {
    if (c < 0)
        return false;
    const auto u = static_cast<char32_t>(c);
    return !IsBlank(u) && !IsDigit(u) && !IsHyphen(u) && !IsPunctuationChar(u) && !IsCJKChar(u);
}

// The character before the last one of the line's text: in the last piece, or at the end of the
// piece before it.
int CharBeforeLast(const ParaLine& line) {
    // The line must have at least one piece; MarkBreakHyphens checks this before the call.
    const int n = line.CountPieces();
    const ParaTextPiece& last = *line.Piece(n - 1);
    if (last.CountChars() >= 2)
        return last.GetUnicodeAt(last.CountChars() - 2);
    // The -1 is turned down by IsLetterCode, so a line that consists of a lone hyphen is not
    // marked.
    if (n < 2 || line.Piece(n - 2)->CountChars() == 0)
        return -1;
    const ParaTextPiece& before = *line.Piece(n - 2);
    return before.GetUnicodeAt(before.CountChars() - 1);
}

// A line that ends in a hyphen between two letters, the paragraph going on in the next line,
// broke a word there.
void MarkBreakHyphens(ParaBlock& block) {
    // Stops before the last line, because each test needs the first character of the following
    // line.
    for (auto it = block.lines.begin(); it != block.lines.end() && std::next(it) != block.lines.end(); ++it) {
        const ParaLine& line = **it;
        ParaTextPiece* last = line.LastPiece();
        const ParaTextPiece* next = (*std::next(it))->FirstPiece();
        if (line.hardBreak || line.skewed || line.vertical || !last || !next || last->CountChars() == 0 ||
            next->CountChars() == 0)
            continue;
        const int hyphen = last->GetUnicodeAt(last->CountChars() - 1);
        // A line ending in "infor-" before one starting with "mation" is marked; "1990-" before
        // "1995" is not, since digits are not letters.
        if (hyphen >= 0 && IsHyphen(static_cast<char32_t>(hyphen)) && IsLetterCode(CharBeforeLast(line)) &&
            IsLetterCode(next->GetUnicodeAt(0)))
            last->breakHyphen = 1;
    }
}

}  // namespace

// The block is kept by address, not copied, so it must outlive the paragraph; the constructor
// already writes hyphen marks into its pieces.
ParagraphImpl::ParagraphImpl(DocumentImpl* document, ContentObjects* holder, ParaBlock& block)
    : block_(&block), document_(document), holder_(holder) {
    // Without a given holder, the first one found among the lines' first pieces is used. It can
    // stay null when no line has a piece, so later code tests it.
    if (!holder_)
        for (const auto& line : block.lines)
            if (const ParaTextPiece* first = line->FirstPiece(); first && !holder_)
                holder_ = first->Holder();
    MarkBreakHyphens(block);
}

void ParagraphImpl::RebuildDecorations() {
    for (auto& line : block_->lines) {
        // The old decorations go first, since building adds to these lists and would otherwise
        // leave lines at the former places.
        ParaLine::ClearDecorations(line->underlineObjects);
        ParaLine::ClearDecorations(line->strikeoutObjects);
        line->BuildDecorations(ParaLine::kUnderline);
        line->BuildDecorations(ParaLine::kStrikeout);
    }
}

// Replaces the whole list of places, so every pointer or reference into positions_ taken before
// this call is invalid after it. It must run again whenever lines or pieces change.
void ParagraphImpl::RebuildCharIndex() {
    positions_ = BuildCharIndex(*block_);
    built_ = true;
}

// Gives null both for an index out of range and while no index has been built; it does not build
// one. Queries that do not call EnsureCharIndex themselves depend on an earlier call that did.
const CaretPosition* ParagraphImpl::PositionAt(int index) const {
    if (!built_ || index < 0 || index >= static_cast<int>(positions_.size()))
        return nullptr;
    return &positions_[static_cast<size_t>(index)];
}

// Puts the range in order in the caller's own variables and copies the two places out, so that
// they stay usable if the index is rebuilt. On success it also stores the range as the selection,
// which means that reading a range of text moves the selection. On failure the stored selection
// stays.
bool ParagraphImpl::ResolveRange(int& start, int& end, CaretPosition& first, CaretPosition& second) {
    EnsureCharIndex();
    if (start > end)
        std::swap(start, end);
    const CaretPosition* s = PositionAt(start);
    const CaretPosition* e = PositionAt(end);
    if (!s || !e)
        return false;
    first = *s;
    second = *e;
    selStart = start;
    selEnd = end;
    return true;
}

int ParagraphImpl::LineIndexOf(const ParaLine* line) const {
    int i = 0;
    for (const auto& l : block_->lines) {
        if (l.get() == line)
            return i;
        ++i;
    }
    return -1;
}

ParaLine* ParagraphImpl::LineAt(int index) const {
    if (index < 0 || index >= static_cast<int>(block_->lines.size()))
        return nullptr;
    return std::next(block_->lines.begin(), index)->get();
}

// Turns the anchors, kept as a piece and a character number, back into indexes after the text has
// changed. It needs a freshly built index. An anchor whose place is not found leaves the old index
// as it is.
void ParagraphImpl::RestoreSelection() {
    const auto find = [this](const ParaTextPiece* piece, int k) {
        if (!piece)
            return -1;
        int first = -1;
        for (size_t i = 0; i < positions_.size(); ++i) {
            if (positions_[i].piece != piece)
                continue;
            if (first < 0)
                first = static_cast<int>(i);
            if (positions_[i].charIndex == k)
                return static_cast<int>(i);
        }
        // A character number at or past the piece's end may have no place of its own; the place
        // after the last character stands for it. For a piece of 4 characters that starts at index
        // 10, this gives 14, but not more than the last index.
        if (first >= 0 && k >= piece->CountChars())
            return std::min(first + piece->CountChars(), static_cast<int>(positions_.size()) - 1);
        return -1;
    };
    if (startAnchorPiece)
        if (const int i = find(startAnchorPiece, startAnchorChar); i >= 0)
            selStart = i;
    // A negative mode ties the end of the selection to the last place of the paragraph, whatever
    // piece is there.
    if (endAnchorMode < 0) {
        selEnd = static_cast<int>(positions_.size()) - 1;
    } else if (endAnchorPiece) {
        if (const int i = find(endAnchorPiece, endAnchorChar); i >= 0)
            selEnd = i;
    }
    // The anchors serve one restore only; kept longer, they could point to pieces that a later
    // edit removed.
    startAnchorPiece = endAnchorPiece = nullptr;
    startAnchorChar = endAnchorChar = -1;
    endAnchorMode = 0;
}

// Takes a caller's point into the space the lines are laid out in; MapOut goes the other way. With
// the matrix 2 0 0 2 10 0, the point (5, 5) becomes (20, 10), and MapOut returns it to (5, 5).
// Without a matrix both leave the point alone.
fz_point ParagraphImpl::MapIn(fz_point p) const {
    if (!matrix_)
        return p;
    const auto& m = *matrix_;
    return fz_make_point(m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]);
}

fz_point ParagraphImpl::MapOut(fz_point p) const {
    if (!matrix_)
        return p;
    const auto& m = *matrix_;
    const float det = m[0] * m[3] - m[1] * m[2];
    // Such a matrix has no inverse, so the point is returned unmapped.
    if (det == 0)
        return p;
    const fz_matrix inverse = fz_invert_matrix(fz_make_matrix(m[0], m[1], m[2], m[3], m[4], m[5]));
    return fz_transform_point(p, inverse);
}

// Maps each corner by itself, so a turning matrix gives a turned quad. The output needs room for
// eight floats, x before y for each corner.
void ParagraphImpl::QuadOut(const ParaQuad& q, float* out) const {
    const fz_point corners[4] = {{q.x0, q.y0}, {q.x1, q.y1}, {q.x2, q.y2}, {q.x3, q.y3}};
    for (int i = 0; i < 4; ++i) {
        const fz_point p = MapOut(corners[i]);
        out[2 * i] = p.x;
        out[2 * i + 1] = p.y;
    }
}

float* ParagraphImpl::GetBBox(float* quad) {
    if (!quad)
        return quad;
    const ParaQuad& b = block_->box;
    QuadOut(ParaQuad::FromEdges(b.Left() - kBoxMargin, b.Bottom() - kBoxMargin, b.Right() + kBoxMargin,
                                b.Top() + kBoxMargin),
            quad);
    return quad;
}

void ParagraphImpl::GetSelection(int* start, int* end) {
    // Until an index has been built the stored numbers refer to nothing, so -1 is reported.
    if (start)
        *start = built_ ? selStart : -1;
    if (end)
        *end = built_ ? selEnd : -1;
}

// Both arguments must be elements of positions_ itself, because their indexes are found by
// subtracting addresses; copies would give meaningless numbers. The end place is not included.
std::u16string ParagraphImpl::RangeText(const CaretPosition& s, const CaretPosition& e) {
    std::u16string out;
    const int from = static_cast<int>(&s - positions_.data());
    const int to = static_cast<int>(&e - positions_.data());
    for (int k = from; k < to; ++k) {
        const CaretPosition& p = positions_[static_cast<size_t>(k)];
        // A line end carries no character of its own: it reads as a line feed after a hard break,
        // or as a space between two words.
        if (IsLineEndPosition(positions_, k)) {
            if (p.line && p.line->hardBreak)
                out += u'\n';
            else if (k + 1 < to && !out.empty() && !IsBlankCode(out.back()) && out.back() != u'\n')
                out += u' ';  // a soft line break between two words
            continue;
        }
        if (p.piece && p.charIndex >= 0 && p.charIndex < p.piece->CountChars()) {
            const PageTextObject* text = p.piece->TextObject();
            const uint32_t code = text->Chars()[static_cast<size_t>(p.charIndex)].code;
            const PdfFont* font = text->Font();
            // One code can stand for several UTF-16 units, so the result can be longer than the
            // number of places. Without a font the low 16 bits of the code are used.
            out += font ? font->UnicodeOf(code) : std::u16string(1, static_cast<char16_t>(code & 0xFFFF));
            // A word gap the text moved over inside the piece reads as a space, when the next
            // character of the range is the one after the gap.
            if (k + 1 < to && ReadsSpaceAfter(*p.piece, p.charIndex)) {
                const CaretPosition& next = positions_[static_cast<size_t>(k + 1)];
                if (next.piece == p.piece && next.charIndex == p.charIndex + 1)
                    out += u' ';
            }
        } else {
            // A place without a character in a piece, such as an indent, reads as a space.
            out += u' ';
        }
    }
    return out;
}

// The pointer returned leads into textCache_ and holds until the next call of this method or of
// GetTextUtf8. The pair -1, -1 and the pair 0, last index both mean the whole text, which is read
// line by line and leaves the selection alone; other ranges go through ResolveRange.
const char16_t* ParagraphImpl::GetText(int start, int end) {
    textCache_.clear();
    EnsureCharIndex();
    const int n = GetCharCount();
    if ((start == -1 && end == -1) || (start == 0 && end == n - 1)) {
        for (const auto& line : block_->lines) {
            AppendReadableText(*line, textCache_);
            if (line->hardBreak)
                textCache_ += u'\n';
            else if (line != block_->lines.back() && !textCache_.empty() && !IsBlankCode(textCache_.back()))
                textCache_ += u' ';  // a soft line break between two words
        }
        // Hard breaks at the very end are cut off, so the whole text does not end in line feeds.
        while (!textCache_.empty() && textCache_.back() == u'\n')
            textCache_.pop_back();
        return textCache_.c_str();
    }
    CaretPosition s, e;
    if (!ResolveRange(start, end, s, e))
        return textCache_.c_str();
    if (!s.piece && !e.piece && start != end) {
        textCache_.assign(1, u' ');
        return textCache_.c_str();
    }
    // Passes the elements themselves and not the copies s and e, as RangeText finds its indexes by
    // address. ResolveRange has put start and end in order and checked them.
    textCache_ = RangeText(positions_[static_cast<size_t>(start)], positions_[static_cast<size_t>(end)]);
    return textCache_.c_str();
}

const char* ParagraphImpl::GetTextUtf8(int start, int end) {
    utf8Cache_ = pdsdk::Utf16ToUtf8(std::u16string(GetText(start, end)));
    // The text now lives in utf8Cache_ alone, so a pointer that GetText gave out earlier must not
    // be read after this call.
    textCache_.clear();
    return utf8Cache_.c_str();
}

// Works in three steps: turn away points outside the grown block, choose a line, then choose the
// nearest caret place on that line. Returns -1 when one of them finds nothing, and for skewed
// blocks.
int ParagraphImpl::HitTestIndex(const float* point) {
    if (!point)
        return -1;
    const fz_point at = MapIn(fz_make_point(point[0], point[1]));
    if (block_->skewed)
        return -1;
    ParaQuad grown = block_->box;
    float right = grown.Right() + kBoxMargin;
    // A very narrow block still offers minWidth to click on. For a box from 100 to 101 and a
    // minWidth of 20, the sides are 98 and 103, and the right one moves to 118.
    if (right - (grown.Left() - kBoxMargin) < minWidth)
        right = grown.Left() - kBoxMargin + minWidth;
    if (at.x < grown.Left() - kBoxMargin || at.x > right || at.y < grown.Bottom() - kBoxMargin ||
        at.y > grown.Top() + kBoxMargin)
        return -1;
    ParaLine* chosen = nullptr;
    for (const auto& line : block_->lines) {
        ParaQuad b = line->Layout(false);
        float r = b.Right();
        if (minWidth > 0 && r - b.Left() < minWidth)
            r = b.Left() + minWidth;
        if (at.x >= b.Left() - kBoxMargin && at.x <= r + kBoxMargin && at.y >= b.Bottom() && at.y <= b.Top()) {
            chosen = line.get();
            break;
        }
    }
    // The point lies between lines or beside a short one. For kind 0 the line with the nearest
    // middle height is taken, and the later one when two are equally near.
    if (!chosen && block_->kind == 0) {
        float best = kFar;
        for (const auto& line : block_->lines) {
            const float d = std::fabs((line->box.Top() + line->box.Bottom()) / 2 - at.y);
            if (d <= best) {
                best = d;
                chosen = line.get();
            }
        }
    }
    if (!chosen)
        return -1;
    EnsureCharIndex();
    int result = -1;
    float best = kFar;
    for (size_t i = 0; i < positions_.size(); ++i) {
        const CaretPosition& p = positions_[i];
        if (p.line != chosen)
            continue;
        // A line without pieces has no text to measure against, so its first place is the answer.
        if (chosen->pieces.empty())
            return static_cast<int>(i);
        if (block_->kind != 0)
            continue;
        // An upright caret is compared by x; any other by y.
        float d = p.top.x == p.bottom.x ? std::fabs(p.top.x - at.x) : std::fabs(p.top.y - at.y);
        if (p.top.x == p.bottom.x && p.piece && p.charIndex > 0 && p.piece->HasWordGapAfter(p.charIndex - 1)) {
            // The caret before a word that the text moved on to stands for the whole word space.
            fz_point start, end;
            p.piece->GetCharTopEdge(p.charIndex - 1, start, end);
            const float from = std::min(end.x, p.top.x);
            // If the character before ends at 50 and the word starts at 60, a point at 53 has
            // distance 0 and chooses this place; one at 48 has distance 2.
            d = at.x < from ? from - at.x : std::max(at.x - p.top.x, 0.0f);
        }
        // On a tie the later place wins.
        if (d <= best) {
            best = d;
            result = static_cast<int>(i);
        }
    }
    return result;
}

// Either output may be null. The index must have been built before, otherwise this returns 0 and
// writes nothing.
int ParagraphImpl::GetCaretPoints(int index, float* top, float* bottom) {
    const CaretPosition* p = PositionAt(index);
    if (!p)
        return 0;
    const fz_point t = MapOut(p->top);
    const fz_point b = MapOut(p->bottom);
    if (top)
        top[0] = t.x, top[1] = t.y;
    if (bottom)
        bottom[0] = b.x, bottom[1] = b.y;
    return 1;
}

// Steps of 1 go one place along the text and steps of 2 one line up or down; other steps return
// the index unchanged, as does a line step in a block of another kind. The result stays within the
// paragraph.
int ParagraphImpl::MoveIndex(int index, int step) {
    const int n = GetCharCount();
    if (n == 0)
        return index;
    if (index == 0 && (step == -1 || step == -2))
        return 0;
    if (index == n - 1 && (step == 1 || step == 2))
        return index;
    if (step == -1)
        return std::max(index - 1, 0);
    if (step == 1)
        return std::min(index + 1, n - 1);
    if ((step != -2 && step != 2) || block_->kind != 0)
        return index;
    const CaretPosition* here = PositionAt(index);
    if (!here)
        return index;
    // From the first line upwards or the last line downwards the index falls outside the list,
    // LineAt gives null and the caret stays.
    const ParaLine* target = LineAt(LineIndexOf(here->line) + (step < 0 ? -1 : 1));
    if (!target)
        return index;
    int result = index;
    float best = kFar;
    for (size_t i = 0; i < positions_.size(); ++i)
        if (positions_[i].line == target) {
            // The column comes from the present place at every step and is not remembered, so a
            // caret that passed through a short line goes on from that line's column.
            const float d = std::fabs(positions_[i].bottom.x - here->bottom.x);
            if (d < best) {
                best = d;
                result = static_cast<int>(i);
            }
        }
    return result;
}

int ParagraphImpl::GetLineStartIndex(int index) {
    const CaretPosition* p = PositionAt(index);
    if (!p)
        return -1;
    // Places of one line lie next to each other in the index, so walking until the line changes
    // finds its start.
    while (index > 0 && positions_[static_cast<size_t>(index - 1)].line == p->line)
        --index;
    return index;
}

int ParagraphImpl::GetLineEndIndex(int index) {
    const CaretPosition* p = PositionAt(index);
    if (!p)
        return -1;
    while (index + 1 < GetCharCount() && positions_[static_cast<size_t>(index + 1)].line == p->line)
        ++index;
    return index;
}

// Fills rangeRects_ with one quad for each line the range touches and returns their number;
// GetRangeRect then reads them. Unlike ResolveRange it does not swap, so start must come before
// end.
int ParagraphImpl::CalcRangeRects(int start, int end) {
    if (start == end)
        return 0;
    EnsureCharIndex();
    rangeRects_.clear();
    const int n = GetCharCount();
    if (start < 0 || end >= n)
        return 0;
    int b = start;
    // A range that starts at a line's end covers nothing on that line, so it begins with the next
    // one.
    if (IsLineEndPosition(positions_, b)) {
        if (b + 1 >= n)
            return 0;
        ++b;
    }
    // A quad is closed at the range's end or at the last place of a line. If one line has places 3
    // to 9 and the next 10 to 14, the range 5 to 12 gives a quad from 5 to 9 and one from 10 to
    // 12.
    for (int c = b; c < n; ++c) {
        const bool last = c == end;
        const bool lineEnds =
            c + 1 >= n || positions_[static_cast<size_t>(c + 1)].line != positions_[static_cast<size_t>(c)].line;
        if (!last && !lineEnds)
            continue;
        const CaretPosition& B = positions_[static_cast<size_t>(b)];
        const CaretPosition& C = positions_[static_cast<size_t>(c)];
        // Each quad is made one unit wider, except one that ends at the paragraph's last place.
        const float widen = c + 1 >= n ? 0 : 1;
        rangeRects_.push_back(
            {B.bottom.x, B.bottom.y, C.bottom.x + widen, C.bottom.y, C.top.x + widen, C.top.y, B.top.x, B.top.y});
        if (last)
            break;
        b = c + 1;
    }
    return static_cast<int>(rangeRects_.size());
}

int ParagraphImpl::GetRangeRect(int i, float* quad) {
    if (!quad || i < 0 || i >= static_cast<int>(rangeRects_.size()))
        return 0;
    const auto& r = rangeRects_[static_cast<size_t>(i)];
    // The stored quads are in the paragraph's own space and are mapped out only here.
    QuadOut({r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]}, quad);
    return 1;
}

// Chooses the place whose text gives a caret its style, which the style queries below share.
// Inside a line this is the character before the caret: with a bold "ab" followed by a plain "cd",
// index 2 reads as bold. The result can still have no piece, so callers test for one.
const CaretPosition* ParagraphImpl::StylePosition(int index) const {
    const CaretPosition* p = PositionAt(index);
    if (!p)
        return nullptr;
    if (!p->piece && p->line && p->line->pieces.empty()) {
        // An empty line (one that Enter made) goes on in the text before it.
        for (int k = index - 1; k >= 0; --k)
            if (const CaretPosition* before = PositionAt(k); before && before->piece)
                return before;
        for (int k = index + 1; k < static_cast<int>(positions_.size()); ++k)
            if (const CaretPosition* after = PositionAt(k); after && after->piece)
                return after;
        return p;
    }
    if (index != 0 && !IsLineStartPosition(positions_, index)) {
        const CaretPosition* before = PositionAt(index - 1);
        // The place before is not taken when it holds no text and this one does, as between an
        // indent and the first word.
        if (before->piece || !p->piece)
            p = before;
    }
    // A line start or an indent holds no text: the caret there goes on in the line's first word.
    for (int k = index + 1; !p->piece && k < static_cast<int>(positions_.size()) && positions_[k].line == p->line; ++k)
        p = &positions_[static_cast<size_t>(k)];
    return p;
}

namespace {

// The piece's character a style query reads at a place: the place's own, the last one at the
// piece's end.
int StyleChar(const CaretPosition& p) { return std::min(p.charIndex, p.piece->CountChars() - 1); }

}  // namespace

int ParagraphImpl::IsBold(int index) {
    const CaretPosition* p = StylePosition(index);
    return p && p->piece && p->piece->IsBold();
}

int ParagraphImpl::IsItalic(int index) {
    const CaretPosition* p = StylePosition(index);
    return p && p->piece && p->piece->IsItalic();
}

int ParagraphImpl::IsUnderline(int index) {
    const CaretPosition* p = StylePosition(index);
    // Underline, like strikeout, is kept as character ranges inside a piece, so the character
    // number matters here, while bold and italic are asked of the piece as a whole.
    return p && p->piece && IsInRanges(p->piece->underlineRanges, StyleChar(*p));
}

int ParagraphImpl::IsStrikeout(int index) {
    const CaretPosition* p = StylePosition(index);
    return p && p->piece && IsInRanges(p->piece->strikeoutRanges, StyleChar(*p));
}

int ParagraphImpl::IsSuperscript(int index) {
    const CaretPosition* p = StylePosition(index);
    return p && p->piece && p->piece->script == kScriptSuper;
}

int ParagraphImpl::IsSubscript(int index) {
    const CaretPosition* p = StylePosition(index);
    return p && p->piece && p->piece->script == kScriptSub;
}

IPDF_Font* ParagraphImpl::GetFont(int index) {
    const CaretPosition* p = StylePosition(index);
    if (!p || !p->piece || !document_)
        return nullptr;
    const PdfFont* font = p->piece->TextObject() ? p->piece->TextObject()->Font() : nullptr;
    return document_->WrapLibraryFont(font ? font->Dict() : nullptr);
}

float ParagraphImpl::GetFontSize(int index) {
    const CaretPosition* p = StylePosition(index);
    return p && p->piece ? p->piece->GetFontSize() : 0.0f;
}

uint32_t ParagraphImpl::GetColor(int index) {
    const CaretPosition* p = StylePosition(index);
    return p && p->piece ? p->piece->GetColor() : 0xFF000000u;
}

float ParagraphImpl::GetCharSpacing(int index) {
    const CaretPosition* p = StylePosition(index);
    const PageTextObject* text = p && p->piece ? p->piece->TextObject() : nullptr;
    return text && text->TextState() ? text->TextState()->charSpace : 0.0f;
}

float ParagraphImpl::GetWordSpacing(int index) {
    const CaretPosition* p = StylePosition(index);
    const PageTextObject* text = p && p->piece ? p->piece->TextObject() : nullptr;
    return text && text->TextState() ? text->TextState()->wordSpace : 0.0f;
}

// Reads the line's own alignment, not the block's. An alignment outside the four known ones gives
// -1, while a missing place or line gives 0, the same as left.
int ParagraphImpl::GetAlignment(int index) {
    const CaretPosition* p = StylePosition(index);
    if (!p || !p->line)
        return 0;
    switch (p->line->alignment) {
    case kAlignLeft: return 0;
    case kAlignCenter: return 1;
    case kAlignRight: return 2;
    case kAlignJustify: return 3;
    default: return -1;
    }
}

// Goes through StylePosition, so inside a line it returns the character before the caret: for
// "ab", indexes 0 and 1 both give "a". A place without a piece gives 0xFFFF, one beyond the
// piece's characters a space, and a code the font has no text for 0. Of several units only the
// first is returned.
uint16_t ParagraphImpl::GetChar(int index) {
    const CaretPosition* p = StylePosition(index);
    if (!p || !p->piece)
        return 0xFFFF;
    const PageTextObject* text = p->piece->TextObject();
    if (!text || p->charIndex < 0 || p->charIndex >= static_cast<int>(text->CountChars()))
        return u' ';
    const uint32_t code = text->Chars()[static_cast<size_t>(p->charIndex)].code;
    if (const PdfFont* font = text->Font()) {
        const std::u16string unicode = font->UnicodeOf(code);
        return unicode.empty() ? 0 : unicode.front();
    }
    return static_cast<uint16_t>(code & 0xFFFF);
}

// The 0xFFFF that GetChar gives for no text lies in none of the ranges, so it is classed as 1.
int ParagraphImpl::ClassifyChar(int index) { return GetCharsetForChar(GetChar(index)); }

int ParagraphImpl::GetSentenceRange(int index, int* start, int* end) {
    EnsureCharIndex();
    if (index < 0 || index >= CountChars(positions_))
        return 0;
    // The leading :: calls the free function; without it the name would mean this method. The
    // outputs are left untouched when the method returns 0.
    const CharRangeOfText range = ::GetSentenceRange(positions_, index);
    if (start)
        *start = range.start;
    if (end)
        *end = range.end;
    return 1;
}

int ParagraphImpl::GetHardParagraphRange(int index, int* start, int* end) {
    EnsureCharIndex();
    if (index < 0 || index >= CountChars(positions_))
        return 0;
    const CharRangeOfText range = ::GetHardParagraphRange(positions_, index);
    if (start)
        *start = range.start;
    if (end)
        *end = range.end;
    return 1;
}

int ParagraphImpl::GetWordRange(int index, int* start, int* end) {
    EnsureCharIndex();
    // The index is not tested here: the query itself answers with an empty optional when there is
    // no word, which becomes 0.
    const std::optional<CharRangeOfText> range = ::GetWordRange(positions_, index);
    if (!range)
        return 0;
    if (start)
        *start = range->start;
    if (end)
        *end = range->end;
    return 1;
}

unsigned ParagraphImpl::GetMaxLineKey() { return ::GetMaxLineKey(*block_); }

int ParagraphImpl::CountHardParagraphs() { return ::CountHardParagraphs(*block_); }

// Joins the boxes of the lines that make up one hard paragraph, counted from 0. If the second and
// third lines have hard breaks, number 0 covers the first two lines and number 1 the third alone.
// A number past the last paragraph returns 0.
int ParagraphImpl::GetHardParagraphBox(int i, float* quad) {
    if (!quad || i < 0)
        return 0;
    int current = 0;
    bool found = false;
    ParaQuad box;
    for (const auto& line : block_->lines) {
        if (current == i) {
            const ParaQuad& q = line->Layout(false);
            // The first line sets the box instead of being joined to it, since the empty starting
            // quad would otherwise pull the result towards its own corners.
            box = found ? ParaQuad::FromEdges(std::min(box.Left(), q.Left()), std::min(box.Bottom(), q.Bottom()),
                                              std::max(box.Right(), q.Right()), std::max(box.Top(), q.Top()))
                        : ParaQuad::FromEdges(q.Left(), q.Bottom(), q.Right(), q.Top());
            found = true;
        }
        // Counted after the line has been joined, because a line with a hard break still belongs
        // to the paragraph it ends.
        if (line->hardBreak)
            ++current;
    }
    if (!found)
        return 0;
    QuadOut(box, quad);
    return 1;
}
