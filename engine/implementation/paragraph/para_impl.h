// ParagraphImpl: the editable paragraph over one recognised (or built) block of a page or
// text box: the block, its caret places, the selection, the edits of its text, style and
// geometry, and the reflow that keeps its lines within the block's width after an edit.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "IPDF_Paragraph.h"
#include "paragraphs/char_index.h"
#include "paragraphs/para_block.h"

class PageTextObject;
class DocumentImpl;
class ModifyParaUndoItem;

class ParagraphImpl : public IPDF_Paragraph {
public:
    // A paragraph over block (not owned) whose text lives in holder (the page, or a text box's
    // form), of the document (null: fonts are not handed out). Without a holder the holder of
    // the block's first piece is taken. The caret places are not built yet.
    ParagraphImpl(DocumentImpl* document, ContentObjects* holder, ParaBlock& block);
    explicit ParagraphImpl(ParaBlock& block) : ParagraphImpl(nullptr, nullptr, block) {}
    ~ParagraphImpl() override = default;
    ParagraphImpl(const ParagraphImpl&) = delete;
    ParagraphImpl& operator=(const ParagraphImpl&) = delete;

    ParaBlock& Block() const { return *block_; }
    ContentObjects* Holder() const { return holder_; }
    DocumentImpl* Document() const { return document_; }
    const CaretPositions& Positions() const { return positions_; }

    // IPDF_Paragraph: queries (para_impl.cpp).
    float* GetBBox(float* quad) override;
    int GetLayoutFlag() override { return block_->skewed; }
    int GetBlockKind() override { return block_->kind; }
    const char16_t* GetText(int start, int end) override;
    const char* GetTextUtf8(int start, int end) override;
    int GetCaretIndex() override { return built_ ? selStart : -1; }
    void GetSelection(int* start, int* end) override;
    int HitTestIndex(const float* point) override;
    int GetCaretPoints(int index, float* top, float* bottom) override;
    int MoveIndex(int index, int step) override;
    int GetCharCount() override { return built_ ? static_cast<int>(positions_.size()) : 0; }
    int IsFirstIndex(int index) override { return index == 0; }
    int IsLastIndex(int index) override { return built_ && index + 1 == GetCharCount(); }
    int GetLineStartIndex(int index) override;
    int GetLineEndIndex(int index) override;
    int CalcRangeRects(int start, int end) override;
    int GetRangeRect(int i, float* quad) override;

    // Text edits (para_text_edits.cpp).
    int InsertTextUtf8(int index, IPDF_Font* font, float size, uint32_t color, const char* text, int style,
                       int decorations, int script, IPDF_ParaUndoItem* undo) override;
    int InsertText(int index, IPDF_Font* font, float size, uint32_t color, const char16_t* text, int style,
                   int decorations, int script, IPDF_ParaUndoItem* undo) override;
    void DeleteRange(int start, int end, IPDF_ParaUndoItem* undo) override;
    void DeleteChar(int index, IPDF_ParaUndoItem* undo) override;
    int SplitAt(int index, IPDF_ParaUndoItem* undo) override;
    int ReplaceText(int start, int end, const char16_t* text, IPDF_ParaUndoItem* undo) override;

    // Style edits (para_style_edits.cpp).
    void SetStrokeColor(int start, int end, int set, uint32_t color, IPDF_ParaUndoItem* undo) override;
    void SetTextColor(int start, int end, uint32_t color, IPDF_ParaUndoItem* undo) override;
    void SetFont(int start, int end, IPDF_Font* font, IPDF_ParaUndoItem* undo) override;
    void SetFontSize(int start, int end, float size, IPDF_ParaUndoItem* undo) override;
    void ToggleItalic(int start, int end, IPDF_ParaUndoItem* undo) override;
    void ToggleBold(int start, int end, IPDF_ParaUndoItem* undo) override;
    void ToggleUnderline(int start, int end, IPDF_ParaUndoItem* undo) override;
    void ToggleStrikeout(int start, int end, IPDF_ParaUndoItem* undo) override;
    void SetScript(int start, int end, int mode, IPDF_ParaUndoItem* undo) override;
    void SetCharSpacing(int start, int end, float value, IPDF_ParaUndoItem* undo) override;
    void SetWordSpacing(int start, int end, float value, IPDF_ParaUndoItem* undo) override;
    void SetLineSpacing(int start, int end, float value, IPDF_ParaUndoItem* undo) override;
    void ReservedSetter(int, int, float, IPDF_ParaUndoItem*) override {}
    void SetAlignment(int start, int end, int alignment, IPDF_ParaUndoItem* undo) override;

