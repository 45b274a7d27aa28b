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

bool Aligned(float a, float b) { return std::fabs(a - b) < kAligned; }
float Centre(const ParaQuad& q) { return q.Left() + (q.Right() - q.Left()) / 2; }

bool SameStyle(const CParaTextPiece& a, const CParaTextPiece& b) {
    return a.TextObject()->Font() == b.TextObject()->Font() && a.GetFontSize() == b.GetFontSize() &&
           a.GetColor() == b.GetColor();
}

bool SameBoldItalic(const CParaTextPiece& a, const CParaTextPiece& b) {
    const CPDF_Font* fa = a.TextObject()->Font();
    const CPDF_Font* fb = b.TextObject()->Font();
    return FontIsBold(fa) == FontIsBold(fb) && FontIsItalic(fa) == FontIsItalic(fb);
}

bool IsBlankText(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
}

bool ExactlyOneCapital(const CParaLine& line) { return line.StartsWithCapital(1) && !line.StartsWithCapital(2); }

bool Encloses(const fz_rect& outer, const ParaQuad& inner) {
    return outer.x0 <= inner.Left() && inner.Right() <= outer.x1 && outer.y0 <= inner.Bottom() &&
           inner.Top() <= outer.y1;
}

// Whether anything of the text object is painted: render modes 3 and up paint nothing, and
// a fully transparent fill or stroke paints nothing in the modes that use it alone.
bool PaintsText(const CPDF_TextObject& text) {
    const int mode = text.RenderMode();
    if (mode >= 3)
        return false;
    const CPDF_GeneralStateData* general = text.GeneralState();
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
bool HasTabStopAt(CParaTextPiece& piece, float x) {
    const CPDF_TextObject* text = piece.TextObject();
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
bool DropLeadingEmptySpaces(CParaLine& line) {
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

}  // namespace

CParaRecognizer::CParaRecognizer(CPDF_PageObjects* holder, bool formContent)
    : formContent_(formContent), holder_(holder) {}

void CParaRecognizer::Recognize() {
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
        std::erase_if(lines, [](const std::unique_ptr<CParaLine>& line) { return line->pieces.empty(); });
    }
    for (size_t i = 0; i < lines.size(); ++i)
        PlaceLine(std::move(lines[i]), i + 1 < lines.size() ? lines[i + 1].get() : nullptr);
}

void CParaRecognizer::CollectPieces(CPDF_PageObjects* holder, int inForm, LineList& lines) {
    CollectRules(holder);
    int orderKey = 0;
    for (auto node = holder->begin(); node != holder->end(); ++node) {
        CPDF_PageObject* object = node->get();
        if (!object)
            continue;
        const int key = orderKey++;
        if (const CPDF_TextObject* text = object->AsText()) {
            if (!PaintsText(*text))
                continue;
            auto piece = std::make_unique<CParaTextPiece>(holder, node);
            piece->orderKey = key;
            piece->inForm = inForm;
            AddPieceToLines(std::move(piece), lines);
        } else if (object->AsPath()) {
            ++pathCount_;
        } else if (CPDF_FormObject* form = object->AsForm()) {
            CPDF_Form* list = form->Form();
            list->ParseContent();
            CollectPieces(list, 1, lines);
        }
    }
}

void CParaRecognizer::CollectRules(CPDF_PageObjects* holder) {
    const size_t firstImage = images_.size();
    for (const auto& object : *holder) {
        if (const CPDF_PathObject* path = object ? object->AsPath() : nullptr) {
            const auto& points = path->Path().Points();
            const bool straight =
                points.size() >= 2 &&
                std::none_of(points.begin(), points.end(),
                             [](const CPDF_PathPoint& p) { return p.Kind() == CPDF_PathPoint::kBezierTo; }) &&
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

void CParaRecognizer::AddPieceToLines(std::unique_ptr<CParaTextPiece> piece, LineList& lines) {
    const CPDF_TextObject* text = piece->TextObject();
    if (trimBlanks && (!text->TextState() || text->TextState()->charSpace == 0)) {
        const std::u16string chars = piece->Text();
        if (!chars.empty() && chars.find_first_not_of(u' ') == std::u16string::npos)
            return;
    }
    // The first line in collection order that takes the piece; only a line whose last piece
    // comes right before it in content order can.
    std::vector<size_t> candidates;
    for (const CPDF_PageObject* object : CParaLine::ObjectsThatMayPrecede(*piece)) {
        const auto found = linesByLastObject_.find(object);
        if (found != linesByLastObject_.end())
            candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    }
    std::sort(candidates.begin(), candidates.end());
    for (const size_t i : candidates) {
        CParaLine& line = *lines[i];
        const CPDF_PageObject* lastBefore = line.LastPiece()->Position()->get();
        if (!line.AddPiece(rules_, piece, kBaselineAlongX))
            continue;
        if (line.LastPiece()->Position()->get() != lastBefore) {
            std::erase(linesByLastObject_[lastBefore], i);
            IndexLastPiece(line, i);
        }
        return;
    }
    auto line = std::make_unique<CParaLine>();
    line->AddPiece(rules_, piece, kBaselineAlongX);
    IndexLastPiece(*line, lines.size());
    lines.push_back(std::move(line));
}

void CParaRecognizer::IndexLastPiece(const CParaLine& line, size_t index) {
    linesByLastObject_[line.LastPiece()->Position()->get()].push_back(index);
}

void CParaRecognizer::PlaceLine(std::unique_ptr<CParaLine> line, CParaLine* next) {
    CParaLine* placed = line.get();
    // A block's lines lose their leading lone spaces of no width once it has two lines; each
    // line that joins later loses them as it joins.
    CParaLine* alone =
        !blocks_.empty() && blocks_.back()->lines.size() == 1 ? blocks_.back()->lines.front().get() : nullptr;
    if (!blocks_.empty() && TryAppendLine(line, *blocks_.back(), next)) {
        const bool cut = DropLeadingEmptySpaces(*placed);
        if ((alone && DropLeadingEmptySpaces(*alone)) || cut)
            blocks_.back()->CalcBBox(true);
        return;
    }
    auto block = std::make_unique<CParaBlock>(NextKey());
    line->hardBreak = line->EndsSentence() ? 1 : 0;
    block->AddLine(std::move(line));
    blocks_.push_back(std::move(block));
}

bool CParaRecognizer::RuleSeparates(const ParaQuad& p, const ParaQuad& n, bool strictEnclosure) const {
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

bool CParaRecognizer::ObjectBetween(const ParaQuad& p, const ParaQuad& n) const {
    const ParaQuad& upper = n.Top() > p.Top() ? n : p;
    const ParaQuad& lower = n.Top() > p.Top() ? p : n;
    const float right = std::max(p.Right(), n.Right());
    const float left = std::min(p.Left(), n.Left());
    return std::any_of(nonText_.begin(), nonText_.end(), [&](const fz_rect& o) {
        return upper.Bottom() >= o.y1 && o.y0 >= lower.Top() && o.x0 < right && left < o.x1;
    });
}

bool CParaRecognizer::TryAppendLine(std::unique_ptr<CParaLine>& line, CParaBlock& k, CParaLine* s) {
    CParaLine& n = *line;
    CParaLine& p = *k.LastLine();
    int m = k.alignment;
    const size_t linesBefore = k.lines.size();
    if (n.skewed != k.skewed)
        return false;
    if (linesBefore == 1) {
        const std::u16string only = p.Text();
        if (only == u"." || only == u",")
            return false;
    }
    if (k.skewed)
        return false;
    const bool alt = p.IsListItem() || p.hangingBody;
    const ParaQuad pb = alt ? p.GetBodyBox() : p.Layout(false);
    const ParaQuad nb = alt ? n.GetBodyBox() : n.Layout(false);
    const ParaQuad sb = s ? s->Layout(false) : ParaQuad{};
    const ParaQuad blockBox = k.box;

    // Gaps and intruders.
    if (std::fabs(pb.Bottom() - nb.Top()) > kMaxLineGap) {
        k.closed = 1;
        return false;
    }
    if (pathCount_ < kManyPaths && !formContent_ && ObjectBetween(pb, nb))
        return false;
    const bool left = Aligned(pb.Left(), nb.Left());
    const bool right = Aligned(pb.Right(), nb.Right());
    const bool centre = Aligned(Centre(pb), Centre(nb));
    if (!left && !right && !centre) {
        const bool overlap = std::min(pb.Right(), nb.Right()) + 40 > std::max(pb.Left(), nb.Left()) &&
                             std::min(pb.Top(), nb.Top()) + 40 > std::max(pb.Bottom(), nb.Bottom());
        if (!overlap) {
            const ParaQuad& a = pb.Left() <= nb.Left() ? pb : nb;
            const ParaQuad& c = pb.Left() <= nb.Left() ? nb : pb;
            if (std::fabs(a.Right() - c.Left()) > kMaxLineGap) {
                k.closed = 1;
                return false;
            }
        }
    }
    if (RuleSeparates(pb, nb, false))
        return false;
    CParaTextPiece& nFirst = *n.FirstPiece();
    CParaTextPiece& pFirst = *p.FirstPiece();
    if (nFirst.GetUnicodeAt(0) == 0x2022)
        return false;

    auto add = [&] { k.AddLine(std::move(line)); };
    auto altRule = [&](bool clearPreviousBreak) {
        if (alt && !n.IsListItem()) {
            n.hangingBody = 1;
            if (clearPreviousBreak)
                p.hardBreak = 0;
        }
    };
    auto accept = [&] {
        k.alignment = m;
        return true;
    };
    auto bulletContinuation = [&](char16_t marker) {
        return p.CountPieces() >= 2 && pFirst.Text() == std::u16string(1, marker) &&
               Aligned(nb.Left(), p.Piece(1)->Box().Left());
    };
    auto continueBullet = [&] {
        MarkParagraphBreak(n, k);
        n.alignment = kAlignJustify;
        n.hangingBody = 1;
        add();
        return accept();
    };

    if (left && right) {
        n.alignment = kAlignJustify;
        altRule(false);
        add();
        if (linesBefore == 1) {
            m = kAlignJustify;
            p.alignment = kAlignJustify;
        }
        MarkParagraphBreak(n, k);
        return accept();
    }
    if (left) {
        if (m == kAlignJustify) {
            if (nFirst.GetFontSize() > pFirst.GetFontSize() + 0.5f) {
                k.closed = 1;
                n.hardBreak = 1;
                return false;
            }
            MarkParagraphBreak(n, k);
            if (pb.Width() >= nb.Width() && pb.Width() - nb.Width() > 12) {
                k.closed = 1;
                n.hardBreak = 1;
            }
            p.alignment = kAlignJustify;
            n.alignment = kAlignLeft;
            if (linesBefore >= 2) {
                CParaLine& q = **std::prev(k.lines.end(), 2);
                const ParaQuad qb = q.Layout(false);
                if (Aligned(qb.Left(), pb.Left()) && !Aligned(qb.Right(), pb.Right()))
                    m = kAlignLeft;
            }
            altRule(true);
            add();
            return accept();
        }
        if (m == kAlignLeft) {
            if (nFirst.GetFontSize() > pFirst.GetFontSize() + 0.5f) {
                k.closed = 1;
                n.hardBreak = 1;
                return false;
            }
            MarkParagraphBreak(n, k);
            const float gapAbove = blockBox.Bottom() - nb.Top();
            n.alignment = kAlignLeft;
            altRule(true);
            CParaLine* placed = line.get();
            add();
            if (s && s->FirstPiece() && EndsWithPunctuation(*placed->LastPiece())) {
                const float gapBelow = nb.Bottom() - sb.Top();
                if (!SameStyle(*s->FirstPiece(), nFirst) && gapBelow >= gapAbove + 5) {
                    placed->hardBreak = 1;
                    k.closed = 1;
                }
            }
            return accept();
        }
        if (m == kAlignUnset) {
            MarkParagraphBreak(n, k);
            n.alignment = kAlignLeft;
            if (linesBefore == 1) {
                m = kAlignLeft;
                p.alignment = kAlignLeft;
            }
            altRule(true);
            add();
            return accept();
        }
        return false;
    }
    if (right) {
        if (m == kAlignLeft || m == kAlignCenter || m == kAlignJustify)
            return bulletContinuation(0x2022) ? continueBullet() : false;
        if (m == kAlignUnset) {
            if (bulletContinuation(0x0080))
                return continueBullet();
            const int f = s && Aligned(nb.Left(), sb.Left()) ? 1 : 0;
            if (linesBefore > 1)
                return false;
            add();
            m = kAlignRight + f;
            return accept();
        }
        MarkParagraphBreak(n, k);
        add();
        return accept();
    }
    if (!centre) {
        if (m != kAlignUnset && m != kAlignLeft && m != kAlignJustify)
            return false;
        if (Aligned(blockBox.Left(), nb.Left())) {
            MarkParagraphBreak(n, k);
            n.alignment = kAlignLeft;
            add();
            return accept();
        }
        fz_point start, end;
        nFirst.GetCharTopEdge(0, start, end);
        for (const auto& piece : p.pieces) {
            if (!HasTabStopAt(*piece, start.x))
                continue;
            if (!SameStyle(nFirst, *piece))
                return false;
            MarkParagraphBreak(n, k);
            n.alignment = kAlignLeft;
            n.hangingBody = 1;
            add();
            return accept();
        }
        if (bulletContinuation(0x0080)) {
            n.alignment = kAlignLeft;
            n.hangingBody = 1;
            add();
            return accept();
        }
        if (m != kAlignUnset || std::fabs(nb.Top() - pb.Bottom()) >= 20)
            return false;
        if (pFirst.GetFontSize() > nFirst.GetFontSize() + 0.5f) {
            k.closed = 1;
            n.hardBreak = 1;
            return false;
        }
        if (RuleSeparates(pb, nb, true))
            return false;
        if (nb.Bottom() > pb.Top() && pb.Left() > nb.Right()) {
            const CPDF_Font* pf = pFirst.TextObject()->Font();
            const CPDF_Font* nf = nFirst.TextObject()->Font();
            if (FaceIsBold(pf) != FaceIsBold(nf) || FaceIsItalic(pf) != FaceIsItalic(nf))
                return false;
        }
        add();
        if (k.lines.size() >= 3) {
            int count = 0;
            for (auto it = std::prev(k.lines.end()); it != k.lines.begin(); --it) {
                CParaLine& below = **it;
                CParaLine& above = **std::prev(it);
                if (!Aligned(below.Layout(false).Left(), above.Layout(false).Left()))
                    break;
                ++count;
                below.alignment = kAlignLeft;
                above.alignment = kAlignLeft;
            }
            if (count >= 1)
                m = kAlignLeft;
        }
        return accept();
    }
    // Centres aligned only.
    if (linesBefore >= 2 && m != kAlignCenter)
        return false;
    if (s && Aligned(nb.Left(), sb.Left()) && std::fabs(nb.Top() - pb.Bottom()) < 20) {
        add();
        m = Aligned(nb.Right(), sb.Right()) ? kAlignJustify : kAlignCenter;
        p.alignment = kAlignCenter;
        p.hardBreak = 1;
        return accept();
    }
    if (linesBefore == 1) {
        add();
        m = kAlignCenter;
        return accept();
    }
    if (s && (Aligned(sb.Right(), nb.Right()) || Aligned(sb.Left(), nb.Left())))
        return false;
    if (s) {
        MarkParagraphBreak(n, k);
        altRule(false);
    }
    add();
    return accept();
}

void CParaRecognizer::MarkParagraphBreak(CParaLine& n, CParaBlock& k) const {
    if (k.skewed || k.kind != 0)
        return;
    CParaLine* p = nullptr;
    CParaLine* q = nullptr;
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

void CParaRecognizer::MergeBlocks() {
    if (blocks_.empty())
        return;
    CParaBlock& f = *blocks_.front();
    for (auto it = std::next(blocks_.begin()); it != blocks_.end();) {
        CParaBlock& g = **it;
        const bool plain = f.kind == 0 && f.skewed == 0 && g.kind == 0 && g.skewed == 0;
        const bool opposite = (f.alignment == kAlignLeft && g.alignment == kAlignRight) ||
                              (f.alignment == kAlignRight && g.alignment == kAlignLeft);
        const bool below = g.box.Top() <= f.box.Bottom();
        const bool besideLater =
            std::any_of(std::next(it), blocks_.end(), [&](const std::unique_ptr<CParaBlock>& later) {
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
