// The text edits of a paragraph: typing, deleting a range, the backspace and Enter keys, and
// replacing a range. Each changes the page's text objects through the paragraph model, keeps the
// lines within the block's width, moves the caret and records itself in an undo item when given.
#include <algorithm>
#include <iterator>

#include "core/objects/font.h"
#include "core/objects/text_object.h"
#include "core/text_encoding.h"
#include "paragraphs/char_classes.h"
#include "paragraphs/char_index_queries.h"
#include "paragraphs/font_style.h"
#include "implementation/font.h"
#include "implementation/paragraph/para_impl.h"
#include "implementation/paragraph/para_undo.h"

namespace {

// A line sticking out of its width by more than this is wrapped.
constexpr float kOverflowTolerance = 0.1f;
// The distance to a new line when the split line has no neighbour: its height and this much.
constexpr float kLoneLineGap = 10;

// Colours of edits are 0x00RRGGBB; the model compares colours with their alpha.
uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0x00FFFFFFu); }

// A null font gives a ParaFont whose library font is null and whose bold and italic flags are
// false. InsertText tests that library font and refuses the edit.
ParaFont ParaFontOf(IPDF_Font* font) {
    auto* own = static_cast<FontImpl*>(font);
    return ParaFont{own ? own->LibraryFont() : nullptr, own && own->IsBold(), own && own->IsItalic()};
}

// The y of the first piece's text origin. A line without text has no origin, so its box bottom
// stands in for the baseline.
float Baseline(const ParaLine& line) {
    const ParaTextPiece* first = line.FirstPiece();
    return first && first->TextObject() ? first->TextObject()->Origin().y : line.box.Bottom();
}

}  // namespace

// Both ends are included. The scan stops at last even when first has not been met, so the result
// is empty when last stands above first.
std::vector<ParaLine*> ParagraphImpl::LinesBetween(const ParaLine* first, const ParaLine* last) const {
    std::vector<ParaLine*> out;
    bool inside = false;
    for (const auto& line : block_->lines) {
        if (line.get() == first)
            inside = true;
        if (inside)
            out.push_back(line.get());
        if (line.get() == last)
            break;
    }
    return out;
}

// The anchors are remembered by text object and not by piece, so that finding them again does not
// depend on the piece pointers outliving a wrap. The character offsets stay in startAnchorChar and
// endAnchorChar and are corrected by SettleAnchors.
ParagraphImpl::AnchorObjects ParagraphImpl::KeepAnchors() const {
    return {startAnchorPiece ? startAnchorPiece->TextObject() : nullptr,
            endAnchorPiece ? endAnchorPiece->TextObject() : nullptr};
}

// Turns the kept objects back into pieces after wrapping, then corrects each offset that now lies
// past the end of its piece because the piece was split. An object that is null or no longer in
// the block leaves a null anchor.
void ParagraphImpl::SettleAnchors(const AnchorObjects& kept) {
    const auto pieceOf = [this](const PageTextObject* object) -> ParaTextPiece* {
        if (object)
            for (const auto& line : block_->lines)
                for (const auto& p : line->pieces)
                    if (p->TextObject() == object)
                        return p.get();
        return nullptr;
    };
    startAnchorPiece = pieceOf(kept.start);
    endAnchorPiece = pieceOf(kept.end);
    const auto settle = [this](ParaTextPiece*& piece, int& k) {
        // An offset equal to the piece's length is a valid place at its end and stays. With a
        // piece of 10 characters cut after 4, an anchor at 7 is past the end, so it becomes offset
        // 3 in the piece that follows. The loop repeats because the text may have been cut more
        // than once.
        while (piece && k > piece->CountChars()) {
            ParaTextPiece* tail = nullptr;
            // The rest of a split piece is looked for as the next object in the same holder, on
            // whichever line it now stands.
            const ContentObjects::Node next = std::next(piece->Position());
            for (const auto& line : block_->lines)
                for (const auto& p : line->pieces)
                    if (p->Holder() == piece->Holder() && p->Position() == next)
                        tail = p.get();
            if (!tail)
                return;
            k -= piece->CountChars();
            piece = tail;
        }
    };
    settle(startAnchorPiece, startAnchorChar);
    settle(endAnchorPiece, endAnchorChar);
}

