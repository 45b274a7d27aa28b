// The page walk: text objects become pieces and lines, and keywords that a piece, a line or
// a run of column headers spells alone are located.
#include <algorithm>
#include <string>
#include <vector>

#include "core/objects/form_object.h"
#include "core/objects/text_object.h"
#include "invoice/invoice_recognizer.h"
#include "invoice/invoice_text.h"
#include "invoice/invoice_text_line.h"
#include "invoice/invoice_text_fragment.h"

namespace {

// Text turned a quarter turn at unit scale (printed along the page's edge) is no field.
bool IsQuarterTurned(const PageTextObject& object) {
    const TextStateData* state = object.TextState();
    if (!state)
        return false;
    const Matrix2x2& m = state->matrix;
    return (m.b == -1 && m.c == 1) || (m.b == 1 && m.c == -1);
}

std::u16string WithoutChar(std::u16string_view text, char16_t dropped) {
    std::u16string kept;
    for (char16_t c : text)
        if (c != dropped)
            kept += c;
    return kept;
}

// A wording with a "/" after its first character may be printed in two parts: the text
// matches either part, with or without the "/" at the cut and with or without its colons.
bool MatchesPartOfWording(std::u16string_view text, std::u16string_view wording) {
    const size_t slash = wording.find(u'/');
    if (slash == std::u16string_view::npos || slash == 0)
        return false;
    const std::u16string before(wording.substr(0, slash));
    const std::u16string after(wording.substr(slash + 1));
    for (const std::u16string& part : {before, before + u"/", after, u"/" + after})
        if (text == part || text == WithoutChar(part, u':'))
            return true;
    return false;
}

// Finds the characters that spell the wording, from start on: the first one whose text
// begins like the wording, then the following ones (blank ones skipped) until their texts
// together are the wording. A run needs at least two characters.
bool FindCharRun(const PageTextObject& object, int start, std::u16string_view wording, int& first, int& last) {
    first = last = -1;
    const int count = static_cast<int>(object.CountChars());
    if (wording.empty())
        return false;
    for (int a = std::max(start, 0); a < count; ++a) {
        const std::u16string head = CharUnicode(object, static_cast<size_t>(a));
        if (head.empty() || head.front() != wording.front())
            continue;
        std::u16string run = head;
        first = a;
        for (int f = a + 1; f < count; ++f) {
            const std::u16string next = CharUnicode(object, static_cast<size_t>(f));
            if (next.empty() || next.front() == u' ')
                continue;
            run += next;
            if (!wording.starts_with(run))
                break;
            if (run == wording) {
                last = f;
                return true;
            }
        }
        first = -1;
    }
    return false;
}

}  // namespace

void InvoiceRecognizer::CollectPieces(const ContentObjects& list, const std::optional<fz_matrix>& matrix,
                                      PageText& text) {
    for (const auto& object : list) {
        if (text.pieces.size() >= kMaxInvoicePieces)
            return;
        if (const PageFormObject* form = object->AsForm()) {
            // The form's objects reach the page through its placement and then through the
            // forms around it.
            if (form->Form())
                CollectPieces(*form->Form(), matrix ? fz_concat(form->Matrix(), *matrix) : form->Matrix(), text);
            continue;
        }
        const PageTextObject* textObject = object->AsText();
        if (!textObject)
            continue;
        auto piece = std::make_unique<InvoiceTextPiece>(*textObject, matrix);
        if (piece->Text().empty() || IsQuarterTurned(*textObject) || SplitHeaderObject(matrix, *textObject))
            continue;
        InvoiceTextPiece& placed = *text.pieces.emplace_back(std::move(piece));
        const std::u16string& t = placed.Text();
        if (t.size() < 2) {
            // A lone "/" or ":" may belong to a buyer's or seller's keyword printed in parts.
            if (t == u"/" || t == u":") {
                text.nameKeywordPieces.push_back(&placed);
                text.taxNumberKeywordPieces.push_back(&placed);
            }
        } else if (MatchPieceToKeyword(placed, text)) {
            continue;
        }
        PlaceInLine(placed, text.lines);
    }
}

void InvoiceRecognizer::PlaceInLine(InvoiceTextPiece& piece, LineList& lines) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if ((*line)->AddPiece(&piece, InvoiceTextLine::kJoinHorizontal)) {
            MatchLineToKeyword(**line);
            return;
        }
    }
    InvoiceTextLine& line = *lines.emplace_back(std::make_unique<InvoiceTextLine>());
    line.AddPiece(&piece, InvoiceTextLine::kJoinHorizontal);
    MatchLineToKeyword(line);
}

