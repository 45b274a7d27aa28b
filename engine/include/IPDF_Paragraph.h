// Editable paragraphs of page text, their undo items, the page analysis that hands them out,
// and the read-only view of a table found on a page.
//
// Every paragraph operation addresses text by caret index: an index into the paragraph's list
// of caret places (from 0 to GetCharCount() - 1). A range (start, end) covers the characters
// from caret start up to caret end, the character at end excluded; a larger start is swapped
// with end. Boxes and rectangles are four points (eight floats) in the order left-bottom,
// right-bottom, right-top, left-top. Colours given to edits are 0x00RRGGBB; GetColor answers
// 0xAARRGGBB. Style bits: 1 bold, 2 italic; decoration bits: 1 underline, 2 strike-out; script:
// 0 normal, 1 superscript, 2 subscript; alignment: 0 left, 1 centred, 2 right, 3 justified.
//
// An edit given an undo item (PDSDK_CreateParaUndoItem) records itself in it; the caller
// keeps the item and later undoes or redoes the edit through the page's analyser, which
// finds the paragraph again.
#pragma once

#include "pdsdk_types.h"

class IPDF_Font;
class IPDF_Matrix;
class IPDF_Page;
class IPDF_ParaUndoItem;

class IPDF_Paragraph {
public:
    // Queries.
    virtual float* GetBBox(float* quad) = 0;
    virtual int GetLayoutFlag() = 0;
    virtual int GetBlockKind() = 0;
    // The text of a range; (-1, -1) for the whole paragraph. Valid until the next text query.
    virtual const char16_t* GetText(int start, int end) = 0;
    virtual const char* GetTextUtf8(int start, int end) = 0;
    virtual int GetCaretIndex() = 0;
    virtual void GetSelection(int* start, int* end) = 0;
    virtual int HitTestIndex(const float* point) = 0;
    virtual int GetCaretPoints(int index, float* top, float* bottom) = 0;
    // step -1 / 1: the previous / next index; -2 / 2: the nearest index on the line above / below.
    virtual int MoveIndex(int index, int step) = 0;
    virtual int GetCharCount() = 0;
    virtual int IsFirstIndex(int index) = 0;
    virtual int IsLastIndex(int index) = 0;
    virtual int GetLineStartIndex(int index) = 0;
    virtual int GetLineEndIndex(int index) = 0;
    // The selection rectangles of a range, fetched one by one with GetRangeRect.
    virtual int CalcRangeRects(int start, int end) = 0;
    virtual int GetRangeRect(int i, float* quad) = 0;

    // Text edits.
    virtual int InsertTextUtf8(int index, IPDF_Font* font, float size, uint32_t color, const char* text, int style,
                               int decorations, int script, IPDF_ParaUndoItem* undo) = 0;
    virtual int InsertText(int index, IPDF_Font* font, float size, uint32_t color, const char16_t* text, int style,
                           int decorations, int script, IPDF_ParaUndoItem* undo) = 0;
    virtual void DeleteRange(int start, int end, IPDF_ParaUndoItem* undo) = 0;
    // The backspace key at the caret.
    virtual void DeleteChar(int index, IPDF_ParaUndoItem* undo) = 0;
    // The Enter key at the caret.
    virtual int SplitAt(int index, IPDF_ParaUndoItem* undo) = 0;

    // Style edits.
    virtual void SetStrokeColor(int start, int end, int set, uint32_t color, IPDF_ParaUndoItem* undo) = 0;
    virtual void SetTextColor(int start, int end, uint32_t color, IPDF_ParaUndoItem* undo) = 0;
    virtual void SetFont(int start, int end, IPDF_Font* font, IPDF_ParaUndoItem* undo) = 0;
    virtual void SetFontSize(int start, int end, float size, IPDF_ParaUndoItem* undo) = 0;
    virtual void ToggleItalic(int start, int end, IPDF_ParaUndoItem* undo) = 0;
    virtual void ToggleBold(int start, int end, IPDF_ParaUndoItem* undo) = 0;
    virtual void ToggleUnderline(int start, int end, IPDF_ParaUndoItem* undo) = 0;
    virtual void ToggleStrikeout(int start, int end, IPDF_ParaUndoItem* undo) = 0;
    virtual void SetScript(int start, int end, int mode, IPDF_ParaUndoItem* undo) = 0;

    // Style queries at a caret index: the character before the caret, or the one after it at
    // the start of a line.
    virtual int IsBold(int index) = 0;
    virtual int IsItalic(int index) = 0;
    virtual int IsUnderline(int index) = 0;
    virtual int IsStrikeout(int index) = 0;
    virtual int IsSuperscript(int index) = 0;
    virtual int IsSubscript(int index) = 0;
    virtual IPDF_Font* GetFont(int index) = 0;
    virtual float GetFontSize(int index) = 0;
    virtual uint32_t GetColor(int index) = 0;
    virtual float GetCharSpacing(int index) = 0;
    virtual float GetWordSpacing(int index) = 0;
    virtual float ReservedGetter1() = 0;
    virtual float ReservedGetter2() = 0;
    virtual void SetCharSpacing(int start, int end, float value, IPDF_ParaUndoItem* undo) = 0;
    virtual void SetWordSpacing(int start, int end, float value, IPDF_ParaUndoItem* undo) = 0;
    virtual void SetLineSpacing(int start, int end, float value, IPDF_ParaUndoItem* undo) = 0;
    virtual void ReservedSetter(int start, int end, float value, IPDF_ParaUndoItem* undo) = 0;
    virtual int GetAlignment(int index) = 0;
    virtual void SetAlignment(int start, int end, int alignment, IPDF_ParaUndoItem* undo) = 0;

