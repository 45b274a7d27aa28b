// Where a line breaks to fit a width, and spreading a line to the width of its block.
#include <string>
#include <string_view>

#include "core/objects/text_object.h"
#include "paragraphs/char_classes.h"
#include "paragraphs/para_line.h"

namespace {

constexpr int kMaxJustifyRounds = 99;
// How far from the right edge a justified line may stop before its gaps take up the rest.
constexpr float kJustifySlack = 4;
constexpr float kWordSpacingRaise = 0.5f;
constexpr float kWordSpacingLower = 0.1f;
constexpr std::u16string_view kAddressSchemes[] = {u"http:", u"https:", u"ftp:"};

bool IsPunctuation(int c) { return c >= 0 && IsPunctuationChar(static_cast<char32_t>(c)); }
bool IsDigitCode(int c) { return c >= 0 && IsDigit(static_cast<char32_t>(c)); }
bool IsIdeograph(int c) { return c >= 0 && IsCJKChar(static_cast<char32_t>(c)) && !IsPunctuation(c); }

// Punctuation between two digits ("3.5", "1,000") belongs to the number.
bool InsideNumber(const ParaTextPiece& piece, int i) {
    return i > 0 && i + 1 < piece.CountChars() && IsDigitCode(piece.GetUnicodeAt(i - 1)) &&
           IsDigitCode(piece.GetUnicodeAt(i + 1));
}

// The place after character i of piece p: the next character of the piece, else the first
// character of the next piece that has one.
bool PlaceAfter(const ParaLine& line, int p, int i, BreakPosition& out) {
    if (i + 1 < line.Piece(p)->CountChars()) {
        out = {line.Piece(p), p, i + 1};
        return true;
    }
    for (int q = p + 1; q < line.CountPieces(); ++q)
        if (line.Piece(q)->CountChars() > 0) {
            out = {line.Piece(q), q, 0};
            return true;
        }
    return false;
}

bool MayStartLine(const BreakPosition& at) {
    const int c = at.piece->GetUnicodeAt(at.charIndex);
    return !IsPunctuation(c) || IsOpeningMark(static_cast<char32_t>(c));
}

bool IsLineStart(const BreakPosition& at) { return at.pieceIndex == 0 && at.charIndex == 0; }

std::u16string LowerAscii(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

// Moves a break that falls inside a web address of its piece to the start of the address.
void KeepAddressWhole(BreakPosition& at) {
    const std::u16string text = LowerAscii(at.piece->Text());
    for (std::u16string_view scheme : kAddressSchemes) {
        for (size_t start = text.find(scheme); start != std::u16string::npos; start = text.find(scheme, start + 1)) {
            size_t end = text.find_first_of(u" \t", start);
            if (end == std::u16string::npos)
                end = text.size();
            const size_t ch = static_cast<size_t>(at.charIndex);
            if (start < ch && ch < end) {
                at.charIndex = static_cast<int>(start);
                return;
            }
        }
    }
}

// Changes every piece's word spacing by step, moving the later pieces by each piece's growth.
void StepWordSpacing(ParaLine& line, float step) {
    for (int i = 0; i < line.CountPieces(); ++i) {
        ParaTextPiece& piece = *line.Piece(i);
        PageTextObject* text = piece.TextObject();
        if (!text || !text->TextState())
            continue;
        const float before = piece.GetBox(true).Width();
        text->MutableTextState().wordSpace += step;
        text->CalcBoundingBox();
        const float growth = piece.GetBox(true).Width() - before;
        for (int k = i + 1; k < line.CountPieces(); ++k)
            line.Piece(k)->Move(growth, 0);
    }
    line.Layout(true);
}

}  // namespace

bool ParaLine::FindBreakBefore(int pieceIndex, int a, BreakPosition& out) const {
    for (int p = pieceIndex; p >= 0; --p) {
        const ParaTextPiece& piece = *Piece(p);
        for (int i = (p == pieceIndex ? a : piece.CountChars()) - 1; i >= 0; --i) {
            const int c = piece.GetUnicodeAt(i);
            if (IsIdeograph(c)) {
                const BreakPosition at{Piece(p), p, i};
                if (!IsLineStart(at)) {
                    out = at;
                    return true;
                }
            } else if (IsBlankCode(c) ||
                       (IsPunctuation(c) && !InsideNumber(piece, i) && !IsOpeningMark(static_cast<char32_t>(c))) ||
                       (i + 1 < piece.CountChars() && piece.HasWordGapAfter(i))) {
                BreakPosition at;
                if (PlaceAfter(*this, p, i, at) && MayStartLine(at)) {
                    out = at;
                    return true;
                }
            }
        }
    }
    return false;
}

bool ParaLine::FindWrapPoint(float x, BreakPosition& out) const {
    if (skewed || vertical)
        return false;
    // The first character that ends beyond x. A piece whose box reaches past x only by its
    // glyphs' overhang has none; the search goes on in the pieces after it.
    int k = 0;
    int c = 0;
    for (; k < CountPieces(); ++k) {
        if (Piece(k)->Box().Right() - x <= 0)
            continue;
        const int count = Piece(k)->CountChars();
        for (c = 0; c < count; ++c)
            if (fz_point start, end; Piece(k)->GetCharTopEdge(c, start, end) && end.x > x)
                break;
        if (c < count)
            break;
    }
    if (k == CountPieces())
        return false;
    const ParaTextPiece& piece = *Piece(k);
    const int u = piece.GetUnicodeAt(c);
    BreakPosition at{Piece(k), k, c};
    if (IsBlankCode(u)) {
        // The break stays at the space; the wrapping drops it from the next line.
    } else if (IsPunctuation(u) && !IsCJKChar(static_cast<char32_t>(u)) && !IsOpeningMark(static_cast<char32_t>(u))) {
        // The mark stays with its word: the break goes after it.
        if (!PlaceAfter(*this, k, c, at))
            return false;
        if (!MayStartLine(at) && !FindBreakBefore(k, c, at))
            return false;
    } else if (IsIdeograph(u) && !IsLineStart(at)) {
        // A CJK character may begin the next line.
    } else if (!FindBreakBefore(k, c, at) && IsPunctuation(u)) {
        // Inside a word the break goes back to the nearest break, and a word without one breaks
        // where it passes x; punctuation never starts a line.
        return false;
    }
    KeepAddressWhole(at);
    if (IsLineStart(at))
        return false;
    out = at;
    return true;
}

void ParaLine::Justify(float left, float right) {
    if (skewed || vertical || pieces.empty())
        return;
    Layout(true);
    std::vector<BreakPosition> breaks;
    if (box.Width() > right - left || GetBreakPositions(breaks) == 0)
        return;
    for (int round = 0; round < kMaxJustifyRounds && right - box.Right() > kJustifySlack; ++round)
        StepWordSpacing(*this, kWordSpacingRaise);
    for (int round = 0; round < kMaxJustifyRounds && right - box.Right() < -kJustifySlack; ++round)
        StepWordSpacing(*this, -kWordSpacingLower);
    if (pieces.size() > 1) {
        const float gap = (right - box.Right()) / static_cast<float>(pieces.size() - 1);
        for (size_t i = 1; i < pieces.size(); ++i)
            pieces[i]->Move(gap * static_cast<float>(i), 0);
    }
    Layout(true);
}