    // Style queries (para_impl.cpp).
    int IsBold(int index) override;
    int IsItalic(int index) override;
    int IsUnderline(int index) override;
    int IsStrikeout(int index) override;
    int IsSuperscript(int index) override;
    int IsSubscript(int index) override;
    IPDF_Font* GetFont(int index) override;
    float GetFontSize(int index) override;
    uint32_t GetColor(int index) override;
    float GetCharSpacing(int index) override;
    float GetWordSpacing(int index) override;
    float ReservedGetter1() override { return 0; }
    float ReservedGetter2() override { return 0; }
    int GetAlignment(int index) override;
    uint16_t GetChar(int index) override;
    int ClassifyChar(int index) override;
    int ReservedQuery(int) override { return 0; }

    // Geometry (para_geometry.cpp).
    void Move(float dx, float dy, IPDF_ParaUndoItem* undo) override;
    void Transform(IPDF_Matrix* matrix, int ignored) override;
    void ResizeWidth(int edge, float delta, IPDF_ParaUndoItem* undo) override;
    int MoveLines(int start, int end, float dx, float dy) override;
    int ApplyToPage() override;

    // Text structure (para_impl.cpp).
    int GetSentenceRange(int index, int* start, int* end) override;
    int GetHardParagraphRange(int index, int* start, int* end) override;
    int GetWordRange(int index, int* start, int* end) override;
    unsigned GetMaxLineKey() override;
    void SetMinWidth(float width) override { minWidth = width; }
    int GetLineCount() override { return static_cast<int>(block_->lines.size()); }
    int CountHardParagraphs() override;
    int GetHardParagraphBox(int i, float* quad) override;

    void Destroy() override { delete this; }

    // Content of a text box (para_geometry.cpp).
    // The paragraph matrix that maps the caller's points into the block's space.
    void SetMatrix(float a, float b, float c, float d, float e, float f);
    // The content-stream operators that draw the paragraph's text (clips dropped); the page is
    // not changed. Empty when no line has a piece.
    std::string GenerateContent() const;

    // Reflow (para_reflow.cpp, para_pull_up.cpp).
    // Every place where the line must break so that each part fits the block's width; empty for
    // a line that fits (within 0.1 units), a skewed block or a block of another kind than text.
    std::vector<BreakPosition> CollectWrapPoints(ParaLine& line) const;
    // Breaks the line at the points (collected when none are given): the parts become lines of
    // their own below it, or, when the paragraph goes on in the next line, the last part is put in
    // front of that line and flowed on. Answers whether the line was broken.
    bool WrapLine(ParaLine& line, const std::vector<BreakPosition>* points);
    // The distance between the line's baseline and the next one's. descentPart receives the part
    // of the line's box below its baseline; with lastLine set it comes off each distance.
    float GetLineAdvance(const ParaLine& line, float& descentPart, bool lastLine) const;
    // Moves the line across to where the block's alignment puts it.
    void PlaceLineByAlignment(ParaLine& line) const;
    // Places a new line by the block's alignment (centre, right or justified); false for a line
    // without pieces.
    bool AlignNewLine(ParaLine& line) const;
    // Fills the line with text from the next line: the whole next line when it fits the room
    // left (its hard break passing to the line), else its words up to the last break that fits,
    // the rest flowing up from the lines after it. A space goes between the line's last word and
    // the next line's first when addSpace is set (the edit left the line end between them), and
    // always across the line ends further on; with again set a line that took a whole line tries
    // once more. Answers whether text could be pulled (true without trying for a block that does
    // not reflow).
    bool PullUpLines(ParaLine& line, bool addSpace, bool again);
    // Removes lines first through last (their text leaves the page) and closes the gap.
    void RemoveLines(const ParaLine& first, const ParaLine& last);

