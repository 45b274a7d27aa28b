/*
 * Keeps a paragraph's list of lines and its enclosing box in step while lines are copied, added,
 * moved and removed. AddLine finds the place by top edge and widens the box, whereas AppendLine
 * trusts the caller's order and rebuilds the box from the lines. Removal goes through the line's
 * DeleteRange, so that the characters leave the page as well as the block.
 */
#include "paragraphs/para_block.h"

#include <algorithm>
#include <vector>

#include "pdf-extensions/content_writer.h"

std::unique_ptr<ParaBlock> ParaBlock::Clone() const {
    auto copy = std::make_unique<ParaBlock>(key);
    // The box is not copied: AddLine builds it up from the cloned lines.
    for (const auto& line : lines)
        copy->AddLine(line->Clone());
    copy->alignment = alignment;
    copy->kind = kind;
    copy->skewed = skewed;
    return copy;
}

void ParaBlock::AddLine(std::unique_ptr<ParaLine> line) {
    // Before the first line that is not higher. Lines added this way stay in order from the
    // top, and most come below all the others: the last line is looked at first.
    const ParaQuad& added = line->Layout(true);
    const float top = added.y3;
    auto at = lines.end();
    // With tops at 700 and 680, a line at 690 goes before the 680 one, while a line at 660 skips
    // the search and goes last. A line with an equal top goes in front of the one already there.
    if (!lines.empty() && lines.back()->box.y3 <= top)
        at = std::find_if(lines.begin(), lines.end(),
                          [top](const std::unique_ptr<ParaLine>& l) { return l->box.y3 <= top; });
    // The first line sets the box outright; enclosing it would keep the corners of the previous
    // box.
    if (lines.empty())
        box = added;
    else
        Enclose(added);
    lines.insert(at, std::move(line));
}

void ParaBlock::AppendLine(std::unique_ptr<ParaLine> line) {
    lines.push_back(std::move(line));
    CalcBBox(true);
}

const ParaQuad& ParaBlock::CalcBBox(bool recompute) {
    // A block without lines keeps its last box.
    if (!recompute || lines.empty())
        return box;
    bool first = true;
    for (const auto& line : lines) {
        if (!line)
            continue;
        const ParaQuad& q = line->Layout(true);
        if (first) {
            box = q;
            first = false;
            continue;
        }
        Enclose(q);
    }
    return box;
}

// Each corner moves outward on its own: 0 and 1 are the bottom left and right, 2 and 3 the top
// right and left.
void ParaBlock::Enclose(const ParaQuad& q) {
    box.x0 = std::min(box.x0, q.x0), box.y0 = std::min(box.y0, q.y0);
    box.x1 = std::max(box.x1, q.x1), box.y1 = std::min(box.y1, q.y1);
    box.x2 = std::max(box.x2, q.x2), box.y2 = std::max(box.y2, q.y2);
    box.x3 = std::min(box.x3, q.x3), box.y3 = std::max(box.y3, q.y3);
}

void ParaBlock::UpdateBottomFromLastLine() {
    if (ParaLine* last = LastLine()) {
        const ParaQuad& q = last->Layout(false);
        box.y0 = q.y0;
        box.y1 = q.y1;
    }
}

// A line that is not in the block moves nothing. Of the box, only the bottom corners are refreshed
// afterwards.
void ParaBlock::MoveLinesFrom(float dy, const ParaLine* line) {
    const auto from = Find(line);
    if (from == lines.end())
        return;
    for (auto it = from; it != lines.end(); ++it)
        (*it)->Move(0, dy);
    UpdateBottomFromLastLine();
}

std::u16string ParaBlock::Text() const {
    std::u16string text;
    for (const auto& line : lines) {
        line->GetText(text);
        if (line->hardBreak)
            text += u'\n';
    }
    return text;
}

ParaBlock::LineList::iterator ParaBlock::Find(const ParaLine* line) {
    return std::find_if(lines.begin(), lines.end(),
                        [line](const std::unique_ptr<ParaLine>& l) { return l.get() == line; });
}

std::unique_ptr<ParaLine> ParaBlock::RemoveLine(const ParaLine* line) {
    const auto it = Find(line);
    if (it == lines.end())
        return nullptr;
    // Ownership is taken out before the erase, which would otherwise destroy the line. The box
    // stays as it was until CalcBBox(true) fits it to the remaining lines.
    std::unique_ptr<ParaLine> removed = std::move(*it);
    lines.erase(it);
    if (!removed->pieces.empty()) {
        ParaTextPiece* last = removed->LastPiece();
        removed->DeleteRange(removed->FirstPiece(), last, last->CountChars() - 1);
    }
    return removed;
}

ParaTextPiece* ParaBlock::StartTextInLine(ParaLine& line, ContentObjects* holder, ContentObjects::Node node,
                                          const std::u16string& text, const ParaFont& font, float size, uint32_t color,
                                          int style) {
    const auto at = Find(&line);
    if (at == lines.end())
        return nullptr;
    // The reverse iterator made from at starts on the line just before it, so the search runs from
    // the nearest earlier line to the top.
    for (auto it = std::make_reverse_iterator(at); it != lines.rend(); ++it)
        if (ParaTextPiece* last = (*it)->LastPiece())
            return line.InsertTextAtStart(last->Holder(), last->Position(), text, font, size, color, style);
    for (auto it = std::next(at); it != lines.end(); ++it)
        if (ParaTextPiece* first = (*it)->FirstPiece()) {
            ContentObjects* own = first->Holder();
            const ContentObjects::Node position = first->Position();
            // The insertion takes the node to follow, so going before the first piece means
            // passing the node in front of it. At the start of the list there is none, and end()
            // is passed instead.
            return line.InsertTextAtStart(own, position == own->begin() ? own->end() : std::prev(position), text, font,
                                          size, color, style);
        }
    return line.InsertTextAtStart(holder, node, text, font, size, color, style);
}

void ParaBlock::RemoveFromPage() {
    // The forms are gathered while the pieces still exist, as the loop below destroys the lines
    // that lead to them. Each form is listed once, however many pieces it holds.
    std::vector<ContentObjects*> forms;
    for (const auto& line : lines)
        for (const auto& piece : line->pieces)
            if (piece->inForm && std::find(forms.begin(), forms.end(), piece->Holder()) == forms.end())
                forms.push_back(piece->Holder());
    while (!lines.empty()) {
        ParaLine& line = *lines.back();
        if (!line.pieces.empty()) {
            ParaTextPiece* last = line.LastPiece();
            line.DeleteRange(line.FirstPiece(), last, last->CountChars() - 1);
        }
        lines.pop_back();
    }
    // Written only after all the deletions, so that one rewrite per form covers them. Text held
    // outside forms gets no rewrite here.
    for (ContentObjects* form : forms)
        ContentWriter(form).WritePage();
}