// Cuts the pieces at both ends of the range so that it consists of whole pieces, and reports the
// first and last of them by line and index. The ends may come in either order, but both must lie
// within positions_, since the scans below index it directly. False means the range holds no text
// or a cut failed.
bool ParagraphImpl::SplitRangeToPieces(int start, int end, PieceRange& out) {
    EnsureCharIndex();
    if (start > end)
        std::swap(start, end);
    // The ends moved onto places with text inside the range.
    int s = start;
    while (s < end &&
           (!positions_[static_cast<size_t>(s)].piece ||
            positions_[static_cast<size_t>(s)].charIndex >= positions_[static_cast<size_t>(s)].piece->CountChars()))
        ++s;
    int e = end;
    while (e > s && (!positions_[static_cast<size_t>(e - 1)].piece ||
                     positions_[static_cast<size_t>(e - 1)].charIndex >=
                         positions_[static_cast<size_t>(e - 1)].piece->CountChars()))
        --e;
    if (s >= e || !PositionAt(s) || !PositionAt(e - 1))
        return false;
    const CaretPosition first = positions_[static_cast<size_t>(s)];
    const CaretPosition last = positions_[static_cast<size_t>(e - 1)];  // the range's last character
    ParaTextPiece* lastPiece = last.piece;
    // The end is cut before the start: the head stays in the original piece, so first.charIndex
    // still holds. For "abcdef" and the range 2 to 5, the cut at 5 leaves "abcde" and the cut at 2
    // then leaves "ab" and "cde".
    if (last.charIndex + 1 < lastPiece->CountChars())
        last.line->SplitPieceAt(lastPiece, last.charIndex + 1, false);
    ParaTextPiece* firstPiece = first.piece;
    if (first.charIndex > 0) {
        firstPiece = first.line->SplitPieceAt(first.piece, first.charIndex, false);
        if (!firstPiece)
            return false;
        // When the range lies in one piece, its last character moved into the new tail together
        // with its first.
        if (lastPiece == first.piece)
            lastPiece = firstPiece;
    }
    out.firstLine = first.line;
    // The indices are taken after both cuts, because a cut adds a piece to the line and shifts
    // those behind it.
    out.firstPiece = first.line->IndexOf(firstPiece);
    out.lastLine = last.line;
    out.lastPiece = last.line->IndexOf(lastPiece);
    return out.firstPiece >= 0 && out.lastPiece >= 0;
}

int ParagraphImpl::InsertTextUtf8(int index, IPDF_Font* font, float size, uint32_t color, const char* text, int style,
                                  int decorations, int script, IPDF_ParaUndoItem* undo) {
    // Null text is treated as empty, which InsertParaText answers with 0.
    const std::u16string wide = pdsdk::Utf8ToUtf16(text ? text : "");
    return InsertText(index, font, size, color, wide.c_str(), style, decorations, script, undo);
}

int ParagraphImpl::InsertText(int index, IPDF_Font* font, float size, uint32_t color, const char16_t* text, int style,
                              int decorations, int script, IPDF_ParaUndoItem* undo) {
    const ParaFont pf = ParaFontOf(font);
    if (!text || !pf.font)
        return 0;
    return InsertParaText(index, pf, pf.font->Dict(), size, color, text, style, decorations, script, undo);
}

