#include "paragraphs/para_recognizer.h"

#include <algorithm>
#include <cmath>

#include "core/objects/form_object.h"
#include "core/objects/image_object.h"
#include "core/objects/path_object.h"
#include "core/objects/rect_util.h"
#include "paragraphs/char_classes.h"
#include "paragraphs/font_style.h"

namespace {

// Two edges closer than this are aligned.
constexpr float kAligned = 4;
// Lines further apart than this vertically never continue a block.
constexpr float kMaxLineGap = 30;
// The intruder test is skipped on pages with at least this many paths.
constexpr int kManyPaths = 2000;
// Pieces share a baseline when their origins' y agree (not their x).
constexpr bool kBaselineAlongX = false;
// Two lines that line up nowhere still continue a block when their boxes come this close on
// both axes.
constexpr float kNearSlack = 40;
// Font sizes closer than this are the same size.
constexpr float kSizeTolerance = 0.5f;
// A left-aligned line this much narrower than the justified line above is a paragraph's last.
constexpr float kShortLastLine = 12;
// How much wider than the gap above the gap below a line must be to end the block there.
constexpr float kWiderGapBelow = 5;
// Lines closer than this vertically may continue a block without sharing an edge.
constexpr float kCloseLineGap = 20;
// A list item's marker: the bullet, and the byte that stands for it in PDFDocEncoding when
// the text was not decoded.
constexpr char16_t kBullet = 0x2022;
constexpr char16_t kBulletByte = 0x0080;

bool Aligned(float a, float b) { return std::fabs(a - b) < kAligned; }
float Centre(const ParaQuad& q) { return q.Left() + (q.Right() - q.Left()) / 2; }

bool SameStyle(const ParaTextPiece& a, const ParaTextPiece& b) {
    return a.TextObject()->Font() == b.TextObject()->Font() && a.GetFontSize() == b.GetFontSize() &&
           a.GetColor() == b.GetColor();
}

bool SameBoldItalic(const ParaTextPiece& a, const ParaTextPiece& b) {
    const PdfFont* fa = a.TextObject()->Font();
    const PdfFont* fb = b.TextObject()->Font();
    return FontIsBold(fa) == FontIsBold(fb) && FontIsItalic(fa) == FontIsItalic(fb);
}

bool IsBlankText(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
}

bool ExactlyOneCapital(const ParaLine& line) { return line.StartsWithCapital(1) && !line.StartsWithCapital(2); }

bool Encloses(const fz_rect& outer, const ParaQuad& inner) {
    return outer.x0 <= inner.Left() && inner.Right() <= outer.x1 && outer.y0 <= inner.Bottom() &&
           inner.Top() <= outer.y1;
}

// Whether anything of the text object is painted: render modes 3 and up paint nothing, and
// a fully transparent fill or stroke paints nothing in the modes that use it alone.
bool PaintsText(const PageTextObject& text) {
    const int mode = text.RenderMode();
    if (mode >= 3)
        return false;
    const GeneralStateData* general = text.GeneralState();
    if (!general)
        return true;
    switch (mode) {
    case 0: return general->fillAlpha > 0;
    case 1: return general->strokeAlpha > 0;
    default: return general->fillAlpha > 0 || general->strokeAlpha > 0;
    }
}

// The left of the box of the character that follows a wide TJ gap of the piece and is aligned
// with x, when there is one.
bool HasTabStopAt(ParaTextPiece& piece, float x) {
    const PageTextObject* text = piece.TextObject();
    const auto& chars = text->Chars();
    for (size_t i = 0; i + 1 < chars.size(); ++i) {
        if (chars[i].adjustAfter > -700)
            continue;
        fz_point start, end;
        piece.GetCharTopEdge(static_cast<int>(i + 1), start, end);
        if (Aligned(start.x, x))
            return true;
    }
    return false;
}

// Drops the line's leading lone spaces of no width, up to the last such piece; true when it
// dropped any.
bool DropLeadingEmptySpaces(ParaLine& line) {
    auto& pieces = line.pieces;
    size_t cut = 0;
    for (size_t i = 0; i < pieces.size() && pieces[i]->Text() == u" "; ++i) {
        const fz_rect r = pieces[i]->TextObject()->GetRect();
        if (r.x1 - r.x0 == 0)
            cut = i + 1;
    }
    if (cut == 0)
        return false;
    pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(cut));
    line.Layout(true);
    return true;
}

