// The AI service's chat and workspace sessions on a loopback service, for trying the assistant
// panel in a running program: uploads make sessions, and every question, in a chat or about a
// session, is answered by a short formatted answer streamed in small pieces, citing pages 1
// and 2; a session's mind map is a small tree, and every Smart Command turns page 1.
#pragma once

#include <atomic>
#include <string>

#include "support/loopback_service.h"

namespace pelcaro_test {

class FakeAiService {
public:
    explicit FakeAiService(LoopbackService& service);

private:
    Reply ListSessions() const;
    Reply CreateSession(const RecordedRequest& request);

    LoopbackService& service_;
    mutable std::mutex mutex_;
    std::string sessions_;  // the listed sessions' JSON objects, comma-separated
    std::atomic<int> made_{0};
};

}  // namespace pelcaro_test
