/*
 * Turns the characters of one page in two files into a list of deleted, added and modified changes
 * and into a single text stream that shows both versions. ComparePage drives the steps: matching
 * marks the characters common to both sides, and the stream and the change runs are then built
 * from those marks, so matching has to come first. Runs are made for one side at a time, and a
 * deleted run is then merged with an added one near it. Coordinates are page space with y upwards,
 * so a larger y is higher on the page and top exceeds bottom.
 */
#include "translate-compare/compare/ComparePageSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

float Centre(const CompareChar& c) { return (c.top + c.bottom) / 2; }

void Unite(CompareChange& change, float left, float top, float right, float bottom) {
    change.left = std::min(change.left, left);
    change.top = std::max(change.top, top);
    change.right = std::max(change.right, right);
    change.bottom = std::min(change.bottom, bottom);
}

const QString kArrow = QStringLiteral(" \u2192 ");

// How much a gap may differ from the width of the space it stands for: a narrower gap means
// the glyphs around a removed space moved together, a wider one that a space was widened.
constexpr float kGapWidthTolerance = 0.25f;

// A space the page text put in a gap, seen in the other file neither as the same gap nor as
// a drawn space of the gap's width: it is no text of its own.
bool IsLoneGap(const CompareChar& c) { return c.invented && !c.matched; }

// A gap the text reader put between two words is no change of its own, except inside a run of
// removed or added words, where it keeps those words apart.
bool IsDroppedGap(const std::vector<CompareChar>& chars, const std::vector<int>& order, size_t at) {
    if (!IsLoneGap(chars[static_cast<size_t>(order[at])]))
        return false;
    // Neighbours are taken from the reading order, not the list order, and a gap at either end of
    // it has no changed neighbour on that side, so it is dropped. Removed "two words" keeps its
    // gap; removed "two" before a kept word loses it.
    const bool changedBefore = at > 0 && !chars[static_cast<size_t>(order[at - 1])].matched;
    const bool changedAfter = at + 1 < order.size() && !chars[static_cast<size_t>(order[at + 1])].matched;
    return !(changedBefore && changedAfter);
}

// Where removed words meet added ones, a plain space keeps the last of the one from running
// into the first of the other ("page. was", not "page.was"). A change inside a word (its
// block follows a letter of kept text) stays joined.
RevisionStream SeparateReplacedWords(const RevisionStream& stream) {
    RevisionStream separated;
    separated.reserve(stream.size());
    bool blockStartsWord = true;
    for (size_t i = 0; i < stream.size(); ++i) {
        const RevisionChar& c = stream[i];
        if (i > 0) {
            const RevisionChar& before = stream[i - 1];
            // Baselines within half the font size share a line: 5 points at size 10. The floor of
            // 1 keeps the tolerance above zero when a size is zero.
            const bool sameLine = std::fabs(c.baselineY - before.baselineY) <= 0.5f * std::max(c.fontSize, 1.0f);
            if (c.kind != kRevisionSame && before.kind == kRevisionSame)
                blockStartsWord = QChar(before.code).isSpace() || !sameLine;
            // Needs a switch between removed and added text with no space on either side. Kept "a
            // ", removed "cat", added "dog" gives "a cat dog"; kept "c", removed "a", added "u"
            // stays "cau". The space is marked Same, so it reads as neither removed nor added.
            if (blockStartsWord && sameLine && c.kind != kRevisionSame && before.kind != kRevisionSame &&
                c.kind != before.kind && !QChar(c.code).isSpace() && !QChar(before.code).isSpace())
                separated.push_back({u' ', c.baselineY, c.fontSize, kRevisionSame});
        }
        separated.push_back(c);
    }
    return separated;
}

}  // namespace