// Whether the line may continue the block at all: neither is skewed, and the block is more
// than a lone full stop or comma.
bool MayContinueBlock(const ParaLine& line, const ParaBlock& block) {
    if (line.skewed != block.skewed)
        return false;
    if (block.lines.size() == 1) {
        const std::u16string only = block.LastLine()->Text();
        if (only == u"." || only == u",")
            return false;
    }
    return !block.skewed;
}

// The first piece of the line with a tab stop aligned with x.
ParaTextPiece* PieceWithTabStopAt(const ParaLine& line, float x) {
    for (const auto& piece : line.pieces) {
        if (HasTabStopAt(*piece, x))
            return piece.get();
    }
    return nullptr;
}

// Going up from the block's last line, marks the lines left-aligned while each shares its
// left edge with the one above; true when any did.
bool MarkLeftAlignedRun(ParaBlock& block) {
    int count = 0;
    for (auto it = std::prev(block.lines.end()); it != block.lines.begin(); --it) {
        ParaLine& below = **it;
        ParaLine& above = **std::prev(it);
        if (!Aligned(below.Layout(false).Left(), above.Layout(false).Left()))
            break;
        ++count;
        below.alignment = kAlignLeft;
        above.alignment = kAlignLeft;
    }
    return count >= 1;
}

}  // namespace

ParaRecognizer::ParaRecognizer(ContentObjects* holder, bool formContent) : formContent_(formContent), holder_(holder) {}

void ParaRecognizer::Recognize() {
    for (const auto& object : *holder_)
        if (object && !object->AsText())
            nonText_.push_back(object->GetRect());
    LineList lines;
    CollectPieces(holder_, formContent_ ? 1 : 0, lines);
    if (trimBlanks) {
        for (auto& line : lines) {
            while (!line->pieces.empty() && IsBlankText(line->LastPiece()->Text()))
                line->pieces.pop_back();
        }
        std::erase_if(lines, [](const std::unique_ptr<ParaLine>& line) { return line->pieces.empty(); });
    }
    for (size_t i = 0; i < lines.size(); ++i)
        PlaceLine(std::move(lines[i]), i + 1 < lines.size() ? lines[i + 1].get() : nullptr);
}

void ParaRecognizer::CollectPieces(ContentObjects* holder, int inForm, LineList& lines) {
    CollectRules(holder);
    int orderKey = 0;
    for (auto node = holder->begin(); node != holder->end(); ++node) {
        PageObject* object = node->get();
        if (!object)
            continue;
        const int key = orderKey++;
        if (const PageTextObject* text = object->AsText()) {
            if (!PaintsText(*text))
                continue;
            auto piece = std::make_unique<ParaTextPiece>(holder, node);
            piece->orderKey = key;
            piece->inForm = inForm;
            AddPieceToLines(std::move(piece), lines);
        } else if (object->AsPath()) {
            ++pathCount_;
        } else if (PageFormObject* form = object->AsForm()) {
            FormContentObjects* list = form->Form();
            list->ParseContent();
            CollectPieces(list, 1, lines);
        }
    }
}

void ParaRecognizer::CollectRules(ContentObjects* holder) {
    const size_t firstImage = images_.size();
    for (const auto& object : *holder) {
        if (const PagePathObject* path = object ? object->AsPath() : nullptr) {
            const auto& points = path->Path().Points();
            const bool straight =
                points.size() >= 2 &&
                std::none_of(points.begin(), points.end(),
                             [](const PathDataPoint& p) { return p.Kind() == PathDataPoint::kBezierTo; }) &&
                (points.front().x == points.back().x || points.front().y == points.back().y);
            if (path->Path().IsRect() || straight)
                rules_.push_back(path->Path().Bounds(path->Matrix()));
        } else if (object && object->AsImage()) {
            images_.push_back(object->GetRect());
        }
    }
    // A frame drawn around a picture separates nothing.
    for (size_t i = firstImage; i < images_.size(); ++i) {
        const fz_rect& image = images_[i];
        for (size_t r = rules_.size(); r-- > 0;) {
            const fz_rect& rule = rules_[r];
            if (rule.x0 <= image.x0 + 0.5f && rule.x1 >= image.x1 - 0.5f && rule.y0 <= image.y0 + 0.5f &&
                rule.y1 >= image.y1 - 0.5f) {
                rules_.erase(rules_.begin() + static_cast<std::ptrdiff_t>(r));
                break;
            }
        }
    }
}

