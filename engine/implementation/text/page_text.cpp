/*
 * Answers queries about one page's text from a character list that a load call builds. Until a
 * load succeeds, the character, rectangle and search calls give zero, -1, null or empty text,
 * while the two whole-page calls read the page afresh. A character index is also a position in the
 * joined text, so ranges, search matches and boxes share one numbering. CountRects fills the list
 * that GetRect reads, and FindStart fills the matches that FindNext and FindPrev step through.
 * Strings returned by pointer live in one wide and one UTF-8 buffer, so a later call of the same
 * kind overwrites the earlier result.
 */
#include "implementation/text/page_text.h"

#include <algorithm>
#include <cstring>

#include "implementation/page.h"
#include "implementation/text/text_classes.h"
#include "core/text_encoding.h"

using pdsdk::text::IsAsciiDigit;
using pdsdk::text::IsSeparator;
using pdsdk::text::IsWordLetter;

namespace {

// Copies up to *length units of text (everything is measured with a null buffer, a null
// length or a length of -1) and answers the count.
template <typename Unit>
int CopyOut(const std::basic_string<Unit>& text, Unit* buffer, const int* length) {
    const int full = static_cast<int>(text.size());
    if (!buffer || !length || *length == -1)
        return full;
    // For a text of 10 units, a length of 3 copies 3, a length of 50 copies 10 and a length of -5
    // copies none. No terminator is written, so the returned count marks the end.
    const int count = std::clamp(*length, 0, full);
    std::copy_n(text.data(), count, buffer);
    return count;
}

PageRect ToPageRect(const fz_rect& r) { return PageRect{r.x0, r.y0, r.x1, r.y1}; }

// Callers may give the corners in either order, but the containment test needs x0 <= x1 and y0 <=
// y1, so both axes are sorted here.
fz_rect ToRect(const PageRect& r) {
    return fz_make_rect(std::min(r.left, r.right), std::min(r.bottom, r.top), std::max(r.left, r.right),
                        std::max(r.bottom, r.top));
}

}  // namespace

bool PageTextImpl::WholeText(std::u16string* out) const {
    if (loaded_) {
        *out = chars_.Text();
        return true;
    }
    // This temporary list is dropped on return: loaded_ stays false and the index-based calls
    // still have nothing to work on.
    pdsdk::text::CharList fresh;
    if (!fresh.Build(page_->MuPage()))
        return false;
    *out = fresh.Text();
    return true;
}

int PageTextImpl::GetPageTextA(char* buffer, int* length) {
    std::u16string text;
    if (!WholeText(&text))
        return 0;
    // The conversion comes before measuring and cutting, so the count is in UTF-8 bytes: a euro
    // sign counts as 3 here and as 1 in GetPageTextW.
    return CopyOut(pdsdk::Utf16ToUtf8(text), buffer, length);
}

int PageTextImpl::GetPageTextW(char16_t* buffer, int* length) {
    std::u16string text;
    if (!WholeText(&text))
        return 0;
    return CopyOut(text, buffer, length);
}

int PageTextImpl::Load() {
    // A list that is already loaded is kept, with its marks if it has them; a failed load is tried
    // again on the next call.
    if (!loaded_)
        loaded_ = chars_.Build(page_->MuPage());
    return loaded_ ? 1 : 0;
}

int PageTextImpl::LoadMarkingInventedSpaces() {
    // Marks are set only while the list is built, so a list loaded without them is built again. If
    // that fails, the old list is gone and loaded_ becomes false.
    if (!loaded_ || !inventedMarked_) {
        loaded_ = chars_.Build(page_->MuPage(), true);
        inventedMarked_ = loaded_;
    }
    return loaded_ ? 1 : 0;
}

int PageTextImpl::CountChars() { return loaded_ ? chars_.Count() : 0; }

int PageTextImpl::GetCharIndexAtPos(float x, float y, float xTolerance, float yTolerance) {
    if (!loaded_)
        return -1;
    // Negative tolerances count as 0, so the area tested around a box is not smaller than the box
    // itself.
    return chars_.HitTest(fz_make_point(x, y), std::max(xTolerance, 0.0f), std::max(yTolerance, 0.0f));
}

