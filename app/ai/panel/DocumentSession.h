// Which server session answers about a document. The service knows a session's document only
// by name and size, so another document of the same name and size would match; the panel
// keeps a record of the sessions it made with the SHA-256 of the bytes it uploaded, and a
// session is reused only when the open document's bytes match that record.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

#include "cloud/WorkspaceSessions.h"

// Session id to the SHA-256 of the bytes uploaded for it.
using UploadedDocumentRecord = std::map<QString, QByteArray>;

struct DocumentFingerprint {
    QString name;  // the file name without its folder
    qint64 size = 0;
    QByteArray sha256;  // empty when the file cannot be read
};

// The file's name, size and the SHA-256 of its bytes.
DocumentFingerprint FingerprintDocument(const QString& path);

// The session of the listed ones that holds this document: same name and size, uploaded by
// this program with the same bytes, not the stale one; of several, the latest update time
// wins, the earlier listed on a tie. Empty when none fits.
QString MatchDocumentSession(const std::vector<cloud::WorkspaceSessionInfo>& sessions,
                             const DocumentFingerprint& document, const UploadedDocumentRecord& record,
                             const QString& staleSessionId);

// The record is kept per account beside the AI Chat history, so that a document uploaded in
// one window, or before a restart, is known again: "ai-sessions.json", or "ai-sessions-" and
// the account's file-name part of AiChatHistoryFileName.
QString UploadedRecordFileName(const QString& accountId);
// The record in the file; empty when it is missing or not such a file.
UploadedDocumentRecord LoadUploadedRecord(const QString& path);
// Replaces the file through a temporary one, readable by its owner only; false on failure.
bool SaveUploadedRecord(const QString& path, const UploadedDocumentRecord& record);