void ParaRecognizer::AddPieceToLines(std::unique_ptr<ParaTextPiece> piece, LineList& lines) {
    const PageTextObject* text = piece->TextObject();
    if (trimBlanks && (!text->TextState() || text->TextState()->charSpace == 0)) {
        const std::u16string chars = piece->Text();
        if (!chars.empty() && chars.find_first_not_of(u' ') == std::u16string::npos)
            return;
    }
    // The first line in collection order that takes the piece; only a line whose last piece
    // comes right before it in content order can.
    std::vector<size_t> candidates;
    for (const PageObject* object : ParaLine::ObjectsThatMayPrecede(*piece)) {
        const auto found = linesByLastObject_.find(object);
        if (found != linesByLastObject_.end())
            candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    }
    std::sort(candidates.begin(), candidates.end());
    for (const size_t i : candidates) {
        ParaLine& line = *lines[i];
        const PageObject* lastBefore = line.LastPiece()->Position()->get();
        if (!line.AddPiece(rules_, piece, kBaselineAlongX))
            continue;
        if (line.LastPiece()->Position()->get() != lastBefore) {
            std::erase(linesByLastObject_[lastBefore], i);
            IndexLastPiece(line, i);
        }
        return;
    }
    auto line = std::make_unique<ParaLine>();
    line->AddPiece(rules_, piece, kBaselineAlongX);
    IndexLastPiece(*line, lines.size());
    lines.push_back(std::move(line));
}

void ParaRecognizer::IndexLastPiece(const ParaLine& line, size_t index) {
    linesByLastObject_[line.LastPiece()->Position()->get()].push_back(index);
}

void ParaRecognizer::PlaceLine(std::unique_ptr<ParaLine> line, ParaLine* next) {
    ParaLine* placed = line.get();
    // A block's lines lose their leading lone spaces of no width once it has two lines; each
    // line that joins later loses them as it joins.
    ParaLine* alone =
        !blocks_.empty() && blocks_.back()->lines.size() == 1 ? blocks_.back()->lines.front().get() : nullptr;
    if (!blocks_.empty() && TryAppendLine(line, *blocks_.back(), next)) {
        const bool cut = DropLeadingEmptySpaces(*placed);
        if ((alone && DropLeadingEmptySpaces(*alone)) || cut)
            blocks_.back()->CalcBBox(true);
        return;
    }
    auto block = std::make_unique<ParaBlock>(NextKey());
    line->hardBreak = line->EndsSentence() ? 1 : 0;
    block->AddLine(std::move(line));
    blocks_.push_back(std::move(block));
}

bool ParaRecognizer::RuleSeparates(const ParaQuad& p, const ParaQuad& n, bool strictEnclosure) const {
    for (const fz_rect& r : rules_) {
        if (p.Left() <= r.x1 && r.x1 <= n.Left()) {
            if (r.y1 >= p.Top() && p.Bottom() >= r.y0)
                return true;
        } else if (Encloses(r, n) && !Encloses(r, p)) {
            if (strictEnclosure ? p.Top() > r.y1 : p.Bottom() > r.y1)
                return true;
        }
    }
    return false;
}

bool ParaRecognizer::ObjectBetween(const ParaQuad& p, const ParaQuad& n) const {
    const ParaQuad& upper = n.Top() > p.Top() ? n : p;
    const ParaQuad& lower = n.Top() > p.Top() ? p : n;
    const float right = std::max(p.Right(), n.Right());
    const float left = std::min(p.Left(), n.Left());
    return std::any_of(nonText_.begin(), nonText_.end(), [&](const fz_rect& o) {
        return upper.Bottom() >= o.y1 && o.y0 >= lower.Top() && o.x0 < right && left < o.x1;
    });
}

