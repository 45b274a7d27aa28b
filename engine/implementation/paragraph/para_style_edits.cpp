// The style edits of a paragraph: colours, font and size, bold and italic, underline and
// strike-out, superscript and subscript, spacing and alignment. Each cuts its range into whole
// pieces, changes them, re-wraps or moves lines where the change alters their extent, keeps the
// selection on the same characters and records itself in an undo item when given.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/objects/graphic_states.h"
#include "core/objects/text_object.h"
#include "implementation/font.h"
#include "implementation/paragraph/para_impl.h"
#include "implementation/paragraph/para_undo.h"

namespace {

// A line wider than its block by more than this is wrapped after a font change.
constexpr float kRewrapTolerance = 1;

// The colour is packed with red in bits 16 to 23, green in bits 8 to 15 and blue in the low byte;
// higher bits are ignored. 0xFF8000 gives red 1, green 128 / 255, about 0.502, and blue 0.
PaintColor RgbOf(uint32_t color) {
    return PaintColor::Rgb(static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((color >> 8) & 0xFF) / 255.0f, static_cast<float>(color & 0xFF) / 255.0f);
}

// The lowest text origin on the line. The box's y0 counts only when no piece has a text object:
// the first origin found replaces it even when that origin is higher, and later ones can only
// lower the result.
float LineBaseline(const ParaLine& line) {
    float y = line.box.y0;
    bool found = false;
    for (const auto& piece : line.pieces)
        if (const PageTextObject* text = piece->TextObject()) {
            y = found ? std::min(y, text->Origin().y) : text->Origin().y;
            found = true;
        }
    return y;
}

// The pieces of a line that a cut range covers: [first, last].
std::pair<int, int> PiecesOnLine(const ParagraphImpl::PieceRange& range, const ParaLine* line) {
    // A cut from piece 2 of line A to piece 1 of line C covers A from piece 2 to its end, the
    // lines between them whole, and pieces 0 to 1 of C. An empty line in between gives {0, -1},
    // which EditRange skips because first is greater than last.
    const int first = line == range.firstLine ? range.firstPiece : 0;
    const int last = line == range.lastLine ? range.lastPiece : line->CountPieces() - 1;
    return {first, last};
}

}  // namespace

namespace {

// Runs a range style edit: resolve, record, cut, change each line's pieces, let settle place the
// lines again, rebuild.
template <typename Change, typename Settle>
bool EditRange(ParagraphImpl& paragraph, int start, int end, IPDF_ParaUndoItem* undo, int editType, bool stopAtLast,
               Change&& change, Settle&& settle) {
    CaretPosition s, e;
    if (!paragraph.ResolveRange(start, end, s, e) || start == end)
        return false;
    // The line indexes are taken here, while s and e still describe the uncut lines.
    ParaUndoRecorder recorder(paragraph, start, end, paragraph.LineIndexOf(s.line), paragraph.LineIndexOf(e.line));
    ModifyParaUndoItem* item = ModifyItemOf(undo);
    if (item) {
        item->editType = editType;
        item->start = start;
        item->end = end;
        // The capture has to come before the split, which already changes the pieces; Fill at the
        // end then sees the finished edit.
        recorder.Capture(stopAtLast);
    }
    ParagraphImpl::PieceRange range;
    if (!paragraph.SplitRangeToPieces(start, end, range))
        return false;
    // The lines are listed before the changes, and wrapping waits for settle, so this loop does
    // not run over lines that wrapping inserts.
    const std::vector<ParaLine*> lines = paragraph.LinesBetween(range.firstLine, range.lastLine);
    // The selection is held by piece and character while the edit runs, because character indexes
    // are only right again after RebuildCharIndex. The end anchor stands one past the last
    // character of the last piece.
    paragraph.startAnchorPiece = range.firstLine->Piece(range.firstPiece);
    paragraph.startAnchorChar = 0;
    ParaTextPiece* lastPiece = range.lastLine->Piece(range.lastPiece);
    paragraph.endAnchorPiece = lastPiece;
    paragraph.endAnchorChar = lastPiece->CountChars();
    for (ParaLine* line : lines) {
        const auto [first, last] = PiecesOnLine(range, line);
        if (first <= last && last < line->CountPieces())
            change(*line, first, last);
    }
    // Settle may wrap or pull up lines, which moves pieces to other lines and can split them, so
    // the anchors are kept across it and settled before the index is rebuilt and the selection
    // restored.
    const ParagraphImpl::AnchorObjects kept = paragraph.KeepAnchors();
    settle();
    paragraph.SettleAnchors(kept);
    paragraph.RebuildCharIndex();
    paragraph.RestoreSelection();
    paragraph.RebuildDecorations();
    if (item)
        recorder.Fill(*item);
    return true;
}

template <typename Change>
bool EditRange(ParagraphImpl& paragraph, int start, int end, IPDF_ParaUndoItem* undo, int editType, bool stopAtLast,
               Change&& change) {
    // For edits that leave the lines where they are, such as colour, bold and italic: the settle
    // step is empty.
    return EditRange(paragraph, start, end, undo, editType, stopAtLast, std::forward<Change>(change), [] {});
}

}  // namespace

