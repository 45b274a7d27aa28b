/*
 * Reads a page through MuPDF's structured text into a flat list of UTF-16 units with boxes, and
 * answers geometric queries on it. Building walks the text blocks and lines, maps their
 * coordinates back to page space and ends each line that gave characters with CR LF. The list and
 * the joined string grow in step, so one index serves both. The queries scan the list and use the
 * line number of the entries to merge boxes, to break text and to find the line above or below.
 */
#include "implementation/text/text_char_list.h"

#include <cmath>
#include <limits>

#include "core/mupdf_guard.h"
#include "core/text_encoding.h"

namespace pdsdk::text {
namespace {

using StextPagePtr = MuPtr<fz_stext_page, fz_drop_stext_page>;

constexpr int kReplacementCharacter = 0xFFFD;

fz_point Centre(const fz_rect& r) { return fz_make_point((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2); }

// All four edges count as inside, so a point on an edge shared by two boxes lies in both.
bool Contains(const fz_rect& r, fz_point p) { return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1; }

// Two readings of one glyph give the same origin up to rounding.
bool SamePoint(fz_point a, fz_point b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }

// Zero inside the rectangle, otherwise the straight distance to its nearest edge or corner. For a
// box from 0 to 10 on both axes, the point (13, 14) has gaps 3 and 4 and so distance 5.
float DistanceTo(const fz_rect& r, fz_point p) {
    const float dx = p.x < r.x0 ? r.x0 - p.x : (p.x > r.x1 ? p.x - r.x1 : 0);
    const float dy = p.y < r.y0 ? r.y0 - p.y : (p.y > r.y1 ? p.y - r.y1 : 0);
    return std::hypot(dx, dy);
}

// The page's structured text read with the options' flags; null when MuPDF could not start.
// A content stream that breaks part way gives the characters read before the break.
StextPagePtr ReadStext(fz_context* ctx, pdf_page* page, int flags) {
    // Both pointers live outside the guarded block, so that what was created before an error can
    // still be released afterwards.
    fz_stext_page* raw = nullptr;
    fz_device* device = nullptr;
    const bool started = TryMu(ctx, [&] {
        fz_stext_options options = {};
        options.flags = flags;
        raw = fz_new_stext_page(ctx, fz_bound_page(ctx, &page->super));
        device = fz_new_stext_device(ctx, raw, &options);
    });
    StextPagePtr stext(raw);
    if (started) {
        // Running and closing are guarded separately: an error in the content does not keep the
        // device from being closed, and closing lets it finish the text it has gathered. The
        // identity matrix leaves the coordinates in MuPDF's device space.
        TryMu(ctx, [&] { fz_run_page_contents(ctx, &page->super, device, fz_identity, nullptr); });
        TryMu(ctx, [&] { fz_close_device(ctx, device); });
    }
    fz_drop_device(ctx, device);
    return started ? std::move(stext) : StextPagePtr();
}

}  // namespace

bool CharList::Build(pdf_page* page, bool markInventedSpaces) {
    // Emptied before anything can fail, so an unsuccessful build leaves an empty list and not the
    // earlier text.
    chars_.clear();
    text_.clear();
    lineCount_ = 0;
    if (!page)
        return false;
    fz_context* ctx = Ctx();
    fz_matrix pageToDevice = fz_identity;
    if (!TryMu(ctx, [&] { pdf_page_transform(ctx, page, nullptr, &pageToDevice); }))
        return false;
    const StextPagePtr stext = ReadStext(ctx, page, 0);
    if (!stext)
        return false;

    // The list is sized once: a page of text holds tens of thousands of characters.
    size_t units = 0;
    // The count can come out too high, since characters and lines that AddLine leaves out are
    // counted here as well.
    for (const fz_stext_block* block = stext->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (const fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            units += 2;  // the line break
            for (const fz_stext_char* ch = line->first_char; ch; ch = ch->next)
                units += ch->c >= 0x10000 ? 2 : 1;
        }
    }
    chars_.reserve(units);
    text_.reserve(units);

    // The reading gives device coordinates, so the inverse of the page's transform brings boxes
    // and origins back to page space.
    const fz_matrix toPage = fz_invert_matrix(pageToDevice);
    for (const fz_stext_block* block = stext->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (const fz_stext_line* line = block->u.t.first_line; line; line = line->next)
            AddLine(line, toPage);
    }
    // This needs the finished list to compare with. If the second reading fails, no space is
    // marked and the build still succeeds.
    if (markInventedSpaces)
        MarkInventedSpaces(ReadStext(ctx, page, FZ_STEXT_INHIBIT_SPACES).get(), toPage);
    return true;
}

void CharList::MarkInventedSpaces(const fz_stext_page* drawnOnly, const fz_matrix& toPage) {
    // The same reading without invented spaces holds every other character in the same
    // order: a space of the full list that the drawn list does not hold at its place was
    // invented. Without that reading nothing is marked.
    if (!drawnOnly)
        return;
    std::vector<std::pair<int, fz_point>> drawn;
    for (const fz_stext_block* block = drawnOnly->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (const fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (const fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                // The same filter as in AddLine; a character kept in one list and dropped from the
                // other would put the two out of step.
                if (ch->c != kReplacementCharacter && ch->c > 0 && ch->c <= 0x10FFFF)
                    drawn.emplace_back(ch->c, fz_transform_point(ch->origin, toPage));
            }
        }
    }
    // Walks both lists together, and next moves only on a match. For "a b" against a drawn "ab",
    // the space is compared with b, fails and is marked, and b then matches the same drawn entry.
    size_t next = 0;
    for (TextChar& c : chars_) {
        if (c.generated || IsLowSurrogate(c.unit))
            continue;  // a low surrogate belongs to the character of the unit before it
        const bool sameCharacter = next < drawn.size() && (IsHighSurrogate(c.unit) ? drawn[next].first >= 0x10000
                                                                                   : drawn[next].first == c.unit);
        // The origin is needed as well as the character: an invented space could otherwise be
        // paired with a drawn space that comes later.
        if (sameCharacter && SamePoint(drawn[next].second, c.origin)) {
            ++next;
            continue;
        }
        if (c.unit == u' ')
            c.invented = true;
    }
}

void CharList::AddLine(const fz_stext_line* line, const fz_matrix& toPage) {
    const size_t before = chars_.size();
    for (const fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
        if (ch->c == kReplacementCharacter || ch->c <= 0 || ch->c > 0x10FFFF)
            continue;
        const fz_rect box = fz_transform_rect(fz_rect_from_quad(ch->quad), toPage);
        const fz_point origin = fz_transform_point(ch->origin, toPage);
        if (ch->c < 0x10000) {
            AddChar(static_cast<char16_t>(ch->c), box, origin, ch->size);
        } else {
            // Splits the character into a surrogate pair: U+1F600 leaves 0xF600, which gives
            // 0xD83D and 0xDE00. Both halves carry the same box and origin.
            const int cp = ch->c - 0x10000;
            AddChar(static_cast<char16_t>(0xD800 + (cp >> 10)), box, origin, ch->size);
            AddChar(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)), box, origin, ch->size);
        }
    }
    // A line that added nothing gets no line break and uses up no line number. Numbers therefore
    // run without gaps, which Neighbour relies on when it steps to the line above or below.
    if (chars_.size() == before)
        return;
    for (const char16_t unit : {u'\r', u'\n'}) {
        // The line break carries the number of the line it ends but keeps the default box and
        // origin, so the geometric scans pass over it.
        TextChar generated;
        generated.unit = unit;
        generated.generated = true;
        generated.line = lineCount_;
        chars_.push_back(generated);
        text_ += unit;
    }
    ++lineCount_;
}

