/*
 * Takes paragraph edits back and repeats them. ParaUndoRecorder copies the lines in Capture,
 * before the edit; Fill, called after it, works out which lines to replace and how far the
 * unchanged lines below have moved. ModifyParaUndoItem undoes by swapping those lines for the
 * copies, but redoes by calling the paragraph's edit method again with the recorded arguments.
 * Items refer to their paragraph by page dictionary and block key and look it up each time. A
 * deleted paragraph is kept as a clone of its block, and a replacement is a pair of items.
 */
#include "implementation/paragraph/para_undo.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/objects/text_object.h"
#include "implementation/document.h"
#include "implementation/font.h"
#include "implementation/paragraph/para_impl.h"
#include "implementation/paragraph/struct_analyser.h"

namespace {

// Edges closer than this are the same edge.
constexpr float kEdgeTolerance = 0.01f;

int CountLineChars(const ParaLine& line) {
    int count = 0;
    for (const auto& piece : line.pieces)
        count += piece->CountChars();
    return count;
}

ParaLine* LineAt(ParaBlock& block, int index) {
    if (index < 0 || index >= static_cast<int>(block.lines.size()))
        return nullptr;
    return std::next(block.lines.begin(), index)->get();
}

// Where each piece's text object stands in its holder's list (-1: in none).
std::vector<int> ContentOrder(const ParaLine& line) {
    std::vector<int> order;
    // One entry for each piece, in the order of the line, so that Undo can match entry j with
    // piece j of the line's copy.
    for (const auto& piece : line.pieces)
        order.push_back(piece->Holder() ? piece->Holder()->GetIndex(piece->TextObject()) : -1);
    return order;
}

}  // namespace

DeleteParaUndoItem::DeleteParaUndoItem(const ParaBlock& block, int objectIndex, int paragraphIndex)
    : objectIndex(objectIndex), paragraphIndex(paragraphIndex), block_(block.Clone()) {
    editType = kEditDeleteParagraph;
    blockKey = block.key;
}

// Fills an item that was created empty, as PDSDK_CreateParaUndoItem does. The block is cloned
// because the original goes away with the paragraph.
void DeleteParaUndoItem::Record(const ParaBlock& block, pdf_obj* page, int index, int paragraph) {
    block_ = block.Clone();
    blockKey = block.key;
    pageKey = pdsdk::PdfRef::Keep(page);
    objectIndex = index;
    paragraphIndex = paragraph;
}

int DeleteParaUndoItem::Undo(IPDF_LogicalStructAnalyser* owner) {
    auto* analyser = static_cast<LogicalStructAnalyser*>(owner);
    // The item only applies to the page it was recorded on, which is recognised by its dictionary.
    if (!analyser || !block_ || !analyser->Holder() || analyser->PageKey() != pageKey.get())
        return 0;
    std::unique_ptr<ParaBlock> restored = Restore(*analyser->Holder());
    if (!restored)
        return 0;
    analyser->InsertBlock(std::move(restored), paragraphIndex);
    return 1;
}

int DeleteParaUndoItem::Redo(IPDF_LogicalStructAnalyser* owner) {
    auto* analyser = static_cast<LogicalStructAnalyser*>(owner);
    ParagraphImpl* paragraph = FindParagraphByKey(owner, pageKey.get(), blockKey);
    // The lookup returns null for a null owner, so analyser is only used once it is known to be
    // valid. No undo item is passed, as this one already describes the removal.
    return paragraph && analyser->RemoveParagraph(paragraph, nullptr) ? 1 : 0;
}

// The page has to match as well as the key. An analyser without a page never matches, not even
// with a null page key.
ParagraphImpl* FindParagraphByKey(IPDF_LogicalStructAnalyser* owner, pdf_obj* pageKey, int blockKey) {
    auto* analyser = static_cast<LogicalStructAnalyser*>(owner);
    if (!analyser || !analyser->PageKey() || analyser->PageKey() != pageKey)
        return nullptr;
    for (int i = 0; i < analyser->CountParagraphs(); ++i)
        if (ParagraphImpl* paragraph = analyser->Paragraph(i); paragraph && paragraph->Block().key == blockKey)
            return paragraph;
    return nullptr;
}

// Gives null for no item and for an item of another type, and the edits then run without
// recording.
ModifyParaUndoItem* ModifyItemOf(IPDF_ParaUndoItem* undo) { return dynamic_cast<ModifyParaUndoItem*>(undo); }