void ParagraphImpl::SetStrokeColor(int start, int end, int set, uint32_t color, IPDF_ParaUndoItem* undo) {
    if (ModifyParaUndoItem* item = ModifyItemOf(undo))
        item->color = color;
    // With set at zero the colours stay as they are, yet the range is still cut into pieces and
    // the edit is still recorded in the undo item.
    EditRange(*this, start, end, undo, kEditColor, true, [&](ParaLine& line, int first, int last) {
        if (!set)
            return;
        for (int i = first; i <= last; ++i)
            if (PageTextObject* text = line.Piece(i)->TextObject())
                text->States().colorState.MakePrivate().SetStrokeColor(RgbOf(color));
    });
}

void ParagraphImpl::SetTextColor(int start, int end, uint32_t color, IPDF_ParaUndoItem* undo) {
    if (ModifyParaUndoItem* item = ModifyItemOf(undo))
        item->color = color;
    EditRange(*this, start, end, undo, kEditColor, true, [&](ParaLine& line, int first, int last) {
        for (int i = first; i <= last; ++i)
            if (PageTextObject* text = line.Piece(i)->TextObject()) {
                // Fill and stroke get the same colour, so text whose outline is drawn changes as a
                // whole.
                ColorStateData& colors = text->States().colorState.MakePrivate();
                colors.SetFillColor(RgbOf(color));
                colors.SetStrokeColor(RgbOf(color));
            }
    });
}

