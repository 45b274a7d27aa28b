#include "panels/thumbnails/PageOperationSteps.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageOrganizer.h"
#include "panels/thumbnails/EngineDocumentHandle.h"
#include "shell/host/AppHostCore.h"
#include "shell/host/iVktEdt_Document.h"
#include "view/EngineHandle.h"
#include "view/UndoManager.h"
#include "view/iVktEdt_UndoAction.h"

namespace page_steps {
namespace {

PageIndexArray Run(int first, int count) {
    PageIndexArray pages;
    for (int page = first; page < first + count; ++page)
        pages.push_back(static_cast<uint32_t>(page));
    return pages;
}

EngineHandle<IPDF_PageOrganizer> OrganizerOf(iVktEdt_Document* document) {
    IPDF_Document* engine = document->GetPDFDocument();
    return EngineHandle<IPDF_PageOrganizer>(engine ? engine->CreatePageOrganizer() : nullptr);
}

// Copies of count pages from first, in a document of their own; null when they cannot be made.
EngineDocumentHandle CopyPages(iVktEdt_Document* document, int first, int count) {
    EngineHandle<IPDF_PageOrganizer> organizer = OrganizerOf(document);
    EngineDocumentHandle copy(PDSDK_NewDocument());
    if (!organizer || !copy || count <= 0 || !copy->CreateNew(1.0f, 1.0f, 0))
        return nullptr;
    std::vector<int> indexes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        indexes[static_cast<size_t>(i)] = first + i;
    organizer->ExtractPages(indexes.data(), count, copy.get());
    if (copy->GetPageCount() != count)
        return nullptr;
    return copy;
}

class StepBase : public iVktEdt_UndoAction {
public:
    explicit StepBase(iVktEdt_Document* document) : document_(document) {}
    void Release() override { delete this; }
    QString GetName() const override { return {}; }
    void Refresh() override {}

protected:
    ~StepBase() override = default;
    iVktEdt_Document* document_;
};

// Pages out of the document: Undo puts them back, Redo takes them out again. The page objects
// themselves are held, so that bookmarks, links and form fields that refer to them lead to
// them again once they are back; copies stand in for pages a save left out of the file
// because nothing referred to them.
class RemovedPages : public StepBase {
public:
    RemovedPages(iVktEdt_Document* document, AppHostCore& host, int first, int count)
        : StepBase(document), host_(host), first_(first), count_(count) {
        document_->AddLiveUndoStep(this);
    }
    ~RemovedPages() override { document_->RemoveLiveUndoStep(this); }

    bool TakeOut() {
        EngineHandle<IPDF_PageOrganizer> organizer = OrganizerOf(document_);
        held_.reset(organizer ? organizer->HoldPages(first_, count_) : nullptr);
        kept_ = CopyPages(document_, first_, count_);
        return (held_ || kept_) && document_->DeletePages(first_, count_);
    }
    bool PutBack() {
        if (PutBackHeld())
            return true;
        return kept_ && document_->InsertPagesFromDocument(first_, kept_.get(), Run(0, count_), 0, 0, 0);
    }
    void Undo() override { PutBack(); }
    void Redo() override { TakeOut(); }
    void FollowSavedDocument() {
        EngineHandle<IPDF_PageOrganizer> organizer = OrganizerOf(document_);
        if (held_ && organizer)
            organizer->FollowHeldPages(held_.get());
    }

private:
    // The held pages go back between the page-operation events of an insertion.
    bool PutBackHeld() {
        EngineHandle<IPDF_PageOrganizer> organizer = OrganizerOf(document_);
        if (!held_ || !organizer || first_ > document_->GetPageCount() || !organizer->FollowHeldPages(held_.get()))
            return false;
        host_.FireBeforeInsertPages(document_, first_, count_);
        const bool restored = organizer->RestorePages(first_, held_.get()) != 0;
        organizer.reset();
        if (restored)
            held_.reset();
        host_.FireAfterInsertPages(document_, first_, count_);
        return restored;
    }

    AppHostCore& host_;
    int first_;
    int count_;
    EngineHandle<IPDF_HeldPages> held_;
    EngineDocumentHandle kept_;
};

// Pages put in: the same two moves the other way round.
class InsertedPages : public StepBase {
public:
    InsertedPages(iVktEdt_Document* document, AppHostCore& host, int first, int count)
        : StepBase(document), pages_(document, host, first, count) {}
    void Undo() override { pages_.TakeOut(); }
    void Redo() override { pages_.PutBack(); }

private:
    RemovedPages pages_;
};

// Pages whose content was exchanged: each move swaps the kept copies with the pages shown.
class ReplacedPages : public StepBase {
public:
    ReplacedPages(iVktEdt_Document* document, int first, EngineDocumentHandle kept)
        : StepBase(document), first_(first), kept_(std::move(kept)) {}
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }

private:
    void Swap() {
        const int count = kept_ ? kept_->GetPageCount() : 0;
        EngineDocumentHandle shown = CopyPages(document_, first_, count);
        if (shown && document_->ReplacePages(first_, kept_.get(), Run(0, count)))
            kept_ = std::move(shown);
    }

