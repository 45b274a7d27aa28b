/*
 * Gathers pieces of text into one line, keeps the line's box in step with them and answers the
 * questions paragraph recognition asks. A piece enters through AddPiece, which lets CanAddPiece
 * judge it against the current last piece, inserts it by x and has Layout rebuild the box. The
 * tests for list markers, breaks and sentence ends read the pieces in their stored order, so they
 * depend on that insertion. Underlines and strike-outs are separate path objects in a holder's
 * list, tracked by node, so moving or destroying the line must handle them apart from the text.
 */
#include "paragraphs/para_line.h"

#include <algorithm>
#include <cmath>

#include "core/objects/font.h"
#include "core/objects/path_object.h"
#include "paragraphs/char_classes.h"

namespace {

// The adjustment and index of the most negative TJ adjustment of the text (0 and -1 when
// none is negative).
std::pair<float, int> MostNegativeAdjustment(const PageTextObject& text) {
    float least = 0;
    int at = -1;
    const auto& chars = text.Chars();
    // The comparison is strict, so the first of equal adjustments wins: 0, -950, -950 gives -950
    // at index 1.
    for (size_t i = 0; i < chars.size(); ++i)
        if (chars[i].adjustAfter < least) {
            least = chars[i].adjustAfter;
            at = static_cast<int>(i);
        }
    return {least, at};
}

// AddPiece skips such a piece when it looks for an insertion point, so a blank without width never
// decides where new text goes.
bool IsLoneBlank(ParaTextPiece& piece) {
    const PageTextObject* text = piece.TextObject();
    return text && text->CountChars() == 1 && IsBlank(piece.GetUnicodeAt(0)) &&
           text->GetRect().x0 == text->GetRect().x1;
}

// A text object made of one space (by its Unicode value, or by code 32 without a map).
bool IsSingleSpaceObject(const PageTextObject& text) {
    if (text.CountChars() != 1)
        return false;
    const PdfFont* font = text.Font();
    const uint32_t code = text.Chars()[0].code;
    if (!font)
        return code == 32;
    // A font that has no Unicode value for the code gives an empty string; only then does the raw
    // code 32 count as a space.
    const std::u16string unicode = font->UnicodeOf(code);
    return unicode.empty() ? code == 32 : unicode == u" ";
}

int TrailingSpaces(const ParaTextPiece& piece) {
    int count = 0;
    for (int i = piece.CountChars() - 1; i >= 0 && piece.GetUnicodeAt(i) == ' '; --i)
        ++count;
    return count;
}

}  // namespace

// Destroying a line also takes its decoration paths out of their holders, so a holder must outlive
// the lines that drew into it.
ParaLine::~ParaLine() {
    ClearDecorations(underlineObjects);
    ClearDecorations(strikeoutObjects);
}

void ParaLine::ClearDecorations(std::vector<DecorationEntry>& list) {
    for (DecorationEntry& entry : list)
        if (entry.holder && entry.node != entry.holder->end())
            entry.holder->Remove(entry.node);
    list.clear();
}

// The decoration entries stay behind on purpose: two lines holding the same nodes would both
// remove them when destroyed.
std::unique_ptr<ParaLine> ParaLine::Clone() const {
    auto copy = std::make_unique<ParaLine>();
    for (const auto& piece : pieces)
        copy->pieces.push_back(piece->Clone());
    copy->box = box;
    copy->hardBreak = hardBreak;
    copy->skewed = skewed;
    copy->vertical = vertical;
    copy->hangingBody = hangingBody;
    copy->alignment = alignment;
    copy->indexMarker = indexMarker;
    return copy;
}

void ParaLine::GetText(std::u16string& out) const {
    for (const auto& piece : pieces)
        piece->GetChars(out);
}

std::u16string ParaLine::Text() const {
    std::u16string text;
    GetText(text);
    return text;
}

