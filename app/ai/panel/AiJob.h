// One request of the assistant panel as a background job: it finds or makes the document's
// server session, sends the question through the streamed calls and hands each piece of the
// answer, and at the end the outcome, to callbacks that run on the receiver's thread while the
// job and its receiver exist. Cancel asks the transfer to stop: the pieces still on their way
// are dropped (the outcome holds all the text that came) and the outcome still arrives. The
// destructor cancels, drops the outcome too and waits, so the worker never outlives the object
// that started it.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

#include "ai/panel/DocumentSession.h"
#include "base/jobs/BackgroundJob.h"
#include "cloud/AiChatRequests.h"
#include "cloud/AiReplyPayload.h"

class IAiService;
class QObject;

enum class AiJobKind {
    Chat = 0,          // free chat, no document
    DocumentChat = 1,  // a question about the document
    DocumentSummary = 2,
    MindMap = 3,
    Prepare = 4,  // upload and index only
};

struct AiJobRequest {
    AiJobKind kind = AiJobKind::Chat;
    QString question;
    QString documentPath;
    QString language;                        // the answer language's code
    std::vector<cloud::AiChatTurn> history;  // Chat only
    // The session the panel holds for the document, with the bytes' hash it was matched on.
    QString sessionId;
    QByteArray sessionSha256;
    QString staleSessionId;
    UploadedDocumentRecord uploaded;
};

struct AiJobResult {
    bool ok = false;
    int errorKind = 0;
    QString errorText;
    cloud::AiReplyPayload reply;
    // The session the job used or made, and the hash of the bytes it stands for; a session
    // the service forgot is reported stale.
    QString sessionId;
    QByteArray sessionSha256;
    bool uploaded = false;
    QString staleSessionId;
};

struct AiJobCallbacks {
    std::function<void(const QString& fragment)> fragment;
    std::function<void()> reset;
    std::function<void()> uploadStarted;
    std::function<void(const AiJobResult& result)> finished;
};

class AiJob {
public:
    // The name of the request's thread, as the system lists it.
    static constexpr char kThreadName[] = "ai-request";

    AiJob(IAiService* service, AiJobRequest request, AiJobCallbacks callbacks, QObject* receiver);
    AiJob(const AiJob&) = delete;
    AiJob& operator=(const AiJob&) = delete;

    void Cancel() { job_.Cancel(); }
    bool IsCancelled() const { return job_.IsCancelled(); }

private:
    void Run(const BackgroundJob::Control& control);
    // Makes result_'s session name a session of the document; false with the error set.
    bool EnsureSession(const DocumentFingerprint& document, const BackgroundJob::Control& control);
    bool SendToSession(const QString& kindWord, const BackgroundJob::Control& control);

    IAiService* service_;
    const AiJobRequest request_;
    const AiJobCallbacks callbacks_;
    AiJobResult result_;
    // Last: its destructor cancels the request and waits for it while the rest still exists.
    BackgroundJob job_{kThreadName};
};

// The word the service takes for the kind of a document request.
QString SessionMessageKind(AiJobKind kind);