    // Geometry.
    virtual void Move(float dx, float dy, IPDF_ParaUndoItem* undo) = 0;
    virtual void Transform(IPDF_Matrix* matrix, int ignored) = 0;
    // edge 0 left, 1 right; the edge's new x is its old x - delta.
    virtual void ResizeWidth(int edge, float delta, IPDF_ParaUndoItem* undo) = 0;
    virtual uint16_t GetChar(int index) = 0;
    // The Windows character set of the character at index.
    virtual int ClassifyChar(int index) = 0;
    virtual int MoveLines(int start, int end, float dx, float dy) = 0;
    virtual int ReservedQuery(int value) = 0;
    // Writes the form XObjects that hold the paragraph's text back into their streams; a form
    // other pages also draw becomes this page's own copy first. 1 when every form was written.
    // The page's own content is the caller's to regenerate (IPDF_Page::GenerateContent).
    virtual int ApplyToPage() = 0;

    // Text structure: sentences and hard paragraphs (runs of lines up to a hard line break),
    // as inclusive character ranges.
    virtual int GetSentenceRange(int index, int* start, int* end) = 0;
    virtual int GetHardParagraphRange(int index, int* start, int* end) = 0;
    // The word around character index, as an inclusive character range: blanks (a gap between
    // pieces of text, or a TJ gap as wide as a space, is one), punctuation and line ends end it. 0 for a character outside words
    // and an index outside the text.
    virtual int GetWordRange(int index, int* start, int* end) = 0;
    // Replaces a range by text in the style of its first character; with an undo item made for
    // kind 19 both halves are recorded.
    virtual int ReplaceText(int start, int end, const char16_t* text, IPDF_ParaUndoItem* undo) = 0;
    virtual unsigned GetMaxLineKey() = 0;
    virtual void SetMinWidth(float width) = 0;
    virtual int GetLineCount() = 0;
    virtual int CountHardParagraphs() = 0;
    // The box of hard paragraph i; 0 when there is none.
    virtual int GetHardParagraphBox(int i, float* quad) = 0;

    virtual void Destroy() = 0;

protected:
    virtual ~IPDF_Paragraph() = default;
};

// The undo record of one paragraph edit. Undo and Redo answer 1 when the paragraph was found.
class IPDF_LogicalStructAnalyser;
class IPDF_ParaUndoItem {
public:
    virtual void Release() = 0;
    virtual int Undo(IPDF_LogicalStructAnalyser* owner) = 0;
    virtual int Redo(IPDF_LogicalStructAnalyser* owner) = 0;
    virtual ~IPDF_ParaUndoItem() = default;
};

// What GetParagraphInfo tells of a paragraph it takes out of the analysis.
struct ParagraphInfo {
    int32_t callerFields[4];
    // The page index of the paragraph's first text object, -1 when it is not in the page's list.
    int32_t objectIndex;
    int32_t paragraphIndex;
    // A copy of the paragraph's block; the caller owns it and ends it with
    // PDSDK_ReleaseParagraphBlock.
    void* blockCopy;
};

// The paragraphs of one page. Paragraphs it hands out are its own: callers never destroy them.
class IPDF_LogicalStructAnalyser {
public:
    virtual void Release() = 0;
    // Recognises the paragraphs of the page (parsing it first); 1 when the page could be read.
    virtual int Analyse(IPDF_Page* page) = 0;
    virtual int CountParagraphs() = 0;
    virtual IPDF_Paragraph* GetParagraphAtPoint(FloatPoint point) = 0;
    virtual IPDF_Paragraph* GetParagraph(int index) = 0;
    // A new empty paragraph in a box of the page.
    virtual IPDF_Paragraph* CreateParagraph(FloatPoint origin, float width, float height) = 0;
    // Fills info (when given), then takes the paragraph out of the analysis; the paragraph is
    // gone afterwards. Its text stays on the page.
    virtual int GetParagraphInfo(IPDF_Paragraph* paragraph, ParagraphInfo* info) = 0;
    // Takes the paragraph out of the analysis and its text off the page; the paragraph is gone
    // afterwards. A record made for kind 0 (PDSDK_CreateParaUndoItem) keeps what undo needs to
    // put it back. 0 when the paragraph is not one of this page's.
    virtual int RemoveParagraph(IPDF_Paragraph* paragraph, IPDF_ParaUndoItem* record) = 0;
    virtual int ReservedZero() = 0;
    virtual int ReservedZeroArg(int value) = 0;
    virtual ~IPDF_LogicalStructAnalyser() = default;
};
