#include "ai/panel/DocumentSession.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

DocumentFingerprint FingerprintDocument(const QString& path) {
    DocumentFingerprint print;
    const QFileInfo info(path);
    print.name = info.fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return print;
    print.size = file.size();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (hash.addData(&file))
        print.sha256 = hash.result();
    return print;
}

QString MatchDocumentSession(const std::vector<cloud::WorkspaceSessionInfo>& sessions,
                             const DocumentFingerprint& document, const UploadedDocumentRecord& record,
                             const QString& staleSessionId) {
    const cloud::WorkspaceSessionInfo* best = nullptr;
    for (const cloud::WorkspaceSessionInfo& session : sessions) {
        if (session.documentName != document.name || session.documentSize != document.size)
            continue;
        if (!staleSessionId.isEmpty() && session.id == staleSessionId)
            continue;
        const auto uploaded = record.find(session.id);
        if (document.sha256.isEmpty() || uploaded == record.end() || uploaded->second != document.sha256)
            continue;
        if (!best || session.updatedAt > best->updatedAt)
            best = &session;
    }
    return best ? best->id : QString();
}
