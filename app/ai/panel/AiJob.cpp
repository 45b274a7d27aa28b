/*
 * Runs one assistant request on a worker thread. The constructor seeds the result and starts Run,
 * which either streams a free chat or first secures a server session for the document through
 * EnsureSession and then asks in it through SendToSession. Text and notices are posted to the
 * receiver as they come, while errors, reply and session data gather in result_, which is handed
 * over once at the end. Cancellation is one flag that the sinks, the upload and the abort scope
 * all consult.
 */
#include "ai/panel/AiJob.h"

#include "cloud/CloudErrors.h"
#include "cloud/HttpRequest.h"
#include "cloud/IAiService.h"
#include "cloud/IAiStreamSink.h"
#include "IPDF_Progress.h"

using namespace cloud;

namespace {

// Hands the streamed text on to the receiver.
class JobStreamSink : public IAiStreamSink {
public:
    // Holds references only, so a sink must stay within the call that made it, as the local ones
    // in Run and SendToSession do.
    JobStreamSink(const AiJobCallbacks& callbacks, const BackgroundJob::Control& control)
        : callbacks_(callbacks), control_(control) {}
    void OnText(const QString& fragment) override {
        // Fragment and callback are copied into the closure, because it may run after this sink is
        // gone. An empty fragment is not worth a post.
        if (!fragment.isEmpty() && callbacks_.fragment)
            control_.Post([fragment, hand = callbacks_.fragment] { hand(fragment); });
    }
    int IsCancelled() override { return control_.IsCancelled() ? 1 : 0; }
    void OnReset() override {
        if (callbacks_.reset)
            control_.Post(callbacks_.reset);
    }

private:
    const AiJobCallbacks& callbacks_;
    const BackgroundJob::Control& control_;
};

// Lets Stop and closing abort an upload too.
class JobUploadProgress : public IPDF_Progress {
public:
    explicit JobUploadProgress(const std::atomic<bool>& cancelled) : cancelled_(cancelled) {}
    int IsCancelled() override { return cancelled_ ? 1 : 0; }
    void SetRange(float, float) override {}
    void SetPos(float) override {}

private:
    const std::atomic<bool>& cancelled_;
};

}  // namespace

// Chat and Prepare give an empty word: neither sends a message to a session.
QString SessionMessageKind(AiJobKind kind) {
    switch (kind) {
    case AiJobKind::DocumentChat: return QStringLiteral("chat");
    case AiJobKind::DocumentSummary: return QStringLiteral("summary");
    case AiJobKind::MindMap: return QStringLiteral("mindmap");
    default: return {};
    }
}

AiJob::AiJob(IAiService* service, AiJobRequest request, AiJobCallbacks callbacks, QObject* receiver)
    : service_(service), request_(std::move(request)), callbacks_(std::move(callbacks)) {
    // The result starts from the session the panel already holds, so a job that fails early still
    // reports that session instead of an empty one.
    result_.sessionId = request_.sessionId;
    result_.sessionSha256 = request_.sessionSha256;
    result_.staleSessionId = request_.staleSessionId;
    // The outcome goes with the job's end, which a cancelled job hands on too.
    job_.Start(
        receiver, [this](const BackgroundJob::Control& control) { Run(control); },
        [this](const BackgroundJob::Outcome&) {
            // Copies: the receiver may destroy the job while it reads them.
            const auto finished = callbacks_.finished;
            // The worker has finished writing result_ when this runs, so it can be read here
            // without a lock.
            const AiJobResult result = result_;
            if (finished)
                finished(result);
        });
}