// Either value of recompute rebuilds the box of an upright line; the flag is passed on to the
// pieces and also turns on the widening at the end, so false can give a narrower box than true. A
// line without pieces keeps its stored box, which Move and Transform update directly, and a skewed
// line gets an all-zero one.
const ParaQuad& ParaLine::Layout(bool recompute) {
    if (pieces.empty())
        return box;
    box = ParaQuad{};
    if (skewed)
        return box;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const auto& piece : pieces) {
        const ParaQuad& q = piece->GetBox(recompute);
        const float left = std::min(q.x0, q.x2), right = std::max(q.x0, q.x2);
        const float bottom = std::min(q.y0, q.y2), top = std::max(q.y0, q.y2);
        if (first) {
            minX = q.x0, maxX = q.x2, minY = q.y0, maxY = q.y2;
            first = false;
        } else if (minX >= maxX || minY >= maxY) {
            // The union so far has no area, so it is replaced instead of extended. With a first
            // piece at x 10 to 10 and a second at 50 to 80, the union becomes 50 to 80, not 10 to
            // 80.
            minX = left, maxX = right, minY = bottom, maxY = top;
        } else {
            minX = std::min(minX, left), maxX = std::max(maxX, right);
            minY = std::min(minY, bottom), maxY = std::max(maxY, top);
        }
    }
    box = ParaQuad::FromEdges(minX, minY, maxX, maxY);
    // The outer characters can reach past the piece boxes, so the box is widened to the start of
    // the first character and the end of the last one. It is never narrowed here.
    if (recompute) {
        fz_point firstStart, firstEnd, lastStart, lastEnd;
        ParaTextPiece* head = FirstPiece();
        ParaTextPiece* tail = LastPiece();
        if (head->GetCharTopEdge(0, firstStart, firstEnd) && box.x0 > firstStart.x) {
            box.x0 = box.x3 = firstStart.x;
        }
        if (tail->GetCharTopEdge(tail->CountChars() - 1, lastStart, lastEnd) && lastEnd.x > box.x1) {
            box.x1 = box.x2 = lastEnd.x;
        }
    }
    return box;
}

void ParaLine::Move(float dx, float dy) {
    if (pieces.empty()) {
        box.Translate(dx, dy);
        return;
    }
    for (const auto& piece : pieces)
        piece->Move(dx, dy);
    Layout(true);
    // The decorations are not part of any piece, so they need the same shift or they would stay at
    // the old place.
    for (auto* list : {&underlineObjects, &strikeoutObjects})
        for (DecorationEntry& entry : *list)
            if (PagePathObject* path = (*entry.node)->AsPath())
                path->Transform(fz_translate(dx, dy));
}

void ParaLine::Transform(const fz_matrix& m) {
    if (pieces.empty()) {
        auto map = [&m](float& x, float& y) {
            const fz_point p = fz_transform_point(fz_make_point(x, y), m);
            x = p.x;
            y = p.y;
        };
        map(box.x0, box.y0);
        map(box.x1, box.y1);
        map(box.x2, box.y2);
        map(box.x3, box.y3);
        return;
    }
    for (const auto& piece : pieces) {
        if (PageTextObject* text = piece->TextObject())
            text->Transform(m);
        piece->GetBox(true);
    }
    Layout(true);
}

// The height comes from the text origin because the box's lower edge need not lie on the baseline.
// Without characters there is no origin to use, and the line box's right-bottom corner stands in.
fz_point ParaLine::GetEndPoint() {
    ParaTextPiece* last = LastPiece();
    if (last && last->CountChars() > 0)
        return fz_make_point(last->GetBox(true).x1, last->TextObject()->Origin().y);
    return fz_make_point(box.x1, box.y1);
}

// Ownership of n passes to the line only when the answer is true. After false the caller still
// holds the piece and can offer it to another line. An empty line takes any piece without a test
// and takes its skew and order key from it.
bool ParaLine::AddPiece(const std::vector<SeparatorItem>& separators, std::unique_ptr<ParaTextPiece>& n,
                        bool verticalBaseline) {
    // The box must be current before anything below reads it, as both the first-piece case and the
    // search by x use it.
    n->GetBox(true);
    if (pieces.empty()) {
        skewed = n->IsSkewed() ? 1 : 0;
        box = n->Box();
        orderKey = n->orderKey;
        pieces.push_back(std::move(n));
        return true;
    }
    if (!CanAddPiece(separators, *n, verticalBaseline))
        return false;
    const ParaQuad& nb = n->Box();
    // Both edges of the found piece must lie further right, so a piece that overlaps the new one
    // is passed over. A new piece at 30 to 40 goes before one at 50 to 60 but after one at 25 to
    // 45. The last piece of the line may therefore stay the same after an insertion.
    auto at = std::find_if(pieces.begin(), pieces.end(), [&](const std::unique_ptr<ParaTextPiece>& p) {
        return !IsLoneBlank(*p) && p->Box().x0 > nb.x0 && p->Box().x1 > nb.x1;
    });
    orderKey = std::max(orderKey, n->orderKey);
    pieces.insert(at, std::move(n));
    Layout(true);
    return true;
}

