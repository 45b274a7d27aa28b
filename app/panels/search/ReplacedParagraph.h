// ReplacedParagraph: what one undo step replaced in one paragraph, kept as text: the
// paragraph's text before and after the step and, for every replacement, where it stands,
// what it took out (in its own styles) and what it put in. Saving reads the page again from
// the new file, and the engine's records of the edits then refer to objects that are gone;
// the paragraph is found again by its text and the replacements are taken back or made
// again by text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pdsdk_types.h"

class IPDF_Font;
class IPDF_LogicalStructAnalyser;
class IPDF_Paragraph;
struct ParagraphText;

// A stretch of text in one style, as the paragraph's text edits take it.
struct StyledText {
    std::u16string text;
    IPDF_Font* font = nullptr;
    float size = 0;
    uint32_t color = 0;  // 0x00RRGGBB
    int style = 0;
    int decorations = 0;
};

class ReplacedParagraph {
public:
    // before: the paragraph's text before the step's first replacement in it; anchor: a page
    // point inside the paragraph, which tells it apart from others holding the same text.
    ReplacedParagraph(const ParagraphText& before, FloatPoint anchor);

    // Notes a replacement just made: the caret range it replaced (places of `before`), the
    // paragraph's text before and after it, and what it put in. A replacement that cannot be
    // told by its text (it does not lie before the earlier ones, or the text around it moved)
    // leaves the paragraph unable to follow a save.
    void Note(IPDF_Paragraph& paragraph, const ParagraphText& before, int start, int end, const ParagraphText& after,
              const StyledText& inserted);
    bool CanFollowText() const { return followable_; }

    // The paragraph of the page as analysed now that holds the step's text once, with the step
    // done or not, and where that text starts in it.
    struct Found {
        IPDF_Paragraph* paragraph = nullptr;
        int base = -1;
    };
    Found Find(IPDF_LogicalStructAnalyser& analyser, bool done) const;
    // Whether every replacement's text stands where it should in the paragraph found.
    bool Check(const Found& found, bool done) const;
    // Takes the replacements back (toDone false) or makes them again. False when a text was not
    // where it should be or could not be put in; what was switched before stays switched.
    bool Switch(const Found& found, bool toDone) const;

private:
    struct Replacement {
        int offset;  // in the text before the step
        std::u16string removedText;
        std::vector<StyledText> removed;
        StyledText inserted;
        std::u16string insertedText;  // as the paragraph reads it back
    };
    // Where a replacement starts in the paragraph's text with the step done or not.
    int OffsetOf(size_t index, bool done) const;
    const std::u16string& PresentText(const Replacement& replacement, bool done) const;

    FloatPoint anchor_;
    std::u16string textBefore_;
    std::u16string textAfter_;
    // In the order they were made: each lies before the ones made earlier.
    std::vector<Replacement> replacements_;
    bool followable_ = true;
};