namespace {

// After a font change: lines below a line that grew move down by its growth, lines wider than
// the block are wrapped, and lines that shrank take words from the lines after them, up to the
// first hard break from the changed line on.
void PlaceLinesAfterFontChange(ParagraphImpl& paragraph, ParaLine* firstLine,
                               const std::vector<std::pair<ParaLine*, float>>& bottoms, float width) {
    ParaBlock& block = paragraph.Block();
    // Lines below a line that grew move down by its growth, so lines keep their distances.
    if (!block.skewed) {
        // The offset is the summed change of the line bottoms so far, negative when lines grew. If
        // line one's bottom goes from 100 to 96, the offset becomes -4. Line two, with its bottom
        // at 80, grows by 2 to 78 and is moved to 74; it would be at 76 without growth, so the
        // offset becomes -6 for line three.
        float offset = 0;
        bool moving = false;
        for (const auto& [line, bottom] : bottoms) {
            if (line == firstLine)
                moving = true;
            // The pointers were collected before the edit, so a line that is no longer in the
            // block is passed over before it is touched. Lines above the first changed one keep
            // their place.
            if (!moving || paragraph.LineIndexOf(line) < 0)
                continue;
            line->Layout(true);
            if (offset != 0)
                line->Move(block.kind == 0 ? 0 : offset, block.kind == 0 ? offset : 0);
            // The line has already been moved by the offset, so its old bottom is shifted by the
            // same amount and only the line's own growth is added.
            offset += line->box.Bottom() - (bottom + offset);
        }
    }
    if (block.lines.size() > 1 && !block.skewed && block.kind == 0) {
        bool from = false;
        // The loop header does not advance the iterator, because wrapping and pulling up can
        // insert or remove lines. The place is looked up again after each changed line.
        for (auto it = block.lines.begin(); it != block.lines.end();) {
            ParaLine& line = **it;
            if (&line == firstLine)
                from = true;
            if (!from) {
                ++it;
                continue;
            }
            // Read before wrapping, since WrapLine hands the hard break to the last part it cuts
            // off and clears it on this line.
            const int hard = line.hardBreak;
            if (line.Layout(true).Width() > width + kRewrapTolerance) {
                // WrapLine measures against the block's box, so the right edge is first put back
                // to the width the block had before the edit.
                block.box.x1 = block.box.x2 = block.box.x0 + width;
                paragraph.WrapLine(line, nullptr);
            } else if (!hard) {
                // Only a line without a hard break takes words from below; text after a hard break
                // must not flow up across it.
                paragraph.PullUpLines(line, true, false);
            }
            if (hard)
                break;
            // The search starts from the line itself, so lines just inserted below it are checked
            // next. If the line is gone, Find gives the end and the loop stops.
            it = block.Find(&line);
            if (it != block.lines.end())
                ++it;
        }
    }
}

// Shared by the font and the size edit: a null font means only the size changes, and a size of
// zero or less means only the font changes. A font that yields no library font leaves the
// paragraph untouched.
void SetRangeFont(ParagraphImpl& paragraph, int start, int end, IPDF_Font* font, float size, IPDF_ParaUndoItem* undo) {
    auto* own = static_cast<FontImpl*>(font);
    const std::shared_ptr<PdfFont> library = own ? own->LibraryFont() : nullptr;
    if (font && !library)
        return;
    ParaBlock& block = paragraph.Block();
    // Taken before the edit, because wider text must be wrapped to the old width and not to a box
    // that grew with it.
    const float width = block.box.Width();
    if (ModifyParaUndoItem* item = ModifyItemOf(undo)) {
        item->font = pdsdk::PdfRef::Keep(library ? library->Dict() : nullptr);
        item->size = size;
    }
    // The bottoms must be read before any piece changes; PlaceLinesAfterFontChange gets the growth
    // of a line by comparing with them.
    std::vector<std::pair<ParaLine*, float>> bottoms;
    for (auto& line : block.lines)
        bottoms.emplace_back(line.get(), line->box.Bottom());
    ParaLine* firstLine = nullptr;
    // The first line to arrive here is remembered as the start of the reflow; it stays null when
    // no line had pieces to change, and settle then does nothing.
    const auto change = [&](ParaLine& line, int first, int last) {
        if (!firstLine)
            firstLine = &line;
        ParaTextPiece* a = line.Piece(first);
        ParaTextPiece* b = line.Piece(last);
        if (library)
            line.SetFontRange(a, b, b->CountChars() - 1, library, -1);
        // The pieces are fetched again by index, so this step does not rely on a and b from before
        // the font was set. The character index passed is that of the last character, inclusive.
        if (size > 0)
            line.SetFontRange(line.Piece(first), line.Piece(last), line.Piece(last)->CountChars() - 1, nullptr, size);
    };
    const auto settle = [&] {
        if (!firstLine)
            return;
        PlaceLinesAfterFontChange(paragraph, firstLine, bottoms, width);
        block.CalcBBox(true);
    };
    EditRange(paragraph, start, end, undo, library ? kEditFont : kEditFontSize, false, change, settle);
}

}  // namespace

void ParagraphImpl::SetFont(int start, int end, IPDF_Font* font, IPDF_ParaUndoItem* undo) {
    // The size of -1 fails the size check in SetRangeFont, so the pieces keep their sizes.
    if (font)
        SetRangeFont(*this, start, end, font, -1, undo);
}

