// Workspace sessions of the AI service: one uploaded document the service indexed, and the
// conversation about it. Create (upload), list, read the history, delete, and post a message
// answered whole or as a stream. Each blocks its (worker) thread.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "cloud/AiReplyPayload.h"
#include "cloud/AiServiceContext.h"
#include "cloud/IAiStreamSink.h"

class IPDF_Progress;

namespace cloud {

struct WorkspaceSessionInfo {
    QString id;
    QString name;
    QString documentName;
    int64_t documentSize = 0;
    QString createdAt;  // as the service sends them
    QString updatedAt;
};

struct SessionMessage {
    QString role;
    QString kind;
    QString content;
    std::vector<int> sourcePages;
};

// displayName empty: the file's name. pageCount, when given, receives the service's count.
bool CreateWorkspaceSession(AiServiceContext& context, const QString& pdfPath, const QString& displayName,
                            QString& sessionId, int* pageCount, QString* errorText, int* errorKind,
                            IPDF_Progress* progress);
bool ListWorkspaceSessions(AiServiceContext& context, std::vector<WorkspaceSessionInfo>& sessions, QString* errorText,
                           int* errorKind);
bool GetWorkspaceSession(AiServiceContext& context, const QString& sessionId, std::vector<SessionMessage>& messages,
                         QString* errorText, int* errorKind);
bool DeleteWorkspaceSession(AiServiceContext& context, const QString& sessionId, QString* errorText, int* errorKind);
// kind: "chat", "summary", "mindmap". A session the service no longer knows gives kind 9.
bool PostSessionMessage(AiServiceContext& context, const QString& sessionId, const QString& kind,
                        const QString& content, const QString& targetLanguage, AiReplyPayload& payload,
                        QString* errorText, int* errorKind);
bool PostSessionMessageStream(AiServiceContext& context, const QString& sessionId, const QString& kind,
                              const QString& content, IAiStreamSink* sink, AiReplyPayload& payload, QString* errorText,
                              int* errorKind, const QString& targetLanguage = {});

}  // namespace cloud