// Puts the text into the line at index, sets the start anchor behind it, fits the line to the
// block and rebuilds the places, from which the caret is restored. Returns 1 when text went in,
// and 0 when the place, the text or the font does not allow it. A lone carriage return is the
// Enter key and goes to SplitAt, ahead of the test of what the font can encode.
int ParagraphImpl::InsertParaText(int index, const ParaFont& font, pdf_obj* fontDict, float size, uint32_t color,
                                  const std::u16string& text, int style, int decorations, int script,
                                  IPDF_ParaUndoItem* undo) {
    EnsureCharIndex();
    const CaretPosition* at = PositionAt(index);
    if (!at || text.empty() || !font.font)
        return 0;
    if (text == u"\r")
        return SplitAt(index, undo);
    // Text the font cannot show is refused whole rather than typed in part.
    if (EncodeText(*font.font, text).size() != text.size())
        return 0;
    // A copy, since PositionAt points into the places that are rebuilt at the end.
    const CaretPosition p = *at;
    const int lineIndex = LineIndexOf(p.line);
    ParaUndoRecorder recorder(*this, index, -1, lineIndex, lineIndex);
    ModifyParaUndoItem* item = ModifyItemOf(undo);
    if (item) {
        item->editType = kEditInsertText;
        item->start = index;
        item->font = pdsdk::PdfRef::Keep(fontDict);
        item->size = size;
        item->text = text;
        item->color = color;
        item->styleBits = style;
        item->decorationBits = decorations;
        item->script = script;
        // The lines must be captured before the first change to them; Fill compares the edited
        // lines with this state.
        recorder.Capture();
    }
    selStart = selEnd = index;
    const ParaQuad lineBefore = p.line->box;
    ParaLine& line = *p.line;
    const uint32_t argb = Opaque(color);
    ParaTextPiece* made = nullptr;
    bool appended = false;
    if (p.piece) {
        const CaretPosition* before = PositionAt(index - 1);
        // At the seam between two pieces of a line the text joins the earlier piece. With "ab" and
        // "cd" and the caret before "c", it is inserted at offset 2 of "ab".
        if (p.charIndex == 0 && before && before->line == p.line && before->piece && before->piece != p.piece) {
            made = line.InsertText(before->piece, before->piece->CountChars(), text, font, size, argb, style,
                                   decorations, script);
            appended = true;
        } else {
            made = line.InsertText(p.piece, p.charIndex, text, font, size, argb, style, decorations, script);
        }
    } else if (!line.pieces.empty()) {
        // A place without a piece on a line that has text is a gap, so the text starts at the x of
        // that place, on the baseline of the line.
        made = line.InsertTextAtPoint(p.bottom.x, Baseline(line), text, font, size, argb, style);
    } else {
        // An empty line has no text object to stand beside, so the last object of the holder gives
        // the place in content order, or the end node when the holder has no objects.
        ContentObjects::Node node = holder_ ? holder_->end() : ContentObjects::Node{};
        if (holder_ && !holder_->IsEmpty())
            node = std::prev(holder_->end());
        made = block_->StartTextInLine(line, holder_, node, text, font, size, argb, style);
    }
    if (!made)
        return 0;
    const int n = static_cast<int>(text.size());
    // The caret belongs behind the typed text. After an append that is still the start of p.piece,
    // which did not change. Otherwise it is counted within the piece that took the text: two
    // characters typed at offset 3 of the same piece give 5, while a new piece gives its own
    // length.
    if (appended) {
        startAnchorPiece = p.piece;
        startAnchorChar = p.charIndex;
    } else {
        startAnchorPiece = made;
        startAnchorChar = made == p.piece ? p.charIndex + n : n;
    }

    // A paragraph of one line without a minimum width is not wrapped: its box simply grows with
    // the text. The other paragraphs are held to a right edge below.
    if (block_->lines.size() == 1 && minWidth == 0) {
        // Text that is at least 0.5 taller than the line was, and reaches at least 0.5 above it,
        // shifts the line by the difference in height: 12 before and 14 now gives -2.
        if (matrix_ && made->Box().Height() - lineBefore.Height() >= 0.5f &&
            made->Box().Top() - lineBefore.Top() >= 0.5f)
            block_->MoveLinesFrom(lineBefore.Height() - made->Box().Height(), &line);
        block_->CalcBBox(true);
    } else {
        if (block_->lines.size() == 1)
            block_->alignment = kAlignLeft;
        const ParaQuad& after = line.Layout(true);
        // The fitting compares left and right edges, which only means something for upright
        // horizontal text, so skewed and vertical blocks are left as laid out.
        if (!block_->skewed && block_->kind == 0) {
            const float left = block_->box.Left();
            float right = block_->box.Right();
            // A text box is as wide as its minimum width.
            if (minWidth > 0) {
                right = left + minWidth;
                block_->box.x1 = block_->box.x2 = right;
            }
            const float width = right - left;
            // A centred or right-aligned line that still fits the measure moves back inside it;
            // any other line past the right edge (an indented first line among them, which is
            // narrower than the measure) wraps, or its last word would be squeezed over itself.
            const bool shiftsBack = block_->alignment == kAlignCenter || block_->alignment == kAlignRight;
            if (after.Right() > right) {
                if ((after.Width() > width || !shiftsBack) && after.Right() - right > kOverflowTolerance) {
                    const std::vector<BreakPosition> points = CollectWrapPoints(line);
                    // Wrapping can carry the typed text to another line or cut its piece, so the
                    // anchors are taken before it and settled after it.
                    const AnchorObjects kept = KeepAnchors();
                    WrapLine(line, &points);
                    SettleAnchors(kept);
                    block_->CalcBBox(true);
                    if (minWidth > 0) {
                        // A text box may grow here: when a word could not be broken to fit, the
                        // box takes the wider edge and does not fall back to the minimum width.
                        block_->box.x1 = block_->box.x2 = std::max(block_->box.Right(), right);
                    } else {
                        // The paragraph keeps its measure: a line that could not be broken
                        // narrow enough does not widen the room of the edits after it.
                        block_->box.x0 = block_->box.x3 = left;
                        block_->box.x1 = block_->box.x2 = right;
                    }
                } else {
                    AlignNewLine(line);
                }
            } else if (line.alignment == kAlignCenter || line.alignment == kAlignRight) {
                // A centred or right-aligned line has to be placed anew even when it fits, because
                // the added text changed its width.
                AlignNewLine(line);
            }
        }
    }
    // The index is rebuilt first, so that the caret is restored against the places of the changed
    // text. The selection end is then cleared, as typing leaves a caret and no range.
    RebuildCharIndex();
    RestoreSelection();
    selEnd = -1;
    RebuildDecorations();
    if (item)
        recorder.Fill(*item);
    return 1;
}