void ParagraphImpl::SetFontSize(int start, int end, float size, IPDF_ParaUndoItem* undo) {
    if (size > 0)
        SetRangeFont(*this, start, end, nullptr, size, undo);
}

namespace {

// Every character of [start, end) has the style (0 bold, 1 italic).
bool RangeHasStyle(ParagraphImpl& paragraph, int start, int end, int which) {
    CaretPosition s, e;
    if (!paragraph.ResolveRange(start, end, s, e))
        return false;
    // Positions without a character, such as one behind the last character of a piece, are skipped
    // and do not count against the style. A resolved range with no characters at all therefore
    // passes.
    for (int i = start; i < end; ++i) {
        const CaretPosition* p = paragraph.PositionAt(i);
        if (!p || !p->piece || p->charIndex >= p->piece->CountChars())
            continue;
        if (!(which == 0 ? p->piece->IsBold() : p->piece->IsItalic()))
            return false;
    }
    return true;
}

}  // namespace

void ParagraphImpl::ToggleItalic(int start, int end, IPDF_ParaUndoItem* undo) {
    // The style goes off only when the whole range has it: with one italic letter among three, all
    // three become italic. It is read before EditRange starts changing pieces.
    const int italic = RangeHasStyle(*this, start, end, 1) ? 0 : 1;
    EditRange(*this, start, end, undo, kEditItalic, false, [&](ParaLine& line, int first, int last) {
        // The -1 stands in the place of bold, which this edit does not set; ToggleBold passes it
        // in the place of italic.
        line.SetBoldItalic(line.Piece(first), line.Piece(last), line.Piece(last)->CountChars() - 1, -1, italic);
    });
}

void ParagraphImpl::ToggleBold(int start, int end, IPDF_ParaUndoItem* undo) {
    const int bold = RangeHasStyle(*this, start, end, 0) ? 0 : 1;
    EditRange(*this, start, end, undo, kEditBold, false, [&](ParaLine& line, int first, int last) {
        line.SetBoldItalic(line.Piece(first), line.Piece(last), line.Piece(last)->CountChars() - 1, bold, -1);
    });
}

namespace {

// Adds or removes underline (kind 0) or strike-out (kind 1) over the characters of [start, end):
// removed when every one of them has it already.
void ToggleDecoration(ParagraphImpl& paragraph, int start, int end, int kind, IPDF_ParaUndoItem* undo) {
    // Decorations are kept as character ranges inside a piece, so unlike the font edits this one
    // neither cuts pieces nor moves lines, and the character index needs no rebuild.
    CaretPosition s, e;
    if (!paragraph.ResolveRange(start, end, s, e) || start == end)
        return;
    ParaUndoRecorder recorder(paragraph, start, end, paragraph.LineIndexOf(s.line), paragraph.LineIndexOf(e.line));
    ModifyParaUndoItem* item = ModifyItemOf(undo);
    if (item) {
        item->editType = kind == 0 ? kEditUnderline : kEditStrikeout;
        item->start = start;
        item->end = end;
        recorder.Capture(true);
    }
    const auto rangesOf = [kind](ParaTextPiece& piece) -> CharRanges& {
        return kind == 0 ? piece.underlineRanges : piece.strikeoutRanges;
    };
    // Decided over the whole range before any change, since the loop below alters the same ranges
    // it is read from. One undecorated character is enough to make the edit add instead of remove.
    bool all = true;
    for (int i = start; i < end && all; ++i) {
        const CaretPosition* p = paragraph.PositionAt(i);
        if (p && p->piece && p->charIndex < p->piece->CountChars())
            all = IsInRanges(rangesOf(*p->piece), p->charIndex);
    }
    // Character runs per piece, in order.
    for (int i = start; i < end;) {
        const CaretPosition* p = paragraph.PositionAt(i);
        if (!p || !p->piece || p->charIndex >= p->piece->CountChars()) {
            ++i;
            continue;
        }
        // A run collects neighbouring positions in one piece, with both ends inclusive. If
        // positions 3 to 5 are characters 2 to 4 of one piece and positions 6 to 8 are characters
        // 0 to 2 of the next, the runs are 2 to 4 and then 0 to 2.
        ParaTextPiece* piece = p->piece;
        const int from = p->charIndex;
        int to = from;
        // The run stops before a position in another piece or without a character; i stays on the
        // last position taken, and the step after the loop moves past it.
        while (i + 1 < end) {
            const CaretPosition* q = paragraph.PositionAt(i + 1);
            if (!q || q->piece != piece || q->charIndex >= piece->CountChars())
                break;
            to = q->charIndex;
            ++i;
        }
        ++i;
        // Adding may cover characters that are decorated already. On removal a run over the whole
        // piece clears its list, and a shorter one takes out just that part.
        CharRanges& ranges = rangesOf(*piece);
        if (!all)
            AddRange(ranges, from, to);
        else if (from == 0 && to == piece->CountChars() - 1)
            ranges.clear();
        else
            RemoveRange(ranges, from, to);
    }
    paragraph.RebuildDecorations();
    if (item)
        recorder.Fill(*item);
}

}  // namespace