int PageTextImpl::GetCharBox(int index, FloatPoint* topLeft, FloatPoint* bottomRight) {
    // Generated line breaks have no place on the page, so they fail like a bad index and leave
    // both outputs untouched.
    if (!loaded_ || !chars_.IsValid(index) || chars_.At(index).generated)
        return 0;
    const fz_rect& box = chars_.At(index).box;
    // Page space has y growing upwards, which makes y1 the top edge and y0 the bottom one.
    if (topLeft)
        *topLeft = FloatPoint{box.x0, box.y1};
    if (bottomRight)
        *bottomRight = FloatPoint{box.x1, box.y0};
    return 1;
}

int PageTextImpl::GetCharIndexByDirection(int index, int direction) {
    return loaded_ ? chars_.Neighbour(index, direction) : -1;
}

std::u16string PageTextImpl::RangeText(int a, int b) const {
    // The ends may come in either order and beyond the list. With 10 characters, (12, 7) becomes 7
    // to 9, while (12, 15) gives first 12 and last 9 and so an empty text.
    const int first = std::max(std::min(a, b), 0);
    const int last = std::min(std::max(a, b), chars_.Count() - 1);
    if (!loaded_ || first > last)
        return {};
    return chars_.Text().substr(first, last - first + 1);
}

const char16_t* PageTextImpl::GetRangeText(int a, int b) { return Wide(RangeText(a, b)); }

const char* PageTextImpl::GetRangeTextUtf8(int a, int b) { return Utf8(RangeText(a, b)); }

int PageTextImpl::CountRects(int a, int b) {
    rects_.clear();
    // Only the order of the ends is settled here; RangeRects itself cuts the range to the list.
    if (loaded_)
        rects_ = chars_.RangeRects(std::min(a, b), std::max(a, b));
    return static_cast<int>(rects_.size());
}

int PageTextImpl::GetRect(int index, PageRect* rect) {
    // The index refers to the latest CountRects call; before one has been made the list is empty
    // and any index fails.
    if (!rect || index < 0 || static_cast<size_t>(index) >= rects_.size())
        return 0;
    *rect = ToPageRect(rects_[index]);
    return 1;
}

const char16_t* PageTextImpl::GetTextInRect(const PageRect* rect) {
    return Wide(loaded_ && rect ? chars_.TextInRect(ToRect(*rect)) : std::u16string());
}

const char* PageTextImpl::GetTextInRectUtf8(const PageRect* rect) {
    return Utf8(loaded_ && rect ? chars_.TextInRect(ToRect(*rect)) : std::u16string());
}

// A letter of a word-forming script extends its word; anything else (a space, punctuation,
// an ideograph) is a word by itself.
int PageTextImpl::GetWordBreak(int index, int direction) {
    if (!loaded_ || !chars_.IsValid(index) || (direction != -1 && direction != 1))
        return -1;
    const std::u16string& text = chars_.Text();
    int i = index;
    if (IsWordLetter(text[i])) {
        while (chars_.IsValid(i + direction) && IsWordLetter(text[i + direction]))
            i += direction;
    }
    // The answer is the first position outside the word, which may lie one step off the list. In
    // "ab cd", index 3 gives 5 forwards and 2 backwards, and index 1 gives -1 backwards.
    return i + direction;
}

void PageTextImpl::GetCharInfo(int index, PageCharInfo* info) {
    if (!info)
        return;
    // Clearing first means that a bad index reads as all zeros and that a generated character has
    // zeros for its position and size.
    std::memset(info, 0, sizeof *info);
    if (!loaded_ || !chars_.IsValid(index))
        return;
    const pdsdk::text::TextChar& c = chars_.At(index);
    info->unicode = c.unit;
    info->flag = c.generated ? kPageCharGenerated : c.invented ? kPageCharInvented : kPageCharNormal;
    if (c.generated)
        return;
    info->originX = c.origin.x;
    info->originY = c.origin.y;
    info->left = c.box.x0;
    info->top = c.box.y1;
    info->right = c.box.x1;
    info->bottom = c.box.y0;
    info->fontSize = c.fontSize;
}

int PageTextImpl::FindStart(const char16_t* text, int flags, int startIndex) {
    if (!loaded_)
        return 0;
    // A null pointer cannot be given to the string constructor; it becomes an empty needle, which
    // finds nothing.
    const std::u16string needle = text ? std::u16string(text) : std::u16string();
    return finder_.Start(chars_.Text(), needle, flags, startIndex) ? 1 : 0;
}

int PageTextImpl::FindNext() { return finder_.Next() ? 1 : 0; }

int PageTextImpl::FindPrev() { return finder_.Prev() ? 1 : 0; }