// The tests run from baseline through gap and separators to content order, and each can refuse the
// piece. They compare n with the last piece only, wherever AddPiece would then insert it.
bool ParaLine::CanAddPiece(const std::vector<SeparatorItem>& separators, ParaTextPiece& n,
                           bool verticalBaseline) const {
    ParaTextPiece* last = LastPiece();
    const PageTextObject* l = last ? last->TextObject() : nullptr;
    const PageTextObject* t = n.TextObject();
    if (!l || !t)
        return false;
    const fz_rect lr = l->GetRect(), tr = t->GetRect();
    // Baseline.
    const float across = verticalBaseline ? l->Origin().x - t->Origin().x : l->Origin().y - t->Origin().y;
    // Origins 5 units or more apart can still share a line when one text's vertical extent
    // contains the other's, as with a small raised mark: 106 to 111 lies within 100 to 112. Skewed
    // text gets no such allowance.
    if (std::fabs(across) >= 5) {
        const bool contains = (lr.y0 <= tr.y0 && tr.y1 <= lr.y1) || (tr.y0 <= lr.y0 && lr.y1 <= tr.y1);
        if (skewed || n.IsSkewed() || !contains)
            return false;
    }
    // Gap and style.
    const float charSpace = l->TextState() ? l->TextState()->charSpace : 0;
    // Character spacing of the trailing spaces is added to the right edge before measuring. With
    // an edge at 200, two trailing spaces and a spacing of 1.5, a piece starting at 210 has a gap
    // of 7.
    const float gap = tr.x0 - (lr.x1 + static_cast<float>(TrailingSpaces(*last)) * charSpace);
    const bool sameStyle =
        t->Font() == l->Font() && n.GetFontSize() == last->GetFontSize() && n.GetColor() == last->GetColor();
    // Only a change of font, size or colour makes distance matter; text of the same style is
    // accepted at any gap. The absolute value also refuses a piece far to the left.
    if (!sameStyle && !vertical && std::fabs(gap) > 50)
        return false;
    // Separators standing between the two.
    const fz_rect& a = lr.x0 <= tr.x0 ? lr : tr;
    const fz_rect& b = lr.x0 <= tr.x0 ? tr : lr;
    // A separator counts when its right edge lies between the two left edges and it covers the
    // full height of the left text. For text at y 700 to 712, a rule from 690 to 720 separates,
    // one from 705 to 720 does not.
    for (const SeparatorItem& r : separators)
        if (a.x0 <= r.x1 && r.x1 <= b.x0 && r.y1 >= a.y1 && r.y0 <= a.y0)
            return false;
    // Content order: n follows the last piece with nothing but non-text objects and lone spaces
    // between them.
    if (n.Holder() != last->Holder())
        return false;
    ContentObjects* holder = last->Holder();
    // The walk only goes forward, so a piece that stands before the last one in the list is
    // refused when the end is reached.
    for (auto it = std::next(last->Position()); it != holder->end(); ++it) {
        if (it == n.Position())
            return true;
        if (const PageTextObject* between = (*it)->AsText(); between && !IsSingleSpaceObject(*between))
            return false;
    }
    return false;
}

// This walks backwards under the same rule as the content order test in CanAddPiece. The
// recognizer uses the result to pick which lines to try, so the two must change together or lines
// that could take the piece would not be asked.
std::vector<const PageObject*> ParaLine::ObjectsThatMayPrecede(const ParaTextPiece& n) {
    std::vector<const PageObject*> objects;
    ContentObjects* holder = n.Holder();
    if (!holder)
        return objects;
    for (auto it = n.Position(); it != holder->begin();) {
        --it;
        const PageTextObject* text = *it ? (*it)->AsText() : nullptr;
        if (!text)
            continue;
        objects.push_back(it->get());
        // The first text that is not a lone space is itself a candidate, so it is added before the
        // walk stops.
        if (!IsSingleSpaceObject(*text))
            break;
    }
    return objects;
}