// A line offered to the block made last, with what the steps that decide whether it joins
// share: the boxes compared (a list item's or hanging line's body, else the whole line), how
// their edges line up, and the block's alignment as the steps settle it.
struct ParaRecognizer::LineJoin {
    LineJoin(std::unique_ptr<ParaLine>& offeredLine, ParaBlock& lastBlock, ParaLine* nextLine)
        : offered(offeredLine), block(lastBlock), line(*offeredLine), previous(*lastBlock.LastLine()), next(nextLine),
          linesBefore(lastBlock.lines.size()), alignment(lastBlock.alignment),
          hanging(previous.IsListItem() || previous.hangingBody),
          previousBox(hanging ? previous.GetBodyBox() : previous.Layout(false)),
          lineBox(hanging ? line.GetBodyBox() : line.Layout(false)), nextBox(next ? next->Layout(false) : ParaQuad{}),
          blockBox(lastBlock.box), leftAligned(Aligned(previousBox.Left(), lineBox.Left())),
          rightAligned(Aligned(previousBox.Right(), lineBox.Right())),
          centreAligned(Aligned(Centre(previousBox), Centre(lineBox))) {}

    ParaTextPiece& LineFirst() const { return *line.FirstPiece(); }
    ParaTextPiece& PreviousFirst() const { return *previous.FirstPiece(); }
    // The vertical distance between the previous line's bottom and the line's top.
    float Gap() const { return std::fabs(lineBox.Top() - previousBox.Bottom()); }
    bool NextStartsBelowLine() const { return next && Aligned(lineBox.Left(), nextBox.Left()); }
    // The line starts in a larger type than the previous one.
    bool LineInLargerType() const { return LineFirst().GetFontSize() > PreviousFirst().GetFontSize() + kSizeTolerance; }

    // A line that ends beside the previous one, to its left, shows the same face.
    bool SameFaceWhenBeside() const {
        if (lineBox.Bottom() <= previousBox.Top() || previousBox.Left() <= lineBox.Right())
            return true;
        const PdfFont* previousFont = PreviousFirst().TextObject()->Font();
        const PdfFont* lineFont = LineFirst().TextObject()->Font();
        return FaceIsBold(previousFont) == FaceIsBold(lineFont) && FaceIsItalic(previousFont) == FaceIsItalic(lineFont);
    }

    // A line under a list item's or hanging line's body is a body line too.
    void HangUnderPrevious(bool clearPreviousBreak) {
        if (hanging && !line.IsListItem()) {
            line.hangingBody = 1;
            if (clearPreviousBreak)
                previous.hardBreak = 0;
        }
    }
    // The line continues the list item above: its body lines up with the text after the
    // previous line's first piece, the marker.
    bool ContinuesItemWithMarker(char16_t marker) const {
        return previous.CountPieces() >= 2 && PreviousFirst().Text() == std::u16string(1, marker) &&
               Aligned(lineBox.Left(), previous.Piece(1)->Box().Left());
    }
    // Moves the line into the block and keeps the alignment settled.
    bool Join() {
        block.AddLine(std::move(offered));
        block.alignment = alignment;
        return true;
    }
    // The block ends above the line, which starts a paragraph of its own.
    bool CloseBlock(bool breakBeforeLine) {
        block.closed = 1;
        if (breakBeforeLine)
            line.hardBreak = 1;
        return false;
    }

    std::unique_ptr<ParaLine>& offered;
    ParaBlock& block;
    ParaLine& line;
    ParaLine& previous;  // the block's last line
    ParaLine* const next;
    const size_t linesBefore;
    int alignment;
    const bool hanging;
    const ParaQuad previousBox;
    const ParaQuad lineBox;
    const ParaQuad nextBox;
    const ParaQuad blockBox;
    const bool leftAligned;
    const bool rightAligned;
    const bool centreAligned;
};