void MatchCharsByPosition(std::vector<CompareChar>& oldChars, std::vector<CompareChar>& newChars,
                          const CompareOptions& options) {
    std::map<uint16_t, std::vector<int>> byKey;
    for (int n = 0; n < static_cast<int>(newChars.size()); ++n)
        byKey[newChars[static_cast<size_t>(n)].key].push_back(n);
    for (int o = 0; o < static_cast<int>(oldChars.size()); ++o) {
        CompareChar& oc = oldChars[static_cast<size_t>(o)];
        const auto found = byKey.find(oc.key);
        if (found == byKey.end())
            continue;
        int best = -1;
        float bestDistance = std::numeric_limits<float>::max();
        for (int n : found->second) {
            const CompareChar& nc = newChars[static_cast<size_t>(n)];
            // A new character is taken once; without this, two equal letters drawn on top of each
            // other in the old page could share one partner.
            if (nc.matched)
                continue;
            const float dx = std::fabs(nc.originX - oc.originX);
            const float dy = std::fabs(nc.originY - oc.originY);
            if (dx > options.positionTolerance || dy > options.positionTolerance)
                continue;
            const float widthChange = std::fabs((nc.right - nc.left) - (oc.right - oc.left));
            if (widthChange > options.sizeTolerance ||
                std::fabs((nc.top - nc.bottom) - (oc.top - oc.bottom)) > options.sizeTolerance)
                continue;
            // A drawn space and a gap are the same only when the gap is as wide as the space.
            if (nc.invented != oc.invented && widthChange > kGapWidthTolerance)
                continue;
            // Nearness is the sum of both offsets, and the strict comparison leaves a tie with the
            // earlier new character. The choice is greedy: an old character keeps its partner even
            // if a later old one lies nearer to it.
            if (dx + dy < bestDistance) {
                bestDistance = dx + dy;
                best = n;
            }
        }
        if (best >= 0) {
            oc.matched = true;
            newChars[static_cast<size_t>(best)].matched = true;
            newChars[static_cast<size_t>(best)].partner = o;
        }
    }
}

std::vector<int> ReadingOrder(const std::vector<CompareChar>& chars) {
    std::vector<int> sorted(chars.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = static_cast<int>(i);
    // Sorts by baseline alone first and forms rows afterwards, because a comparison with a
    // tolerance inside it is no consistent ordering, and std::stable_sort needs one.
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        return chars[static_cast<size_t>(a)].originY > chars[static_cast<size_t>(b)].originY;
    });
    std::vector<int> order;
    order.reserve(sorted.size());
    size_t start = 0;
    while (start < sorted.size()) {
        const CompareChar& first = chars[static_cast<size_t>(sorted[start])];
        // The reach is measured from the row's first character, its highest, so a row cannot creep
        // downwards. At size 10 a first baseline of 700 takes in 696 but not 694, which starts the
        // next row.
        const float reach = std::max(0.5f * first.fontSize, 0.6f);
        size_t end = start + 1;
        while (end < sorted.size() &&
               std::fabs(chars[static_cast<size_t>(sorted[end])].originY - first.originY) <= reach)
            ++end;
        std::stable_sort(sorted.begin() + static_cast<long>(start), sorted.begin() + static_cast<long>(end),
                         [&](int a, int b) {
                             return chars[static_cast<size_t>(a)].originX < chars[static_cast<size_t>(b)].originX;
                         });
        order.insert(order.end(), sorted.begin() + static_cast<long>(start), sorted.begin() + static_cast<long>(end));
        start = end;
    }
    return order;
}

