// CPDSDK_ParaImpl: the editable paragraph over one recognised (or built) block of a page or
// text box: the block, its caret places, and the reflow
// that keeps its lines within the block's width after an edit.
#pragma once

#include <vector>

#include "paragraphs/char_index.h"
#include "paragraphs/para_block.h"

class CPDSDK_ParaImpl {
public:
    // A paragraph over block (not owned).
    explicit CPDSDK_ParaImpl(CParaBlock& block) : block_(&block) {}
    CPDSDK_ParaImpl(const CPDSDK_ParaImpl&) = delete;
    CPDSDK_ParaImpl& operator=(const CPDSDK_ParaImpl&) = delete;

    CParaBlock& Block() const { return *block_; }
    const CaretPositions& Positions() const { return positions_; }

    // Reflow.
    // Every place where the line must break so that each part fits the block's width; empty for
    // a line that fits (within 0.1 units), a skewed block or a block of another kind than text.
    std::vector<BreakPosition> CollectWrapPoints(CParaLine& line) const;
    // Breaks the line at the points (collected when none are given): the parts become lines of
    // their own below it, or, when the paragraph goes on in the next line, the last part is put in
    // front of that line and flowed on. Answers whether the line was broken.
    bool WrapLine(CParaLine& line, const std::vector<BreakPosition>* points);
    // The distance between the line's baseline and the next one's. descentPart receives the part
    // of the line's box below its baseline; with lastLine set it comes off each distance.
    float GetLineAdvance(const CParaLine& line, float& descentPart, bool lastLine) const;
    // Moves the line across to where the block's alignment puts it.
    void PlaceLineByAlignment(CParaLine& line) const;
    // Places a new line by the block's alignment (centre, right or justified); false for a line
    // without pieces.
    bool AlignNewLine(CParaLine& line) const;
    // Fills the line with text from the next line: the whole next line when it fits the room
    // left (its hard break passing to the line), else its words up to the last break that fits,
    // the rest flowing up from the lines after it. A space goes between joined words when
    // addSpace is set; with again set a line that took a whole line tries once more. Answers
    // whether text could be pulled (true without trying for a block that does not reflow).
    bool PullUpLines(CParaLine& line, bool addSpace, bool again);
    // Removes lines first through last (their text leaves the page) and closes the gap.
    void RemoveLines(const CParaLine& first, const CParaLine& last);

    // Draws every line's underlines and strike-outs again.
    void RebuildDecorations();
    // Builds the caret places of the block again.
    void RebuildCharIndex();

    // 1 for the paragraph of a free-text box: new lines follow from the font size.
    int textBoxMode = 0;

private:
    CParaBlock* block_;
    CaretPositions positions_;
};