// Deletes from the place index up to and including character last of the same piece. An empty line
// is removed whole, and a gap is closed by moving the text behind it. False means nothing was
// changed. The caller must have built the character index.
bool ParagraphImpl::DeleteInPiece(int index, int last) {
    // A copy: the places are rebuilt below.
    const CaretPosition s = positions_[static_cast<size_t>(index)];
    ParaLine& line = *s.line;
    if (!s.piece || s.charIndex >= s.piece->CountChars()) {
        if (line.pieces.empty()) {
            RemoveLines(line, line);
            return true;
        }
        // A place without text stands for a gap: the text after it closes up.
        const CaretPosition* next = PositionAt(index + 1);
        if (!next || next->line != s.line || !next->piece)
            return false;
        // The distance is negative when the text lies to the right: a gap at 100 with its next
        // text at 130 gives -30, which is applied to that piece and the pieces behind it.
        const float width = s.bottom.x - next->bottom.x;
        const int from = line.IndexOf(next->piece);
        for (int i = from; i >= 0 && i < line.CountPieces(); ++i)
            line.MovePieceAlong(*line.Piece(i), width);
        line.Layout(true);
        selStart = selEnd = std::max(index - 1, 0);
        return true;
    }
    ParaTextPiece* piece = s.piece;
    const int at = line.IndexOf(piece);
    // The old box has to be measured before the characters go, since the pieces behind are moved
    // by the lost width. A piece that shrinks from 60 to 52 pulls them 8 to the left; an emptied
    // one pulls them by its full width.
    const ParaQuad before = piece->GetBox(true);
    const bool emptied = piece->DeleteChars(s.charIndex, std::min(last, piece->CountChars() - 1));
    const float removed = emptied ? before.Width() : before.Width() - piece->Box().Width();
    if (!block_->skewed && !line.vertical)
        for (int i = at + 1; i < line.CountPieces(); ++i)
            line.Piece(i)->Move(-removed, 0);
    if (emptied)
        line.pieces.erase(line.pieces.begin() + at);
    line.Layout(true);
    if (line.pieces.empty()) {
        // An emptied line stays in the block and takes its full width, as there is no text left to
        // give it edges.
        if (!block_->skewed) {
            line.box.x0 = line.box.x3 = block_->box.Left();
            line.box.x1 = line.box.x2 = block_->box.Right();
        }
    } else if (line.alignment == kAlignJustify && !line.hardBreak) {
        PullUpLines(line, true, false);
    }
    RebuildDecorations();
    RebuildCharIndex();
    return true;
}

// Cuts the range into whole pieces, deletes them line by line, removes the lines this empties and
// closes the space they took. The text behind the range is then pulled up as the alignment and the
// hard breaks allow. A block that loses all its lines gets an empty one.
bool ParagraphImpl::DeleteAcrossPieces(int start, int end) {
    const float firstHeight = block_->lines.empty() ? 0 : block_->lines.front()->box.Height();
    PieceRange range;
    if (!SplitRangeToPieces(start, end, range))
        return false;
    const std::vector<ParaLine*> lines = LinesBetween(range.firstLine, range.lastLine);
    // A range over several lines includes the end of the first line, so its hard break goes and
    // later text may join it.
    if (range.firstLine != range.lastLine)
        range.firstLine->hardBreak = 0;
    // Read now because the last line may be destroyed by the removal below, which would leave the
    // pointer unusable.
    const bool lastBreaksHard = range.lastLine->hardBreak != 0;
    for (ParaLine* line : lines) {
        const int from = line == range.firstLine ? range.firstPiece : 0;
        const int to = line == range.lastLine ? range.lastPiece : line->CountPieces() - 1;
        if (from <= to && to < line->CountPieces()) {
            ParaTextPiece* last = line->Piece(to);
            line->DeleteRange(line->Piece(from), last, last->CountChars() - 1);
        }
    }
    const bool firstEmptied = range.firstLine->pieces.empty();
    const bool lastEmptied = range.lastLine->pieces.empty();
    float total = 0;
    // Held as a pointer and found before any line is removed, because the removals change the line
    // numbers.
    ParaLine* afterRange = LineAt(LineIndexOf(range.lastLine) + 1);
    for (ParaLine* line : lines) {
        if (!line->pieces.empty())
            continue;
        // Adds up the pitch of the emptied lines, top to top or, in vertical text, right edge to
        // right edge. Tops at 700 and 686 add 14, and the lines after the range later move up by
        // the sum.
        if (const ParaLine* next = LineAt(LineIndexOf(line) + 1); next && !block_->skewed)
            total += block_->kind == 0 ? line->box.Top() - next->box.Top() : line->box.Right() - next->box.Right();
        if (line == range.firstLine && block_->lines.size() > 1 && !lastEmptied)
            continue;
        block_->RemoveLine(line);
    }
    if (total > 0 && !block_->skewed && afterRange)
        for (auto it = block_->Find(afterRange); it != block_->lines.end(); ++it)
            (*it)->Move(block_->kind == 0 ? 0 : total, block_->kind == 0 ? total : 0);
    // The first line, emptied but kept while text remained after it, goes once the text moved up.
    if (firstEmptied && !lastEmptied && LineIndexOf(range.firstLine) >= 0 && block_->lines.size() > 1)
        RemoveLines(*range.firstLine, *range.firstLine);
    // When the last line was emptied and ended in a hard break, the range took the end of a
    // paragraph with it, and nothing is pulled up from the one that follows.
    if (!(lastEmptied && lastBreaksHard)) {
        const int alignment = block_->alignment;
        if (alignment == kAlignLeft || alignment == kAlignRight || alignment == kAlignJustify ||
            alignment == kAlignUnset) {
            // A line that ends its paragraph (hard break) takes no text from the next one. A
            // range within one line leaves its line end, and the space it stood for, in place.
            if (!firstEmptied && LineIndexOf(range.firstLine) >= 0) {
                if (!range.firstLine->hardBreak)
                    PullUpLines(*range.firstLine, range.firstLine == range.lastLine, false);
            } else if (!lastEmptied && LineIndexOf(range.lastLine) >= 0) {
                PlaceLineByAlignment(*range.lastLine);
                if (!range.lastLine->hardBreak)
                    PullUpLines(*range.lastLine, true, false);
            }
        } else if (alignment == kAlignCenter && !lastEmptied && LineIndexOf(range.lastLine) >= 0) {
            PlaceLineByAlignment(*range.lastLine);
        }
    }
    // A block keeps at least one line, so that the caret has a place to stand. The new one has the
    // height of the old first line and hangs from the block's top: a top of 700 and a height of 12
    // put its bottom at 688.
    if (block_->lines.empty()) {
        auto line = std::make_unique<ParaLine>();
        line->box = ParaQuad::FromEdges(block_->box.Left(), block_->box.Top() - firstHeight, block_->box.Right(),
                                        block_->box.Top());
        block_->lines.push_back(std::move(line));
        block_->CalcBBox(true);
    } else {
        block_->UpdateBottomFromLastLine();
    }
    RebuildDecorations();
    RebuildCharIndex();
    return true;
}