RevisionStream BuildRevisionStream(const std::vector<CompareChar>& oldChars, const std::vector<CompareChar>& newChars) {
    std::vector<int> leading;
    std::vector<std::vector<int>> attached(oldChars.size());
    // Index of the old character matched by the latest matched new one; -1 until there is one.
    // Added characters are filed under it, which relies on partner being an index into this same
    // oldChars.
    int anchor = -1;
    const std::vector<int> newOrder = ReadingOrder(newChars);
    for (size_t at = 0; at < newOrder.size(); ++at) {
        const int n = newOrder[at];
        const CompareChar& nc = newChars[static_cast<size_t>(n)];
        if (nc.matched)
            anchor = nc.partner;
        else if (IsDroppedGap(newChars, newOrder, at))
            continue;
        else if (anchor < 0)
            leading.push_back(n);
        else
            attached[static_cast<size_t>(anchor)].push_back(n);
    }
    RevisionStream stream;
    // Added text drawn on the line of the old text it follows: where it came from lines of its
    // own, a space keeps the last word of one from running into the first of the next.
    const CompareChar* lastInserted = nullptr;
    const auto insert = [&stream, &lastInserted](const CompareChar& nc, float baselineY, float fontSize) {
        if (lastInserted && std::fabs(nc.originY - lastInserted->originY) > 0.5f * std::max(nc.fontSize, 1.0f) &&
            !QChar(nc.code).isSpace() && !QChar(lastInserted->code).isSpace())
            stream.push_back({u' ', baselineY, fontSize, kRevisionInserted});
        stream.push_back({nc.code, baselineY, fontSize, kRevisionInserted});
        lastInserted = &nc;
    };
    for (int n : leading) {
        const CompareChar& nc = newChars[static_cast<size_t>(n)];
        if (oldChars.empty()) {
            // With no old text there is no line to borrow, so the added characters keep their own
            // baselines and sizes.
            stream.push_back({nc.code, nc.originY, nc.fontSize, kRevisionInserted});
        } else {
            const CompareChar& first = oldChars.front();
            insert(nc, first.originY, first.fontSize > 0 ? first.fontSize : nc.fontSize);
        }
    }
    const std::vector<int> order = ReadingOrder(oldChars);
    std::vector<std::vector<int>> moved(oldChars.size());
    for (size_t i = 0; i < order.size(); ++i) {
        std::vector<int>& list = attached[static_cast<size_t>(order[i])];
        if (list.empty())
            continue;
        // Added text is moved past the removed characters that follow its anchor, so removed text
        // is shown before what replaced it. Old "cat" against new "cut": "u" is filed under "c",
        // moves to the removed "a", and the stream reads c, a removed, u added, t.
        size_t j = i;
        while (j + 1 < order.size() && !oldChars[static_cast<size_t>(order[j + 1])].matched)
            ++j;
        std::vector<int>& target = moved[static_cast<size_t>(order[j])];
        target.insert(target.end(), list.begin(), list.end());
        list.clear();
    }
    for (size_t at = 0; at < order.size(); ++at) {
        const int o = order[at];
        const CompareChar& oc = oldChars[static_cast<size_t>(o)];
        if (!IsDroppedGap(oldChars, order, at)) {
            stream.push_back({oc.code, oc.originY, oc.fontSize, oc.matched ? kRevisionSame : kRevisionDeleted});
            lastInserted = nullptr;
        }
        // Outside the test above, because added text may have moved onto a gap that is itself
        // dropped.
        for (int n : moved[static_cast<size_t>(o)]) {
            const CompareChar& nc = newChars[static_cast<size_t>(n)];
            insert(nc, oc.originY, oc.fontSize > 0 ? oc.fontSize : nc.fontSize);
        }
    }
    return SeparateReplacedWords(stream);
}

void BuildChangeRuns(const std::vector<CompareChar>& unmatched, int pageIndex, int kind,
                     std::vector<CompareChange>& changes) {
    std::vector<CompareChar> sorted = unmatched;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CompareChar& a, const CompareChar& b) {
        if (Centre(a) != Centre(b))
            return Centre(a) > Centre(b);
        return a.left < b.left;
    });
    size_t start = 0;
    while (start < sorted.size()) {
        const float c0 = Centre(sorted[start]);
        const float reach = std::max(0.5f * sorted[start].fontSize, 1.0f);
        size_t end = start + 1;
        while (end < sorted.size() && std::fabs(Centre(sorted[end]) - c0) <= reach)
            ++end;
        std::stable_sort(sorted.begin() + static_cast<long>(start), sorted.begin() + static_cast<long>(end),
                         [](const CompareChar& a, const CompareChar& b) { return a.left < b.left; });
        CompareChange run;
        bool open = false;
        // A gap the reader put between two words of the run reads as a space; one at a run's
        // edge is dropped.
        bool pendingGap = false;
        float size = 10;
        float prevRight = 0;
        for (size_t i = start; i < end; ++i) {
            const CompareChar& c = sorted[i];
            // Measured from the last drawn character of the run, so a kept word between two
            // removed ones shows up as a wide gap and splits them. At size 10 a gap above 6 starts
            // a new run, one above 3 and up to 6 becomes a space, and a smaller one joins the
            // letters.
            const float gap = c.left - prevRight;
            if (open && gap > std::max(0.6f * size, 1.5f)) {
                changes.push_back(run);
                open = false;
                pendingGap = false;
            }
            if (c.invented) {
                // Remembered only inside an open run, and written only when another character
                // follows; prevRight stays put so that the gap is still measured across it.
                pendingGap = open;
                continue;
            }
            if (!open) {
                run = CompareChange{pageIndex, kind, c.left, c.top, c.right, c.bottom, QString(QChar(c.code))};
                // The run's first character sets the size for its gap limits; 10 is used when it
                // has none.
                size = c.fontSize > 0 ? c.fontSize : 10;
                open = true;
            } else {
                if ((pendingGap || gap > 0.3f * size) && !run.text.endsWith(QLatin1Char(' ')))
                    run.text += QLatin1Char(' ');
                run.text += QChar(c.code);
                Unite(run, c.left, c.top, c.right, c.bottom);
            }
            pendingGap = false;
            prevRight = c.right;
        }
        if (open)
            changes.push_back(run);
        start = end;
    }
}

