#include "invoice/invoice_text_line.h"

#include <algorithm>
#include <cmath>

#include "core/objects/text_object.h"
#include "invoice/invoice_keywords.h"
#include "invoice/invoice_text.h"
#include "invoice/invoice_text_fragment.h"

namespace {

// Pieces on one baseline (or in one column) have origins this close across it.
constexpr float kAlignment = 5;
// The gap that still joins two pieces of one style (different styles need less).
constexpr float kStyleGap = 5;
// The gap over which pieces of one style join when together they spell part of a keyword.
constexpr float kKeywordGap = 50;
// Characters of a vertical label stand at most this far apart.
constexpr float kLabelStep = 20;
// A date character printed over a one-character piece lies this close to it.
constexpr float kDateReach = 10;

bool IsDateCharacter(const std::u16string& text) { return text == u"年" || text == u"月" || text == u"日"; }

}  // namespace

std::u16string InvoiceTextLine::GetText() const {
    std::u16string text;
    for (const InvoiceTextPiece* piece : pieces_)
        text += piece->Text();
    return text;
}

bool InvoiceTextLine::AddPiece(InvoiceTextPiece* piece, JoinMode mode) {
    const InvoiceBox& box = piece->Box();
    if (keywordLine && box.left >= box_.left)
        return false;
    if (pieces_.empty()) {
        pieces_.push_back(piece);
        textLength_ = piece->Text().size();
        box_ = box.Ordered();
        return true;
    }
    if (!CanJoin(*piece, mode))
        return false;
    const auto before = std::find_if(pieces_.begin(), pieces_.end(), [&](const InvoiceTextPiece* p) {
        const InvoiceBox& other = p->Box();
        return mode == kJoinHorizontal ? other.left > box.left && other.right > box.right
                                       : box.top > other.top && box.bottom > other.bottom;
    });
    pieces_.insert(before, piece);
    textLength_ += piece->Text().size();
    box_ = box_.United(box);
    if (textLength_ <= LongestKeywordLength()) {
        const std::u16string text = GetText();
        if (!text.empty() && (text.back() == u':' || text.back() == u'\uFF1A') && EqualsAnyKeywordAlternative(text))
            keywordLine = true;
    }
    return true;
}

bool InvoiceTextLine::CanJoin(const InvoiceTextPiece& piece, JoinMode mode) const {
    if (pieces_.empty())
        return true;
    const InvoiceTextPiece& last = *pieces_.back();
    const InvoiceBox& p = piece.Box();
    const InvoiceBox& l = last.Box();
    // A date printed as digits with 年, 月 and 日 over them: a lone character joins the date
    // character it overlaps, whatever its baseline.
    if (piece.Object().CountChars() == 1 && IsDateCharacter(last.Text()) &&
        std::fabs(last.Origin().x - piece.Origin().x) < kDateReach && p.right - l.left >= 0 &&
        p.right - l.left < kDateReach)
        return true;
    const float across =
        mode == kJoinHorizontal ? last.Origin().y - piece.Origin().y : last.Origin().x - piece.Origin().x;
    if (std::fabs(across) >= kAlignment)
        return false;
    float gap;
    if (box_.left >= p.right)
        gap = box_.left - p.right;
    else if (l.left >= p.right)
        gap = l.left - p.right;
    else if (l.left > p.left)
        gap = p.right - l.left;
    else
        gap = p.left - l.right;
    if (!IsSameTextStyle(last.Object(), piece.Object()))
        return mode == kJoinHorizontal && std::fabs(gap) < kStyleGap;
    if (mode == kJoinVertical) {
        const InvoiceTextPiece& first = *pieces_.front();
        if (std::fabs(first.Origin().y - piece.Origin().y) < kLabelStep ||
            std::fabs(last.Origin().y - piece.Origin().y) <= kLabelStep)
            return true;
        return SpellsKeyword(piece, false);
    }
    if (std::fabs(gap) <= kStyleGap)
        return true;
    return SpellsKeyword(piece, gap <= kKeywordGap);
}

bool InvoiceTextLine::SpellsKeyword(const InvoiceTextPiece& piece, bool orPartOfOne) const {
    if (textLength_ + piece.Text().size() > LongestKeywordLength())
        return false;
    const std::u16string joined = GetText() + piece.Text();
    return EqualsAnyKeyword(joined) || (orPartOfOne && InsideAnyKeyword(joined));
}

void InvoiceTextLine::RemovePieceAt(size_t index) {
    if (index >= pieces_.size())
        return;
    textLength_ -= pieces_[index]->Text().size();
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(index));
}