bool ParaRecognizer::TryAppendLine(std::unique_ptr<ParaLine>& line, ParaBlock& block, ParaLine* next) {
    if (!MayContinueBlock(*line, block))
        return false;
    LineJoin join(line, block, next);
    if (!WithinReach(join) || join.LineFirst().GetUnicodeAt(0) == kBullet)
        return false;
    if (join.leftAligned && join.rightAligned)
        return JoinAtBothEdges(join);
    if (join.leftAligned)
        return JoinAtLeftEdge(join);
    if (join.rightAligned)
        return JoinAtRightEdge(join);
    if (!join.centreAligned)
        return JoinOffEdges(join);
    return JoinAtCentres(join);
}

bool ParaRecognizer::WithinReach(LineJoin& join) const {
    const ParaQuad& above = join.previousBox;
    const ParaQuad& below = join.lineBox;
    if (std::fabs(above.Bottom() - below.Top()) > kMaxLineGap)
        return join.CloseBlock(false);
    if (pathCount_ < kManyPaths && !formContent_ && ObjectBetween(above, below))
        return false;
    if (!join.leftAligned && !join.rightAligned && !join.centreAligned) {
        const bool near = std::min(above.Right(), below.Right()) + kNearSlack > std::max(above.Left(), below.Left()) &&
                          std::min(above.Top(), below.Top()) + kNearSlack > std::max(above.Bottom(), below.Bottom());
        if (!near) {
            const ParaQuad& leftmost = above.Left() <= below.Left() ? above : below;
            const ParaQuad& rightmost = above.Left() <= below.Left() ? below : above;
            if (std::fabs(leftmost.Right() - rightmost.Left()) > kMaxLineGap)
                return join.CloseBlock(false);
        }
    }
    return !RuleSeparates(above, below, false);
}

bool ParaRecognizer::JoinAtBothEdges(LineJoin& join) const {
    join.line.alignment = kAlignJustify;
    join.HangUnderPrevious(false);
    if (join.linesBefore == 1) {
        join.alignment = kAlignJustify;
        join.previous.alignment = kAlignJustify;
    }
    join.Join();
    MarkParagraphBreak(join.line, join.block);
    return true;
}

bool ParaRecognizer::JoinAtLeftEdge(LineJoin& join) const {
    switch (join.alignment) {
    case kAlignJustify: return ContinueJustified(join);
    case kAlignLeft: return ContinueLeftAligned(join);
    case kAlignUnset:
        MarkParagraphBreak(join.line, join.block);
        join.line.alignment = kAlignLeft;
        if (join.linesBefore == 1) {
            join.alignment = kAlignLeft;
            join.previous.alignment = kAlignLeft;
        }
        join.HangUnderPrevious(true);
        return join.Join();
    default: return false;
    }
}

bool ParaRecognizer::ContinueJustified(LineJoin& join) const {
    if (join.LineInLargerType())
        return join.CloseBlock(true);
    MarkParagraphBreak(join.line, join.block);
    // A line much shorter than the justified one above ends the paragraph and the block.
    if (join.previousBox.Width() - join.lineBox.Width() > kShortLastLine) {
        join.block.closed = 1;
        join.line.hardBreak = 1;
    }
    join.previous.alignment = kAlignJustify;
    join.line.alignment = kAlignLeft;
    // The two lines above share only their left edge: the block is ragged, not justified.
    if (join.linesBefore >= 2) {
        const ParaQuad aboveBox = (*std::prev(join.block.lines.end(), 2))->Layout(false);
        if (Aligned(aboveBox.Left(), join.previousBox.Left()) && !Aligned(aboveBox.Right(), join.previousBox.Right()))
            join.alignment = kAlignLeft;
    }
    join.HangUnderPrevious(true);
    return join.Join();
}