bool InvoiceRecognizer::MatchPieceToKeyword(InvoiceTextPiece& piece, PageText& text) {
    const std::u16string& t = piece.Text();
    for (int field = 0; field < kInvoiceFieldCount; ++field) {
        const std::u16string_view keyword = InvoiceKeyword(field);
        bool matches = t == keyword;
        for (std::u16string_view wording : KeywordAlternatives(keyword))
            matches = matches || MatchesPartOfWording(t, wording);
        if (!matches)
            continue;
        switch (field) {
        case kInvoiceBuyerName:
        case kInvoiceSellerName: text.nameKeywordPieces.push_back(&piece); break;
        case kInvoiceBuyerTaxNumber:
        case kInvoiceSellerTaxNumber: text.taxNumberKeywordPieces.push_back(&piece); break;
        default: {
            InvoiceFieldValue& entry = FieldAt(field);
            entry.keywordBox = piece.HasOuterSpace() ? piece.GetTrimmedBox() : piece.Box();
            entry.located = true;
        }
        }
        return true;
    }
    return false;
}

bool InvoiceRecognizer::MatchLineToKeyword(InvoiceTextLine& line) {
    if (line.TextLength() > LongestKeywordLength())
        return false;
    const std::u16string t = line.GetText();
    for (int field = 0; field < kInvoiceFieldCount; ++field) {
        if (field == kInvoiceBuyerName || field == kInvoiceBuyerTaxNumber || field == kInvoiceSellerName ||
            field == kInvoiceSellerTaxNumber)
            continue;
        if (!Field(field).located && InvoiceKeyword(field) == t) {
            LocateAt(field, line);
            line.keywordLine = true;
            return true;
        }
    }
    return false;
}

bool InvoiceRecognizer::SplitHeaderObject(const std::optional<fz_matrix>& matrix, const PageTextObject& object) {
    std::u16string t;
    GetTextObjectText(t, object, true);
    // The column headers found in the text, in order, each with the wording found.
    struct Header {
        int field;
        std::u16string wording;
    };
    std::vector<Header> headers;
    size_t p = 0;
    for (int field = kInvoiceItemName; field <= kInvoiceTaxAmount && p < t.size(); ++field) {
        const std::vector<std::u16string_view> wordings = KeywordAlternatives(InvoiceKeyword(field));
        std::u16string wording(wordings.front());
        size_t q = t.find(wording, p);
        if (q == std::u16string::npos && wordings.size() > 1) {
            wording = wordings[1];
            q = t.find(wording, p);
        }
        const size_t slash = wordings.front().find(u'/');
        if (q == std::u16string::npos && slash != std::u16string_view::npos && slash > 0) {
            wording = WithoutChar(wordings.front(), u'/');
            q = t.find(wording, p);
        }
        if (q != std::u16string::npos) {
            headers.push_back({field, wording});
            p = q + wording.size();
        }
    }
    if (headers.size() < 2)
        return false;
    // Each header's own characters. A wording without a run of characters (spaced out in a
    // way the run does not follow) is left for the ordinary piece, and with fewer than two
    // runs the object stays one.
    struct Run {
        int field;
        int first;
        int last;
    };
    std::vector<Run> runs;
    const int count = static_cast<int>(object.CountChars());
    int start = 0;
    for (const Header& header : headers) {
        if (start >= count)
            break;
        int first = -1;
        int last = -1;
        if (FindCharRun(object, start, header.wording, first, last)) {
            runs.push_back({header.field, first, last});
            start = last + 1;
        }
    }
    if (runs.size() < 2)
        return false;
    const fz_rect extent = TextExtent(object);
    const fz_rect bounds = matrix ? fz_transform_rect(extent, *matrix) : extent;
    for (const Run& run : runs) {
        const InvoiceCharSpan head = GetCharSpan(object, run.first);
        const InvoiceCharSpan tail = GetCharSpan(object, run.last);
        InvoiceFieldValue& entry = FieldAt(run.field);
        entry.keywordBox.left = matrix ? head.x0 * matrix->a + head.y0 * matrix->c + matrix->e : head.x0;
        entry.keywordBox.right = matrix ? tail.x1 * matrix->a + tail.y1 * matrix->c + matrix->e : tail.x1;
        entry.keywordBox.bottom = bounds.y0;
        entry.keywordBox.top = bounds.y1;
        entry.located = true;
    }
    return true;
}
