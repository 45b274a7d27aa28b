/*
 * Ties a local file to a session on the service and keeps the proof of that tie on disk. A
 * fingerprint taken from the file is compared with the listed sessions, and one can win only if
 * the record maps its id to the same hash. The record moves between a map in memory and a small
 * JSON file that holds the hashes as hex, and loading keeps just the entries it can use.
 */
#include "ai/panel/DocumentSession.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "ai/panel/AiChatHistory.h"

namespace {

constexpr qint64 kRecordMaxBytes = 512 * 1024;
const QString kHistoryPrefix = QStringLiteral("ai-chat");
const QString kRecordPrefix = QStringLiteral("ai-sessions");

}  // namespace

DocumentFingerprint FingerprintDocument(const QString& path) {
    DocumentFingerprint print;
    const QFileInfo info(path);
    print.name = info.fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return print;
    print.size = file.size();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the device through to its end, so the file need not be in memory whole. If reading
    // fails, the hash stays empty while name and size are already set.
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
        // The test for an empty hash comes first, so a file that could not be read matches no
        // session, whatever the record holds.
        if (document.sha256.isEmpty() || uploaded == record.end() || uploaded->second != document.sha256)
            continue;
        if (!best || session.updatedAt > best->updatedAt)
            best = &session;
    }
    return best ? best->id : QString();
}

QString UploadedRecordFileName(const QString& accountId) {
    // Drops the seven characters of "ai-chat" and puts the new prefix before the rest, so this
    // holds only while the history name starts with kHistoryPrefix.
    return kRecordPrefix + AiChatHistoryFileName(accountId).mid(kHistoryPrefix.size());
}

UploadedDocumentRecord LoadUploadedRecord(const QString& path) {
    UploadedDocumentRecord record;
    QFile file(path);
    // A file above 512 KB counts as no record and is not parsed.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kRecordMaxBytes)
        return record;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    const QJsonObject sessions = json.object().value(QStringLiteral("sessions")).toObject();
    for (auto it = sessions.begin(); it != sessions.end(); ++it) {
        // fromHex skips characters that are not hex digits, so the length test does the rejecting:
        // a SHA-256 is 32 bytes, or 64 digits.
        const QByteArray sha256 = QByteArray::fromHex(it.value().toString().toLatin1());
        if (!it.key().isEmpty() && sha256.size() == 32)
            record[it.key()] = sha256;
    }
    return record;
}

bool SaveUploadedRecord(const QString& path, const UploadedDocumentRecord& record) {
    if (path.isEmpty())
        return false;
    QJsonObject sessions;
    for (const auto& [id, sha256] : record)
        sessions.insert(id, QString::fromLatin1(sha256.toHex()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the content is written, so the data goes into a file already limited to its
    // owner.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("sessions"), sessions}}).toJson(QJsonDocument::Compact));
    file.write("\n");
    // The writes above are not checked one by one: after a failed write commit returns false and
    // leaves the old file in place.
    return file.commit();
}