bool ParaRecognizer::ContinueLeftAligned(LineJoin& join) const {
    if (join.LineInLargerType())
        return join.CloseBlock(true);
    MarkParagraphBreak(join.line, join.block);
    const float gapAbove = join.blockBox.Bottom() - join.lineBox.Top();
    join.line.alignment = kAlignLeft;
    join.HangUnderPrevious(true);
    join.Join();
    // A line ending in punctuation, followed by a wider gap and another style, ends the block.
    if (join.next && join.next->FirstPiece() && EndsWithPunctuation(*join.line.LastPiece())) {
        const float gapBelow = join.lineBox.Bottom() - join.nextBox.Top();
        if (!SameStyle(*join.next->FirstPiece(), join.LineFirst()) && gapBelow >= gapAbove + kWiderGapBelow) {
            join.line.hardBreak = 1;
            join.block.closed = 1;
        }
    }
    return true;
}

bool ParaRecognizer::JoinAtRightEdge(LineJoin& join) const {
    switch (join.alignment) {
    case kAlignLeft:
    case kAlignCenter:
    case kAlignJustify: return join.ContinuesItemWithMarker(kBullet) && ContinueListItem(join);
    case kAlignUnset:
        if (join.ContinuesItemWithMarker(kBulletByte))
            return ContinueListItem(join);
        if (join.linesBefore > 1)
            return false;
        join.alignment = join.NextStartsBelowLine() ? kAlignJustify : kAlignRight;
        return join.Join();
    default: MarkParagraphBreak(join.line, join.block); return join.Join();
    }
}

bool ParaRecognizer::ContinueListItem(LineJoin& join) const {
    MarkParagraphBreak(join.line, join.block);
    join.line.alignment = kAlignJustify;
    join.line.hangingBody = 1;
    return join.Join();
}

// The line shares no edge and no centre with the previous one: it may still start under an
// indented first line, at a tab stop or under a list marker, or sit close below.
bool ParaRecognizer::JoinOffEdges(LineJoin& join) const {
    if (join.alignment != kAlignUnset && join.alignment != kAlignLeft && join.alignment != kAlignJustify)
        return false;
    // The line starts at the block's left edge, under an indented first line.
    if (Aligned(join.blockBox.Left(), join.lineBox.Left())) {
        MarkParagraphBreak(join.line, join.block);
        join.line.alignment = kAlignLeft;
        return join.Join();
    }
    fz_point start, end;
    join.LineFirst().GetCharTopEdge(0, start, end);
    if (const ParaTextPiece* stop = PieceWithTabStopAt(join.previous, start.x)) {
        if (!SameStyle(join.LineFirst(), *stop))
            return false;
        MarkParagraphBreak(join.line, join.block);
        join.line.alignment = kAlignLeft;
        join.line.hangingBody = 1;
        return join.Join();
    }
    if (join.ContinuesItemWithMarker(kBulletByte)) {
        join.line.alignment = kAlignLeft;
        join.line.hangingBody = 1;
        return join.Join();
    }
    if (join.alignment != kAlignUnset || join.Gap() >= kCloseLineGap)
        return false;
    if (join.PreviousFirst().GetFontSize() > join.LineFirst().GetFontSize() + kSizeTolerance)
        return join.CloseBlock(true);
    if (RuleSeparates(join.previousBox, join.lineBox, true) || !join.SameFaceWhenBeside())
        return false;
    join.Join();
    if (join.block.lines.size() >= 3 && MarkLeftAlignedRun(join.block))
        join.block.alignment = kAlignLeft;
    return true;
}

bool ParaRecognizer::JoinAtCentres(LineJoin& join) const {
    if (join.linesBefore >= 2 && join.alignment != kAlignCenter)
        return false;
    // The next line starts where this one does: this line opens a paragraph under a centred
    // heading.
    if (join.NextStartsBelowLine() && join.Gap() < kCloseLineGap) {
        join.alignment = Aligned(join.lineBox.Right(), join.nextBox.Right()) ? kAlignJustify : kAlignCenter;
        join.previous.alignment = kAlignCenter;
        join.previous.hardBreak = 1;
        return join.Join();
    }
    if (join.linesBefore == 1) {
        join.alignment = kAlignCenter;
        return join.Join();
    }
    const ParaQuad& nextBox = join.nextBox;
    if (join.next && (Aligned(nextBox.Right(), join.lineBox.Right()) || Aligned(nextBox.Left(), join.lineBox.Left())))
        return false;
    if (join.next) {
        MarkParagraphBreak(join.line, join.block);
        join.HangUnderPrevious(false);
    }
    return join.Join();
}

