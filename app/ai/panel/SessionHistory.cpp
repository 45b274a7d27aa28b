/*
 * Fetches the messages of a document's session on a worker thread and turns such messages into
 * transcript entries. The constructor starts the job; Run fingerprints the file, lists the
 * sessions, picks the match and reads its messages, then posts one result to the receiver. A
 * failure on the way leaves the later fields of the result empty and is not reported. Rebuilding
 * the transcripts is a separate step that the fetch does not call.
 */
#include "ai/panel/SessionHistory.h"

#include "cloud/HttpRequest.h"
#include "cloud/IAiService.h"

namespace {

constexpr int kModeDocumentChat = 1;
constexpr int kModeSummary = 2;
constexpr int kModeMindMap = 3;

int ModeOfKind(const QString& kind) {
    if (kind == QStringLiteral("chat"))
        return kModeDocumentChat;
    if (kind == QStringLiteral("summary"))
        return kModeSummary;
    if (kind == QStringLiteral("mindmap"))
        return kModeMindMap;
    return -1;
}

}  // namespace

std::array<std::vector<TranscriptEntry>, 4> RebuildSessionTranscripts(
    const std::vector<cloud::SessionMessage>& messages, const QString& summaryLabel, const QString& mindMapLabel) {
    std::array<std::vector<TranscriptEntry>, 4> transcripts;
    for (const cloud::SessionMessage& message : messages) {
        const int mode = ModeOfKind(message.kind);
        // Past this test the mode is 1 to 3, which keeps the index into the four lists in range.
        if (mode < 0)
            continue;
        auto& entries = transcripts[static_cast<size_t>(mode)];
        if (message.role == QStringLiteral("user")) {
            TranscriptEntry entry;
            const QString label = mode == kModeSummary ? summaryLabel : mode == kModeMindMap ? mindMapLabel : QString();
            entry.ask = label.isEmpty() ? message.content : label;
            entries.push_back(std::move(entry));
        } else if (message.role == QStringLiteral("assistant") && !entries.empty()) {
            // A second answer with no question between replaces the first, and an answer that
            // comes before any question of its mode is dropped.
            TranscriptEntry& last = entries.back();
            last.answer = message.content;
            last.pending = false;
            last.sourcePages = message.sourcePages;
        }
    }
    return transcripts;
}

SessionHistoryFetch::SessionHistoryFetch(IAiService* service, QString documentPath, UploadedDocumentRecord record,
                                         std::function<void(const SessionHistoryResult&)> finished, QObject* receiver)
    : service_(service), documentPath_(std::move(documentPath)), record_(std::move(record)),
      finished_(std::move(finished)) {
    // Started in the body, when the members that Run reads are already set.
    job_.Start(receiver, [this](const BackgroundJob::Control& control) { Run(control); });
}

void SessionHistoryFetch::Run(const BackgroundJob::Control& control) {
    // Declared before the service calls so that it is in force during all of them.
    const cloud::ThreadAbortScope abortWhenAbandoned([&control] { return control.IsCancelled(); });
    SessionHistoryResult result;
    result.documentPath = documentPath_;
    if (service_) {
        const DocumentFingerprint document = FingerprintDocument(documentPath_);
        std::vector<cloud::WorkspaceSessionInfo> sessions;
        QString ignored;
        int ignoredKind = 0;
        if (service_->ListWorkspaceSessions(sessions, &ignored, &ignoredKind)) {
            // The empty stale id switches that filter off, so no session is left out as stale.
            const QString match = MatchDocumentSession(sessions, document, record_, QString());
            if (!match.isEmpty()) {
                result.sessionId = match;
                result.sessionSha256 = document.sha256;
                // A failed read drops partial messages but keeps the session id and hash, so the
                // match itself is still reported.
                if (!service_->GetWorkspaceSession(match, result.messages, &ignored, &ignoredKind))
                    result.messages.clear();
            }
        }
    }
    // The closure owns copies of the callback and the result, so it uses nothing of this object
    // when it runs later.
    if (finished_)
        control.Post([finished = finished_, result = std::move(result)] { finished(result); });
}