// Resolves the range, captures its lines and leaves the work to DeleteInPiece when both ends fall
// in one piece, else to DeleteAcrossPieces. The caret is set to start even when the range turns
// out to be empty or unusable. The undo item is filled only if something was deleted.
void ParagraphImpl::DeleteRange(int start, int end, IPDF_ParaUndoItem* undo) {
    EnsureCharIndex();
    selStart = start;
    selEnd = -1;
    CaretPosition s, e;
    if (!ResolveRange(start, end, s, e) || start == end)
        return;
    if (s.line->pieces.empty() || e.line->pieces.empty())
        return;
    ParaUndoRecorder recorder(*this, start, end, LineIndexOf(s.line), LineIndexOf(e.line));
    ModifyParaUndoItem* item = ModifyItemOf(undo);
    if (item) {
        item->editType = kEditDeleteText;
        recorder.Capture();
    }
    bool done = false;
    // The end of the range is exclusive while DeleteInPiece takes the last character inclusively:
    // offsets 2 to 5 delete the characters 2, 3 and 4.
    if (s.piece && s.piece == e.piece && s.charIndex < s.piece->CountChars())
        done = DeleteInPiece(start, e.charIndex - 1);
    else
        done = DeleteAcrossPieces(start, end);
    // The text may now have fewer places than start, so the caret is held to the last one, or to
    // 0.
    selStart = std::min(start, std::max(GetCharCount() - 1, 0));
    if (done && item)
        recorder.Fill(*item);
}

