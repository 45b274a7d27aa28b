// Undo of paragraph edits: the deleted paragraph kept for putting back, the lines an edit
// touched kept as they were, and the recorder an edit fills its item with.
#pragma once

#include <memory>
#include <vector>

#include "paragraphs/para_block.h"

class CPDSDK_ParaImpl;

// A paragraph taken off the page: a copy of its block and where its text stood.
class CPDSDK_Undo_DeleteParaItem {
public:
    // objectIndex: the position in the holder's list of the paragraph's first text object before
    // the paragraph left it.
    CPDSDK_Undo_DeleteParaItem(const CParaBlock& block, int objectIndex, int paragraphIndex);

    // Puts the paragraph's text back into holder where it stood: before the object that now has
    // its old position (last when there is none), line by line in piece order. Answers the
    // restored block, its pieces over the listed objects.
    std::unique_ptr<CParaBlock> Restore(CPDF_PageObjects& holder) const;

    int objectIndex;
    int paragraphIndex;

private:
    std::unique_ptr<CParaBlock> block_;
};

// An edit that changed the lines of a paragraph in place.
class CPDSDK_Undo_ModifyParaItem {
public:
    // Puts the lines back as they were before the edit.
    void Undo(CPDSDK_ParaImpl& paragraph) const;

    int editType = -1;
    int firstLine = -1;
    int lastLine = -1;
    // After the edit: the first line of the unchanged tail (-1: none), and the lines undo removes.
    int tailLine = -1;
    int removeFirst = -1;
    int removeLast = -1;
    float tailShiftY = 0;
    float tailShiftX = 0;
    std::vector<std::unique_ptr<CParaLine>> savedLines;
    int start = -1;
    int end = -1;
};

// Records one edit: Capture before it, Fill after it.
class CParaUndoRecorder {
public:
    CParaUndoRecorder(CPDSDK_ParaImpl& paragraph, int start, int end, int firstLine, int lastLine);

    // Summarises every line and copies the lines from firstLine through the end of the sentence
    // run the edit may reflow: the first line at or after lastLine that breaks hard (the last
    // line when none does). Answers the index of the last copied line.
    int Capture();
    // Writes into item what undo needs: the caret range, the lines the edit produced, the
    // unchanged tail and how far it moved, and the copies.
    void Fill(CPDSDK_Undo_ModifyParaItem& item);

private:
    struct LineSummary {
        const CPDF_TextObject* firstText = nullptr;
        int chars = 0;
        ParaQuad box;
        float originY = 0;
        int marker = -1;
    };
    static bool LineChangedSince(const LineSummary& summary, const CParaLine& line);

    CPDSDK_ParaImpl& paragraph_;
    int start_;
    int end_;
    int firstLine_;
    int lastLine_;
    std::vector<LineSummary> summaries_;
    std::vector<std::unique_ptr<CParaLine>> copies_;
};
