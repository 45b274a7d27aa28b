// ParaBlock: one paragraph, its lines in reading order (a line stands before every line
// whose top edge is not above its own), its box and alignment. The block owns its lines.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "paragraphs/para_line.h"
#include "paragraphs/text_runs.h"

// Alignments of blocks and lines.
enum ParaAlignment : int { kAlignUnset = 0, kAlignLeft = 1, kAlignCenter = 2, kAlignRight = 3, kAlignJustify = 4 };

class ParaBlock {
public:
    using LineList = std::list<std::unique_ptr<ParaLine>>;

    explicit ParaBlock(int key) : key(key) {}
    ParaBlock(const ParaBlock&) = delete;
    ParaBlock& operator=(const ParaBlock&) = delete;

    // A copy over copies of the lines, put in reading order.
    std::unique_ptr<ParaBlock> Clone() const;
    // Inserts the line by reading order (the lines being in that order) and takes its box into
    // the block's.
    void AddLine(std::unique_ptr<ParaLine> line);
    // Appends the line where the order is known already, then recomputes the box.
    void AppendLine(std::unique_ptr<ParaLine> line);
    // The box, rebuilt from the lines when recompute is set.
    const ParaQuad& CalcBBox(bool recompute);
    // Takes the last line's bottom edge as the block's bottom edge.
    void UpdateBottomFromLastLine();
    // Moves the line and every later one by (0, dy).
    void MoveLinesFrom(float dy, const ParaLine* line);
    // Fills an empty block with the lines of a plain text (a line per line feed, one text object
    // each), appending the text objects to the holder's list; the first line ends up highest,
    // the last one on y = 0, lines 4 units apart. Nothing without a font.
    void BuildFromText(float size, const std::u16string& text, const std::shared_ptr<PdfFont>& font, uint32_t color,
                       ContentObjects& holder);
    // The text object of one line of a text box: the text in the font, size and colour, plain.
    static std::unique_ptr<PageTextObject> CreateBoxTextObject(const ContentObjects& holder, const std::u16string& text,
                                                               const std::shared_ptr<PdfFont>& font, float size,
                                                               uint32_t color);
    // Puts the first text of an empty line of the block in content order: after the last piece of
    // the nearest earlier line with pieces, else before the first piece of the nearest later one,
    // else after the default node of the default holder.
    ParaTextPiece* StartTextInLine(ParaLine& line, ContentObjects* holder, ContentObjects::Node node,
                                   const std::u16string& text, const ParaFont& font, float size, uint32_t color,
                                   int style);
    // Deletes the paragraph's text from the page, rewrites the content of the forms that held
    // some of it, and leaves the block without lines.
    void RemoveFromPage();
    // Removes the line's characters from the page and unlinks it; the caller keeps the line.
    std::unique_ptr<ParaLine> RemoveLine(const ParaLine* line);
    // Where the line stands among the block's lines; the end when it is not one of them.
    LineList::iterator Find(const ParaLine* line);

    // The text of the lines, each line followed by a line feed when it breaks hard.
    std::u16string Text() const;
    ParaLine* LastLine() const { return lines.empty() ? nullptr : lines.back().get(); }

    int kind = 0;
    LineList lines;
    int closed = 0;
    ParaQuad box;
    int alignment = kAlignUnset;
    int key;
    int skewed = 0;

private:
    // Grows the box to take in q.
    void Enclose(const ParaQuad& q);
};