bool ParaLine::IsListItem() const {
    ParaTextPiece* first = FirstPiece();
    if (!first || first->CountChars() == 0)
        return false;
    const int c = first->GetUnicodeAt(0);
    if (c >= 0 && IsBulletChar(static_cast<char32_t>(c)))
        return true;
    const auto [least, at] = MostNegativeAdjustment(*first->TextObject());
    // A negative TJ adjustment widens the gap, in thousandths of the font size, so this asks for
    // more than 0.9 of it within the first six characters. In "1." followed by -1200 the gap comes
    // after index 1 and the line counts as a list item.
    return least < -900 && at >= 0 && at <= 5;
}

// Only the two left corners change. A line that is not a list item returns its box as it is, which
// lets callers compare body boxes without testing first.
ParaQuad ParaLine::GetBodyBox() const {
    ParaQuad body = box;
    ParaTextPiece* first = FirstPiece();
    if (!first || !IsListItem())
        return body;
    float left = body.x0;
    fz_point start, end;
    const int c = first->GetUnicodeAt(0);
    if (c >= 0 && IsBulletChar(static_cast<char32_t>(c))) {
        if (first->CountChars() > 1) {
            first->GetCharTopEdge(1, start, end);
            left = start.x;
        } else {
            // The bullet is a piece of its own, so the body starts at the next piece with
            // something other than spaces. If there is none, the left edge stays at the bullet.
            for (size_t i = 1; i < pieces.size(); ++i) {
                const std::u16string text = pieces[i]->Text();
                if (text.find_first_not_of(u' ') != std::u16string::npos) {
                    left = pieces[i]->Box().x0;
                    break;
                }
            }
        }
    } else {
        // The marker ends at the widest gap, the same one IsListItem found, so the body starts
        // with the character after it: index 2 for "1." with the gap after index 1.
        const int at = MostNegativeAdjustment(*first->TextObject()).second;
        first->GetCharTopEdge(at + 1, start, end);
        left = start.x;
    }
    body.x0 = body.x3 = left;
    return body;
}

// Indexes are appended to what out already holds, and the return value counts only the new ones.
// Characters without a Unicode value give no break, nor do opening marks, which belong to the text
// after them.
int GetBreakIndexes(const ParaTextPiece& piece, std::vector<int>& out) {
    const int count = piece.CountChars();
    const size_t before = out.size();
    for (int i = 0; i < count; ++i) {
        const int c = piece.GetUnicodeAt(i);
        if (c < 0)
            continue;
        if (c == ' ') {
            out.push_back(i);
        } else if (IsPunctuationChar(static_cast<char32_t>(c)) && !IsOpeningMark(static_cast<char32_t>(c))) {
            // Neighbours are looked up inside this piece only. The point in "3.14" gives no break,
            // but a point that ends the piece does, even if the next piece starts with a digit.
            const int prev = i > 0 ? piece.GetUnicodeAt(i - 1) : -1;
            const int next = i + 1 < count ? piece.GetUnicodeAt(i + 1) : -1;
            if (!(prev >= 0 && IsDigit(static_cast<char32_t>(prev)) && next >= 0 &&
                  IsDigit(static_cast<char32_t>(next))))
                out.push_back(i);
        }
    }
    return static_cast<int>(out.size() - before);
}