void ParagraphImpl::ToggleUnderline(int start, int end, IPDF_ParaUndoItem* undo) {
    ToggleDecoration(*this, start, end, 0, undo);
}

void ParagraphImpl::ToggleStrikeout(int start, int end, IPDF_ParaUndoItem* undo) {
    ToggleDecoration(*this, start, end, 1, undo);
}

void ParagraphImpl::SetScript(int start, int end, int mode, IPDF_ParaUndoItem* undo) {
    if (mode < kScriptNormal || mode > kScriptSub)
        return;
    // Asking for the script a range has already turns it off.
    bool scripted = true;
    // Stays -1 until the first real character is seen; after that it holds the script of that
    // character's piece.
    int firstScript = -1;
    {
        CaretPosition s, e;
        if (!ResolveRange(start, end, s, e) || start == end)
            return;
        for (int i = start; i < end; ++i) {
            const CaretPosition* p = PositionAt(i);
            if (!p || !p->piece || p->charIndex >= p->piece->CountChars())
                continue;
            if (firstScript < 0)
                firstScript = p->piece->script;
            scripted = scripted && p->piece->script >= kScriptSuper;
        }
    }
    // A range that is superscript throughout turns normal when superscript is asked for, and
    // subscript when subscript is asked for. A mix of superscript and plain text becomes
    // superscript. When the range mixes both scripts, only the first character's script is
    // compared with the mode.
    int apply = mode;
    if (scripted && firstScript == mode)
        apply = kScriptNormal;
    // Derived from what is applied and not from the mode asked for, so turning a script off is
    // recorded as a change to normal.
    const int editType = apply == kScriptSuper ? kEditSuperscript
                         : apply == kScriptSub ? kEditSubscript
                                               : kEditNormalScript;
    std::vector<ParaLine*> touched;
    // The summed shift for lines further down, with up as positive. A line that goes from 12 to 8
    // in height adds 4, so the following lines move up by 4.
    float offset = 0;
    const auto change = [&](ParaLine& line, int first, int last) {
        const float before = line.Layout(true).Height();
        float size = 0, shift = 0;
        // Text that goes from one script to the other is set back to normal first.
        if (scripted && firstScript != apply && apply != kScriptNormal)
            line.SetScript(first, last, kScriptNormal, true, size, shift);
        line.SetScript(first, last, apply, true, size, shift);
        if (offset != 0)
            line.Move(0, offset);
        // A line's height change counts only when the edit covers all its pieces. It is added
        // after the line's own move, so it affects just the lines that follow.
        if (first == 0 && last == line.CountPieces() - 1)
            offset -= line.Layout(true).Height() - before;
        touched.push_back(&line);
    };
    const auto settle = [&] {
        // Touched lines were moved during the change; here the total shift goes to the lines below
        // the last of them. The flag is set after the move, so that last line is not shifted
        // twice. Empty lines stay in place.
        if (offset != 0 && !touched.empty()) {
            bool after = false;
            for (auto& line : block_->lines) {
                if (after && !line->pieces.empty())
                    line->Move(0, offset);
                if (line.get() == touched.back())
                    after = true;
            }
            block_->UpdateBottomFromLastLine();
        }
        // From the last line to the first, because wrapping pushes text into the line below, which
        // has then had its turn.
        for (auto it = touched.rbegin(); it != touched.rend(); ++it) {
            ParaLine& line = **it;
            // Going back to normal can make a line too wide, so it is wrapped. A script can leave
            // room, so words are pulled up, except into lines that are centred, have no alignment
            // set or end in a hard break.
            if (apply == kScriptNormal)
                WrapLine(line, nullptr);
            else if (line.alignment != kAlignUnset && line.alignment != kAlignCenter && !line.hardBreak)
                PullUpLines(line, true, false);
        }
    };
    EditRange(*this, start, end, undo, editType, false, change, settle);
}

