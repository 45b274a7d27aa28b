/*
 * Answers questions about a paragraph's text from its caret places, without building a string.
 * CharAt turns a place into a character, and the word and sentence searches are built on it. The
 * range searches start at one character and walk outwards until a boundary stops them, falling
 * back on the ends of the text. The line tests compare the line pointers of neighbouring places,
 * so the index must match the current block.
 */
#include "paragraphs/char_index_queries.h"

#include <algorithm>

#include "paragraphs/char_classes.h"

int CountChars(const CaretPositions& index) { return index.empty() ? 0 : static_cast<int>(index.size()) - 1; }

char16_t CharAt(const CaretPositions& index, int k) {
    // Answers 0 outside the text, so callers may look one character past either end.
    if (k < 0 || k >= CountChars(index))
        return 0;
    const CaretPosition& p = index[static_cast<size_t>(k)];
    if (p.piece && p.charIndex >= 0 && p.charIndex < p.piece->CountChars()) {
        const int c = p.piece->GetUnicodeAt(p.charIndex);
        // A character without a Unicode value becomes U+FFFD, which keeps it distinct from a space
        // and from the 0 for "outside".
        return c < 0 ? char16_t{0xFFFD} : static_cast<char16_t>(c);
    }
    return u' ';
}

bool IsLineStartPosition(const CaretPositions& index, int i) {
    // Places outside the index count as line starts but not as line ends.
    if (i <= 0 || i >= static_cast<int>(index.size()))
        return true;
    return index[static_cast<size_t>(i)].line != index[static_cast<size_t>(i - 1)].line;
}

bool IsLineEndPosition(const CaretPositions& index, int i) {
    if (i < 0 || i >= static_cast<int>(index.size()))
        return false;
    return i + 1 == static_cast<int>(index.size()) ||
           index[static_cast<size_t>(i + 1)].line != index[static_cast<size_t>(i)].line;
}

namespace {

bool EndsSentenceAt(const CaretPositions& index, int k) {
    const char16_t c = CharAt(index, k);
    if (!IsSentenceTerminator(c))
        return false;
    // The point in "3.14" does not end a sentence; the one in "in 1990. Then" does, as a space
    // follows it.
    return !(c == u'.' && IsDigit(CharAt(index, k - 1)) && IsDigit(CharAt(index, k + 1)));
}

bool BreaksHard(const CaretPosition& p) { return p.line && p.line->hardBreak; }

// The hyphen and the apostrophe are punctuation and split words, while the slash is not, so
// "and/or" is one word.
bool IsWordChar(const CaretPositions& index, int k) {
    const char16_t c = CharAt(index, k);
    return c != 0 && !IsBlank(c) && !IsPunctuationChar(c) && !IsSentenceTerminator(c) && !IsOpeningMark(c) &&
           !IsCJKChar(c);
}

// Whether a word ends after character k: at its line's end, or at a TJ gap inside a piece
// that stands for a space (pdfTeX sets the spaces between words so).
bool WordEndsAfter(const CaretPositions& index, int k) {
    const CaretPosition& p = index[static_cast<size_t>(k)];
    const CaretPosition& next = index[static_cast<size_t>(k + 1)];
    return p.line != next.line || (p.piece && p.piece == next.piece && p.piece->HasWordGapAfter(p.charIndex));
}

}  // namespace

std::optional<CharRangeOfText> GetWordRange(const CaretPositions& index, int i) {
    const int n = CountChars(index);
    if (i < 0 || i > n - 1 || !IsWordChar(index, i))
        return std::nullopt;
    CharRangeOfText range{i, i};
    // Both loops test the boundary between the same two neighbours, going left and right. In
    // "abcd" with a gap after "b", starting at "c" gives 2 to 3 and starting at "b" gives 0 to 1.
    while (range.start > 0 && IsWordChar(index, range.start - 1) && !WordEndsAfter(index, range.start - 1))
        --range.start;
    while (range.end < n - 1 && IsWordChar(index, range.end + 1) && !WordEndsAfter(index, range.end))
        ++range.end;
    return range;
}

CharRangeOfText GetSentenceRange(const CaretPositions& index, int i) {
    const int n = CountChars(index);
    if (i < 0 || i > n - 1 || EndsSentenceAt(index, i))
        return {i, i};
    // Starts as the whole text, so a search that finds no boundary leaves that end where it is.
    CharRangeOfText range{0, n - 1};
    for (int k = i - 1; k >= 1; --k) {
        if (EndsSentenceAt(index, k)) {
            // In "Hi. Go on", starting at the "o" of "Go", the point at 2 makes the range start at
            // 3, the space included.
            range.start = k + 1;
            break;
        }
        if (IsLineStartPosition(index, k)) {
            const CaretPosition& p = index[static_cast<size_t>(k)];
            if (p.line && p.line->IsListItem()) {
                range.start = k - 1;
                break;
            }
            const CaretPosition& before = index[static_cast<size_t>(k - 1)];
            if (before.line != p.line && BreaksHard(before)) {
                range.start = k;
                break;
            }
        }
    }
    // The terminator found, or the end place of a line that breaks hard, belongs to the range.
    for (int k = i + 1; k <= n - 2; ++k)
        if (EndsSentenceAt(index, k) || (IsLineEndPosition(index, k) && BreaksHard(index[static_cast<size_t>(k)]))) {
            range.end = k;
            break;
        }
    return range;
}

CharRangeOfText GetHardParagraphRange(const CaretPositions& index, int i) {
    const int n = CountChars(index);
    if (i < 0 || i > n - 1)
        return {i, i};
    CharRangeOfText range{0, n - 1};
    for (int k = i - 1; k >= 1; --k)
        if (IsLineStartPosition(index, k) && BreaksHard(index[static_cast<size_t>(k - 1)])) {
            range.start = k;
            break;
        }
    for (int k = i + 1; k <= n - 2; ++k)
        if (IsLineEndPosition(index, k) && BreaksHard(index[static_cast<size_t>(k)])) {
            range.end = k;
            break;
        }
    return range;
}

int CountHardParagraphs(const ParaBlock& block) {
    int count = 0;
    for (auto it = block.lines.begin(); it != block.lines.end(); ++it)
        if ((*it)->hardBreak && std::next(it) != block.lines.end())
            count += count == 0 ? 2 : 1;
    return count;
}

unsigned GetMaxLineKey(const ParaBlock& block) {
    unsigned key = 0;
    for (const auto& line : block.lines)
        key = std::max(key, static_cast<unsigned>(line->orderKey));
    return key;
}