void AiJob::Run(const BackgroundJob::Control& control) {
    const std::atomic<bool>& cancelled = control.CancelFlag();
    // Stop and closing end whatever exchange is under way (session list, upload, answer).
    const ThreadAbortScope abortOnCancel([&cancelled] { return cancelled.load(); });
    if (!service_) {
        result_.errorKind = kCloudUnavailable;
        result_.errorText = CloudErrorMessage(kCloudUnavailable, {});
    } else if (request_.kind == AiJobKind::Chat) {
        JobStreamSink sink(callbacks_, control);
        result_.ok = service_->AiChatStream(request_.question, &request_.history, &sink, result_.reply.content,
                                            &result_.errorText, &result_.errorKind, request_.language);
    } else {
        // Taken once and used for both EnsureSession calls, so a retry looks for the same bytes as
        // the first try.
        const DocumentFingerprint document = FingerprintDocument(request_.documentPath);
        if (EnsureSession(document, control)) {
            // Having a session is all that Prepare asks for, so no message is sent.
            if (request_.kind == AiJobKind::Prepare) {
                result_.ok = true;
            } else {
                const QString kindWord = SessionMessageKind(request_.kind);
                result_.ok = SendToSession(kindWord, control);
                // The service lost its index of the document: drop that session, upload
                // once more and ask once more.
                if (!result_.ok && result_.errorKind == kCloudNotReady && !cancelled) {
                    // The deletion reports into throwaway variables: its failure must neither stop
                    // the retry nor replace the outcome that result_ carries.
                    QString ignored;
                    int ignoredKind = 0;
                    service_->DeleteWorkspaceSession(result_.sessionId, &ignored, &ignoredKind);
                    // The dropped id is kept as stale, so the second search is told about it and
                    // the panel learns of it with the result.
                    result_.staleSessionId = result_.sessionId;
                    // Without clearing the id, EnsureSession would see a matching hash and return
                    // the dropped session again.
                    result_.sessionId.clear();
                    result_.sessionSha256.clear();
                    result_.errorText.clear();
                    if (EnsureSession(document, control))
                        result_.ok = SendToSession(kindWord, control);
                }
            }
        }
    }
}

bool AiJob::EnsureSession(const DocumentFingerprint& document, const BackgroundJob::Control& control) {
    // An empty hash means there are no bytes to match a session against, so the job ends here
    // before any request is sent.
    if (document.sha256.isEmpty()) {
        result_.errorKind = kCloudFailed;
        result_.errorText = CloudErrorMessage(kCloudFailed, {});
        return false;
    }
    // The cheapest case: the held session was matched on these very bytes. If the document has
    // changed since, the hashes differ and the search below runs.
    if (!result_.sessionId.isEmpty() && result_.sessionSha256 == document.sha256)
        return true;
    std::vector<cloud::WorkspaceSessionInfo> sessions;
    // Listing errors stay in local variables because a failed listing is not fatal; the code goes
    // on to upload the document.
    QString listError;
    int listKind = 0;
    if (service_->ListWorkspaceSessions(sessions, &listError, &listKind)) {
        const QString match = MatchDocumentSession(sessions, document, request_.uploaded, result_.staleSessionId);
        if (!match.isEmpty()) {
            result_.sessionId = match;
            result_.sessionSha256 = document.sha256;
            return true;
        }
    }
    // A listing cut short by Stop looks like one without a match, so this check keeps a cancelled
    // job from announcing and starting an upload.
    if (control.IsCancelled()) {
        result_.errorKind = kCloudStreamBroken;
        return false;
    }
    if (callbacks_.uploadStarted)
        control.Post(callbacks_.uploadStarted);
    QString sessionId;
    JobUploadProgress progress(control.CancelFlag());
    if (!service_->CreateWorkspaceSession(request_.documentPath, {}, sessionId, nullptr, &result_.errorText,
                                          &result_.errorKind, &progress))
        return false;
    // Id and hash are set together and only after success, since the shortcut at the top trusts
    // them as a pair.
    result_.sessionId = sessionId;
    result_.sessionSha256 = document.sha256;
    result_.uploaded = true;
    return true;
}

// Expects result_.sessionId to be set, so EnsureSession must have succeeded first. The sink lives
// for this one blocking call.
bool AiJob::SendToSession(const QString& kindWord, const BackgroundJob::Control& control) {
    JobStreamSink sink(callbacks_, control);
    return service_->PostSessionMessageStream(result_.sessionId, kindWord, request_.question, &sink, result_.reply,
                                              &result_.errorText, &result_.errorKind, request_.language);
}
