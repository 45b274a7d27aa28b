// Typing into and deleting from a line: the text objects of the page change in place, and the
// pieces after an edit move along the line so that it stays packed.
#include <algorithm>
#include <cmath>

#include "core/objects/font.h"
#include "paragraphs/char_classes.h"
#include "paragraphs/font_style.h"
#include "paragraphs/para_line.h"
#include "paragraphs/span_style.h"
#include "paragraphs/text_runs.h"

namespace {

float Extent(const ParaQuad& q, bool vertical) { return vertical ? q.Height() : q.Width(); }

// True when the text object runs along y (a = 0, b > 0).
bool RunsAlongY(const PageTextObject& text) {
    const TextStateData* state = text.TextState();
    return state && state->matrix.a == 0 && state->matrix.b > 0;
}

}  // namespace

// Suppose "onetwothree" has word gaps held as adjustments and "two" is characters 3 to 5. Deleting
// 5, 4 and 3 one at a time first records the gap at 5, then carries its place to 4 and to 3, where
// replacement text can claim it. A deletion that starts before the place without ending at it
// forgets the gap.
bool ParaTextPiece::DeleteChars(int i, int j) {
    PageTextObject* text = TextObject();
    const int count = CountChars();
    if (!text || i < 0 || j < i || i >= count)
        return false;
    j = std::min(j, count - 1);
    // A gap kept by an earlier deletion stays while the text before its place stays, and moves
    // back with a deletion that ends right at its place (a word taken back letter by letter).
    if (j + 1 < count && HasWordGapAfter(j))
        deletedGap_ = {i, text->Chars()[static_cast<size_t>(j)].adjustAfter};
    else if (j + 1 == deletedGap_.at)
        deletedGap_.at = i;
    else if (i < deletedGap_.at)
        deletedGap_ = {};
    // With no characters left, a listed object is taken out of its holder and an owned one is
    // freed. position_ then goes to end(), so that it does not keep naming a removed node.
    if (j - i + 1 == count) {
        if (!owned_ && holder_ && position_ != holder_->end())
            holder_->Remove(position_);
        owned_.reset();
        position_ = holder_ ? holder_->end() : position_;
        return true;
    }
    text->ReplaceChars(static_cast<size_t>(i), static_cast<size_t>(j - i + 1), {});
    GetBox(true);
    return false;
}

std::unique_ptr<ParaTextPiece> ParaTextPiece::Split(int k) {
    PageTextObject* text = TextObject();
    std::unique_ptr<PageTextObject> tail;
    if (!text || !SplitTextObject(*text, k, tail, false))
        return nullptr;
    // The tail is in no list, so the new piece gets end() as its position and reaches its text
    // through owned_ until PlaceBefore lists it. SplitPieceAt is the counterpart that puts the
    // tail into the holder and the line at once.
    auto piece = std::make_unique<ParaTextPiece>(holder_, holder_ ? holder_->end() : position_);
    piece->owned_ = std::move(tail);
    SplitDecorationRanges(underlineRanges, k, piece->underlineRanges);
    SplitDecorationRanges(strikeoutRanges, k, piece->strikeoutRanges);
    piece->script = script;
    piece->inForm = inForm;
    // The last character, and with it a break hyphen, goes to the tail.
    piece->breakHyphen = breakHyphen;
    breakHyphen = 0;
    GetBox(true);
    piece->GetBox(true);
    return piece;
}

float ParaTextPiece::TakeDeletedGap(int k) {
    const DeletedGap gap = deletedGap_;
    deletedGap_ = {};
    // Text must still follow the place: a piece split there has no gap to give.
    return gap.at == k && k < CountChars() ? gap.adjust : 0;
}

bool ParaTextPiece::AppendSpace() {
    PageTextObject* text = TextObject();
    const PdfFont* font = text ? text->Font() : nullptr;
    const int64_t space = font ? font->CodeOf(U' ') : -1;
    if (space < 0)
        return false;
    // Replacing zero characters at the count is an append. The 0 beside the code means no
    // adjustment after the space.
    text->ReplaceChars(text->CountChars(), 0, {TextObjectChar{static_cast<uint32_t>(space), 0}});
    GetBox(true);
    return true;
}

// A piece that is not in this line gives -1, which the editing methods use as their guard. An
// index holds only until the next insertion or erasure, whereas pointers to the remaining pieces
// stay valid because the line holds them through unique_ptr.
int ParaLine::IndexOf(const ParaTextPiece* piece) const {
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].get() == piece)
            return static_cast<int>(i);
    return -1;
}

