// Reflow of a paragraph's lines: breaking a line that is wider than its block into lines, and
// placing new lines by the block's advance and alignment.
#include <algorithm>
#include <iterator>
#include <limits>

#include "core/objects/text_object.h"
#include "paragraphs/char_classes.h"
#include "implementation/paragraph/para_impl.h"

namespace {

// A line fits its block when it is at most this much wider.
constexpr float kWidthTolerance = 0.1f;
constexpr int kMaxWrapPoints = 100;
// The advance of lines of a skewed block or of a block of another kind than text.
constexpr float kFixedAdvance = 5;
// Where a line has no neighbour to measure the advance against.
constexpr float kNoNeighbour = 65535;
// The advance of a text box's lines as a share of the font size, and the size taken without one.
constexpr float kLatinAdvance = 0.8f;
constexpr float kCjkAdvance = 1.05f;
constexpr float kDefaultBoxFontSize = 12;
// A joined line moves only when its top came down by more than this.
constexpr float kJoinShiftThreshold = 1;

bool Reflows(const ParaBlock& block) { return !block.skewed && block.kind == 0; }

// The baseline of a line: the lowest origin of its text objects; its box bottom without pieces.
float LineOrigin(const ParaLine& line) {
    if (line.pieces.empty())
        return line.box.Bottom();
    float y = std::numeric_limits<float>::max();
    for (const auto& piece : line.pieces)
        if (const PageTextObject* text = piece->TextObject())
            y = std::min(y, text->Origin().y);
    return y == std::numeric_limits<float>::max() ? line.box.Bottom() : y;
}

// The first size of the paragraph's text, when it is a plausible one.
float BoxFontSize(const ParaBlock& block) {
    for (const auto& line : block.lines)
        if (const ParaTextPiece* piece = line->FirstPiece()) {
            const float size = piece->GetFontSize();
            return size > 0.5f && size < 200 ? size : kDefaultBoxFontSize;
        }
    return kDefaultBoxFontSize;
}

// Cuts the line before character ch of piece p and moves the pieces from there on into a new
// line. A space that would begin the new line stays behind. Null when nothing is left to move.
std::unique_ptr<ParaLine> CutLine(ParaLine& line, int p, int ch) {
    if (ch >= line.Piece(p)->CountChars()) {
        if (p + 1 >= line.CountPieces())
            return nullptr;
        ++p;
        ch = 0;
    }
    if (ch > 0) {
        if (!line.SplitPieceAt(line.Piece(p), ch, false))
            return nullptr;
        ++p;
    }
    ParaTextPiece& first = *line.Piece(p);
    if (first.CountChars() > 0 && IsBlank(static_cast<char32_t>(first.GetUnicodeAt(0)))) {
        if (first.CountChars() > 1 && !line.SplitPieceAt(&first, 1, false))
            return nullptr;
        ++p;
    }
    if (p >= line.CountPieces())
        return nullptr;
    auto cut = std::make_unique<ParaLine>();
    cut->alignment = line.alignment;
    cut->skewed = line.skewed;
    cut->vertical = line.vertical;
    std::move(line.pieces.begin() + p, line.pieces.end(), std::back_inserter(cut->pieces));
    line.pieces.erase(line.pieces.begin() + p, line.pieces.end());
    cut->Layout(true);
    return cut;
}

}  // namespace

std::vector<BreakPosition> ParagraphImpl::CollectWrapPoints(ParaLine& line) const {
    std::vector<BreakPosition> points;
    if (!Reflows(*block_))
        return points;
    const float left = block_->box.Left();
    const float width = block_->box.Right() - left;
    const ParaQuad& box = line.Layout(true);
    const float length = box.Right() - box.Left();
    if (length - width < kWidthTolerance)
        return points;
    float x = block_->box.Right();
    while (static_cast<int>(points.size()) < kMaxWrapPoints) {
        BreakPosition at;
        if (!line.FindWrapPoint(x, at))
            break;
        if (!points.empty() && points.back().piece == at.piece && points.back().charIndex == at.charIndex)
            break;
        points.push_back(at);
        fz_point start, end;
        at.piece->GetCharTopEdge(at.charIndex, start, end);
        if (length - (start.x - left) - width < kWidthTolerance)
            break;
        x = width + start.x;
    }
    return points;
}