    // Draws every line's underlines and strike-outs again.
    void RebuildDecorations();
    // Builds the caret places of the block again.
    void RebuildCharIndex();

    // Caret places and lines (para_impl.cpp).
    // The caret place at index, null outside the list.
    const CaretPosition* PositionAt(int index) const;
    // Orders the pair and, when both name places, makes it the selection. False otherwise.
    bool ResolveRange(int& start, int& end, CaretPosition& first, CaretPosition& second);
    int LineIndexOf(const ParaLine* line) const;
    ParaLine* LineAt(int index) const;
    // Turns the anchors back into the selection after the places were rebuilt.
    void RestoreSelection();
    // Builds the list when it does not exist yet.
    void EnsureCharIndex() {
        if (!built_)
            RebuildCharIndex();
    }

    int selStart = -1;
    int selEnd = -1;
    // Where an edit wants the selection found again once the places are rebuilt.
    ParaTextPiece* startAnchorPiece = nullptr;
    int startAnchorChar = -1;
    ParaTextPiece* endAnchorPiece = nullptr;
    int endAnchorChar = -1;
    // 0 ordinary; 1 the selection end lies at a line's end; -1 at the paragraph's end.
    int endAnchorMode = 0;
    float minWidth = 0;
    // 1 for the paragraph of a free-text box: new lines follow from the font size.
    int textBoxMode = 0;

    // A range cut so that it consists of whole pieces: from piece firstPiece of firstLine through
    // piece lastPiece of lastLine.
    struct PieceRange {
        ParaLine* firstLine = nullptr;
        int firstPiece = 0;
        ParaLine* lastLine = nullptr;
        int lastPiece = -1;
    };
    // Splits the pieces at the ends of the range [start, end) (end excluded); false when the
    // range holds no text.
    bool SplitRangeToPieces(int start, int end, PieceRange& out);
    // Every line from first through last, in order.
    std::vector<ParaLine*> LinesBetween(const ParaLine* first, const ParaLine* last) const;
    // The text objects of the anchors' pieces: what stays of them while a wrap or a reflow cuts
    // pieces, moves them between lines and drops lines.
    struct AnchorObjects {
        const PageTextObject* start = nullptr;
        const PageTextObject* end = nullptr;
    };
    AnchorObjects KeepAnchors() const;
    // Finds the anchors' pieces again by their kept text objects (an anchor whose object no piece
    // of the block holds any more is dropped), then moves an anchor past its piece's end into the
    // piece that took the tail of its text.
    void SettleAnchors(const AnchorObjects& kept);

private:
    // Typing with a library font; fontDict is what an undo item keeps of it.
    int InsertParaText(int index, const ParaFont& font, pdf_obj* fontDict, float size, uint32_t color,
                       const std::u16string& text, int style, int decorations, int script, IPDF_ParaUndoItem* undo);
    // Deletes the characters from the one at caret place index through character last
    // (inclusive) of its piece, or closes the gap at a place without text; the caret goes where
    // the text was.
    bool DeleteInPiece(int index, int last);
    bool DeleteAcrossPieces(int start, int end);
    // Maps a point given by the caller into the block's space, and one of the block out.
    fz_point MapIn(fz_point p) const;
    fz_point MapOut(fz_point p) const;
    void QuadOut(const ParaQuad& q, float* out) const;
    // The place the style queries read: the character before the caret, the one after it at a
    // line's start; on an empty line the nearest text before it (after it in a paragraph that
    // starts with empty lines). Null when there is none.
    const CaretPosition* StylePosition(int index) const;
    // The text of a range as GetText builds it.
    std::u16string RangeText(const CaretPosition& s, const CaretPosition& e);

    ParaBlock* block_;
    CaretPositions positions_;
    bool built_ = false;
    DocumentImpl* document_;
    ContentObjects* holder_;
    std::vector<std::array<float, 8>> rangeRects_;
    std::u16string textCache_;
    std::string utf8Cache_;
    std::optional<std::array<float, 6>> matrix_;
};