std::unique_ptr<ParaBlock> DeleteParaUndoItem::Restore(ContentObjects& holder) const {
    // The object that stood at the old position is gone with the paragraph: the text goes before
    // the object that has that position now.
    PageObject* now = holder.GetObjectByIndex(objectIndex);
    const ContentObjects::Node position = now ? holder.Find(now) : holder.end();
    // A fresh clone is handed out and the stored block stays with the item, so that the deletion
    // can be undone again after a redo.
    std::unique_ptr<ParaBlock> block = block_->Clone();
    for (auto& line : block->lines) {
        for (auto& piece : line->pieces) {
            if (piece->Holder() != &holder)
                return nullptr;
            // Each piece goes before the same object, so they end up in reading order: with A and
            // B on the page and the position at B, the result is A, first piece, second piece, B.
            piece->PlaceBefore(position);
            piece->GetBox(true);
        }
        line->Layout(true);
    }
    block->CalcBBox(true);
    return block;
}

// Moves and line spacing are reversed by shifting lines. For other edits the unchanged tail is
// shifted back, the edited lines are removed, and copies of the saved ones go in at the same
// place, both in the list of lines and in the content order. The saved lines are cloned again, so
// the item stays usable.
void ModifyParaUndoItem::Undo(ParagraphImpl& paragraph) const {
    ParaBlock& block = paragraph.Block();
    if (editType == kEditMove) {
        paragraph.Move(-moveX, -moveY, nullptr);
        return;
    }
    if (editType == kEditLineSpacing) {
        int i = 0;
        for (auto& line : block.lines) {
            // The first line of the range keeps its place; the later ones return to their recorded
            // baselines. A line now at 640 that was recorded at 650 moves by 10.
            if (i > firstLine && i < static_cast<int>(baselines.size())) {
                const ParaTextPiece* first = line->FirstPiece();
                const float now = first && first->TextObject() ? first->TextObject()->Origin().y : line->box.Bottom();
                line->Move(0, baselines[static_cast<size_t>(i)] - now);
            }
            ++i;
        }
        block.CalcBBox(true);
        paragraph.RebuildCharIndex();
        return;
    }
    const int count = static_cast<int>(block.lines.size());
    // The tail is shifted before any line is removed, while tailLine still counts the lines as
    // Fill saw them.
    if (tailLine >= 0 && tailLine < count && (tailShiftX != 0 || tailShiftY != 0))
        for (auto it = std::next(block.lines.begin(), tailLine); it != block.lines.end(); ++it)
            (*it)->Move(tailShiftX, tailShiftY);

    const bool removes = removeFirst >= 0 && removeLast >= removeFirst && removeLast < count;
    const int insertAt = removes ? removeFirst : (tailLine >= 0 && tailLine < count ? tailLine : count);

    // Where the restored text goes in content order: after the text of the nearest earlier line,
    // else where the first removed line's text began, else before the text of the lines after.
    ContentObjects* holder = nullptr;
    ContentObjects::Node anchor;
    bool afterAnchor = false;
    bool atHead = false;
    for (int i = insertAt - 1; i >= 0 && !holder; --i)
        if (const ParaTextPiece* last = LineAt(block, i)->LastPiece()) {
            holder = last->Holder();
            anchor = last->Position();
            afterAnchor = true;
        }
    if (!holder && removes)
        if (const ParaTextPiece* first = LineAt(block, removeFirst)->FirstPiece()) {
            // Where the removed lines' text began in content order: the lines may be drawn in
            // any order (bottom-up among them), so the object before the first line's text may
            // be text of another removed line, which leaves the holder with it.
            holder = first->Holder();
            ContentObjects::Node earliest = first->Position();
            int earliestIndex = holder->GetIndex(first->TextObject());
            for (int i = removeFirst; i <= removeLast; ++i)
                for (const auto& piece : LineAt(block, i)->pieces)
                    if (const int index = holder->GetIndex(piece->TextObject());
                        piece->Holder() == holder && index >= 0 && index < earliestIndex) {
                        earliest = piece->Position();
                        earliestIndex = index;
                    }
            // The object before the earliest one cannot be text of a removed line, so it is still
            // there after the removal. If there is no such object, the head of the list is looked
            // up again afterwards.
            atHead = earliest == holder->begin();
            if (!atHead) {
                anchor = std::prev(earliest);
                afterAnchor = true;
            }
        }

    std::vector<const ParaLine*> doomed;
    // The lines are collected as pointers first, since each removal would shift the indices of the
    // rest.
    if (removes)
        for (int i = removeFirst; i <= removeLast; ++i)
            doomed.push_back(LineAt(block, i));
    for (const ParaLine* line : doomed)
        block.RemoveLine(line);

    ParaLine* after = LineAt(block, insertAt);
    for (int i = insertAt; i < static_cast<int>(block.lines.size()) && !holder; ++i)
        if (const ParaTextPiece* first = LineAt(block, i)->FirstPiece()) {
            holder = first->Holder();
            anchor = first->Position();
        }
    // No text is left in the block, so the holder is taken from the saved lines and their text
    // goes to the end of it.
    if (!holder)
        for (const auto& saved : savedLines)
            if (const ParaTextPiece* first = saved->FirstPiece(); first && !holder) {
                holder = first->Holder();
                anchor = holder->end();
            }
    if (!holder)
        return;
    // Worked out only after the removal, as the object behind the anchor may have belonged to a
    // removed line.
    const ContentObjects::Node position = atHead ? holder->begin() : afterAnchor ? std::next(anchor) : anchor;

    auto place = block.Find(after);
    // The copies' text objects go in at that place in the order they were drawn before the edit
    // (line by line where that order is not known).
    std::vector<std::unique_ptr<ParaLine>> copies;
    std::vector<std::pair<int, ParaTextPiece*>> drawn;
    for (size_t k = 0; k < savedLines.size(); ++k) {
        if (savedLines[k]->pieces.empty())
            continue;
        copies.push_back(savedLines[k]->Clone());
        const bool known = k < savedOrder.size() && savedOrder[k].size() == copies.back()->pieces.size();
        for (size_t j = 0; j < copies.back()->pieces.size(); ++j)
            drawn.emplace_back(known ? savedOrder[k][j] : -1, copies.back()->pieces[j].get());
    }
    // A single unknown position makes the numbers useless for comparison, and the line order is
    // kept. Otherwise a line drawn at 5 goes in before one drawn at 7, even if it stands below it.
    if (std::none_of(drawn.begin(), drawn.end(), [](const auto& d) { return d.first < 0; }))
        std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, piece] : drawn) {
        piece->PlaceBefore(position);
        piece->GetBox(true);
    }
    for (auto& copy : copies) {
        copy->Layout(true);
        block.lines.insert(place, std::move(copy));
    }
    paragraph.RebuildDecorations();
    block.CalcBBox(true);
    paragraph.RebuildCharIndex();
}

