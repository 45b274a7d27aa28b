/*
 * Runs a page search on a worker over a copy of the document and hands the results to two
 * callbacks. Worker code reaches this object's state only through posted closures, which check the
 * edit count before they deliver.
 */
#include "security/redaction/RedactScan.h"

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "base/engine/EngineHandle.h"
#include "base/engine/PageWalk.h"
#include "base/host/DocumentInterface.h"

RedactScan::RedactScan(DocumentInterface& document, PageFinds onPage, Ended onEnd)
    : document_(document), onPage_(std::move(onPage)), onEnd_(std::move(onEnd)),
      receiver_(std::make_unique<QObject>()) {}

RedactScan::~RedactScan() { Stop(); }

void RedactScan::Stop() {
    // Waits for the worker; what it posted before it ended is dropped with it.
    walk_.reset();
}

void RedactScan::Start(RedactSearchKind kind, const QString& literal, int firstPage, int lastPage) {
    Stop();
    const std::optional<SearchSource> source = copy_.SourceFor(document_);
    // This end is reported from within Start, before it returns.
    if (!source) {
        if (onEnd_)
            onEnd_(End::kNoCopy);
        return;
    }
    // The baseline that Current() compares with; any later edit makes the counts differ.
    editCount_ = document_.GetEditCount();
    auto work = [this, kind, literal](IPDF_Document& document, int index, const BackgroundJob::Control& control) {
        EngineHandle<IPDF_Page> page(document.LoadPage(index));
        EngineHandle<IPDF_PageText> text(page ? page->CreatePageText() : nullptr);
        std::vector<RedactSearchMatch> finds;
        // A page that fails to load still posts an empty list, so onPage_ hears of it too.
        if (text && (text->IsLoaded() || text->Load()))
            finds = SearchPageText(*text, index, kind, literal);
        control.Post([this, index, finds = std::move(finds)]() mutable {
            if (Current() && onPage_)
                onPage_(index, std::move(finds));
        });
    };
    auto done = [this](const BackgroundJob::Control& control) {
        control.Post([this] {
            if (Current())
                Finish(End::kComplete);
        });
    };
    walk_ = std::make_unique<PageWalk>(*source, firstPage, lastPage, std::move(work), std::move(done), receiver_.get());
}

// More than a query: on a mismatch it ends the scan and calls onEnd_, so callers do nothing
// further after false.
bool RedactScan::Current() {
    if (document_.GetEditCount() != editCount_) {
        Finish(End::kEdited);
        return false;
    }
    return true;
}

void RedactScan::Finish(End end) {
    // Stopping first means IsRunning() is already false inside onEnd_.
    Stop();
    if (onEnd_)
        onEnd_(end);
}
