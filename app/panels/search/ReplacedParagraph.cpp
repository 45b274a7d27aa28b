/*
 * Records the replacements of one undo step as text offsets and later undoes or repeats them in a
 * freshly analysed page. Note is called for each replacement in turn and gives up for good once
 * one cannot be described by text. Afterwards Find picks the paragraph, Check compares it without
 * changing it, and Switch edits it. All offsets are stored against the text before the step and
 * converted by OffsetOf to the state the paragraph is in.
 */
#include "panels/search/ReplacedParagraph.h"

#include "IPDF_Paragraph.h"
#include "panels/search/ParagraphText.h"

namespace {

bool SameStyle(const StyledText& a, const StyledText& b) {
    return a.font == b.font && a.size == b.size && a.color == b.color && a.style == b.style &&
           a.decorations == b.decorations;
}

// The style of the character that ends at caret place `after` (queries answer for the
// character before the caret).
StyledText StyleBefore(IPDF_Paragraph& paragraph, int after) {
    StyledText styled;
    styled.font = paragraph.GetFont(after);
    styled.size = paragraph.GetFontSize(after);
    // The top byte is cleared so that colours compare equal by their RGB part alone and match the
    // form StyledText keeps.
    styled.color = paragraph.GetColor(after) & 0x00FFFFFFu;
    styled.style = (paragraph.IsBold(after) ? 1 : 0) | (paragraph.IsItalic(after) ? 2 : 0);
    styled.decorations = (paragraph.IsUnderline(after) ? 1 : 0) | (paragraph.IsStrikeout(after) ? 2 : 0);
    return styled;
}

// The text of a caret range cut into runs of one style; empty when a character has no font
// or the range breaks a line (such text cannot be typed back).
std::vector<StyledText> StyledRuns(IPDF_Paragraph& paragraph, const ParagraphText& text, int start, int end) {
    std::vector<StyledText> runs;
    for (int place = start; place < end; ++place) {
        // The style is asked at place + 1 because queries answer for the character before the
        // caret; the character between place and place + 1 is the one meant.
        StyledText piece = StyleBefore(paragraph, place + 1);
        piece.text = text.Between(place, place + 1);
        // Places that share an offset have no text between them, as at a line's end, and neither
        // add to a run nor end it.
        if (piece.text.empty())
            continue;
        if (!piece.font || piece.text.find(u'\n') != std::u16string::npos)
            return {};
        if (!runs.empty() && SameStyle(runs.back(), piece))
            runs.back().text += piece.text;
        else
            runs.push_back(std::move(piece));
    }
    return runs;
}

// Tests the bounds first, since compare throws when the offset lies beyond the end of the text.
bool Holds(const std::u16string& text, int offset, const std::u16string& part) {
    return offset >= 0 && static_cast<size_t>(offset) + part.size() <= text.size() &&
           text.compare(static_cast<size_t>(offset), part.size(), part) == 0;
}

}  // namespace

ReplacedParagraph::ReplacedParagraph(const ParagraphText& before, FloatPoint anchor)
    : anchor_(anchor), textBefore_(before.text), textAfter_(before.text) {}

void ReplacedParagraph::Note(IPDF_Paragraph& paragraph, const ParagraphText& before, int start, int end,
                             const ParagraphText& after, const StyledText& inserted) {
    textAfter_ = after.text;
    const int places = static_cast<int>(before.offsets.size());
    // followable_ is never set back to true, so one replacement that fails here rules out
    // text-based undo for the whole paragraph, whatever is noted later.
    if (!followable_ || start < 0 || end <= start || end >= places) {
        followable_ = false;
        return;
    }
    Replacement replacement;
    replacement.offset = before.offsets[static_cast<size_t>(start)];
    replacement.removedText = before.Between(start, end);
    replacement.removed = StyledRuns(paragraph, before, start, end);
    replacement.inserted = inserted;
    const int removedLength = static_cast<int>(replacement.removedText.size());
    // The inserted length is worked out from the paragraph as read back, not from the text handed
    // in. If "one two one" (11) becomes "one two three" (13) with 3 characters removed, 13 - 11 +
    // 3 gives 5.
    const int insertedLength =
        static_cast<int>(after.text.size()) - static_cast<int>(before.text.size()) + removedLength;
    const size_t tail = before.text.size() - static_cast<size_t>(replacement.offset + removedLength);
    // Everything before and after the replaced stretch must read as it did; otherwise the stored
    // offset and lengths would not describe the change. A replacement that put in nothing is
    // refused too, as it leaves no text to find again.
    const bool framed =
        insertedLength > 0 && Holds(after.text, 0, before.text.substr(0, replacement.offset)) &&
        Holds(after.text, replacement.offset + insertedLength, before.text.substr(before.text.size() - tail));
    // Lying before the earlier ones is what makes this offset valid in the text before the step:
    // the earlier changes are all behind it and have not moved it.
    const bool beforeEarlierOnes =
        replacements_.empty() || replacement.offset + removedLength <= replacements_.back().offset;
    // With no removed runs there would be nothing to type back when the step is undone.
    if (!framed || !beforeEarlierOnes || replacement.removed.empty()) {
        followable_ = false;
        return;
    }
    replacement.insertedText =
        after.text.substr(static_cast<size_t>(replacement.offset), static_cast<size_t>(insertedLength));
    replacements_.push_back(std::move(replacement));
}

