// SearchCopy: the file a search worker opens in place of the document a window shows. That
// is the document's own file while it is saved and not encrypted; otherwise the document is
// written to a private temporary folder, and an encrypted document's copy is encrypted again
// with a fresh random password that lives only in memory.
#pragma once

#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "base/engine/SearchSource.h"

class DocumentInterface;

class SearchCopy {
public:
    // Called on the UI thread; nullopt when there is nothing to search or no copy could be
    // written. changed: the document differs from its file even where it is not marked as
    // modified, so a copy is written.
    std::optional<SearchSource> SourceFor(DocumentInterface& document, bool changed = false);

private:
    std::unique_ptr<QTemporaryDir> folder_;
    int copies_ = 0;
};