// The backspace key. An empty line is removed, a caret inside a line deletes the character before
// it, and a caret before the first character of a line joins that line to the one above.
void ParagraphImpl::DeleteChar(int index, IPDF_ParaUndoItem* undo) {
    EnsureCharIndex();
    const CaretPosition* at = PositionAt(index);
    ModifyParaUndoItem* item = ModifyItemOf(undo);
    if (at && at->line->pieces.empty()) {
        ParaLine* line = at->line;
        const int lineIndex = LineIndexOf(line);
        // The first line has nothing above it to move the caret to, so it stays even when empty.
        if (lineIndex <= 0)
            return;
        // Equal start and end mark a backspace: Redo calls DeleteChar for them and DeleteRange for
        // anything else.
        ParaUndoRecorder recorder(*this, index, index, lineIndex, lineIndex);
        if (item) {
            item->editType = kEditDeleteText;
            recorder.Capture(true);
        }
        selStart = index - 1;
        selEnd = -1;
        RemoveLines(*line, *line);
        if (item)
            recorder.Fill(*item);
        return;
    }
    selEnd = -1;
    if (index <= 0 || !at)
        return;
    selStart = index - 1;
    const CaretPosition e = *at;
    if (!(e.piece && e.piece == e.line->FirstPiece() && e.charIndex == 0)) {
        // The character before the caret (a copy: the deletion rebuilds the places).
        const CaretPosition s = positions_[static_cast<size_t>(index - 1)];
        const int lineIndex = LineIndexOf(s.line);
        ParaUndoRecorder recorder(*this, index, index, lineIndex, lineIndex);
        if (item) {
            item->editType = kEditDeleteText;
            recorder.Capture();
        }
        // The place before the caret lies on another line and holds no text, so there is no
        // character to delete.
        if (!s.piece && s.line != e.line)
            return;
        // The caret is tied to the text behind it, which survives the deletion. If the deleted
        // character was in the same piece, that text moves forward by one, so offset 5 becomes 4.
        startAnchorPiece = e.piece;
        startAnchorChar = e.charIndex;
        const int before = s.piece ? s.piece->CountChars() : 0;
        const bool samePiece = s.piece && s.piece == e.piece;
        if (DeleteInPiece(index - 1, s.charIndex)) {
            if (samePiece)
                startAnchorChar = std::max(e.charIndex - 1, 0);
            else if (s.piece && before == 1)
                startAnchorPiece = e.piece;
            RestoreSelection();
            // Whatever place the anchor leads to, the caret has to move back by at least one.
            if (selStart >= index)
                selStart = index - 1;
            selEnd = -1;
            if (item)
                recorder.Fill(*item);
        }
        return;
    }
    // The caret opens a line: the line joins the one before it.
    const CaretPosition s = positions_[static_cast<size_t>(index - 1)];
    ParaLine* upper = s.line;
    ParaLine* lower = e.line;
    const int upperBreak = upper->hardBreak;
    // The break is lifted so that text can flow up into this line. Its old value is kept, because
    // it is put back if no text turns out to fit.
    upper->hardBreak = 0;
    const int lineIndex = LineIndexOf(upper);
    ParaUndoRecorder recorder(*this, index, index, lineIndex, lineIndex + 1);
    if (item) {
        item->editType = kEditDeleteText;
        recorder.Capture();
    }
    // With no text above there is nothing to join: removing the empty line is the whole edit.
    if (upper->pieces.empty()) {
        RemoveLines(*upper, *upper);
        selStart = index - 1;
        if (item)
            recorder.Fill(*item);
        return;
    }
    startAnchorPiece = lower->FirstPiece();
    startAnchorChar = 0;
    const int linesBefore = static_cast<int>(block_->lines.size());
    const int charsBefore = static_cast<int>(upper->Text().size());
    ParaTextPiece* tail = upper->LastPiece();
    // The mark left by SplitAt says that the two lines were one before Enter was pressed. They are
    // then put together piece by piece, up to the piece that SplitAt marked as the old line end,
    // without asking how much fits.
    if (tail->breakAfter) {
        int n = lower->CountPieces() - 1;
        for (int i = 0; i < lower->CountPieces(); ++i)
            if (lower->Piece(i)->lineEnd) {
                n = i;
                break;
            }
        const bool space = tail->spaceMark != 0;
        tail->breakAfter = tail->spaceMark = 0;
        upper->PullPieces(*lower, n, space);
        for (const auto& piece : upper->pieces)
            piece->lineEnd = 0;
        upper->Layout(true);
        if (lower->pieces.empty()) {
            // The joined line now ends where the lower one did and takes over its break, the
            // reverse of what SplitAt does.
            upper->hardBreak = lower->hardBreak;
            RemoveLines(*lower, *lower);
        } else {
            // What stays below came after the split line's end.
            PlaceLineByAlignment(*lower);
            PullUpLines(*upper, true, false);
        }
    } else {
        // Lines that were not split by Enter are joined by reflowing the text of the lower one
        // upwards.
        PullUpLines(*upper, false, false);
    }
    // The reflow reports nothing, so success is read from the number of lines and the length of
    // the upper line. If neither changed, the break is restored, no undo is recorded and the caret
    // just steps to the end of the upper line.
    const bool moved =
        static_cast<int>(block_->lines.size()) != linesBefore || static_cast<int>(upper->Text().size()) != charsBefore;
    if (!moved) {
        upper->hardBreak = upperBreak;
        startAnchorPiece = nullptr;
    }
    RebuildDecorations();
    RebuildCharIndex();
    block_->UpdateBottomFromLastLine();
    if (moved) {
        RestoreSelection();
        if (item)
            recorder.Fill(*item);
    }
    selStart = moved ? selStart : index - 1;
    selEnd = moved ? -1 : index - 1;
}