ParaUndoRecorder::ParaUndoRecorder(ParagraphImpl& paragraph, int start, int end, int firstLine, int lastLine)
    : paragraph_(paragraph), start_(start), end_(end), firstLine_(firstLine), lastLine_(lastLine) {}

// Call before the edit. Summarises every line, for Fill to recognise the unchanged ones, and
// copies the lines from firstLine_ on that the edit may touch. Returns the index of the last
// copied line, or -1 when none was copied.
int ParaUndoRecorder::Capture(bool stopAtLast) {
    summaries_.clear();
    copies_.clear();
    copyOrder_.clear();
    int lastCopied = -1;
    bool copying = true;
    int r = 0;
    for (auto& line : paragraph_.Block().lines) {
        LineSummary summary;
        summary.box = line->Layout(false);
        if (const ParaTextPiece* first = line->FirstPiece()) {
            summary.firstText = first->TextObject();
            summary.chars = CountLineChars(*line);
            summary.originY = summary.firstText ? summary.firstText->Origin().y : summary.box.Bottom();
        } else {
            summary.originY = summary.box.Bottom();
            // An empty line has no text object to be recognised by, so its number is left on the
            // line itself and compared later.
            line->indexMarker = r;
            summary.marker = r;
        }
        summaries_.push_back(summary);
        if (copying && r >= firstLine_) {
            copies_.push_back(line->Clone());
            copyOrder_.push_back(ContentOrder(*line));
            lastCopied = r;
            // A deletion may join the lines after the edited one up to the hard break.
            copying = !(r >= lastLine_ && (line->hardBreak || stopAtLast));
        }
        ++r;
    }
    return lastCopied;
}