bool ParagraphImpl::WrapLine(ParaLine& line, const std::vector<BreakPosition>* given) {
    const std::vector<BreakPosition> points = given ? *given : CollectWrapPoints(line);
    if (points.empty())
        return false;
    std::vector<std::unique_ptr<ParaLine>> parts;
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        const int p = line.IndexOf(it->piece);
        if (p < 0)
            continue;
        if (std::unique_ptr<ParaLine> part = CutLine(line, p, it->charIndex))
            parts.insert(parts.begin(), std::move(part));
    }
    if (parts.empty())
        return false;
    line.Layout(true);

    // A hard break ends the last part. Otherwise the last part runs on into the next line, or,
    // when that line takes nothing in front of its text (a skewed one), stays a line of its own.
    auto place = std::next(block_->Find(&line));
    std::unique_ptr<ParaLine> runOn;
    if (line.hardBreak) {
        parts.back()->hardBreak = line.hardBreak;
        line.hardBreak = 0;
    } else if (place == block_->lines.end() || (*place)->TakesLineInFront()) {
        runOn = std::move(parts.back());
        parts.pop_back();
    }

    float descent = 0;
    const float advance = GetLineAdvance(line, descent, false);
    ParaLine* last = &line;
    for (size_t j = 0; j < parts.size(); ++j) {
        ParaLine& part = *parts[j];
        part.Move(block_->box.Left() - part.box.Left(), -advance * static_cast<float>(j + 1));
        AlignNewLine(part);
        last = &part;
        place = std::next(block_->lines.insert(place, std::move(parts[j])));
    }
    const float pushed = advance * static_cast<float>(parts.size());
    if (pushed != 0)
        for (auto it = place; it != block_->lines.end(); ++it)
            (*it)->Move(0, -pushed);

    ParaLine* joined = last;
    if (runOn) {
        if (place == block_->lines.end()) {
            // A line below the last one, as wide as the block and as tall as that line.
            auto tail = std::make_unique<ParaLine>();
            const ParaQuad& lastBox = block_->LastLine()->box;
            tail->box = ParaQuad::FromEdges(block_->box.Left(), lastBox.Bottom(), block_->box.Right(), lastBox.Top());
            tail->skewed = block_->skewed;
            tail->vertical = block_->kind != 0;
            tail->alignment = line.alignment;
            float lastDescent = 0;
            tail->box.Translate(0, -GetLineAdvance(*block_->LastLine(), lastDescent, false));
            place = block_->lines.insert(place, std::move(tail));
        }
        joined = place->get();
        float extentChange = 0, bottomChange = 0;
        joined->PrependLine(*runOn, true, extentChange, bottomChange);
        if (extentChange > kJoinShiftThreshold) {
            joined->Move(0, -extentChange);
            for (auto it = std::next(place); it != block_->lines.end(); ++it)
                (*it)->Move(0, -(extentChange + bottomChange));
        }
        const int alignment = block_->alignment;
        if (alignment != kAlignUnset && alignment != kAlignLeft && alignment != kAlignJustify)
            PlaceLineByAlignment(*joined);
    } else {
        PlaceLineByAlignment(*joined);
    }
    if (joined->Layout(true).Width() - (block_->box.Right() - block_->box.Left()) >= kWidthTolerance) {
        if (joined->box.Left() > block_->box.Left())
            joined->Move(block_->box.Left() - joined->box.Left(), 0);
        WrapLine(*joined, nullptr);
    }
    block_->UpdateBottomFromLastLine();
    return true;
}

float ParagraphImpl::GetLineAdvance(const ParaLine& line, float& descentPart, bool lastLine) const {
    if (textBoxMode == 0 && block_->lines.size() > 1) {
        if (!Reflows(*block_))
            return kFixedAdvance;
        const auto it = std::find_if(block_->lines.begin(), block_->lines.end(),
                                     [&line](const std::unique_ptr<ParaLine>& l) { return l.get() == &line; });
        const float origin = LineOrigin(line);
        float before = kNoNeighbour, after = kNoNeighbour;
        if (it != block_->lines.begin() && it != block_->lines.end())
            before = LineOrigin(**std::prev(it)) - origin;
        if (it != block_->lines.end() && std::next(it) != block_->lines.end())
            after = origin - LineOrigin(**std::next(it));
        descentPart = origin - line.box.Bottom();
        if (lastLine) {
            before -= descentPart;
            after -= descentPart;
        }
        return std::min(before, after);
    }
    const float size = BoxFontSize(*block_);
    const bool cjk = std::any_of(line.pieces.begin(), line.pieces.end(), [](const auto& p) { return p->IsCJK(); });
    return (cjk ? kCjkAdvance : kLatinAdvance) * size;
}

void ParagraphImpl::PlaceLineByAlignment(ParaLine& line) const {
    if (line.pieces.empty() || !Reflows(*block_))
        return;
    const ParaQuad& block = block_->box;
    const ParaQuad& box = line.Layout(false);
    switch (block_->alignment) {
    case kAlignCenter: line.Move((block.Left() + block.Right()) / 2 - (box.Left() + box.Right()) / 2, 0); break;
    case kAlignRight: line.Move(block.Right() - box.Right(), 0); break;
    case kAlignLeft:
    case kAlignJustify:
        if (const PageTextObject* text = line.FirstPiece()->TextObject())
            line.Move(block.Left() - text->Origin().x, 0);
        break;
    default: break;
    }
}

bool ParagraphImpl::AlignNewLine(ParaLine& line) const {
    if (line.pieces.empty())
        return false;
    if (!Reflows(*block_))
        return true;
    const ParaQuad& block = block_->box;
    const ParaQuad& box = line.Layout(true);
    const bool fits = box.Width() <= block.Width();
    switch (block_->alignment) {
    case kAlignCenter:
        if (fits)
            line.Move((block.Left() + block.Right()) / 2 - (box.Left() + box.Right()) / 2, 0);
        break;
    case kAlignRight:
        if (fits)
            line.Move(block.Right() - box.Right(), 0);
        break;
    case kAlignJustify: line.Justify(block.Left(), block.Right()); break;
    default: break;
    }
    return true;
}

void ParagraphImpl::RemoveLines(const ParaLine& first, const ParaLine& last) {
    auto from = block_->Find(&first);
    if (from == block_->lines.end())
        return;
    const ParaQuad top = first.box;
    std::vector<const ParaLine*> doomed;
    for (auto it = from; it != block_->lines.end(); ++it) {
        doomed.push_back(it->get());
        if (it->get() == &last)
            break;
    }
    auto after = std::next(block_->Find(doomed.back()));
    ParaLine* following = after == block_->lines.end() ? nullptr : after->get();
    for (const ParaLine* line : doomed)
        block_->RemoveLine(line);
    if (following && !block_->skewed) {
        auto it = block_->Find(following);
        const float dx = block_->kind != 0 ? top.Right() - following->box.Right() : 0;
        const float dy = block_->kind != 0 ? 0 : top.Top() - following->box.Top();
        for (; it != block_->lines.end(); ++it)
            (*it)->Move(dx, dy);
    }
    RebuildDecorations();
    RebuildCharIndex();
    block_->CalcBBox(true);
}
