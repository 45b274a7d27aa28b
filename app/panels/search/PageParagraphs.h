// PageParagraphs: the editable paragraphs of one page, kept for as long as a replacement made
// in them can still be undone. It holds its own engine page, so that the page view may reload
// its pages meanwhile, and writes its edits into the document's page content.
#pragma once

#include <map>
#include <memory>

#include "IPDF_Paragraph.h"
#include "pdsdk_types.h"
#include "base/engine/EngineHandle.h"

class IPDF_Document;
class IPDF_Page;

class PageParagraphs {
public:
    // Loads and analyses the page; null when the page cannot be read or has no paragraphs.
    static std::shared_ptr<PageParagraphs> Load(IPDF_Document* document, int pageIndex);

    IPDF_Page* Page() const { return page_.get(); }
    // False once the document was read again from its file (saving does that): the page was
    // bound to the new file's objects and the paragraphs refer to the old ones, so they must
    // not be touched any more.
    bool IsCurrent() const;
    IPDF_LogicalStructAnalyser* Analyser() const { return analyser_.get(); }
    // Writes the page's content back into the document (the paragraphs write their own forms).
    void WriteContent() const;

private:
    PageParagraphs(EngineHandle<IPDF_Page> page, EngineHandle<IPDF_LogicalStructAnalyser> analyser);

    // The analyser refers to the page: it goes first.
    EngineHandle<IPDF_Page> page_;
    EngineHandle<IPDF_LogicalStructAnalyser> analyser_;
    PDSDK_Object* analysedDict_;
};

// The pages analysed for one document, shared with the undo steps that edited them; a page no
// step holds any more is analysed afresh the next time.
class PageParagraphsCache {
public:
    std::shared_ptr<PageParagraphs> Get(IPDF_Document* document, int pageIndex);

private:
    std::map<PDSDK_Object*, std::weak_ptr<PageParagraphs>> pages_;
};
