// The transcripts of a document's session on the AI service, rebuilt from its messages, and
// the worker that fetches them when a document mode is first shown for a document. Fetching
// only lists the sessions and reads one: nothing of the document is sent.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "ai/panel/DocumentSession.h"
#include "ai/transcript/TranscriptEntry.h"
#include "base/jobs/BackgroundJob.h"
#include "cloud/WorkspaceSessions.h"

class IAiService;
class QObject;

// Entries of the document modes, by mode (Chat with PDF 1, Summary 2, Mind map 3; 0 stays
// empty). A "chat" question shows as asked, a summary or mind-map request by its label; an
// answer completes the last entry of its mode; other kinds and roles are skipped.
std::array<std::vector<TranscriptEntry>, 4> RebuildSessionTranscripts(
    const std::vector<cloud::SessionMessage>& messages, const QString& summaryLabel, const QString& mindMapLabel);

struct SessionHistoryResult {
    QString documentPath;
    QString sessionId;  // empty: the document has no session of its own on the service
    QByteArray sessionSha256;
    std::vector<cloud::SessionMessage> messages;
};

class SessionHistoryFetch {
public:
    // The name of the fetch's thread, as the system lists it.
    static constexpr char kThreadName[] = "session-history";

    // Starts the worker; finished runs on the receiver's thread at the end, also when nothing
    // was found, unless the fetch or the receiver is gone by then.
    SessionHistoryFetch(IAiService* service, QString documentPath, UploadedDocumentRecord record,
                        std::function<void(const SessionHistoryResult&)> finished, QObject* receiver);
    // Destroying the fetch aborts the exchange under way and waits for the worker, which then
    // ends at once.
    SessionHistoryFetch(const SessionHistoryFetch&) = delete;
    SessionHistoryFetch& operator=(const SessionHistoryFetch&) = delete;

private:
    void Run(const BackgroundJob::Control& control);

    IAiService* service_;
    const QString documentPath_;
    const UploadedDocumentRecord record_;
    const std::function<void(const SessionHistoryResult&)> finished_;
    // Last: its destructor aborts the fetch and waits for it while the rest still exists.
    BackgroundJob job_{kThreadName};
};
