// The AI service over the AI, workspace-session and translation requests. Every call works on
// its own copy of the context, taken under a lock with the current endpoint, so calls from
// several windows never see each other's half-written error fields; the last refused reply
// of any call is kept for LastError.
#pragma once

#include <functional>
#include <mutex>

#include "cloud/ApiEndpoint.h"
#include "cloud/IAiService.h"

class AiService : public IAiService {
public:
    explicit AiService(std::function<ApiEndpoint()> endpoint) : endpoint_(std::move(endpoint)) {}

    // The "error" code and "message" of the last refused reply.
    cloud::AiServiceContext LastError() const;

    bool AiChat(const QString& message, const std::vector<cloud::AiChatTurn>* history, cloud::AiReplyPayload& payload,
                QString* errorText, int* errorKind, const QString& targetLanguage) override;
    bool AiChatStream(const QString& message, const std::vector<cloud::AiChatTurn>* history, IAiStreamSink* sink,
                      QString& answer, QString* errorText, int* errorKind, const QString& targetLanguage) override;
    bool AiRunCommands(const QString& command, int pageCount, cloud::AiCommandsResult& result, QString* errorText,
                       int* errorKind, std::string* replyText, std::function<bool()> abortRequested) override;
    bool CreateWorkspaceSession(const QString& pdfPath, const QString& displayName, QString& sessionId, int* pageCount,
                                QString* errorText, int* errorKind, IPDF_Progress* progress) override;
    bool ListWorkspaceSessions(std::vector<cloud::WorkspaceSessionInfo>& sessions, QString* errorText,
                               int* errorKind) override;
    bool GetWorkspaceSession(const QString& sessionId, std::vector<cloud::SessionMessage>& messages, QString* errorText,
                             int* errorKind) override;
    bool DeleteWorkspaceSession(const QString& sessionId, QString* errorText, int* errorKind) override;
    bool PostSessionMessage(const QString& sessionId, const QString& kind, const QString& content,
                            const QString& targetLanguage, cloud::AiReplyPayload& payload, QString* errorText,
                            int* errorKind) override;
    bool PostSessionMessageStream(const QString& sessionId, const QString& kind, const QString& content,
                                  IAiStreamSink* sink, cloud::AiReplyPayload& payload, QString* errorText,
                                  int* errorKind, const QString& targetLanguage) override;
    bool UploadTranslateJob(const QString& pdfPath, const QString& targetLanguage, const QString& pages, QString& jobId,
                            QString* errorText, int* errorKind, IPDF_Progress* progress) override;
    bool PollTranslateJob(const QString& jobId, cloud::TranslateJobStatus& status, QString* errorText,
                          int* errorKind) override;
    bool DownloadTranslatedFile(const QString& jobId, const QString& resultName, const QString& outputPath,
                                IPDF_Progress* progress, QString* errorText, int* errorKind) override;
    bool TranslateText(const QString& text, const QString& targetLanguage, const QString& mode, QString& translated,
                       QString* errorText, int* errorKind) override;

private:
    // Runs the request on a fresh copy of the context and keeps what it learnt of a refusal.
    template <typename Request>
    bool Call(Request request);

    std::function<ApiEndpoint()> endpoint_;
    mutable std::mutex mutex_;
    cloud::AiServiceContext shared_;
};
