/*
 * Records paragraph lines before an edit and puts them back on undo. Capture summarises the lines
 * and clones those from the first edited one on; after the edit, Fill matches the summaries with
 * the block from the bottom up to find the unchanged tail, then hands the clones to the item. Undo
 * moves that tail back, removes the lines the edit produced and inserts the saved ones. A deleted
 * paragraph is kept as a whole block instead. Both ways of restoring place fresh clones, so the
 * item keeps its own copy.
 */
#include "sdk/paragraph/para_undo.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/objects/text_object.h"
#include "sdk/paragraph/para_impl.h"

namespace {

// Edges closer than this are the same edge.
constexpr float kEdgeTolerance = 0.01f;

int CountLineChars(const CParaLine& line) {
    int count = 0;
    for (const auto& piece : line.pieces)
        count += piece->CountChars();
    return count;
}

// Null for an index outside the block; Undo relies on this when its insertion index equals the
// line count.
CParaLine* LineAt(CParaBlock& block, int index) {
    if (index < 0 || index >= static_cast<int>(block.lines.size()))
        return nullptr;
    return std::next(block.lines.begin(), index)->get();
}

// Puts a copy of the line's pieces into their holder's list before position, in order.
std::unique_ptr<CParaLine> PlaceCopy(const CParaLine& saved, CPDF_PageObjects::Node position) {
    std::unique_ptr<CParaLine> copy = saved.Clone();
    for (auto& piece : copy->pieces) {
        // Inserting before the same fixed node keeps the order: pieces A and B placed before X
        // give A, B, X.
        piece->PlaceBefore(position);
        piece->GetBox(true);
    }
    copy->Layout(true);
    return copy;
}

}  // namespace

CPDSDK_Undo_DeleteParaItem::CPDSDK_Undo_DeleteParaItem(const CParaBlock& block, int objectIndex, int paragraphIndex)
    : objectIndex(objectIndex), paragraphIndex(paragraphIndex), block_(block.Clone()) {}

std::unique_ptr<CParaBlock> CPDSDK_Undo_DeleteParaItem::Restore(CPDF_PageObjects& holder) const {
    // The object that stood at the old position is gone with the paragraph: the text goes before
    // the object that has that position now.
    CPDF_PageObject* now = holder.GetObjectByIndex(objectIndex);
    const CPDF_PageObjects::Node position = now ? holder.Find(now) : holder.end();
    std::unique_ptr<CParaBlock> block = block_->Clone();
    for (auto& line : block->lines) {
        for (auto& piece : line->pieces) {
            // The pieces must name the holder passed in as their own; with a foreign piece the
            // answer is null.
            if (piece->Holder() != &holder)
                return nullptr;
            piece->PlaceBefore(position);
            piece->GetBox(true);
        }
        line->Layout(true);
    }
    block->CalcBBox(true);
    return block;
}

void CPDSDK_Undo_ModifyParaItem::Undo(CPDSDK_ParaImpl& paragraph) const {
    CParaBlock& block = paragraph.Block();
    const int count = static_cast<int>(block.lines.size());
    // tailLine is an index into the block as the edit left it, so the shift has to run before
    // lines are removed or inserted.
    if (tailLine >= 0 && tailLine < count && (tailShiftX != 0 || tailShiftY != 0))
        for (auto it = std::next(block.lines.begin(), tailLine); it != block.lines.end(); ++it)
            (*it)->Move(tailShiftX, tailShiftY);

    const bool removes = removeFirst >= 0 && removeLast >= removeFirst && removeLast < count;
    const int insertAt = removes ? removeFirst : (tailLine >= 0 && tailLine < count ? tailLine : count);

    // Where the restored text goes in content order: after the text of the nearest earlier line,
    // else where the first removed line's text began, else before the text of the lines after.
    CPDF_PageObjects* holder = nullptr;
    CPDF_PageObjects::Node anchor;
    bool afterAnchor = false;
    bool atHead = false;
    // Lines without pieces are skipped, since they have no text to anchor to.
    for (int i = insertAt - 1; i >= 0 && !holder; --i)
        if (const CParaTextPiece* last = LineAt(block, i)->LastPiece()) {
            holder = last->Holder();
            anchor = last->Position();
            afterAnchor = true;
        }
    if (!holder && removes)
        if (const CParaTextPiece* first = LineAt(block, removeFirst)->FirstPiece()) {
            holder = first->Holder();
            // The first removed line's own node cannot serve as anchor, as its text is about to
            // go. The node before it is used; at the head there is none, so begin() is read again
            // after the removal.
            atHead = first->Position() == holder->begin();
            if (!atHead) {
                anchor = std::prev(first->Position());
                afterAnchor = true;
            }
        }

    std::vector<const CParaLine*> doomed;
    if (removes)
        for (int i = removeFirst; i <= removeLast; ++i)
            doomed.push_back(LineAt(block, i));
    for (const CParaLine* line : doomed)
        block.RemoveLine(line);

    // With the removed lines gone, this index names the line that followed them; null means the
    // saved lines are appended.
    CParaLine* after = LineAt(block, insertAt);
    for (int i = insertAt; i < static_cast<int>(block.lines.size()) && !holder; ++i)
        if (const CParaTextPiece* first = LineAt(block, i)->FirstPiece()) {
            holder = first->Holder();
            anchor = first->Position();
        }
    // No line left in the block has text, so the saved pieces name the list and the text goes at
    // its end.
    if (!holder)
        for (const auto& saved : savedLines)
            if (const CParaTextPiece* first = saved->FirstPiece(); first && !holder) {
                holder = first->Holder();
                anchor = holder->end();
            }
    if (!holder)
        return;
    // Worked out only after the removals; taken earlier, the following node could be one that left
    // with the removed lines.
    const CPDF_PageObjects::Node position = atHead ? holder->begin() : afterAnchor ? std::next(anchor) : anchor;

    auto place = after ? std::find_if(block.lines.begin(), block.lines.end(),
                                      [after](const std::unique_ptr<CParaLine>& l) { return l.get() == after; })
                       : block.lines.end();
    for (const auto& saved : savedLines) {
        if (saved->pieces.empty())
            continue;
        // place stays in front of the same line, so saved lines S1 and S2 end up as S1, S2, after.
        block.lines.insert(place, PlaceCopy(*saved, position));
    }
    paragraph.RebuildDecorations();
    block.CalcBBox(true);
    paragraph.RebuildCharIndex();
}