// A line is recognised by its first text object, its character count and, in upright horizontal
// text, its right edge. A change of height on the page does not count, since the tail shift makes
// up for it.
bool ParaUndoRecorder::LineChangedSince(const LineSummary& summary, const ParaLine& line) {
    if (line.pieces.empty())
        return summary.firstText || summary.marker < 0 || summary.marker != line.indexMarker;
    if (!summary.firstText || line.FirstPiece()->TextObject() != summary.firstText ||
        CountLineChars(line) != summary.chars)
        return true;
    return !line.skewed && !line.vertical && std::fabs(line.box.Right() - summary.box.Right()) > kEdgeTolerance;
}

// Call once after the edit, when the lines have their final layout. The copies are moved into the
// item, so another Fill needs a new Capture.
void ParaUndoRecorder::Fill(ModifyParaUndoItem& item) {
    ParaBlock& block = paragraph_.Block();
    item.blockKey = block.key;
    if (ContentObjects* holder = paragraph_.Holder())
        item.pageKey = pdsdk::PdfRef::Keep(holder->HolderDict());
    item.start = start_;
    item.end = end_;
    item.firstLine = firstLine_;
    item.lastLine = lastLine_;
    const int lineCount = static_cast<int>(block.lines.size());
    if (item.objectIndex < 0 && paragraph_.Holder())
        item.objectIndex = paragraph_.Holder()->CountObjects() - 1;

    // Edits that keep the lines: undo puts back exactly the copied lines.
    switch (item.editType) {
    case kEditColor:
    case kEditBold:
    case kEditItalic:
    case kEditUnderline:
    case kEditStrikeout:
    case kEditLineSpacing:
    case kEditResizeWidth: {
        item.tailLine = -1;
        item.tailShiftX = item.tailShiftY = 0;
        item.removeFirst = firstLine_;
        item.removeLast = firstLine_ + std::max(static_cast<int>(copies_.size()), 1) - 1;
        item.savedLines.clear();
        item.savedOrder.clear();
        item.baselines.clear();
        if (item.editType == kEditLineSpacing) {
            for (const LineSummary& summary : summaries_)
                item.baselines.push_back(summary.originY);
        } else {
            for (auto& copy : copies_)
                item.savedLines.push_back(std::move(copy));
            item.savedOrder = std::move(copyOrder_);
        }
        copies_.clear();
        copyOrder_.clear();
        return;
    }
    default: break;
    }

    // The unchanged tail: lines after the edited ones that match their summaries, from the end
    // backwards. An edited line is never part of it, even when it kept its first text object, its
    // character count and its right edge (a face changed inside it): undo puts its copy back.
    int tail = -1;
    int tailSummary = -1;
    int li = lineCount - 1;
    int si = static_cast<int>(summaries_.size()) - 1;
    auto line = block.lines.rbegin();
    for (; li >= firstLine_ && si > lastLine_; --li, --si, ++line) {
        const LineSummary& summary = summaries_[static_cast<size_t>(si)];
        // Measured as Capture measured it: an edit may have laid the line out again to its
        // characters' edges without changing it.
        (*line)->Layout(false);
        if (LineChangedSince(summary, **line))
            break;
        // Old position minus new one: a bottom of 600 that is now 586 gives 14. Each match
        // overwrites the last, so the shift of the topmost tail line is the one that stays.
        item.tailShiftY = summary.box.Bottom() - (*line)->box.Bottom();
        item.tailShiftX = summary.box.Left() - (*line)->box.Left();
        tail = li;
        tailSummary = si;
    }
    item.tailLine = tail;
    if (tail >= 0) {
        // If the tail starts right at the first edited line, the edit left no line of its own, and
        // undo only has to insert.
        item.removeFirst = tail > firstLine_ ? firstLine_ : -1;
        item.removeLast = tail > firstLine_ ? tail - 1 : -1;
    } else {
        item.removeFirst = firstLine_;
        item.removeLast = lineCount - 1;
        item.tailShiftX = item.tailShiftY = 0;
    }
    item.savedLines.clear();
    item.savedOrder.clear();
    for (size_t k = 0; k < copies_.size(); ++k)
        if (tailSummary < 0 || firstLine_ + static_cast<int>(k) < tailSummary) {
            item.savedLines.push_back(std::move(copies_[k]));
            item.savedOrder.push_back(std::move(copyOrder_[k]));
        }
    copies_.clear();
    copyOrder_.clear();
}

int ModifyParaUndoItem::Undo(IPDF_LogicalStructAnalyser* owner) {
    ParagraphImpl* paragraph = FindParagraphByKey(owner, pageKey.get(), blockKey);
    if (!paragraph)
        return 0;
    Undo(*paragraph);
    paragraph->selStart = end;
    paragraph->selEnd = end;
    return 1;
}