void PairIntoModified(std::vector<CompareChange>& changes) {
    std::vector<size_t> deleted;
    std::vector<size_t> added;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].kind == kChangeDeleted)
            deleted.push_back(i);
        else if (changes[i].kind == kChangeAdded)
            added.push_back(i);
    }
    if (deleted.empty() || added.empty())
        return;
    struct Candidate {
        size_t d;
        size_t a;
        float score;
    };
    std::vector<Candidate> candidates;
    for (size_t d : deleted) {
        const CompareChange& dc = changes[d];
        const float hD = dc.top - dc.bottom;
        for (size_t a : added) {
            const CompareChange& ac = changes[a];
            const float hA = ac.top - ac.bottom;
            const float minH = std::min(hD, hA);
            // Written as a negation so that a NaN height is rejected along with zero and negative
            // ones.
            if (!(minH > 0))
                continue;
            // The two must overlap vertically by at least half the smaller height, and the space
            // between them may be at most twice the greater height or 12, whichever is more: with
            // heights of 10 and 8, an overlap of 4 and a gap of 20.
            if (std::min(dc.top, ac.top) - std::max(dc.bottom, ac.bottom) < 0.5f * minH)
                continue;
            if (std::max(dc.left, ac.left) - std::min(dc.right, ac.right) > std::max(2 * std::max(hD, hA), 12.0f))
                continue;
            candidates.push_back({d, a, std::fabs((dc.left + dc.right) - (ac.left + ac.right)) / 2});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.score < y.score; });
    std::vector<bool> used(changes.size(), false);
    for (const Candidate& c : candidates) {
        if (used[c.d] || used[c.a])
            continue;
        used[c.d] = used[c.a] = true;
        CompareChange& d = changes[c.d];
        const CompareChange& a = changes[c.a];
        d.kind = kChangeModified;
        // The deleted entry becomes the Modified one and takes in the added box and text; scores
        // were computed beforehand, so the grown box does not affect later pairs.
        Unite(d, a.left, a.top, a.right, a.bottom);
        d.text = d.text + kArrow + a.text;
    }
    std::vector<CompareChange> kept;
    kept.reserve(changes.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        // Only the added half of a pair goes; its deleted half is also marked used but is Modified
        // by now, so the kind tells them apart.
        if (!(used[i] && changes[i].kind == kChangeAdded))
            kept.push_back(std::move(changes[i]));
    }
    changes = std::move(kept);
}

bool CompareChangeLess(const CompareChange& x, const CompareChange& y) {
    // Both values are vertical centres, cx of x and cy of y; the higher one comes first. The exact
    // comparison, without a tolerance, keeps this a valid ordering for sorting.
    const float cx = (x.top + x.bottom) / 2;
    const float cy = (y.top + y.bottom) / 2;
    if (cx != cy)
        return cx > cy;
    return x.left < y.left;
}

namespace {

// The characters of one side that no character of the other matched, with the gaps between
// the words of a changed run.
std::vector<CompareChar> ChangedChars(const std::vector<CompareChar>& chars) {
    std::vector<CompareChar> changed;
    const std::vector<int> order = ReadingOrder(chars);
    for (size_t at = 0; at < order.size(); ++at) {
        const CompareChar& c = chars[static_cast<size_t>(order[at])];
        if (!c.matched && !IsDroppedGap(chars, order, at))
            changed.push_back(c);
    }
    return changed;
}

}  // namespace

ComparePageResult ComparePage(int pageIndex, std::vector<CompareChar>& oldChars, std::vector<CompareChar>& newChars,
                              const CompareOptions& options, RevisionStream& revision) {
    MatchCharsByPosition(oldChars, newChars, options);
    revision = BuildRevisionStream(oldChars, newChars);
    ComparePageResult result;
    result.pageIndex = pageIndex;
    BuildChangeRuns(ChangedChars(oldChars), pageIndex, kChangeDeleted, result.changes);
    BuildChangeRuns(ChangedChars(newChars), pageIndex, kChangeAdded, result.changes);
    PairIntoModified(result.changes);
    // Pairing widens boxes and so can move their centres, which is why sorting comes after it.
    std::stable_sort(result.changes.begin(), result.changes.end(), CompareChangeLess);
    // Counted after pairing, so a pair counts once: three deleted and two added runs with one pair
    // give 2 deleted, 1 added and 1 modified.
    for (const CompareChange& change : result.changes) {
        if (change.kind == kChangeDeleted)
            ++result.deletedCount;
        else if (change.kind == kChangeAdded)
            ++result.addedCount;
        else
            ++result.modifiedCount;
    }
    return result;
}
