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

FindSearch::FindSearch(SearchSource source, FindQuery query, uint64_t generation, HitSink onHit, DoneSink onDone)
    : source_(std::move(source)),
      query_(std::move(query)),
      generation_(generation),
      onHit_(std::move(onHit)),
      onDone_(std::move(onDone)) {
    thread_ = std::thread([this] { Run(); });
}

FindSearch::~FindSearch() {
    Stop();
    if (thread_.joinable())
        thread_.join();
}

void FindSearch::Run() {
    // Only hits leave this thread: its engine context need not be shared with the page view.
    PDSDK_UseOwnThreadContext();
    EngineDocument document(PDSDK_NewDocument());
    if (document && !query_.text.empty()) {
        const std::u16string file = source_.file.u16string();
        int loaded = document->LoadFromFileW(file.c_str(), 0);
        // The engine takes a password once a load asked for it.
        if (loaded == kLoadPassword && !source_.password.empty()) {
            document->SetPassword(source_.password.c_str());
            loaded = document->LoadFromFileW(file.c_str(), 0);
        }
        if (loaded == kLoadSuccess) {
            const int count = document->GetPageCount();
            for (int index = 0; index < count && !stop_.load(); ++index)
                SearchPage(*document, index, query_, generation_, stop_, onHit_);
        }
    }
    if (onDone_ && !stop_.load())
        onDone_(generation_);
}

void FindSearch::SearchPage(IPDF_Document& document, int index, const FindQuery& query, uint64_t generation,
                            const std::atomic<bool>& stop, const HitSink& onHit) {
    EngineHandle<IPDF_Page> page(document.LoadPage(index));
    if (!page)
        return;
    if (!page->IsParsed())
        page->ParseContent();
    EngineHandle<IPDF_PageText> text(page->CreatePageText());
    if (!text || (!text->IsLoaded() && !text->Load()))
        return;
    const int flags = (query.matchCase ? kFindMatchCase : 0) | (query.wholeWord ? kFindWholeWord : 0);
    if (text->FindStart(query.text.c_str(), flags, 0) <= 0)
        return;
    while (!stop.load() && text->FindNext() >= 1) {
        FindHit hit;
        hit.generation = generation;
        hit.page = index;
        hit.rects.resize(static_cast<size_t>(std::max(text->CountMatchRects(), 0)), PageRect{0, 0, 0, 0});
        for (size_t i = 0; i < hit.rects.size(); ++i)
            text->GetMatchRect(static_cast<int>(i), &hit.rects[i]);
        hit.text = OneLine(text->GetTextAround(text->GetMatchIndex(), kTextReach));
        onHit(std::move(hit));
    }
}