int ModifyParaUndoItem::Redo(IPDF_LogicalStructAnalyser* owner) {
    ParagraphImpl* paragraph = FindParagraphByKey(owner, pageKey.get(), blockKey);
    if (!paragraph)
        return 0;
    Redo(*paragraph);
    return 1;
}

// Repeats the edit through the paragraph's own methods, with a null undo item so that nothing is
// recorded anew. The indices are those of the text before the edit, so the paragraph must be in
// that state.
void ModifyParaUndoItem::Redo(ParagraphImpl& paragraph) const {
    // The font of the edit as the document hands it out again.
    const auto savedFont = [&]() -> IPDF_Font* {
        return font && paragraph.Document() ? paragraph.Document()->WrapLibraryFont(font.get()) : nullptr;
    };
    const bool hasRange = start >= 0 && end >= 0 && end != start;
    switch (editType) {
    case kEditInsertText:
        if (start < 0)
            return;
        if (text == u"\r") {
            paragraph.SplitAt(start, nullptr);
        } else if (IPDF_Font* f = savedFont()) {
            paragraph.InsertText(start, f, size, color, text.c_str(), styleBits, decorationBits, script, nullptr);
        }
        return;
    case kEditDeleteText:
        if (start < 0 || end < 0)
            return;
        // A backspace was recorded with equal ends, a deleted range with different ones.
        if (end == start)
            paragraph.DeleteChar(start, nullptr);
        else
            paragraph.DeleteRange(start, end, nullptr);
        return;
    case kEditSplitLine: paragraph.SplitAt(start, nullptr); return;
    case kEditMove: paragraph.Move(moveX, moveY, nullptr); return;
    case kEditResizeWidth: paragraph.ResizeWidth(resizeA, resizeB, nullptr); return;
    default: break;
    }
    // The edits below change the look of existing text and do nothing without a range.
    if (!hasRange)
        return;
    switch (editType) {
    case kEditFont:
        if (IPDF_Font* f = savedFont())
            paragraph.SetFont(start, end, f, nullptr);
        break;
    case kEditFontSize: paragraph.SetFontSize(start, end, size, nullptr); break;
    case kEditColor: paragraph.SetTextColor(start, end, color, nullptr); break;
    case kEditBold: paragraph.ToggleBold(start, end, nullptr); break;
    case kEditItalic: paragraph.ToggleItalic(start, end, nullptr); break;
    case kEditUnderline: paragraph.ToggleUnderline(start, end, nullptr); break;
    case kEditStrikeout: paragraph.ToggleStrikeout(start, end, nullptr); break;
    case kEditSuperscript: paragraph.SetScript(start, end, kScriptSuper, nullptr); break;
    case kEditSubscript: paragraph.SetScript(start, end, kScriptSub, nullptr); break;
    case kEditCharSpacing: paragraph.SetCharSpacing(start, end, charSpacing, nullptr); break;
    case kEditWordSpacing: paragraph.SetWordSpacing(start, end, wordSpacing, nullptr); break;
    case kEditLineSpacing: paragraph.SetLineSpacing(start, end, lineSpacing, nullptr); break;
    case kEditAlignment: paragraph.SetAlignment(start, end, alignment, nullptr); break;
    default: break;
    }
}

// The insertion was made on the text the deletion had left, so it is taken back first. Both halves
// are tried in any case, and 1 means that at least one of them succeeded.
int ReplaceTextParaUndoItem::Undo(IPDF_LogicalStructAnalyser* owner) {
    const int undone = after.Undo(owner);
    return before.Undo(owner) | undone;
}

int ReplaceTextParaUndoItem::Redo(IPDF_LogicalStructAnalyser* owner) {
    const int redone = before.Redo(owner);
    return after.Redo(owner) | redone;
}

// The caller owns the new item. Null is returned for kinds outside the known range and for
// kEditNormalScript, which has no item of its own.
PDSDK_EXPORT IPDF_ParaUndoItem* PDSDK_CreateParaUndoItem(int kind, unsigned) {
    switch (kind) {
    case kEditDeleteParagraph: return new DeleteParaUndoItem();
    case kEditReplaceText: return new ReplaceTextParaUndoItem();
    case kEditNormalScript: return nullptr;
    default:
        if (kind < 0 || kind > kEditResizeWidth)
            return nullptr;
        auto* item = new ModifyParaUndoItem();
        item->editType = kind;
        return item;
    }
}