void ParaRecognizer::MarkParagraphBreak(ParaLine& n, ParaBlock& k) const {
    if (k.skewed || k.kind != 0)
        return;
    ParaLine* p = nullptr;
    ParaLine* q = nullptr;
    for (auto it = k.lines.rbegin(); it != k.lines.rend(); ++it) {
        if (it->get() == &n)
            continue;
        if (!p) {
            p = it->get();
        } else {
            q = it->get();
            break;
        }
    }
    if (!p)
        return;
    if (p->IsListItem() && n.IsListItem()) {
        p->hardBreak = 1;
        p->hangingBody = 0;
        return;
    }
    if (n.IsListItem() && p->hangingBody) {
        p->hardBreak = 1;
        n.hangingBody = 0;
        return;
    }
    if (n.EndsSentence()) {
        n.hardBreak = 1;
        return;
    }
    if (p->pieces.empty() || n.pieces.empty())
        return;
    if (!SameBoldItalic(*p->LastPiece(), *n.FirstPiece()) ||
        p->LastPiece()->GetFontSize() != n.FirstPiece()->GetFontSize()) {
        p->hardBreak = 1;
        return;
    }
    if (p->EndsSentence())
        return;
    if (capitalRule && ExactlyOneCapital(n) && ExactlyOneCapital(*p) && !p->HasClausePunctuation()) {
        const std::u16string last = p->LastPiece()->Text();
        if (last.empty() || last.back() != u'-')
            p->hardBreak = 1;
    }
    if (q && !q->pieces.empty()) {
        const float qy = q->FirstPiece()->TextObject()->Origin().y;
        const float py = p->FirstPiece()->TextObject()->Origin().y;
        const float ny = n.FirstPiece()->TextObject()->Origin().y;
        const float i = qy - py;
        const float j = py - ny;
        if (i > 0 && j > 0 && std::fabs(j - i) > 0.55f) {
            if (i > j && SameBoldItalic(*p->FirstPiece(), *q->FirstPiece()) &&
                q->LastPiece()->GetFontSize() == p->FirstPiece()->GetFontSize())
                q->hardBreak = 1;
            if (i < j && SameBoldItalic(*p->FirstPiece(), *n.FirstPiece()) &&
                p->LastPiece()->GetFontSize() == n.FirstPiece()->GetFontSize())
                p->hardBreak = 1;
        }
    }
}

void ParaRecognizer::MergeBlocks() {
    if (blocks_.empty())
        return;
    ParaBlock& f = *blocks_.front();
    for (auto it = std::next(blocks_.begin()); it != blocks_.end();) {
        ParaBlock& g = **it;
        const bool plain = f.kind == 0 && f.skewed == 0 && g.kind == 0 && g.skewed == 0;
        const bool opposite = (f.alignment == kAlignLeft && g.alignment == kAlignRight) ||
                              (f.alignment == kAlignRight && g.alignment == kAlignLeft);
        const bool below = g.box.Top() <= f.box.Bottom();
        const bool besideLater =
            std::any_of(std::next(it), blocks_.end(), [&](const std::unique_ptr<ParaBlock>& later) {
                const float overlap =
                    std::min(later->box.Top(), g.box.Top()) - std::max(later->box.Bottom(), g.box.Bottom());
                return later->box.Left() < f.box.Right() && overlap > 0;
            });
        auto between = [&](const fz_rect& r) { return r.y1 <= f.box.Bottom() && r.y0 >= g.box.Top(); };
        const bool separated =
            std::any_of(images_.begin(), images_.end(), between) || std::any_of(rules_.begin(), rules_.end(), between);
        if (!plain || opposite || !below || besideLater || separated) {
            ++it;
            continue;
        }
        if (f.alignment == kAlignUnset)
            f.alignment = g.alignment;
        for (auto& line : g.lines)
            f.AddLine(std::move(line));
        it = blocks_.erase(it);
    }
}
