/*
 * Keeps the signature check results of one file at a time, so alternating between two paths checks
 * again at every switch.
 */
#include "panels/signatures/SignatureResultCache.h"

#include <QFileInfo>

#include "security/signatures/UserDigitalIds.h"

// The reference is to the member list, which the next call for a changed file overwrites.
const std::vector<DocumentSignature>& SignatureResultCache::ResultsFor(const QString& path, IPDF_Document* document) {
    const QFileInfo file(path);
    if (path == path_ && file.size() == size_ && file.lastModified() == modified_)
        return results_;
    path_ = path;
    size_ = file.size();
    modified_ = file.lastModified();
    results_ = CheckDocumentSignatures(document, UserTrustSources());
    return results_;
}