namespace {

void SetSpacing(ParagraphImpl& paragraph, int start, int end, float value, bool word, IPDF_ParaUndoItem* undo) {
    // Spacing is set on whole pieces without cutting them: a range that starts or ends inside a
    // piece affects all of that piece. An empty range is accepted and affects the piece at the
    // caret.
    CaretPosition s, e;
    if (!paragraph.ResolveRange(start, end, s, e))
        return;
    ParaUndoRecorder recorder(paragraph, start, end, paragraph.LineIndexOf(s.line), paragraph.LineIndexOf(e.line));
    ModifyParaUndoItem* item = ModifyItemOf(undo);
    if (item) {
        item->editType = word ? kEditWordSpacing : kEditCharSpacing;
        (word ? item->wordSpacing : item->charSpacing) = value;
        item->start = start;
        item->end = end;
        recorder.Capture(true);
    }
    for (ParaLine* line : paragraph.LinesBetween(s.line, e.line)) {
        if (line->pieces.empty())
            continue;
        // Lines between the first and the last are covered from end to end. A caret position
        // without a piece also falls back to the line's first or last piece, and a piece not found
        // on its line makes the line be skipped.
        const int first = line == s.line && s.piece ? line->IndexOf(s.piece) : 0;
        const int last = line == e.line && e.piece ? line->IndexOf(e.piece) : line->CountPieces() - 1;
        if (first < 0 || last < first)
            continue;
        if (!word) {
            line->SetCharSpacing(line->Piece(first), 0, line->Piece(last), line->Piece(last)->CountChars(), value);
        } else if (last >= 1) {
            line->SetWordSpacing(first, last, value);
        } else if (PageTextObject* text = line->Piece(0)->TextObject()) {
            // Reached when the line's first piece is the only one covered. The spacing is written
            // straight into its text state, so the text's bounds and the piece's box have to be
            // recomputed before the line is laid out.
            text->MutableTextState().wordSpace = value;
            text->CalcBoundingBox();
            line->Piece(0)->GetBox(true);
        }
        line->Layout(true);
    }
    paragraph.Block().CalcBBox(true);
    paragraph.RebuildCharIndex();
    paragraph.RebuildDecorations();
    if (item)
        recorder.Fill(*item);
}

}  // namespace

void ParagraphImpl::SetCharSpacing(int start, int end, float value, IPDF_ParaUndoItem* undo) {
    SetSpacing(*this, start, end, value, false, undo);
}

void ParagraphImpl::SetWordSpacing(int start, int end, float value, IPDF_ParaUndoItem* undo) {
    SetSpacing(*this, start, end, value, true, undo);
}