// The Enter key. Before the text of a line it opens an empty line above, behind the text an empty
// line below, and inside the text it moves the rest to a new line. The lines after it are shifted
// along to make room. Returns 0 when there is no line or no text to move.
int ParagraphImpl::SplitAt(int index, IPDF_ParaUndoItem* undo) {
    EnsureCharIndex();
    const CaretPosition* at = PositionAt(index);
    if (!at || !at->line)
        return 0;
    const CaretPosition p = *at;
    ParaLine& line = *p.line;
    const int lineIndex = LineIndexOf(&line);
    if (lineIndex < 0)
        return 0;
    // An empty line counts as both start and end; the tests below let the end win, so the new line
    // opens under it.
    const bool atStart = (line.pieces.empty() && !p.piece) || (p.piece == line.FirstPiece() && p.charIndex == 0);
    const bool atEnd = line.pieces.empty() || (p.piece == line.LastPiece() && p.charIndex >= p.piece->CountChars()) ||
                       (!p.piece && IsLineEndPosition(positions_, index));
    ParaUndoRecorder recorder(*this, index, -1, lineIndex, lineIndex);
    ModifyParaUndoItem* item = ModifyItemOf(undo);
    if (item) {
        item->editType = kEditSplitLine;
        item->start = index;
        // 0 stands for the start of a line, 1 for the inside and 2 for the end.
        item->splitMode = atStart && !atEnd ? 0 : atEnd ? 2 : 1;
        recorder.Capture();
    }
    const bool vertical = block_->kind != 0;
    // Shifts the given line and those after it in reading direction: down for horizontal text, to
    // the left for vertical text.
    const auto moveLinesFrom = [this, vertical](const ParaLine* from, float distance) {
        bool moving = false;
        for (auto& l : block_->lines) {
            if (l.get() == from)
                moving = true;
            if (moving)
                l->Move(vertical ? -distance : 0, vertical ? 0 : -distance);
        }
    };
    const bool keepsLeft = block_->alignment == kAlignCenter || block_->alignment == kAlignRight;
    auto fresh = std::make_unique<ParaLine>();
    fresh->skewed = block_->skewed;
    fresh->vertical = vertical;
    fresh->alignment = line.alignment;
    fresh->baselineOffset = line.pieces.empty() ? line.baselineOffset : Baseline(line) - line.box.Bottom();
    // The line is moved into the list further down, after which fresh is null; this pointer is
    // what remains usable.
    ParaLine* made = fresh.get();
    auto here = block_->Find(&line);
    float descent = 0;
    if (atStart && !atEnd) {
        fresh->box = line.box;
        if (!keepsLeft)
            fresh->box.x0 = fresh->box.x3 = block_->box.Left();
        // The line Enter opens ends where the user broke it, as the line Enter ends does below.
        fresh->hardBreak = 1;
        const float advance = GetLineAdvance(line, descent, false);
        // The empty line takes over the box of the old one, and the old line moves away with those
        // after it.
        block_->lines.insert(here, std::move(fresh));
        moveLinesFrom(&line, advance);
    } else if (atEnd) {
        const float advance = GetLineAdvance(line, descent, false);
        // This iterator is used again after the insertion, so the lines must be in a container
        // whose iterators survive one, as those of std::list do.
        const auto next = std::next(here);
        fresh->box = line.box;
        if (!keepsLeft)
            fresh->box.x0 = fresh->box.x3 = block_->box.Left();
        // The break is handed on: the new line ends as the old one did, and the old one now ends
        // hard.
        fresh->hardBreak = line.hardBreak;
        line.hardBreak = 1;
        block_->lines.insert(next, std::move(fresh));
        made->Move(vertical ? -advance : 0, vertical ? 0 : -advance);
        if (next != block_->lines.end())
            moveLinesFrom(next->get(), advance);
    } else {
        // Inside the line: the text after the caret starts a line of its own.
        int from = -1;
        if (p.piece && p.charIndex > 0 && p.charIndex < p.piece->CountChars()) {
            // The marks are for DeleteChar, which uses them to undo this split: breakAfter says
            // the line was cut here, and spaceMark whether the moved text begins with a blank.
            p.piece->breakAfter = 1;
            const int c = p.piece->GetUnicodeAt(p.charIndex);
            p.piece->spaceMark = c >= 0 && IsBlank(static_cast<char32_t>(c));
            if (!line.SplitPieceAt(p.piece, p.charIndex, false))
                return 0;
            from = line.IndexOf(p.piece) + 1;
        } else if (p.piece && p.charIndex == 0) {
            from = line.IndexOf(p.piece);
            if (from > 0) {
                line.Piece(from - 1)->breakAfter = 1;
                line.Piece(from - 1)->spaceMark = 0;
            }
        } else {
            // At a piece's end or in a gap: the next piece begins the moved text.
            for (size_t k = static_cast<size_t>(index) + 1; k < positions_.size() && from < 0; ++k)
                if (positions_[k].line == &line && positions_[k].piece && positions_[k].piece != p.piece)
                    from = line.IndexOf(positions_[k].piece);
            if (from > 0) {
                line.Piece(from - 1)->breakAfter = 1;
                const int c = line.Piece(from)->GetUnicodeAt(0);
                line.Piece(from - 1)->spaceMark = c >= 0 && IsBlank(static_cast<char32_t>(c));
            }
        }
        if (from <= 0 || from >= line.CountPieces())
            return 0;
        // Marks how far the original line reached, so that a later join takes back these pieces
        // and not text that has since flowed in behind them.
        line.LastPiece()->lineEnd = 1;
        std::move(line.pieces.begin() + from, line.pieces.end(), std::back_inserter(fresh->pieces));
        // The moved pointers are null and have to go before Layout walks the pieces.
        line.pieces.erase(line.pieces.begin() + from, line.pieces.end());
        fresh->hardBreak = line.hardBreak;
        line.hardBreak = 1;
        line.Layout(true);
        const ParaLine* previous = LineAt(lineIndex - 1);
        const ParaLine* following = LineAt(lineIndex + 1);
        const auto gap = [vertical](const ParaLine& upper, const ParaLine& lower) {
            return vertical ? upper.box.Right() - lower.box.Right() : upper.box.Bottom() - lower.box.Bottom();
        };
        // The new line follows at the tighter of the neighbouring distances: bottoms at 714, 700
        // and 688 give 14 and 12, so 12 is used. With one neighbour its distance counts.
        float distance = line.box.Height() + kLoneLineGap;
        if (previous && following)
            distance = std::min(gap(*previous, line), gap(line, *following));
        else if (previous)
            distance = gap(*previous, line);
        else if (following)
            distance = gap(line, *following);
        const ParaQuad& box = made->Layout(true);
        if (!vertical) {
            // A block from 100 to 300 has its centre at 200, so moved text from 240 to 300,
            // centred at 270, shifts by -70.
            if (block_->alignment == kAlignCenter)
                made->Move((block_->box.Left() + block_->box.Right()) / 2 - (box.Left() + box.Right()) / 2, 0);
            else if (block_->alignment == kAlignRight)
                made->Move(block_->box.Right() - box.Right(), 0);
            else
                made->Move(block_->box.Left() - box.Left(), 0);
        } else {
            made->Move(0, -box.Height());
        }
        block_->lines.insert(std::next(here), std::move(fresh));
        // The new line is still level with the old one, as its pieces have not left their
        // baseline, so it is shifted together with the lines after it.
        moveLinesFrom(made, distance);
    }
    block_->CalcBBox(true);
    if (block_->alignment == kAlignJustify && !atStart && !atEnd && !made->hardBreak) {
        PullUpLines(*made, true, false);
        block_->CalcBBox(true);
    }
    if (item)
        recorder.Fill(*item);
    RebuildDecorations();
    RebuildCharIndex();
    selStart = std::min(index + 1, GetCharCount() - 1);
    selEnd = -1;
    return 1;
}

