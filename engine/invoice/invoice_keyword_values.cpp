// Keywords the page walk left unlocated (labels printed one character per line, keywords
// only a whole line spells, the buyer's and the seller's keywords), the values printed right
// of the keywords, and the invoice date.
#include <algorithm>
#include <array>
#include <cmath>

#include "invoice/invoice_recognizer.h"
#include "invoice/invoice_text_line.h"
#include "invoice/invoice_text_fragment.h"

namespace {

// The labels printed one character per line.
constexpr std::array<int, 4> kVerticalLabels = {kInvoiceCipherAreaLabel, kInvoiceBuyerLabel, kInvoiceSellerLabel,
                                                kInvoiceRemarksLabel};
// A party's keywords stand within this band of its label's height, grown up and down...
constexpr float kLabelBand = 10;
// ...and start less than this far right of the label.
constexpr float kLabelReach = 25;
// A value starts right of its keyword, or at most this much left of the keyword's end.
constexpr float kValueOverlap = 5;
// The nearest value, when no closer one follows, lies within this distance both ways.
constexpr float kValueReach = 10;
// The grand totals stand on their keyword's baseline up to this far right of it.
constexpr float kTotalBaseline = 5;
constexpr float kTotalReach = 120;
// The date's parts stand on its keyword's baseline within this much.
constexpr float kDateBaseline = 4;

// The label rectangle's party: the line lies in its band and starts just right of it.
bool IsRightOfLabel(const InvoiceBox& label, const InvoiceTextLine& line) {
    const InvoiceBox& box = line.Box();
    const float reach = box.left - label.right;
    return label.top + kLabelBand > box.top && box.bottom > label.bottom - kLabelBand && reach >= 0 &&
           reach < kLabelReach;
}

bool IsWording(std::u16string_view text, std::u16string_view keyword) {
    if (text == keyword)
        return true;
    const auto wordings = KeywordAlternatives(keyword);
    return std::find(wordings.begin(), wordings.end(), text) != wordings.end();
}

// Joins the one-character lines of the list into a column that spells the keyword. A line
// that took a character keeps it; characters that spell part of the keyword mark both lines
// used. Answers the line that spells the keyword, or that begins it, or none.
InvoiceTextLine* JoinVerticalLabel(std::vector<InvoiceTextLine*>& list, std::u16string_view keyword) {
    std::vector<InvoiceTextLine*> joined;
    for (size_t i = 0; i < list.size(); ++i) {
        InvoiceTextLine* q = list[i];
        if (!q)
            continue;
        for (size_t j = 0; j < list.size(); ++j) {
            InvoiceTextLine* r = list[j];
            if (j == i || !r || r->Pieces().empty() ||
                !q->AddPiece(r->Pieces().front(), InvoiceTextLine::kJoinVertical))
                continue;
            const std::u16string t = q->GetText();
            if (t != keyword && keyword.find(t) == std::u16string_view::npos)
                continue;
            if (std::find(joined.begin(), joined.end(), q) == joined.end())
                joined.push_back(q);
            list[j] = nullptr;
            q->used = r->used = true;
            if (t == keyword)
                return q;
        }
    }
    for (InvoiceTextLine* q : joined) {
        const std::u16string t = q->GetText();
        if (t == keyword || keyword.starts_with(t))
            return q;
    }
    return nullptr;
}

bool IsDateCharacterText(const std::u16string& text) {
    return text == u"年" || text == u"月" || text == u"日" || text == u"年月日";
}

// The date names its year, month and day, each after something, and not all in a row.
bool IsWellFormedDate(const std::u16string& date) {
    for (char16_t mark : {u'年', u'月', u'日'}) {
        const size_t at = date.find(mark);
        if (at == std::u16string::npos || at == 0)
            return false;
    }
    return date.find(u"年月日") == std::u16string::npos;
}

}  // namespace

void InvoiceRecognizer::LocateVerticalLabels(const LineList& lines) {
    std::array<std::vector<InvoiceTextLine*>, kVerticalLabels.size()> candidates;
    for (const auto& line : lines) {
        if (line->TextLength() != 1)
            continue;
        const char16_t character = line->GetText().front();
        for (size_t k = 0; k < kVerticalLabels.size(); ++k)
            if (InvoiceKeyword(kVerticalLabels[k]).find(character) != std::u16string_view::npos)
                candidates[k].push_back(line.get());
    }
    for (size_t k = 0; k < kVerticalLabels.size(); ++k)
        if (InvoiceTextLine* label = JoinVerticalLabel(candidates[k], InvoiceKeyword(kVerticalLabels[k])))
            LocateAt(kVerticalLabels[k], *label);
}

