/*
 * Runs a text query over the pages of a document and hands out each hit as it is found. The
 * constructor packs the query and the sinks into one closure and gives it to a PageWalk; for a
 * page the walk brings, the closure calls SearchPage and then the page sink. SearchPage is static
 * and keeps no state between calls, so it also serves a caller that has a document open already.
 */
#include "view/find/FindSearch.h"

#include <algorithm>
#include <memory>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "pdsdk.h"
#include "pdsdk_types.h"
#include "base/engine/EngineHandle.h"

namespace {

// Characters of context on each side of a hit.
constexpr int kTextReach = 30;

// Each CR LF of the page text becomes one space.
std::u16string OneLine(const char16_t* text) {
    std::u16string line;
    for (const char16_t* c = text; c && *c; ++c) {
        // Reading c[1] stays in bounds, as c[0] is not the terminator here. "a\r\nb" becomes "a
        // b", while a CR or LF on its own is kept.
        if (c[0] == u'\r' && c[1] == u'\n') {
            line += u' ';
            ++c;
        } else {
            line += *c;
        }
    }
    return line;
}

}  // namespace

FindSearch::FindSearch(SearchSource source, FindQuery query, QObject* receiver, HitSink onHit, DoneSink onDone,
                       PageSink onPage, Detail detail) {
    PageWalk::PageWork work = [query = std::move(query), onHit = std::move(onHit), onPage = std::move(onPage), detail](
                                  IPDF_Document& document, int page, const BackgroundJob::Control& control) {
        // An empty query finds nothing, but its pages are still reported below.
        if (!query.text.empty())
            SearchPage(
                document, page, query, control.CancelFlag(),
                [&onHit, &control](FindHit hit) { onHit(std::move(hit), control); }, detail);
        if (onPage && !control.IsCancelled())
            onPage(page, control);
    };
    walk_ = std::make_unique<PageWalk>(std::move(source), 0, -1, std::move(work), std::move(onDone), receiver);
}

void FindSearch::SearchPage(IPDF_Document& document, int index, const FindQuery& query, const std::atomic<bool>& stop,
                            const PageHit& onHit, Detail detail) {
    // The page text is read from the page itself: its objects need not be parsed.
    EngineHandle<IPDF_Page> page(document.LoadPage(index));
    if (!page)
        return;
    EngineHandle<IPDF_PageText> text(page->CreatePageText());
    if (!text || (!text->IsLoaded() && !text->Load()))
        return;
    const int flags = (query.matchCase ? kFindMatchCase : 0) | (query.wholeWord ? kFindWholeWord : 0);
    if (text->FindStart(query.text.c_str(), flags, 0) <= 0)
        return;
    // The flag is read before FindNext, so a stop set while a hit was being handed on ends the
    // loop without looking for another match.
    while (!stop.load() && text->FindNext() >= 1) {
        FindHit hit;
        hit.page = index;
        hit.matchIndex = text->GetMatchIndex();
        if (detail == Detail::kFull) {
            // A negative count is raised to 0: cast to size_t it would ask for an enormous vector.
            hit.rects.resize(static_cast<size_t>(std::max(text->CountMatchRects(), 0)), PageRect{0, 0, 0, 0});
            for (size_t i = 0; i < hit.rects.size(); ++i)
                text->GetMatchRect(static_cast<int>(i), &hit.rects[i]);
            hit.text = OneLine(text->GetTextAround(hit.matchIndex, kTextReach));
        }
        onHit(std::move(hit));
    }
}