// Deletes the range and types the new text at its start in the style found there. An empty text
// makes this a plain deletion, which also returns 1.
int ParagraphImpl::ReplaceText(int start, int end, const char16_t* text, IPDF_ParaUndoItem* undo) {
    EnsureCharIndex();
    if (start > end)
        std::swap(start, end);
    const CaretPosition* at = PositionAt(start);
    if (!at || !PositionAt(end) || !text)
        return 0;
    // The style of the range's first character.
    const CaretPosition* styled = at->piece ? at : PositionAt(start > 0 ? start - 1 : start + 1);
    if (!styled || !styled->piece || !styled->piece->TextObject())
        return 0;
    ParaTextPiece& piece = *styled->piece;
    const PageTextObject& object = *piece.TextObject();
    PdfFont* library = object.Font();
    if (!library)
        return 0;
    // Everything about the style is read before the deletion, which may destroy the piece and its
    // text object. The shared pointer keeps the font alive until the new text is in.
    std::shared_ptr<PdfFont> font = object.TextState()->font;
    const ParaFont pf{font, FontIsBold(library), FontIsItalic(library)};
    const float size = piece.GetFontSize();
    const uint32_t color = piece.GetColor() & 0x00FFFFFFu;
    const int style = (piece.IsBold() ? 1 : 0) | (piece.IsItalic() ? 2 : 0);
    // A replace item has separate halves for the deletion and the insertion, so that each can be
    // undone by itself and in the right order.
    auto* replace = dynamic_cast<ReplaceTextParaUndoItem*>(undo);
    if (replace)
        replace->before.editType = kEditDeleteText;
    if (end > start)
        DeleteRange(start, end, replace ? &replace->before : undo);
    if (!*text)
        return 1;
    if (replace)
        replace->after.editType = kEditInsertText;
    return InsertParaText(start, pf, library->Dict(), size, color, text, style, 0, 0, replace ? &replace->after : undo);
}
