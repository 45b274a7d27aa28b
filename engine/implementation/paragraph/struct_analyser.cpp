/*
 * Splits a page into paragraph blocks and hands them out as editable paragraph objects. Analyse
 * must run first: it fills the recognizer, which owns the blocks, and until then lookups answer
 * null and the count is 0. A paragraph object is made when its block is first asked for and kept
 * in a map keyed by the block's address, so blocks and map entries must be dropped together.
 * Removal records what undo needs, clears the page and then the analysis, while insertion puts a
 * block back under a fresh paragraph object.
 */
#include "implementation/paragraph/struct_analyser.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "pdsdk.h"
#include "implementation/page.h"
#include "implementation/paragraph/para_undo.h"

namespace {

// A point this close outside a paragraph's box still hits it.
constexpr float kHitMargin = 2;

}  // namespace

LogicalStructAnalyser::~LogicalStructAnalyser() { DropAnalysis(); }

// Paragraph objects refer to blocks the recognizer owns, so they go first. Pointers handed out
// earlier are dead after this.
void LogicalStructAnalyser::DropAnalysis() {
    paragraphs_.clear();
    recognizer_.reset();
}

// The old analysis is dropped even when page is null; the answer is then 0 and the analyser stays
// empty.
int LogicalStructAnalyser::Analyse(IPDF_Page* page) {
    DropAnalysis();
    page_ = static_cast<PageImpl*>(page);
    if (!page_)
        return 0;
    page_->ParseContent();
    recognizer_ = std::make_unique<ParaRecognizer>(&page_->Model(), false);
    recognizer_->Recognize();
    return 1;
}

pdf_obj* LogicalStructAnalyser::PageKey() const { return page_ ? page_->Model().PageDict() : nullptr; }

ContentObjects* LogicalStructAnalyser::Holder() const { return page_ ? &page_->Model() : nullptr; }

int LogicalStructAnalyser::CountParagraphs() {
    return recognizer_ ? static_cast<int>(recognizer_->Blocks().size()) : 0;
}

// Repeated calls for one block give the same object, and its character index is built only on
// creation. Needs an analysed page, since page_ is used unchecked.
ParagraphImpl* LogicalStructAnalyser::ParagraphOf(ParaBlock& block) {
    auto& slot = paragraphs_[&block];
    if (!slot) {
        slot = std::make_unique<ParagraphImpl>(page_->Document(), &page_->Model(), block);
        slot->RebuildCharIndex();
    }
    return slot.get();
}

ParagraphImpl* LogicalStructAnalyser::Paragraph(int index) {
    if (!recognizer_ || index < 0 || index >= CountParagraphs())
        return nullptr;
    return ParagraphOf(**std::next(recognizer_->Blocks().begin(), index));
}

IPDF_Paragraph* LogicalStructAnalyser::GetParagraph(int index) { return Paragraph(index); }

IPDF_Paragraph* LogicalStructAnalyser::GetParagraphAtPoint(FloatPoint point) {
    if (!recognizer_)
        return nullptr;
    ParagraphImpl* best = nullptr;
    float bestArea = 0;
    for (auto& block : recognizer_->Blocks()) {
        if (block->skewed)
            continue;
        const ParaQuad& b = block->box;
        // With a left edge at 100, x = 98 still hits and x = 97 does not.
        if (point.x < b.Left() - kHitMargin || point.x > b.Right() + kHitMargin || point.y < b.Bottom() - kHitMargin ||
            point.y > b.Top() + kHitMargin)
            continue;
        if (!paragraphs_.contains(block.get()))
            return ParagraphOf(*block);
        ParagraphImpl* paragraph = ParagraphOf(*block);
        float quad[8];
        paragraph->GetBBox(quad);
        const float area = std::fabs((quad[2] - quad[0]) * (quad[5] - quad[3]));
        // On equal areas the later block wins: 600, 200, 200 picks the third.
        if (!best || area <= bestArea) {
            best = paragraph;
            bestArea = area;
        }
    }
    return best;
}

// The new block holds one line without pieces, which carries the requested box. It joins the end
// of the list, so its index is the old count.
IPDF_Paragraph* LogicalStructAnalyser::CreateParagraph(FloatPoint origin, float width, float height) {
    if (!recognizer_)
        return nullptr;
    auto block = std::make_unique<ParaBlock>(recognizer_->NextKey());
    auto line = std::make_unique<ParaLine>();
    line->box = ParaQuad::FromEdges(origin.x, origin.y, origin.x + width, origin.y + height);
    block->AppendLine(std::move(line));
    block->box = ParaQuad::FromEdges(origin.x, origin.y, origin.x + width, origin.y + height);
    block->alignment = kAlignLeft;
    // The reference comes from the list because block is null after the move.
    ParaBlock& added = *recognizer_->Blocks().emplace_back(std::move(block));
    return ParagraphOf(added);
}