int PageTextImpl::GetMatchIndex() {
    // No match is current right after FindStart; FindNext or FindPrev must succeed first.
    const auto* match = finder_.Current();
    return match ? match->index : -1;
}

int PageTextImpl::GetMatchLength() {
    const auto* match = finder_.Current();
    return match ? match->length : 0;
}

int PageTextImpl::CountMatchRects() {
    const auto* match = finder_.Current();
    // RangeRects takes an inclusive end, hence the -1: a match at 10 of length 5 covers 10 to 14.
    // A match that wraps over a line break has one rectangle per line.
    return match ? static_cast<int>(chars_.RangeRects(match->index, match->index + match->length - 1).size()) : 0;
}

void PageTextImpl::GetMatchRect(int index, PageRect* rect) {
    const auto* match = finder_.Current();
    if (!match || !rect || index < 0)
        return;
    // The rectangles are worked out anew instead of going through rects_, so the result of an
    // earlier CountRects stays usable.
    const std::vector<fz_rect> rects = chars_.RangeRects(match->index, match->index + match->length - 1);
    if (static_cast<size_t>(index) < rects.size())
        *rect = ToPageRect(rects[index]);
}

// From the character after the nearest separator behind index (at most reach back) to the
// character before the nearest separator ahead (at most reach, or 1, forward).
std::u16string PageTextImpl::TextAround(int index, int reach) const {
    if (!loaded_ || !chars_.IsValid(index) || reach < 0)
        return {};
    const std::u16string& text = chars_.Text();
    int start = std::max(index - reach, 0);
    // The scan begins at index itself, so a separator there is left out and the text starts after
    // it. In "a,bcd.e", index 3 with reach 5 gives "bcd".
    for (int p = index; p >= index - reach && p >= 0; --p) {
        if (IsSeparator(text[p])) {
            start = p + 1;
            break;
        }
    }
    // A reach of 0 still looks one character ahead, so it gives the character and its successor
    // unless a separator intervenes.
    const int forward = reach == 0 ? 1 : reach;
    int end = std::min(index + forward, chars_.Count() - 1);
    for (int q = index + 1; q <= index + forward && q < chars_.Count(); ++q) {
        if (IsSeparator(text[q])) {
            end = q - 1;
            break;
        }
    }
    // The bounds cross when index is a separator followed by another one or by the end of the
    // list.
    return start <= end ? text.substr(start, end - start + 1) : std::u16string();
}

const char* PageTextImpl::GetTextAroundUtf8(int index, int reach) { return Utf8(TextAround(index, reach)); }

const char16_t* PageTextImpl::GetTextAround(int index, int reach) { return Wide(TextAround(index, reach)); }

// Separators end runs, except an ASCII comma or full stop between two digits (3.14, 1,000).
bool PageTextImpl::BelongsToRun(int index) const {
    const std::u16string& text = chars_.Text();
    const char16_t c = text[index];
    if (!IsSeparator(c))
        return true;
    // The bounds are tested before the neighbours are read, so a separator at either end of the
    // page ends a run.
    return (c == u',' || c == u'.') && index >= 1 && index + 1 < chars_.Count() && IsAsciiDigit(text[index - 1]) &&
           IsAsciiDigit(text[index + 1]);
}

const char16_t* PageTextImpl::GetSentenceAt(int index, int* start, int* end) {
    if (!loaded_ || !chars_.IsValid(index))
        return nullptr;
    int first = index;
    // The character itself must belong to a run, so a separator that ends runs is returned alone.
    // In "Pi is 3.14. Ok", index 8 gives 0 to 9, "Pi is 3.14", and index 10 gives just the full
    // stop.
    while (first > 0 && BelongsToRun(first) && BelongsToRun(first - 1))
        --first;
    int last = index;
    while (last + 1 < chars_.Count() && BelongsToRun(last) && BelongsToRun(last + 1))
        ++last;
    if (start)
        *start = first;
    if (end)
        *end = last;
    return Wide(chars_.Text().substr(first, last - first + 1));
}

// The pointer holds until the next call that comes through here, or until the object is released.
const char16_t* PageTextImpl::Wide(std::u16string text) {
    wideCache_ = std::move(text);
    return wideCache_.c_str();
}

const char* PageTextImpl::Utf8(const std::u16string& text) {
    utf8Cache_ = pdsdk::Utf16ToUtf8(text);
    return utf8Cache_.c_str();
}
