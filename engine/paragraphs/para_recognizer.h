// ParaRecognizer: turns the visible text objects of a page, or of a form's own content,
// into paragraph blocks. Pieces on one baseline that follow each other in the content become
// lines; a line joins the block made last when its edges, gaps and style continue it. While
// placing lines the recogniser decides each block's alignment and marks the lines after
// which a paragraph ends. It reads the objects and never changes them.
#pragma once

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/objects/object_list.h"
#include "paragraphs/para_block.h"

class ParaRecognizer {
public:
    using BlockList = std::list<std::unique_ptr<ParaBlock>>;

    // formContent: the holder is a form's own content (an annotation appearance), not a page.
    ParaRecognizer(ContentObjects* holder, bool formContent);
    ParaRecognizer(const ParaRecognizer&) = delete;
    ParaRecognizer& operator=(const ParaRecognizer&) = delete;

    // Builds the blocks; run once.
    void Recognize();
    // Folds the later blocks that lie below the first one into it (text-box use).
    void MergeBlocks();

    BlockList& Blocks() { return blocks_; }
    const BlockList& Blocks() const { return blocks_; }
    // The key for a new block: the running count.
    int NextKey() { return ++lastKey_; }

    // Settings a caller may change before Recognize: the capital-letter paragraph rule and the
    // dropping of blank pieces.
    bool capitalRule = true;
    bool trimBlanks = true;

private:
    using LineList = std::vector<std::unique_ptr<ParaLine>>;

    void CollectPieces(ContentObjects* holder, int inForm, LineList& lines);
    void CollectRules(ContentObjects* holder);
    void AddPieceToLines(std::unique_ptr<ParaTextPiece> piece, LineList& lines);
    void IndexLastPiece(const ParaLine& line, size_t index);
    void PlaceLine(std::unique_ptr<ParaLine> line, ParaLine* next);
    // The steps that decide whether a line joins the block made last, by how its edges line
    // up with the block's last line; each answers whether the line joined.
    struct LineJoin;
    bool TryAppendLine(std::unique_ptr<ParaLine>& line, ParaBlock& block, ParaLine* next);
    // False when the lines are too far apart or something lies or runs between them.
    bool WithinReach(LineJoin& join) const;
    bool JoinAtBothEdges(LineJoin& join) const;
    bool JoinAtLeftEdge(LineJoin& join) const;
    bool ContinueJustified(LineJoin& join) const;
    bool ContinueLeftAligned(LineJoin& join) const;
    bool JoinAtRightEdge(LineJoin& join) const;
    bool ContinueListItem(LineJoin& join) const;
    bool JoinOffEdges(LineJoin& join) const;
    bool JoinAtCentres(LineJoin& join) const;
    void MarkParagraphBreak(ParaLine& line, ParaBlock& block) const;
    // True when a rule separates the line from the previous one.
    bool RuleSeparates(const ParaQuad& previous, const ParaQuad& line, bool strictEnclosure) const;
    bool ObjectBetween(const ParaQuad& previous, const ParaQuad& line) const;

    const bool formContent_;
    ContentObjects* holder_;
    BlockList blocks_;
    int pathCount_ = 0;
    std::vector<fz_rect> rules_;
    std::vector<fz_rect> images_;
    // The boxes of the holder's objects that are not text (for the test of objects lying
    // between two lines).
    std::vector<fz_rect> nonText_;
    // The lines being collected, by the object of their last piece: a piece is offered only
    // to the lines it may continue, so collecting takes time in proportion to the pieces.
    std::unordered_map<const PageObject*, std::vector<size_t>> linesByLastObject_;
    int lastKey_ = -1;
};