void CharList::AddChar(char16_t unit, const fz_rect& box, fz_point origin, float size) {
    TextChar c;
    c.unit = unit;
    c.box = box;
    c.origin = origin;
    c.fontSize = size;
    c.line = lineCount_;
    chars_.push_back(c);
    text_ += unit;
}

std::vector<fz_rect> CharList::RangeRects(int first, int last) const {
    std::vector<fz_rect> rects;
    // No line has the number -1, so the first character kept opens a rectangle and rects.back()
    // exists by the time it is widened.
    int currentLine = -1;
    for (int i = std::max(first, 0); i <= last && i < Count(); ++i) {
        const TextChar& c = chars_[i];
        if (c.generated)
            continue;
        if (c.line != currentLine) {
            rects.push_back(c.box);
            currentLine = c.line;
        } else {
            rects.back() = fz_union_rect(rects.back(), c.box);
        }
    }
    return rects;
}

std::u16string CharList::TextInRect(const fz_rect& area) const {
    std::u16string out;
    int previousLine = -1;
    for (const TextChar& c : chars_) {
        // Testing the centre decides for glyphs cut by the edge of the area: one with more than
        // half its width outside is left out.
        if (c.generated || !Contains(area, Centre(c.box)))
            continue;
        // The break is written before the first character of a new line, so none trails at the end
        // and lines without a hit add no empty ones.
        if (previousLine >= 0 && c.line != previousLine)
            out += u"\r\n";
        out += c.unit;
        previousLine = c.line;
    }
    return out;
}

int CharList::HitTest(fz_point point, float xTolerance, float yTolerance) const {
    int nearest = -1;
    float nearestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < Count(); ++i) {
        const TextChar& c = chars_[i];
        if (c.generated)
            continue;
        // A box that holds the point wins at once, even over an earlier character that was within
        // tolerance.
        if (Contains(c.box, point))
            return i;
        const fz_rect reach{c.box.x0 - xTolerance, c.box.y0 - yTolerance, c.box.x1 + xTolerance, c.box.y1 + yTolerance};
        if (!Contains(reach, point))
            continue;
        // With boxes spanning x 0 to 10 and 14 to 20 on one line, a point at 13 and a tolerance of
        // 5 reach both; the distances 3 and 1 choose the second. On a tie the earlier character
        // stays.
        if (const float d = DistanceTo(c.box, point); d < nearestDistance) {
            nearest = i;
            nearestDistance = d;
        }
    }
    return nearest;
}

int CharList::Neighbour(int index, int direction) const {
    if (!IsValid(index))
        return -1;
    if (direction == -1 || direction == 1) {
        // Skipping the generated units carries the step over a line end: in "ab", CR LF, "cd",
        // index 1 moves forward to 4.
        for (int i = index + direction; IsValid(i); i += direction) {
            if (!chars_[i].generated)
                return i;
        }
        // At either end of the text the index stays where it is; -1 is kept for an invalid index.
        return index;
    }
    if (direction != -2 && direction != 2)
        return index;
    // Halving turns -2 and 2 into one line back or forward in reading order.
    const int targetLine = chars_[index].line + direction / 2;
    const float x = Centre(chars_[index].box).x;
    // Stays unchanged when there is no such line, as on the first or last one.
    int best = index;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < Count(); ++i) {
        const TextChar& c = chars_[i];
        if (c.generated || c.line != targetLine)
            continue;
        if (const float d = std::fabs(Centre(c.box).x - x); d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace pdsdk::text