void ParagraphImpl::SetLineSpacing(int start, int end, float value, IPDF_ParaUndoItem* undo) {
    CaretPosition s, e;
    // Spacing lies between lines, so a range within a single line changes nothing.
    if (!ResolveRange(start, end, s, e) || s.line == e.line)
        return;
    const int first = LineIndexOf(s.line);
    ParaUndoRecorder recorder(*this, start, end, first, LineIndexOf(e.line));
    ModifyParaUndoItem* item = ModifyItemOf(undo);
    if (item) {
        item->editType = kEditLineSpacing;
        item->lineSpacing = value;
        item->start = start;
        item->end = end;
        recorder.Capture();
    }
    ParaLine* previous = s.line;
    // The loop runs to the last line of the paragraph, past the end of the range. The first line
    // of the range stays fixed and the others are placed from it.
    for (int i = first + 1; i < GetLineCount(); ++i) {
        ParaLine* line = LineAt(i);
        // The value is the distance from the previous line's bottom to this line's baseline. With
        // that bottom at 700, a value of 5 and the baseline at 690, the line moves up by 5 to 695.
        // The previous line has already been moved, so the order from top to bottom matters.
        line->Move(0, previous->box.Bottom() - value - LineBaseline(*line));
        previous = line;
    }
    if (item)
        recorder.Fill(*item);
    block_->CalcBBox(true);
    RebuildCharIndex();
    RebuildDecorations();
}

void ParagraphImpl::SetAlignment(int start, int end, int alignment, IPDF_ParaUndoItem* undo) {
    // Callers count alignments from 0 to 3 and lines store them from 1 to 4, so 2 is stored as 3.
    // Other values become kAlignUnset, which moves no line.
    const int word = alignment >= 0 && alignment <= 3 ? alignment + 1 : kAlignUnset;
    CaretPosition s, e;
    if (!ResolveRange(start, end, s, e))
        return;
    startAnchorPiece = s.piece;
    startAnchorChar = s.charIndex;
    endAnchorPiece = e.piece;
    endAnchorChar = e.charIndex;
    ParaUndoRecorder recorder(*this, start, end, LineIndexOf(s.line), LineIndexOf(e.line));
    ModifyParaUndoItem* item = ModifyItemOf(undo);
    if (item) {
        item->editType = kEditAlignment;
        item->alignment = alignment;
        item->start = start;
        item->end = end;
        recorder.Capture(true);
    }
    if (word != kAlignUnset && !block_->skewed) {
        const ParaQuad& block = block_->box;
        const ParaLine* previous = nullptr;
        for (ParaLine* line : LinesBetween(s.line, e.line)) {
            // A line that has this alignment already is not moved, but it still serves as the
            // previous line for the next one.
            if (line->alignment != word) {
                line->alignment = word;
                const ParaQuad& box = line->Layout(true);
                float dx = 0;
                if (word == kAlignLeft || word == kAlignJustify) {
                    // A line with a hanging body lines up with the line before it in the range,
                    // which is already in place, and not with the block's edge. As the first line
                    // of the range it has no such neighbour and stays where it is.
                    if (!line->hangingBody)
                        dx = block.Left() - box.Left();
                    else if (previous && box.Right() > box.Left() && box.Top() > box.Bottom())
                        dx = previous->box.Left() - box.Left();
                } else if (word == kAlignCenter) {
                    // Centre is matched to centre: in a block from 100 to 300 a line from 120 to
                    // 180 moves by 200 - 150 = 50.
                    dx = (block.Left() + block.Width() * 0.5f) - (box.Left() + box.Width() * 0.5f);
                } else {
                    dx = block.Right() - box.Right();
                }
                line->Move(dx, 0);
                // The last line and lines that end in a hard break are only moved to the left
                // edge, since stretching a short closing line would tear its words apart.
                if (word == kAlignJustify && !line->hardBreak && line != block_->LastLine())
                    line->Justify(block.Left(), block.Right());
            }
            previous = line;
        }
        RebuildCharIndex();
        RestoreSelection();
        RebuildDecorations();
        // The block's own alignment decides how lines created by later wrapping are placed, so it
        // changes only when all lines agree; with mixed lines it keeps its former value.
        const int common = block_->lines.front()->alignment;
        if (std::all_of(block_->lines.begin(), block_->lines.end(),
                        [common](const auto& l) { return l->alignment == common; }))
            block_->alignment = common;
    }
    // The anchors are plain pointers to pieces that later edits may replace, so they are dropped
    // once the selection is restored.
    startAnchorPiece = endAnchorPiece = nullptr;
    if (item)
        recorder.Fill(*item);
}
