// The signature checks of a document file, kept until the file changes (another size or
// modification time is another revision), so painting and showing the panel never re-verify.
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

#include "security/signatures/DocumentSignatures.h"

class IPDF_Document;

class SignatureResultCache {
public:
    const std::vector<DocumentSignature>& ResultsFor(const QString& path, IPDF_Document* document);

private:
    QString path_;
    qint64 size_ = -1;
    QDateTime modified_;
    std::vector<DocumentSignature> results_;
};