ParaTextPiece* ParaLine::SplitPieceAt(ParaTextPiece* p, int k, bool trim) {
    const int at = IndexOf(p);
    PageTextObject* text = p ? p->TextObject() : nullptr;
    std::unique_ptr<PageTextObject> tail;
    if (at < 0 || !text || !SplitTextObject(*text, k, tail, trim))
        return nullptr;
    ContentObjects* holder = p->Holder();
    // The tail follows p directly both in the holder's list and in pieces, so content order and
    // line order stay in step.
    const ContentObjects::Node node = holder->InsertAfter(p->Position(), std::move(tail));
    auto piece = std::make_unique<ParaTextPiece>(holder, node);
    SplitDecorationRanges(p->underlineRanges, k, piece->underlineRanges);
    SplitDecorationRanges(p->strikeoutRanges, k, piece->strikeoutRanges);
    piece->script = p->script;
    piece->inForm = p->inForm;
    piece->breakHyphen = p->breakHyphen;
    p->breakHyphen = 0;
    p->GetBox(true);
    piece->GetBox(true);
    // Taken before the move empties the unique_ptr. The line owns the new piece; callers only
    // borrow the pointer.
    ParaTextPiece* raw = piece.get();
    pieces.insert(pieces.begin() + at + 1, std::move(piece));
    return raw;
}

// Deletes characters 0 through b and closes up the line. If the piece shrinks from 50 to 30, w is
// -20 and the later pieces move back by 20; if nothing is left, w is minus its whole extent.
void ParaLine::DeletePieceHead(ParaTextPiece* p, int b) {
    int at = IndexOf(p);
    if (at < 0)
        return;
    const ParaQuad before = p->GetBox(true);
    float w = 0;
    if (p->DeleteChars(0, b)) {
        w = -Extent(before, vertical != 0);
        pieces.erase(pieces.begin() + at);
    } else {
        const ParaQuad& after = p->Box();
        // Extents are compared only for boxes parallel to the axes; otherwise w stays 0 and the
        // later pieces keep their places.
        if (before.IsAxisAligned() && after.IsAxisAligned())
            w = Extent(after, vertical != 0) - Extent(before, vertical != 0);
        // The shortened piece itself must not move. After an erase, at already names the piece
        // that followed.
        ++at;
    }
    for (size_t i = static_cast<size_t>(at); i < pieces.size(); ++i)
        MovePieceAlong(*pieces[i], w);
    Layout(true);
}

// Deletes from the start of a through character b of last. If last has 6 characters and b is 2,
// the split at 3 gives characters 3 to 5 a piece of their own, and that piece survives.
void ParaLine::DeleteRange(ParaTextPiece* a, ParaTextPiece* last, int b) {
    const int first = IndexOf(a);
    int end = IndexOf(last);
    if (first < 0 || end < first)
        return;
    if (first == end) {
        DeletePieceHead(a, b);
        return;
    }
    if (b + 1 < last->CountChars())
        SplitPieceAt(last, b + 1, false);
    // The text after the run moves back by the run's own extent, from the start of its first
    // character to the end of its last: the gaps before and after it (word spaces) stay.
    const float runStart = a->Box().Left();
    // Both ends are read while the pieces still exist, and after the split has cut last's box down
    // to the part being deleted.
    const float runEnd = last->Box().Right();
    // Going backwards keeps the indexes still to be visited valid while entries are erased.
    for (int i = end; i >= first; --i) {
        ParaTextPiece::Destroy(std::move(pieces[static_cast<size_t>(i)]));
        pieces.erase(pieces.begin() + i);
    }
    // Only text that has something before the run closes up. A run from 100 to 160 gives dx = -60;
    // when the run opened the line, the rest stays where it is.
    if (first > 0 && first < CountPieces() && !skewed && !vertical) {
        const float dx = runStart - runEnd;
        for (int i = first; i < CountPieces(); ++i)
            Piece(i)->Move(dx, 0);
    }
    Layout(true);
}

ParaTextPiece* ParaLine::InsertTextAtStart(ContentObjects* holder, ContentObjects::Node node,
                                           const std::u16string& text, const ParaFont& font, float size, uint32_t color,
                                           int style) {
    // The new text starts at the left of the line's box on its baseline, and the pieces already
    // there are not moved. In the holder's list it goes after node, or before everything when node
    // is end().
    std::unique_ptr<PageTextObject> object = CreateTextObject(*holder, text, font.font, size, color, style);
    object->SetOrigin(box.x0, box.y0 + baselineOffset);
    const ContentObjects::Node at = node == holder->end() ? holder->InsertBefore(holder->begin(), std::move(object))
                                                          : holder->InsertAfter(node, std::move(object));
    pieces.insert(pieces.begin(), std::make_unique<ParaTextPiece>(holder, at));
    Layout(true);
    return pieces.front().get();
}