int ReplacedParagraph::OffsetOf(size_t index, bool done) const {
    // Take "one two one" turned into "three two three", last match first: index 0 has offset 8 and
    // index 1 offset 0. With the step done, index 0 starts at 8 + (5 - 3) = 10; with it undone, at
    // 8.
    int offset = replacements_[index].offset;
    // With the step done, the replacements made after this one lie before it and moved it.
    for (size_t later = index + 1; done && later < replacements_.size(); ++later)
        offset += static_cast<int>(replacements_[later].insertedText.size()) -
                  static_cast<int>(replacements_[later].removedText.size());
    return offset;
}

const std::u16string& ReplacedParagraph::PresentText(const Replacement& replacement, bool done) const {
    return done ? replacement.insertedText : replacement.removedText;
}

ReplacedParagraph::Found ReplacedParagraph::Find(IPDF_LogicalStructAnalyser& analyser, bool done) const {
    const std::u16string& whole = done ? textAfter_ : textBefore_;
    // An empty text would be found at every offset, so it cannot identify a paragraph.
    if (!followable_ || whole.empty())
        return {};
    std::vector<Found> candidates;
    for (int i = 0; i < analyser.CountParagraphs(); ++i) {
        IPDF_Paragraph* paragraph = analyser.GetParagraph(i);
        if (!paragraph)
            continue;
        const std::u16string text = ParagraphText::Read(*paragraph).text;
        const size_t at = text.find(whole);
        // The stored text may be just part of a paragraph, as the new analysis can join what was
        // separate; at becomes the base added to every offset. A paragraph holding the text twice
        // is left out because the right base could not be told.
        if (at != std::u16string::npos && text.find(whole, at + 1) == std::u16string::npos)
            candidates.push_back({paragraph, static_cast<int>(at)});
    }
    if (candidates.size() == 1)
        return candidates.front();
    // Several paragraphs hold the text, or none does. The anchor point decides between them, and
    // if it hits none of the candidates nothing is returned rather than a guess.
    IPDF_Paragraph* anchored = analyser.GetParagraphAtPoint(anchor_);
    for (const Found& candidate : candidates)
        if (candidate.paragraph == anchored)
            return candidate;
    return {};
}

bool ReplacedParagraph::Check(const Found& found, bool done) const {
    if (!found.paragraph)
        return false;
    const ParagraphText read = ParagraphText::Read(*found.paragraph);
    for (size_t i = 0; i < replacements_.size(); ++i) {
        const int offset = found.base + OffsetOf(i, done);
        const std::u16string& present = PresentText(replacements_[i], done);
        // Besides the text, a caret place must stand at both ends, because Switch edits by places
        // and not by offsets.
        if (!Holds(read.text, offset, present) || read.PlaceBefore(offset) < 0 ||
            read.PlaceAfter(offset + static_cast<int>(present.size())) < 0)
            return false;
    }
    return true;
}

bool ReplacedParagraph::Switch(const Found& found, bool toDone) const {
    if (!found.paragraph)
        return false;
    IPDF_Paragraph& paragraph = *found.paragraph;
    // From the last in the text to the first, so that the offsets of the others stay as they were.
    for (size_t i = 0; i < replacements_.size(); ++i) {
        const Replacement& replacement = replacements_[i];
        // Read again on every pass, since the edit of the pass before changed the text and its
        // caret places.
        const ParagraphText read = ParagraphText::Read(paragraph);
        const int offset = found.base + OffsetOf(i, !toDone);
        const std::u16string& present = PresentText(replacement, !toDone);
        const int start = read.PlaceBefore(offset);
        const int end = read.PlaceAfter(offset + static_cast<int>(present.size()));
        // Checked before the deletion, so a mismatch leaves this replacement untouched.
        if (!Holds(read.text, offset, present) || start < 0 || end <= start)
            return false;
        paragraph.DeleteRange(start, end, nullptr);
        const std::vector<StyledText> runs =
            toDone ? std::vector<StyledText>{replacement.inserted} : replacement.removed;
        // Each run goes in before the ones put in after it.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run)
            if (!paragraph.InsertText(start, run->font, run->size, run->color, run->text.c_str(), run->style,
                                      run->decorations, 0, nullptr))
                return false;
    }
    return true;
}
