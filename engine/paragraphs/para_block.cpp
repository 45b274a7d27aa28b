#include "paragraphs/para_block.h"

#include <algorithm>

std::unique_ptr<CParaBlock> CParaBlock::Clone() const {
    auto copy = std::make_unique<CParaBlock>(key);
    for (const auto& line : lines)
        copy->AddLine(line->Clone());
    copy->alignment = alignment;
    copy->kind = kind;
    copy->skewed = skewed;
    return copy;
}

void CParaBlock::AddLine(std::unique_ptr<CParaLine> line) {
    const float top = line->Layout(false).y3;
    auto at = std::find_if(lines.begin(), lines.end(), [top](const std::unique_ptr<CParaLine>& l) {
        return l->Layout(false).y3 <= top;
    });
    lines.insert(at, std::move(line));
    CalcBBox(true);
}

void CParaBlock::AppendLine(std::unique_ptr<CParaLine> line) {
    lines.push_back(std::move(line));
    CalcBBox(true);
}

const ParaQuad& CParaBlock::CalcBBox(bool recompute) {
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
        box.x0 = std::min(box.x0, q.x0), box.y0 = std::min(box.y0, q.y0);
        box.x1 = std::max(box.x1, q.x1), box.y1 = std::min(box.y1, q.y1);
        box.x2 = std::max(box.x2, q.x2), box.y2 = std::max(box.y2, q.y2);
        box.x3 = std::min(box.x3, q.x3), box.y3 = std::max(box.y3, q.y3);
    }
    return box;
}

void CParaBlock::UpdateBottomFromLastLine() {
    if (CParaLine* last = LastLine()) {
        const ParaQuad& q = last->Layout(false);
        box.y0 = q.y0;
        box.y1 = q.y1;
    }
}

void CParaBlock::MoveLinesFrom(float dy, const CParaLine* line) {
    auto from = std::find_if(lines.begin(), lines.end(), [line](const std::unique_ptr<CParaLine>& l) { return l.get() == line; });
    if (from == lines.end())
        return;
    for (auto it = from; it != lines.end(); ++it)
        (*it)->Move(0, dy);
    UpdateBottomFromLastLine();
}

std::u16string CParaBlock::Text() const {
    std::u16string text;
    for (const auto& line : lines) {
        line->GetText(text);
        if (line->hardBreak)
            text += u'\n';
    }
    return text;
}

std::unique_ptr<CParaLine> CParaBlock::RemoveLine(const CParaLine* line) {
    auto it = std::find_if(lines.begin(), lines.end(), [line](const std::unique_ptr<CParaLine>& l) { return l.get() == line; });
    if (it == lines.end())
        return nullptr;
    std::unique_ptr<CParaLine> removed = std::move(*it);
    lines.erase(it);
    if (!removed->pieces.empty()) {
        CParaTextPiece* last = removed->LastPiece();
        removed->DeleteRange(removed->FirstPiece(), last, last->CountChars() - 1);
    }
    return removed;
}