ParaTextPiece* ParaLine::InsertTextAtPoint(float x, float y, const std::u16string& text, const ParaFont& font,
                                           float size, uint32_t color, int style) {
    // An existing piece is needed to supply the holder and the place in its list.
    if (pieces.empty())
        return nullptr;
    // The new text goes before the first piece that starts beyond the point, in the line and in
    // content order; the pieces before the point stay where they are.
    int found = -1;
    for (int i = 0; i < CountPieces() && found < 0; ++i) {
        const ParaQuad& q = Piece(i)->Box();
        // Vertical lines run downwards, so there a piece lies beyond the point when it is below
        // it.
        if (vertical ? q.y2 < y : q.x0 > x)
            found = i;
    }
    ParaTextPiece* anchor = found >= 0 ? Piece(found) : LastPiece();
    ContentObjects* holder = anchor->Holder();
    std::unique_ptr<PageTextObject> object = CreateTextObject(*holder, text, font.font, size, color, style);
    object->SetOrigin(x, y);
    const ContentObjects::Node node = found >= 0 ? holder->InsertBefore(anchor->Position(), std::move(object))
                                                 : holder->InsertAfter(anchor->Position(), std::move(object));
    auto piece = std::make_unique<ParaTextPiece>(holder, node);
    const float extent = Extent(piece->GetBox(true), vertical != 0);
    ParaTextPiece* raw = piece.get();
    const int at = found >= 0 ? found : CountPieces();
    pieces.insert(pieces.begin() + at, std::move(piece));
    // Everything behind the new piece makes room by its full extent along the line.
    if (!skewed)
        for (int i = at + 1; i < CountPieces(); ++i)
            MovePieceAlong(*Piece(i), extent);
    Layout(true);
    return raw;
}