    int first_;
    EngineDocumentHandle kept_;
};

class RotatedPage : public StepBase {
public:
    RotatedPage(iVktEdt_Document* document, int page, int before, int after)
        : StepBase(document), page_(page), before_(before), after_(after) {}
    void Undo() override { document_->RotatePage(page_, before_); }
    void Redo() override { document_->RotatePage(page_, after_); }

private:
    int page_;
    int before_;
    int after_;
};

class MovedPages : public StepBase {
public:
    MovedPages(iVktEdt_Document* document, int position, PageIndexArray pages)
        : StepBase(document), position_(position), pages_(std::move(pages)) {}
    // The old order comes back by exchanging pages two at a time.
    void Undo() override {
        std::vector<int> order = OrderAfterMove(document_->GetPageCount(), position_, pages_);
        for (int at = 0; at < static_cast<int>(order.size()); ++at) {
            if (order[static_cast<size_t>(at)] == at)
                continue;
            const auto from = std::find(order.begin() + at, order.end(), at);
            const int other = static_cast<int>(from - order.begin());
            document_->MovePage(at, other);
            std::swap(order[static_cast<size_t>(at)], order[static_cast<size_t>(other)]);
        }
    }
    void Redo() override { document_->MovePages(position_, pages_); }

private:
    int position_;
    PageIndexArray pages_;
};

int RotationOf(iVktEdt_Document* document, int page) {
    IPDF_Document* engine = document->GetPDFDocument();
    EngineHandle<IPDF_Page> loaded(engine ? engine->LoadPage(page) : nullptr);
    return loaded ? loaded->GetRotation() : 0;
}

}  // namespace

UndoGroup::UndoGroup(iVktEdt_Document* document, const char* name)
    : manager_(document ? document->GetUndoManager() : nullptr) {
    if (manager_)
        manager_->BeginGroup(QString::fromLatin1(name), 1);
}

UndoGroup::~UndoGroup() {
    if (manager_)
        manager_->EndGroup();
}

void Record(iVktEdt_Document* document, iVktEdt_UndoAction* step) {
    if (!step)
        return;
    if (UndoManager* manager = document->GetUndoManager())
        manager->AddAction(step);
    else
        step->Release();
}

void FollowSavedDocument(iVktEdt_Document* document) {
    for (iVktEdt_UndoAction* step : document->GetLiveUndoSteps())
        if (auto* removed = dynamic_cast<RemovedPages*>(step))
            removed->FollowSavedDocument();
}

std::vector<int> OrderAfterMove(int pageCount, int position, const PageIndexArray& pages) {
    std::vector<bool> moved(static_cast<size_t>(std::max(pageCount, 0)), false);
    std::vector<int> block;
    for (uint32_t page : pages) {
        if (static_cast<int>(page) < pageCount && !moved[page]) {
            moved[page] = true;
            block.push_back(static_cast<int>(page));
        }
    }
    std::sort(block.begin(), block.end());
    std::vector<int> order;
    for (int i = 0; i < std::min(position, pageCount); ++i)
        if (!moved[static_cast<size_t>(i)])
            order.push_back(i);
    order.insert(order.end(), block.begin(), block.end());
    for (int i = std::max(position, 0); i < pageCount; ++i)
        if (!moved[static_cast<size_t>(i)])
            order.push_back(i);
    return order;
}

iVktEdt_UndoAction* DeletePages(iVktEdt_Document* document, AppHostCore& host, int first, int count) {
    auto* step = new RemovedPages(document, host, first, count);
    if (!step->TakeOut()) {
        step->Release();
        return nullptr;
    }
    return step;
}

iVktEdt_UndoAction* PagesInserted(iVktEdt_Document* document, AppHostCore& host, int position, int count) {
    return count > 0 ? new InsertedPages(document, host, position, count) : nullptr;
}

iVktEdt_UndoAction* ReplacePages(iVktEdt_Document* document, int first, IPDF_Document* source,
                                 const PageIndexArray& pages) {
    EngineDocumentHandle kept = CopyPages(document, first, static_cast<int>(pages.size()));
    if (!kept || !document->ReplacePages(first, source, pages))
        return nullptr;
    return new ReplacedPages(document, first, std::move(kept));
}

iVktEdt_UndoAction* RotatePage(iVktEdt_Document* document, int page, int rotation) {
    const int before = RotationOf(document, page);
    if (!document->RotatePage(page, rotation))
        return nullptr;
    return new RotatedPage(document, page, before, rotation);
}

iVktEdt_UndoAction* MovePages(iVktEdt_Document* document, int position, const PageIndexArray& pages) {
    if (!document->MovePages(position, pages))
        return nullptr;
    return new MovedPages(document, position, pages);
}

}  // namespace page_steps