ParaRecognizer::BlockList::iterator LogicalStructAnalyser::FindBlock(const ParaBlock& block) {
    return std::find_if(recognizer_->Blocks().begin(), recognizer_->Blocks().end(),
                        [&block](const std::unique_ptr<ParaBlock>& b) { return b.get() == &block; });
}

bool LogicalStructAnalyser::RemoveParagraph(ParagraphImpl* paragraph, DeleteParaUndoItem* record) {
    if (!recognizer_ || !paragraph)
        return false;
    ParaBlock& block = paragraph->Block();
    auto it = FindBlock(block);
    if (it == recognizer_->Blocks().end())
        return false;
    if (record) {
        int objectIndex = -1;
        // Stops looking once a line with a piece gave an index; lines without pieces are passed
        // over, and -1 remains when none has any.
        for (const auto& line : block.lines)
            if (const ParaTextPiece* first = line->FirstPiece(); first && objectIndex < 0)
                objectIndex = page_->Model().GetIndex(first->TextObject());
        record->Record(block, PageKey(), objectIndex,
                       static_cast<int>(std::distance(recognizer_->Blocks().begin(), it)));
    }
    // The record is complete by now, because object positions can't be read once the text has
    // left. The map entry goes before the list entry, whose erasure destroys the block; paragraph
    // is dangling from here on.
    block.RemoveFromPage();
    paragraphs_.erase(&block);
    recognizer_->Blocks().erase(it);
    return true;
}

// A record of another kind is refused before anything changes. The paragraph pointer is only
// compared with the owned ones, so an unknown one gives 0.
int LogicalStructAnalyser::RemoveParagraph(IPDF_Paragraph* paragraph, IPDF_ParaUndoItem* record) {
    auto* deletion = dynamic_cast<DeleteParaUndoItem*>(record);
    if (!paragraph || (record && !deletion))
        return 0;
    // Only a paragraph this analyser handed out.
    const auto own = std::find_if(paragraphs_.begin(), paragraphs_.end(),
                                  [paragraph](const auto& entry) { return entry.second.get() == paragraph; });
    if (own == paragraphs_.end())
        return 0;
    return RemoveParagraph(own->second.get(), deletion) ? 1 : 0;
}

ParagraphImpl* LogicalStructAnalyser::InsertBlock(std::unique_ptr<ParaBlock> block, int index) {
    if (!recognizer_ || !block)
        return nullptr;
    auto& blocks = recognizer_->Blocks();
    // Of 5 blocks, index 2 inserts before the third; -1 or 5 appends.
    auto at = index >= 0 && index < static_cast<int>(blocks.size()) ? std::next(blocks.begin(), index) : blocks.end();
    ParaBlock& inserted = **blocks.insert(at, std::move(block));
    return ParagraphOf(inserted);
}

// Besides filling info, this takes the paragraph off the page and out of the analysis, even when
// info is null. The caller owns blockCopy and frees it with PDSDK_ReleaseParagraphBlock.
int LogicalStructAnalyser::GetParagraphInfo(IPDF_Paragraph* paragraph, ParagraphInfo* info) {
    auto* own = static_cast<ParagraphImpl*>(paragraph);
    if (!recognizer_ || !own)
        return 1;
    if (info) {
        ParaBlock& block = own->Block();
        info->blockCopy = block.Clone().release();
        // Paragraph(i) also creates objects for blocks that had none yet.
        for (int i = 0; i < CountParagraphs(); ++i)
            if (Paragraph(i) == own)
                info->paragraphIndex = i;
        if (!block.lines.empty() && block.lines.front()->FirstPiece())
            info->objectIndex = page_->Model().GetIndex(block.lines.front()->FirstPiece()->TextObject());
    }
    // Has to come last, since it destroys own and the block read above.
    RemoveParagraph(own, nullptr);
    return 1;
}

PDSDK_EXPORT IPDF_LogicalStructAnalyser* PDSDK_CreateLogicalStructAnalyser() { return new LogicalStructAnalyser(); }

PDSDK_EXPORT void PDSDK_ReleaseParagraphBlock(void* blockCopy) { delete static_cast<ParaBlock*>(blockCopy); }