// Types text before character k of p, which must lie between 0 and the piece's character count.
// Text that matches p goes into p's own object and p is returned. Otherwise it gets an object and
// a piece of its own, p is split when k falls inside it, and the new piece is returned.
ParaTextPiece* ParaLine::InsertText(ParaTextPiece* p, int k, const std::u16string& text, const ParaFont& font,
                                    float size, uint32_t color, int style, int decorations, int script) {
    int at = IndexOf(p);
    PageTextObject* object = p ? p->TextObject() : nullptr;
    if (at < 0 || !object || !font.font)
        return nullptr;
    const int n = static_cast<int>(text.size());
    const bool isVertical = vertical != 0;
    // The look that text would have inside p: whatever the font or the piece already adds. Merging
    // is possible only when this equals the requested style and the font, size and colour match
    // exactly too.
    const int effective =
        ((font.bold || p->IsBold()) ? kStyleBold : 0) | ((font.italic || p->IsItalic()) ? kStyleItalic : 0);
    const Matrix2x2& m = object->TextState()->matrix;
    ParaTextPiece* holderPiece = p;
    // Taken before the two ways part, so the remembered gap is used up even when the text gets its
    // own object and the value goes unused.
    const float deletedGap = p->TakeDeletedGap(k);
    float w = 0;
    if (effective == style && DocumentFont(*p->Holder(), font.font).get() == object->Font() &&
        p->GetFontSize() == size && p->GetColor() == color && m.a == m.d) {
        // Merged into the piece's own text object.
        const float before = Extent(p->GetBox(true), isVertical);
        std::vector<TextObjectChar> codes = EncodeText(*object->Font(), text);
        // Text in place of a deleted word keeps the space that followed the word.
        if (!codes.empty())
            codes.back().adjustAfter += deletedGap;
        object->ReplaceChars(static_cast<size_t>(k), 0, codes);
        p->GetBox(true);
        ShiftDecorationRanges(p->underlineRanges, k, n, decorations & kDecorationUnderline);
        ShiftDecorationRanges(p->strikeoutRanges, k, n, decorations & kDecorationStrikeout);
        w = Extent(p->Box(), isVertical) - before;
    } else {
        // A text object of its own, in a variant face or with a synthetic style.
        const bool bold = style & kStyleBold;
        const bool italic = style & kStyleItalic;
        std::shared_ptr<PdfFont> chosen = font.font;
        // The requested styles the font lacks: bold and italic asked of a bold font leave italic
        // to be synthesised. A variant that has exactly the requested styles clears this.
        int synthetic = style & ~((font.bold ? kStyleBold : 0) | (font.italic ? kStyleItalic : 0));
        if (font.bold != bold || font.italic != italic) {
            std::shared_ptr<PdfFont> variant =
                FindStyledFont(*p->Holder(), *font.font, CharsetByText(p->Text()), bold, italic);
            if (variant && !text.empty() && variant->CodeOf(text[0]) >= 0 && FaceIsBold(variant.get()) == bold &&
                FaceIsItalic(variant.get()) == italic) {
                chosen = variant;
                synthetic = 0;
            }
        }
        ContentObjects* holder = p->Holder();
        std::unique_ptr<PageTextObject> created = CreateTextObject(*holder, text, chosen, size, color, synthetic);
        fz_point top, bottom;
        // The caret and the advances used below must be read before SplitPieceAt cuts this object
        // off at k.
        GetCaretEdge(*object, k, top, bottom);
        if (RunsAlongY(*object)) {
            // Text running along y takes over the neighbour's size and matrix, in place of the
            // size passed in, so that both run the same way.
            TextStateData& state = created->MutableTextState();
            state.fontSize = object->FontSize();
            state.matrix = object->TextState()->matrix;
            created->CalcBoundingBox();
            const float along =
                k < static_cast<int>(object->CountChars()) ? object->CharPositions()[k].start : object->Advance();
            // With a = 0, moving along the baseline changes y by b per unit: an offset of 30 with
            // b = 0.5 puts the origin 15 further on.
            created->SetOrigin(object->Origin().x, object->Origin().y + along * m.b);
        } else if (k >= static_cast<int>(object->CountChars()) && k > 0) {
            // After the piece's last character: where a following character would start, past a
            // word space the text moves on by.
            created->SetOrigin(TextSpacePoint(*object, object->Advance(), 0).x, object->Origin().y);
        } else {
            created->SetOrigin(top.x, object->Origin().y);
        }
        const int count = p->CountChars();
        // Afterwards p holds only the characters before k, so inserting right after p puts the new
        // text between the two halves, in the holder's list as in the line.
        if (k > 0 && k < count)
            SplitPieceAt(p, k, false);
        // Read after the split, which has rebuilt p's box to end at the insertion point.
        const float pieceEnd = p->Box().Right();
        const int kept = p->CountChars();
        const bool endsBlank = kept > 0 && IsBlank(static_cast<char32_t>(p->GetUnicodeAt(kept - 1)));
        const ContentObjects::Node node = k == 0 ? holder->InsertBefore(p->Position(), std::move(created))
                                                 : holder->InsertAfter(p->Position(), std::move(created));
        auto piece = std::make_unique<ParaTextPiece>(holder, node);
        piece->inForm = p->inForm;
        piece->GetBox(true);
        if (decorations & kDecorationUnderline)
            SetWholeRange(piece->underlineRanges, n);
        if (decorations & kDecorationStrikeout)
            SetWholeRange(piece->strikeoutRanges, n);
        // Has to come before the extent is measured, because it can change the size and box of the
        // new piece.
        if (script > 0)
            InheritScript(*p, script, *piece);
        float gap = 0;
        if (!isVertical) {
            // Any distance between the head and the new text counts as room taken. A head ending
            // at 100 and new text that starts at 103 and is 20 wide give w = 23. After a blank no
            // gap is added.
            if (k > 0)
                gap = endsBlank ? 0 : piece->Box().Left() - pieceEnd;
            else
                gap = p->Box().Left() - top.x;
        }
        w = Extent(piece->Box(), RunsAlongY(*object)) + gap;
        holderPiece = piece.get();
        if (k != 0)
            ++at;
        pieces.insert(pieces.begin() + at, std::move(piece));
    }
    // Looked up afresh, since a split or an insertion may have shifted the indexes.
    const int next = IndexOf(holderPiece) + 1;
    if (next < CountPieces() && !skewed) {
        const ParaQuad& q = Piece(next)->Box();
        const ParaQuad& h = holderPiece->Box();
        // If the next piece already starts past the new text, as it can after a deletion left
        // room, nothing moves. Otherwise all the following pieces move by the whole of w, not just
        // by the overlap, and keep their distances from each other.
        const bool clear = isVertical ? q.Top() <= h.Bottom() : q.Left() >= h.Right();
        if (!clear)
            for (int i = next; i < CountPieces(); ++i)
                MovePieceAlong(*Piece(i), w);
    }
    Layout(true);
    return holderPiece;
}