void InvoiceRecognizer::LocateKeywordLines(const LineList& lines,
                                           const std::vector<InvoiceTextPiece*>& nameKeywordPieces,
                                           const std::vector<InvoiceTextPiece*>& taxNumberKeywordPieces) {
    for (int field = 0; field < kInvoiceFieldCount; ++field) {
        if (Field(field).located)
            continue;
        const std::u16string_view keyword = InvoiceKeyword(field);
        const bool byWording = field == kInvoiceBuyerTaxNumber || field == kInvoiceSellerTaxNumber ||
                               field == kInvoiceItemName || field == kInvoiceTaxRate;
        const bool byPart = field == kInvoiceBuyerLabel || field == kInvoiceSellerLabel;
        int label = -1;
        if (field == kInvoiceBuyerName || field == kInvoiceBuyerTaxNumber)
            label = kInvoiceBuyerLabel;
        else if (field == kInvoiceSellerName || field == kInvoiceSellerTaxNumber)
            label = kInvoiceSellerLabel;
        for (const auto& line : lines) {
            if (line->used || line->TextLength() > LongestKeywordLength())
                continue;
            const std::u16string t = line->GetText();
            const bool matches = byWording ? IsWording(t, keyword) : t == keyword;
            if (!matches && !(byPart && keyword.find(t) != std::u16string_view::npos))
                continue;
            if (label >= 0 && !(Field(label).located && IsRightOfLabel(Field(label).keywordBox, *line)))
                continue;
            LocateAt(field, *line);
            break;
        }
    }
    if (!Field(kInvoiceBuyerLabel).located && !Field(kInvoiceSellerLabel).located)
        return;
    const auto partyMissing = [this](int buyerField, int sellerField) {
        return !Field(buyerField).located || !Field(sellerField).located;
    };
    if (!nameKeywordPieces.empty() && partyMissing(kInvoiceBuyerName, kInvoiceSellerName))
        LocatePartyKeywords(nameKeywordPieces);
    if (!taxNumberKeywordPieces.empty() && partyMissing(kInvoiceBuyerTaxNumber, kInvoiceSellerTaxNumber))
        LocatePartyKeywords(taxNumberKeywordPieces);
}

void InvoiceRecognizer::LocatePartyKeywords(const std::vector<InvoiceTextPiece*>& pieces) {
    // Left to right; a piece goes before those already sorted at its left edge.
    std::vector<InvoiceTextPiece*> sorted;
    for (InvoiceTextPiece* piece : pieces) {
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), piece->Box().left,
                                         [](const InvoiceTextPiece* p, float left) { return p->Box().left < left; });
        sorted.insert(at, piece);
    }
    LineList local;
    for (InvoiceTextPiece* piece : sorted) {
        const bool taken = std::any_of(local.rbegin(), local.rend(), [piece](const auto& line) {
            return line->AddPiece(piece, InvoiceTextLine::kJoinHorizontal);
        });
        if (!taken)
            local.emplace_back(std::make_unique<InvoiceTextLine>())->AddPiece(piece, InvoiceTextLine::kJoinHorizontal);
    }
    for (int target : {kInvoiceBuyerName, kInvoiceBuyerTaxNumber, kInvoiceSellerName, kInvoiceSellerTaxNumber}) {
        const int label = target < kInvoiceSellerLabel ? kInvoiceBuyerLabel : kInvoiceSellerLabel;
        for (const auto& line : local) {
            if (line->used || !IsWording(line->GetText(), InvoiceKeyword(target)))
                continue;
            if (Field(label).located && IsRightOfLabel(Field(label).keywordBox, *line)) {
                LocateAt(target, *line);
                break;
            }
        }
    }
}

void InvoiceRecognizer::ReadValuesRightOfKeywords(const LineList& lines) {
    for (int field = 0; field < kInvoiceFieldCount; ++field) {
        const bool noValue = field == kInvoiceCipherAreaLabel || field == kInvoiceBuyerLabel ||
                             field == kInvoiceSellerLabel || (field >= kInvoiceItemName && field <= kInvoiceTotalRow);
        if (noValue || !Field(field).located)
            continue;
        const InvoiceBox& keyword = Field(field).keywordBox;
        const bool grandTotal = field == kInvoiceTotalInWords || field == kInvoiceTotalInFigures;
        InvoiceTextLine* best = nullptr;
        float bestDx = 0;
        float bestDv = 0;
        for (const auto& line : lines) {
            const InvoiceBox& box = line->Box();
            if (line->used || !(box.left > keyword.right || keyword.right - box.left < kValueOverlap))
                continue;
            const float dx = box.left - keyword.right;
            const float dv = std::fabs(box.bottom - keyword.bottom);
            if (grandTotal && dv <= kTotalBaseline && dx < kTotalReach) {
                best = line.get();
                break;
            }
            if (best ? dx < bestDx && dv < bestDv : dx < kValueReach && dv < kValueReach) {
                best = line.get();
                bestDx = dx;
                bestDv = dv;
            }
        }
        if (best) {
            FieldAt(field).value = best->GetText();
            best->used = true;
        }
    }
}

void InvoiceRecognizer::NormalizeInvoiceDate(const LineList& lines) {
    InvoiceFieldValue& date = FieldAt(kInvoiceDate);
    if (date.value.empty())
        return;
    std::u16string v = date.value;
    if (!IsWellFormedDate(v)) {
        // The date printed apart from its 年, 月 and 日: every text on the keyword's baseline
        // right of it, left to right, without those characters.
        const InvoiceBox& keyword = date.keywordBox;
        std::vector<InvoiceTextLine*> parts;
        for (const auto& line : lines) {
            const InvoiceBox& box = line->Box();
            if (!(box.left >= keyword.right || std::fabs(box.left - keyword.right) < kDateBaseline) ||
                std::fabs(box.bottom - keyword.bottom) >= kDateBaseline || IsDateCharacterText(line->GetText()))
                continue;
            const auto at = std::upper_bound(parts.begin(), parts.end(), box.left,
                                             [](float left, const InvoiceTextLine* p) { return left < p->Box().left; });
            parts.insert(at, line.get());
        }
        v.clear();
        for (const InvoiceTextLine* part : parts)
            for (char16_t c : part->GetText())
                if (c != u'年' && c != u'月' && c != u'日')
                    v += c;
    }
    // Eight digits: year, month and day.
    if (v.size() == 8) {
        if (v.find(u'日') == std::u16string::npos)
            v += u'日';
        if (v.find(u'月') == std::u16string::npos)
            v.insert(6, 1, u'月');
        if (v.find(u'年') == std::u16string::npos)
            v.insert(4, 1, u'年');
    }
    date.value = v;
}