int ParaLine::GetBreakPositions(std::vector<BreakPosition>& out) const {
    const size_t before = out.size();
    for (size_t p = 0; p < pieces.size(); ++p) {
        std::vector<int> indexes;
        GetBreakIndexes(*pieces[p], indexes);
        // A word space made by moving the text on breaks before the word after it, unless the
        // character before it breaks already.
        if (!skewed && !vertical) {
            // Only the first marks entries are searched below, so the gap breaks added during the
            // loop do not suppress one another.
            const size_t marks = indexes.size();
            for (int i = 0; i + 1 < pieces[p]->CountChars(); ++i)
                if (pieces[p]->HasWordGapAfter(i) &&
                    std::find(indexes.begin(), indexes.begin() + static_cast<std::ptrdiff_t>(marks), i) ==
                        indexes.begin() + static_cast<std::ptrdiff_t>(marks))
                    indexes.push_back(i + 1);
            // Gap breaks were appended after the others, and the list should run in text order.
            std::sort(indexes.begin(), indexes.end());
        }
        for (int i : indexes)
            out.push_back({pieces[p].get(), static_cast<int>(p), i});
        if (p + 1 < pieces.size() && !skewed && !vertical) {
            const PageTextObject* here = pieces[p]->TextObject();
            const PageTextObject* next = pieces[p + 1]->TextObject();
            if (!here || !next || here->CountChars() == 0 || next->CountChars() == 0)
                continue;
            // Pieces can be set apart without any space character, so the distance between them is
            // measured. Half a space is enough: with a space 3 units wide, a gap of 1.5 gives a
            // break before character 0 of the next piece.
            const float end = TextSpacePoint(*here, here->CharPositions().back().end, 0).x;
            const float start = TextSpacePoint(*next, next->CharPositions().front().start, 0).x;
            if (start - end >= pieces[p]->ScaledSpaceWidth() / 2)
                out.push_back({pieces[p + 1].get(), static_cast<int>(p + 1), 0});
        }
    }
    return static_cast<int>(out.size() - before);
}

bool EndsWithPunctuation(const ParaTextPiece& piece) {
    for (int i = piece.CountChars() - 1; i >= 0; --i) {
        const int c = piece.GetUnicodeAt(i);
        if (c < 0 || c == ' ')
            continue;
        return IsPunctuationChar(static_cast<char32_t>(c));
    }
    return false;
}

// The last piece with anything but spaces decides alone; a line of nothing but spaces does not end
// a sentence.
bool ParaLine::EndsSentence() const {
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        const std::u16string text = (*it)->Text();
        const size_t at = text.find_last_not_of(u' ');
        if (at == std::u16string::npos)
            continue;
        const char16_t c = text[at];
        if (!IsSentenceTerminator(c))
            return false;
        // A full stop after these abbreviations does not end the sentence. In "e.g." the stop is
        // at index 3 and the three characters before it are compared; an abbreviation split over
        // two pieces is not recognised.
        if (c == '.' && at >= 3) {
            const std::u16string_view before(text.data() + at - 3, 3);
            if (before == u"e.g" || before == u"Inc")
                return false;
        }
        return true;
    }
    return false;
}

// Searching from the end, the first piece found with a comma, semicolon or full stop settles the
// answer, and earlier pieces are not read. MarkParagraphBreak uses it to withhold a break between
// two lines that both start with a capital.
bool ParaLine::HasClausePunctuation() const {
    for (size_t p = pieces.size(); p-- > 0;) {
        const std::u16string text = pieces[p]->Text();
        const size_t at = text.find_last_of(u",;.");
        if (at == std::u16string::npos)
            continue;
        if (text.find_first_of(u",;") != std::u16string::npos)
            return true;
        // A full stop inside a number is no clause mark, so a piece that begins like "1.5" answers
        // false. Only its first three characters are looked at.
        if (text.size() >= 3)
            return !(IsDigit(text[0]) && text[1] == '.' && IsDigit(text[2]));
        if (p >= 2 && p + 2 < pieces.size()) {
            const std::u16string prev = pieces[p - 1]->Text();
            const std::u16string next = pieces[p + 1]->Text();
            if (!prev.empty() && IsDigit(prev.back()) && !next.empty() && IsDigit(next.front()))
                return false;
        }
        return true;
    }
    return false;
}

// Both kinds read just the first character code of the line. Kind 2 needs the text this code maps
// to to begin with two capitals, and any other kind gives false.
bool ParaLine::StartsWithCapital(int kind) const {
    ParaTextPiece* first = FirstPiece();
    const PageTextObject* text = first ? first->TextObject() : nullptr;
    if (!text || text->CountChars() == 0)
        return false;
    const uint32_t code = text->Chars()[0].code;
    // Without a font the code itself is taken as the character, which yields a single unit and so
    // can satisfy kind 1 only.
    std::u16string unicode = text->Font() ? text->Font()->UnicodeOf(code) : std::u16string(1, char16_t(code));
    auto capital = [](char16_t c) { return c >= 'A' && c <= 'Z'; };
    if (unicode.empty() || !capital(unicode[0]))
        return false;
    return kind == 1 || (kind == 2 && unicode.size() > 1 && capital(unicode[1]));
}
