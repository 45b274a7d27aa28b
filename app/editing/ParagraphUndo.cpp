/*
 * Replays paragraph edits from records the engine keeps. A single edit finds its page's analyser
 * anew for each replay, and a run of typed characters simply drives its single steps in order.
 */
#include "editing/ParagraphUndo.h"

#include "pdsdk.h"
#include "base/host/DocumentInterface.h"
#include "editing/PageContentCommit.h"
#include "view/PageViewItem.h"

ParagraphUndo::ParagraphUndo(DocumentInterface* document, int pageIndex, int kind, QString name)
    : document_(document), pageIndex_(pageIndex), item_(PDSDK_CreateParaUndoItem(kind, 0)), name_(std::move(name)) {}

void ParagraphUndo::Replay(bool undo) {
    auto* item = document_ ? dynamic_cast<PageViewItem*>(document_->GetPageObject(pageIndex_)) : nullptr;
    IPDF_LogicalStructAnalyser* analyser = item ? item->GetStructAnalyser() : nullptr;
    if (!analyser || !item_)
        return;
    const int replayed = undo ? item_->Undo(analyser) : item_->Redo(analyser);
    // The page is rewritten only when the engine reports a nonzero result.
    if (replayed)
        WritePageContent(*item);
}

// Later characters were typed into text already holding the earlier ones, so "ab" loses b before
// a.
void TypingUndo::Undo() {
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
        (*step)->Undo();
}

void TypingUndo::Redo() {
    for (const UndoActionPtr& step : steps_)
        step->Redo();
}
