// The AI service of the web service: chat, commands, workspace sessions and translation.
// Each operation blocks its (worker) thread; several windows may call at the same time.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "cloud/AiChatRequests.h"
#include "cloud/TranslateRequests.h"
#include "cloud/WorkspaceSessions.h"

class IPDF_Progress;

// Each operation returns a bool and writes its answer and its failure details through output
// parameters. Two families of calls are tied together by ids: the session id written by
// CreateWorkspaceSession is what the other session calls take, and the job id written by
// UploadTranslateJob is what polling and downloading take.
class IAiService {
public:
    // ServiceHub owns its implementation through a unique_ptr to this interface, so deletion goes
    // through the base type and needs a virtual destructor.
    virtual ~IAiService() = default;
    // The caller supplies the earlier turns itself, as no session id is passed; PostSessionMessage
    // names a session instead.
    virtual bool AiChat(const QString& message, const std::vector<cloud::AiChatTurn>* history,
                        cloud::AiReplyPayload& payload, QString* errorText, int* errorKind,
                        const QString& targetLanguage) = 0;
    // The sink is called while this call blocks, so it must live until the call returns. Fragments
    // go to the sink and the answer also has its own output.
    virtual bool AiChatStream(const QString& message, const std::vector<cloud::AiChatTurn>* history,
                              IAiStreamSink* sink, QString& answer, QString* errorText, int* errorKind,
                              const QString& targetLanguage) = 0;
    // abortRequested, when set, is asked while the request waits; true ends it at once.
    virtual bool AiRunCommands(const QString& command, int pageCount, cloud::AiCommandsResult& result,
                               QString* errorText, int* errorKind, std::string* replyText,
                               std::function<bool()> abortRequested) = 0;
    virtual bool CreateWorkspaceSession(const QString& pdfPath, const QString& displayName, QString& sessionId,
                                        int* pageCount, QString* errorText, int* errorKind,
                                        IPDF_Progress* progress) = 0;
    virtual bool ListWorkspaceSessions(std::vector<cloud::WorkspaceSessionInfo>& sessions, QString* errorText,
                                       int* errorKind) = 0;
    virtual bool GetWorkspaceSession(const QString& sessionId, std::vector<cloud::SessionMessage>& messages,
                                     QString* errorText, int* errorKind) = 0;
    virtual bool DeleteWorkspaceSession(const QString& sessionId, QString* errorText, int* errorKind) = 0;
    // The first four parameters have the same type, so swapped arguments still compile. The
    // language stands before the payload here but last in PostSessionMessageStream.
    virtual bool PostSessionMessage(const QString& sessionId, const QString& kind, const QString& content,
                                    const QString& targetLanguage, cloud::AiReplyPayload& payload, QString* errorText,
                                    int* errorKind) = 0;
    virtual bool PostSessionMessageStream(const QString& sessionId, const QString& kind, const QString& content,
                                          IAiStreamSink* sink, cloud::AiReplyPayload& payload, QString* errorText,
                                          int* errorKind, const QString& targetLanguage) = 0;
    // First step of a file translation: the job id written here leads to PollTranslateJob and then
    // DownloadTranslatedFile.
    virtual bool UploadTranslateJob(const QString& pdfPath, const QString& targetLanguage, const QString& pages,
                                    QString& jobId, QString* errorText, int* errorKind, IPDF_Progress* progress) = 0;
    virtual bool PollTranslateJob(const QString& jobId, cloud::TranslateJobStatus& status, QString* errorText,
                                  int* errorKind) = 0;
    // The progress object comes before the error outputs here, but after them in
    // UploadTranslateJob.
    virtual bool DownloadTranslatedFile(const QString& jobId, const QString& resultName, const QString& outputPath,
                                        IPDF_Progress* progress, QString* errorText, int* errorKind) = 0;
    virtual bool TranslateText(const QString& text, const QString& targetLanguage, const QString& mode,
                               QString& translated, QString* errorText, int* errorKind) = 0;
};
