/*
 * Loads a page through the engine, has an analyser split it into paragraphs and hands both out as
 * one shared object. The cache finds such objects by page dictionary and holds weak references, so
 * an analysis lives as long as someone outside the cache keeps it.
 */
#include "panels/search/PageParagraphs.h"

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"

PageParagraphs::PageParagraphs(EngineHandle<IPDF_Page> page, EngineHandle<IPDF_LogicalStructAnalyser> analyser)
    : page_(std::move(page)), analyser_(std::move(analyser)), analysedDict_(page_->GetPageDict()) {}

bool PageParagraphs::IsCurrent() const { return page_->GetPageDict() == analysedDict_; }

std::shared_ptr<PageParagraphs> PageParagraphs::Load(IPDF_Document* document, int pageIndex) {
    EngineHandle<IPDF_Page> page(document ? document->LoadPage(pageIndex) : nullptr);
    if (!page)
        return nullptr;
    EngineHandle<IPDF_LogicalStructAnalyser> analyser(PDSDK_CreateLogicalStructAnalyser());
    if (!analyser || analyser->Analyse(page.get()) != 1 || analyser->CountParagraphs() <= 0)
        return nullptr;
    return std::shared_ptr<PageParagraphs>(new PageParagraphs(std::move(page), std::move(analyser)));
}

void PageParagraphs::WriteContent() const { page_->GenerateContent(); }

std::shared_ptr<PageParagraphs> PageParagraphsCache::Get(IPDF_Document* document, int pageIndex) {
    // This load serves to learn the page's dictionary, the key of the map; a kept analysis goes on
    // using its own page.
    EngineHandle<IPDF_Page> probe(document ? document->LoadPage(pageIndex) : nullptr);
    if (!probe)
        return nullptr;
    PDSDK_Object* key = probe->GetPageDict();
    if (auto it = pages_.find(key); it != pages_.end()) {
        if (std::shared_ptr<PageParagraphs> kept = it->second.lock(); kept && kept->IsCurrent())
            return kept;
        // Either the last holder let go or the kept page has another dictionary by now, so the key
        // is freed for a new analysis.
        pages_.erase(it);
    }
    std::shared_ptr<PageParagraphs> loaded = PageParagraphs::Load(document, pageIndex);
    if (loaded)
        pages_[key] = loaded;
    return loaded;
}
