/*
 * Gives callers one object through which to reach the cloud functions from several threads. Each
 * public request wraps its arguments in a lambda and hands it to Call, which prepares a private
 * context, runs the lambda on the calling thread and stores any error details. mutex_ guards
 * shared_, which holds the latest endpoint and the last recorded error, and is not held during the
 * request itself.
 */
#include "cloud/AiService.h"

using namespace cloud;

// The request works on its own copy of the context, so parallel requests do not disturb each
// other. Of the changes it makes there, only the two error fields are written back.
template <typename Request>
bool AiService::Call(Request request) {
    AiServiceContext context;
    {
        std::lock_guard lock(mutex_);
        // Asked anew for each request, so a changed address or token applies from the next call
        // on. It runs with mutex_ held, so a slow endpoint_ holds up other requests and LastError.
        const ApiEndpoint endpoint = endpoint_();
        shared_.baseUrl = endpoint.url;
        shared_.token = endpoint.token;
        context = shared_;
    }
    // The copy still carries the error of an earlier request; clearing it makes whatever is found
    // afterwards belong to this one.
    context.lastErrorCode.clear();
    context.lastErrorMessage.clear();
    const bool ok = request(context);
    // A request that sets neither field leaves the stored error as it was, even if it succeeded.
    // With parallel requests, the one that stores last wins.
    if (!context.lastErrorCode.isEmpty() || !context.lastErrorMessage.isEmpty()) {
        std::lock_guard lock(mutex_);
        shared_.lastErrorCode = context.lastErrorCode;
        shared_.lastErrorMessage = context.lastErrorMessage;
    }
    return ok;
}

// Returns a copy made under the lock, which later requests cannot change. It may describe an older
// request than the latest, since success does not clear it.
AiServiceContext AiService::LastError() const {
    std::lock_guard lock(mutex_);
    return shared_;
}

bool AiService::AiChat(const QString& message, const std::vector<AiChatTurn>* history, AiReplyPayload& payload,
                       QString* errorText, int* errorKind, const QString& targetLanguage) {
    return Call([&](AiServiceContext& c) {
        // The cloud:: prefix is needed here and in the other wrappers: inside the class the bare
        // name finds the member function first. Capturing by reference is fine because Call runs
        // the lambda before it returns.
        return cloud::AiChat(c, message, history, payload, errorText, errorKind, targetLanguage);
    });
}

bool AiService::AiChatStream(const QString& message, const std::vector<AiChatTurn>* history, IAiStreamSink* sink,
                             QString& answer, QString* errorText, int* errorKind, const QString& targetLanguage) {
    // mutex_ is free while the answer streams, so code run by the sink can call LastError, but
    // this request's own error is stored only after it has ended.
    return Call([&](AiServiceContext& c) {
        return cloud::AiChatStream(c, message, history, sink, answer, errorText, errorKind, targetLanguage);
    });
}

bool AiService::AiRunCommands(const QString& command, int pageCount, AiCommandsResult& result, QString* errorText,
                              int* errorKind, std::string* replyText, std::function<bool()> abortRequested) {
    return Call([&](AiServiceContext& c) {
        // Set on the private copy, so the check ends with this request and does not reach others.
        // Moving is possible because Call runs the lambda exactly once.
        c.abortRequested = std::move(abortRequested);
        return cloud::AiRunCommands(c, command, pageCount, result, errorText, errorKind, replyText);
    });
}

bool AiService::CreateWorkspaceSession(const QString& pdfPath, const QString& displayName, QString& sessionId,
                                       int* pageCount, QString* errorText, int* errorKind, IPDF_Progress* progress) {
    return Call([&](AiServiceContext& c) {
        return cloud::CreateWorkspaceSession(c, pdfPath, displayName, sessionId, pageCount, errorText, errorKind,
                                             progress);
    });
}

bool AiService::ListWorkspaceSessions(std::vector<WorkspaceSessionInfo>& sessions, QString* errorText, int* errorKind) {
    return Call([&](AiServiceContext& c) { return cloud::ListWorkspaceSessions(c, sessions, errorText, errorKind); });
}

bool AiService::GetWorkspaceSession(const QString& sessionId, std::vector<SessionMessage>& messages, QString* errorText,
                                    int* errorKind) {
    return Call(
        [&](AiServiceContext& c) { return cloud::GetWorkspaceSession(c, sessionId, messages, errorText, errorKind); });
}

bool AiService::DeleteWorkspaceSession(const QString& sessionId, QString* errorText, int* errorKind) {
    return Call([&](AiServiceContext& c) { return cloud::DeleteWorkspaceSession(c, sessionId, errorText, errorKind); });
}

bool AiService::PostSessionMessage(const QString& sessionId, const QString& kind, const QString& content,
                                   const QString& targetLanguage, AiReplyPayload& payload, QString* errorText,
                                   int* errorKind) {
    return Call([&](AiServiceContext& c) {
        return cloud::PostSessionMessage(c, sessionId, kind, content, targetLanguage, payload, errorText, errorKind);
    });
}

bool AiService::PostSessionMessageStream(const QString& sessionId, const QString& kind, const QString& content,
                                         IAiStreamSink* sink, AiReplyPayload& payload, QString* errorText,
                                         int* errorKind, const QString& targetLanguage) {
    // The target language comes last here but before the payload in PostSessionMessage; kind,
    // content and language are all strings, so the compiler would not notice two of them swapped.
    return Call([&](AiServiceContext& c) {
        return cloud::PostSessionMessageStream(c, sessionId, kind, content, sink, payload, errorText, errorKind,
                                               targetLanguage);
    });
}

bool AiService::UploadTranslateJob(const QString& pdfPath, const QString& targetLanguage, const QString& pages,
                                   QString& jobId, QString* errorText, int* errorKind, IPDF_Progress* progress) {
    return Call([&](AiServiceContext& c) {
        return cloud::UploadTranslateJob(c, pdfPath, targetLanguage, pages, jobId, errorText, errorKind, progress);
    });
}

// Each poll goes through Call and so picks up the current endpoint and token, even when the job
// was started under earlier ones.
bool AiService::PollTranslateJob(const QString& jobId, TranslateJobStatus& status, QString* errorText, int* errorKind) {
    return Call([&](AiServiceContext& c) { return cloud::PollTranslateJob(c, jobId, status, errorText, errorKind); });
}

bool AiService::DownloadTranslatedFile(const QString& jobId, const QString& resultName, const QString& outputPath,
                                       IPDF_Progress* progress, QString* errorText, int* errorKind) {
    return Call([&](AiServiceContext& c) {
        // Progress stands before the error outputs in this call, whereas UploadTranslateJob takes
        // it last.
        return cloud::DownloadTranslatedFile(c, jobId, resultName, outputPath, progress, errorText, errorKind);
    });
}

bool AiService::TranslateText(const QString& text, const QString& targetLanguage, const QString& mode,
                              QString& translated, QString* errorText, int* errorKind) {
    return Call([&](AiServiceContext& c) {
        return cloud::TranslateText(c, text, targetLanguage, mode, translated, errorText, errorKind);
    });
}