CParaUndoRecorder::CParaUndoRecorder(CPDSDK_ParaImpl& paragraph, int start, int end, int firstLine, int lastLine)
    : paragraph_(paragraph), start_(start), end_(end), firstLine_(firstLine), lastLine_(lastLine) {}

// Has to run before the edit, because Fill compares the edited block with these summaries.
int CParaUndoRecorder::Capture() {
    summaries_.clear();
    copies_.clear();
    int lastCopied = -1;
    bool copying = true;
    int r = 0;
    for (auto& line : paragraph_.Block().lines) {
        LineSummary summary;
        summary.box = line->Layout(false);
        if (const CParaTextPiece* first = line->FirstPiece()) {
            summary.firstText = first->TextObject();
            summary.chars = CountLineChars(*line);
            summary.originY = summary.firstText ? summary.firstText->Origin().y : summary.box.Bottom();
        } else {
            summary.originY = summary.box.Bottom();
            // An empty line has no text object to be recognised by, so its row number is stamped
            // on the line and in its summary for LineChangedSince to compare.
            line->indexMarker = r;
            summary.marker = r;
        }
        summaries_.push_back(summary);
        if (copying && r >= firstLine_) {
            copies_.push_back(line->Clone());
            lastCopied = r;
            // A deletion may join the lines after the edited one up to the hard break.
            copying = !(r >= lastLine_ && line->hardBreak);
        }
        ++r;
    }
    return lastCopied;
}

// A line counts as unchanged when it starts with the same text object, holds as many characters
// and ends at the same right edge. A vertical move alone is no change; Fill records it as the
// tail's shift.
bool CParaUndoRecorder::LineChangedSince(const LineSummary& summary, const CParaLine& line) {
    if (line.pieces.empty())
        return summary.firstText || summary.marker < 0 || summary.marker != line.indexMarker;
    if (!summary.firstText || line.FirstPiece()->TextObject() != summary.firstText ||
        CountLineChars(line) != summary.chars)
        return true;
    // Catches a replacement that keeps the character count but alters the width: a right edge
    // going from 200 to 200.5 is a change, one going to 200.005 is not.
    return !line.skewed && !line.vertical && std::fabs(line.box.Right() - summary.box.Right()) > kEdgeTolerance;
}

void CParaUndoRecorder::Fill(CPDSDK_Undo_ModifyParaItem& item) {
    CParaBlock& block = paragraph_.Block();
    item.start = start_;
    item.end = end_;
    item.firstLine = firstLine_;
    item.lastLine = lastLine_;
    const int lineCount = static_cast<int>(block.lines.size());

    // The unchanged tail: lines that match their summaries, from the end backwards.
    int tail = -1;
    int tailSummary = -1;
    int li = lineCount - 1;
    int si = static_cast<int>(summaries_.size()) - 1;
    auto line = block.lines.rbegin();
    for (; li >= firstLine_ && si >= firstLine_; --li, --si, ++line) {
        const LineSummary& summary = summaries_[static_cast<size_t>(si)];
        if (LineChangedSince(summary, **line))
            break;
        // Old minus new, so adding it moves the line back: a bottom that went from 700 to 688
        // gives 12. Each pass overwrites it, leaving the shift of the topmost tail line.
        item.tailShiftY = summary.box.Bottom() - (*line)->box.Bottom();
        item.tailShiftX = summary.box.Left() - (*line)->box.Left();
        tail = li;
        tailSummary = si;
    }
    item.tailLine = tail;
    if (tail >= 0) {
        item.removeFirst = tail > firstLine_ ? firstLine_ : -1;
        item.removeLast = tail > firstLine_ ? tail - 1 : -1;
    } else {
        item.removeFirst = firstLine_;
        // If the edit left no line at firstLine_, this falls below removeFirst and Undo removes
        // nothing.
        item.removeLast = lineCount - 1;
        item.tailShiftX = item.tailShiftY = 0;
    }
    item.savedLines.clear();
    // Copy k was line firstLine_ + k. Those from tailSummary on still stand in the block and are
    // left out: with firstLine_ 2 and tailSummary 4, only copies 0 and 1 are saved.
    for (size_t k = 0; k < copies_.size(); ++k)
        if (tailSummary < 0 || firstLine_ + static_cast<int>(k) < tailSummary)
            item.savedLines.push_back(std::move(copies_[k]));
    copies_.clear();
}
