// RedactScan: search and redact's search over a range of pages, on a worker (a PageWalk over a
// copy of the document, never the document a window shows). The finds of each page come back
// to the receiver's thread page by page, in page order, while the worker goes on; a change of
// the document since the scan started ends it there. The destructor stops the worker and
// waits for it; what it sent before is dropped.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/engine/SearchCopy.h"
#include "security/redaction/RedactSearch.h"

class PageWalk;
class DocumentInterface;

class RedactScan {
public:
    enum class End {
        kComplete,  // every page of the range was searched
        kEdited,    // the document changed before that
        kNoCopy,    // no copy of the document could be made for the worker
    };
    // Both run on the receiver's thread.
    using PageFinds = std::function<void(int page, std::vector<RedactSearchMatch> finds)>;
    using Ended = std::function<void(End end)>;

    // The document must outlive the scan.
    RedactScan(DocumentInterface& document, PageFinds onPage, Ended onEnd);
    ~RedactScan();
    RedactScan(const RedactScan&) = delete;
    RedactScan& operator=(const RedactScan&) = delete;

    // Stops a running scan and scans the pages first to last (both included) for the kind.
    void Start(RedactSearchKind kind, const QString& literal, int firstPage, int lastPage);
    void Stop();
    bool IsRunning() const { return static_cast<bool>(walk_); }

private:
    // Whether what the worker sent still counts; a change of the document ends the scan here.
    bool Current();
    void Finish(End end);

    DocumentInterface& document_;
    const PageFinds onPage_;
    const Ended onEnd_;
    // The context of the queued deliveries: they are dropped once the scan is gone.
    std::unique_ptr<QObject> receiver_;
    SearchCopy copy_;
    std::unique_ptr<PageWalk> walk_;
    uint64_t editCount_ = 0;
};
