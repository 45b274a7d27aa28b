// Undo of paragraph edits: the deleted paragraph kept for putting back, the lines an edit
// touched kept as they were with what redoing the edit needs, and the recorder an edit fills its
// item with. Undo and redo find the paragraph again through the page's analyser by the page's
// dictionary and the block's key, since the edited paragraph object may be gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IPDF_Paragraph.h"
#include "core/objects/mu_ref.h"
#include "paragraphs/para_block.h"

class ParagraphImpl;
class LogicalStructAnalyser;

// The kinds of paragraph edits: the factory's kinds and the edit types an item records.
enum ParaEditType : int {
    kEditDeleteParagraph = 0,
    kEditInsertText = 1,
    kEditDeleteText = 2,
    kEditFont = 3,
    kEditFontSize = 4,
    kEditColor = 5,
    kEditBold = 6,
    kEditItalic = 7,
    kEditUnderline = 8,
    kEditStrikeout = 9,
    kEditSuperscript = 10,
    kEditSubscript = 11,
    kEditNormalScript = 12,
    kEditCharSpacing = 13,
    kEditWordSpacing = 14,
    kEditLineSpacing = 15,
    kEditAlignment = 16,
    kEditSplitLine = 17,
    kEditMove = 18,
    kEditReplaceText = 19,
    kEditResizeWidth = 20,
};

class ParaUndoItemBase : public IPDF_ParaUndoItem {
public:
    void Release() override { delete this; }
    int Undo(IPDF_LogicalStructAnalyser*) override { return 0; }
    int Redo(IPDF_LogicalStructAnalyser*) override { return 0; }

    int editType = -1;
    // The page's dictionary (its identity) and the block's key.
    pdsdk::PdfRef pageKey;
    int blockKey = -1;
};

// The paragraph of the analyser's page whose block has the key; null when the analyser's page
// is another one or no block has it.
ParagraphImpl* FindParagraphByKey(IPDF_LogicalStructAnalyser* analyser, pdf_obj* pageKey, int blockKey);

// A paragraph taken off the page: a copy of its block and where its text stood.
class DeleteParaUndoItem : public ParaUndoItemBase {
public:
    DeleteParaUndoItem() { editType = kEditDeleteParagraph; }
    // objectIndex: the position in the holder's list of the paragraph's first text object before
    // the paragraph left it.
    DeleteParaUndoItem(const ParaBlock& block, int objectIndex, int paragraphIndex);

    // Records the paragraph before it leaves the page.
    void Record(const ParaBlock& block, pdf_obj* page, int objectIndex, int paragraphIndex);
    // Puts the paragraph's text back into holder where it stood: before the object that now has
    // its old position (last when there is none), line by line in piece order. Answers the
    // restored block, its pieces over the listed objects.
    std::unique_ptr<ParaBlock> Restore(ContentObjects& holder) const;

    // Puts the paragraph back on the page and into the analysis at its old index.
    int Undo(IPDF_LogicalStructAnalyser* owner) override;
    // Takes it out again.
    int Redo(IPDF_LogicalStructAnalyser* owner) override;

    int objectIndex = 0;
    int paragraphIndex = -1;

private:
    std::unique_ptr<ParaBlock> block_;
};

// An edit that changed the lines of a paragraph in place.
class ModifyParaUndoItem : public ParaUndoItemBase {
public:
    // Puts the lines back as they were before the edit.
    void Undo(ParagraphImpl& paragraph) const;
    // Does the edit again through the paragraph's own operations.
    void Redo(ParagraphImpl& paragraph) const;
    int Undo(IPDF_LogicalStructAnalyser* owner) override;
    int Redo(IPDF_LogicalStructAnalyser* owner) override;

    int firstLine = -1;
    int lastLine = -1;
    // After the edit: the first line of the unchanged tail (-1: none), and the lines undo removes.
    int tailLine = -1;
    int removeFirst = -1;
    int removeLast = -1;
    float tailShiftY = 0;
    float tailShiftX = 0;
    std::vector<std::unique_ptr<ParaLine>> savedLines;
    // Where each saved piece's text object stood in its holder's list before the edit, line by
    // line.
    std::vector<std::vector<int>> savedOrder;
    // 0 or 2 when the edit split a line at its start or end.
    int splitMode = -1;
    int start = -1;
    int end = -1;
    std::u16string text;
    pdsdk::PdfRef font;
    float size = 0;
    uint32_t color = 0;
    int styleBits = 0;
    int decorationBits = 0;
    int script = 0;
    float charSpacing = 0;
    float wordSpacing = 0;
    float lineSpacing = 0;
    int alignment = 0;
    int objectIndex = -1;
    float moveX = 0;
    float moveY = 0;
    int resizeA = -1;
    float resizeB = 0;
    // The baseline of every line before a line-spacing edit, by line index.
    std::vector<float> baselines;
};

// A replacement: the deletion and the insertion it was made of.
class ReplaceTextParaUndoItem : public ParaUndoItemBase {
public:
    ReplaceTextParaUndoItem() { editType = kEditReplaceText; }
    int Undo(IPDF_LogicalStructAnalyser* owner) override;
    int Redo(IPDF_LogicalStructAnalyser* owner) override;

    ModifyParaUndoItem before;
    ModifyParaUndoItem after;
};

// The item an edit records into: a modification item, or null for none or another kind.
ModifyParaUndoItem* ModifyItemOf(IPDF_ParaUndoItem* undo);

// Records one edit: Capture before it, Fill after it.
class ParaUndoRecorder {
public:
    ParaUndoRecorder(ParagraphImpl& paragraph, int start, int end, int firstLine, int lastLine);

    // Summarises every line and copies the lines from firstLine on: through the end of the
    // sentence run the edit may reflow (the first line at or after lastLine that breaks hard, the
    // last line when none does), or only through lastLine when stopAtLast is set. Answers the
    // index of the last copied line.
    int Capture(bool stopAtLast = false);
    // Writes into item what undo needs: the caret range, the lines the edit produced, the
    // unchanged tail and how far it moved, and the copies. Edits that keep the lines (colour,
    // bold, italic, decorations, line spacing, width) replace exactly the copied lines.
    void Fill(ModifyParaUndoItem& item);

private:
    struct LineSummary {
        const PageTextObject* firstText = nullptr;
        int chars = 0;
        ParaQuad box;
        float originY = 0;
        int marker = -1;
    };
    static bool LineChangedSince(const LineSummary& summary, const ParaLine& line);

    ParagraphImpl& paragraph_;
    int start_;
    int end_;
    int firstLine_;
    int lastLine_;
    std::vector<LineSummary> summaries_;
    std::vector<std::unique_ptr<ParaLine>> copies_;
    std::vector<std::vector<int>> copyOrder_;
};
